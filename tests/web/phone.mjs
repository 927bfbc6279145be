// The page in a phone's browser: headless Chromium with a phone's screen and touch, driven
// through the DevTools protocol. It serves build-web/ itself on 127.0.0.1, walks the start
// screen, the main menu, Imagination and a game, a favourite across a reload and the switch to
// Latvian, and saves a shot of each step into the folder given (build-web/shots by default).
//
//   node tests/web/phone.mjs [SHOTS_FOLDER]
//
// puppeteer-core is looked up from WEB_NODE_DIR (the folder holding its node_modules), where
// tools/web-test installs it, outside the work tree.
import fs from 'node:fs';
import http from 'node:http';
import {createRequire} from 'node:module';
import path from 'node:path';
import {fileURLToPath} from 'node:url';

const puppeteer =
    createRequire(path.join(process.env.WEB_NODE_DIR || process.cwd(), 'index.js'))('puppeteer-core');

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const pageDir = process.env.WEB_BUILD_DIR || path.join(root, 'build-web');
const shots = path.resolve(process.argv[2] || path.join(pageDir, 'shots'));
fs.mkdirSync(shots, {recursive: true});

const types = {'.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
               '.data': 'application/octet-stream', '.png': 'image/png',
               '.webmanifest': 'application/manifest+json'};
const served = [];
const server = http.createServer((request, reply) => {
  const name = decodeURIComponent(new URL(request.url, 'http://x').pathname).replace(/^\/+/, '');
  served.push(name);
  const file = path.join(pageDir, name || 'merrylarks.html');
  if (!file.startsWith(pageDir) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
    reply.writeHead(404).end();
    return;
  }
  reply.writeHead(200, {'Content-Type': types[path.extname(file)] || 'application/octet-stream'});
  fs.createReadStream(file).pipe(reply);
});
await new Promise((done) => server.listen(0, '127.0.0.1', done));
const origin = `http://127.0.0.1:${server.address().port}`;

const browser = await puppeteer.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  headless: true,
  args: ['--no-sandbox', '--use-gl=angle', '--use-angle=swiftshader',
         '--enable-unsafe-swiftshader', '--no-first-run', '--lang=en-GB'],
});

const failures = [];
const logs = [];
let step = 0;

function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures.push(what);
}

async function shot(page, name) {
  step += 1;
  const file = path.join(shots, `${String(step).padStart(2, '0')}-${name}.png`);
  await page.screenshot({path: file});
  return file;
}

// Waits for an app log line matching `pattern`, seen since `from` (an index into logs).
async function waitForLog(pattern, from, seconds = 20) {
  const end = Date.now() + seconds * 1000;
  while (Date.now() < end) {
    if (logs.slice(from).some((line) => pattern.test(line))) return true;
    await new Promise((done) => setTimeout(done, 100));
  }
  return false;
}

async function openPage() {
  const page = await browser.newPage();
  await page.emulate({
    viewport: {width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true},
    userAgent: 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like ' +
               'Gecko) Chrome/120.0 Mobile Safari/537.36',
  });
  page.on('console', (message) => {
    const text = message.text();
    logs.push(text);
    const where = message.location().url || '';
    // The app's own downloads (the text table, ads) go to their hosts, which a test machine
    // may not reach: those failures are the app's to handle, and it logs them itself.
    const foreign = where && !where.startsWith(origin);
    if (message.type() === 'error' && !foreign) {
      failures.push(`console error: ${text}`);
      console.log(`FAIL console error: ${text}`);
    }
  });
  page.on('pageerror', (error) => {
    failures.push(`page error: ${error.message}`);
    console.log(`FAIL page error: ${error.message}`);
  });
  return page;
}

// A tap at a point of the 390 x 844 screen.
async function tap(page, x, y) {
  await page.touchscreen.tap(x, y);
  await new Promise((done) => setTimeout(done, 600));
}

async function canvasReady(page) {
  await page.waitForFunction(() => typeof Module !== 'undefined' && Module.calledRun === true,
                             {timeout: 60000});
}

// What the app keeps across visits, read from the page's data folder: the store's file and
// its write-ahead log, where the latest saves may still be.
async function storedText(page) {
  return page.evaluate(() => ['/data/prefs.db', '/data/prefs.db-wal'].map((file) => {
    try {
      return new TextDecoder('latin1').decode(FS.readFile(file));
    } catch (error) {
      return '';
    }
  }).join('\n'));
}

try {
  let page = await openPage();
  const started = Date.now();
  let from = logs.length;
  await page.goto(`${origin}/merrylarks.html`);
  await canvasReady(page);
  const firstFrame = Date.now() - started;
  await shot(page, 'start-screen');
  check(await waitForLog(/Event-OnBtnClickToMainMenu/, from, 30), 'the main menu opens');
  await new Promise((done) => setTimeout(done, 1000));
  await shot(page, 'main-menu');

  check(!served.some((name) => name.startsWith('tracks/')), 'no track is fetched at the start');

  from = logs.length;
  await tap(page, 279, 329);  // the Imagination card
  await shot(page, 'imagination');
  await tap(page, 195, 125);  // the list's first game
  await new Promise((done) => setTimeout(done, 1500));
  await shot(page, 'game');

  // The track plays: the time under the slider moves.
  const timeLabel = {x: 120, y: 780, width: 150, height: 30};
  await tap(page, 195, 697);  // the play button
  check(await waitForLog(/PlayMusic-/, from, 10), 'the play button starts the track');
  const before = await page.screenshot({clip: timeLabel});
  await new Promise((done) => setTimeout(done, 2500));
  const after = await page.screenshot({clip: timeLabel});
  await shot(page, 'playing');
  check(!before.equals(after), 'the time label moves while the track plays');
  check(served.filter((name) => name.startsWith('tracks/')).length === 1,
        'the track played is fetched, and only it');
  const audio = await page.evaluate(() => {
    const context = Module.SDL2 && Module.SDL2.audioContext;
    return context ? context.state : 'none';
  });
  check(audio === 'running', `the audio context runs after the first tap (${audio})`);
  // What one frame of the app costs while a track plays: the time inside the main loop's
  // call, over a hundred frames (the median, and the slowest).
  const frameCost = await page.evaluate(() => new Promise((done) => {
    const costs = [];
    let start = 0;
    Module.preMainLoop = () => { start = performance.now(); };
    Module.postMainLoop = () => {
      costs.push(performance.now() - start);
      if (costs.length === 100) {
        Module.preMainLoop = Module.postMainLoop = undefined;
        costs.sort((a, b) => a - b);
        done({median: costs[50], slowest: costs[99]});
      }
    };
  }));

  // A favourite survives a reload.
  await tap(page, 352, 48);  // the heart
  await new Promise((done) => setTimeout(done, 1500));
  await shot(page, 'favourite');
  check((await storedText(page)).includes('FavDict'), 'the favourite is stored');
  from = logs.length;
  await page.reload();
  await canvasReady(page);
  check(await waitForLog(/Event-OnBtnClickToMainMenu/, from, 30), 'the main menu opens again');
  await new Promise((done) => setTimeout(done, 1000));
  await shot(page, 'after-reload');
  check((await storedText(page)).includes('FavDict'),
        'the favourite is still there after the reload');

  // The settings switch to Latvian.
  from = logs.length;
  await tap(page, 152, 783);  // the settings button of the main menu
  await shot(page, 'settings');
  check(await waitForLog(/OnBtnClickOptions/, from, 10), 'the settings open');
  await tap(page, 195, 361);  // Latvian
  check(await waitForLog(/OnBtnClickLanguageLV/, from, 10), 'Latvian is chosen');
  await new Promise((done) => setTimeout(done, 1000));
  await shot(page, 'settings-latvian');
  check(/Language[\s\S]{0,8}Latvian/.test(await storedText(page)), 'the choice is stored');
  await tap(page, 330, 248);  // the settings' close button
  await new Promise((done) => setTimeout(done, 800));
  await shot(page, 'main-menu-latvian');
  // Playable offline after the first visit: the service worker answers the reload.
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.setOfflineMode(true);
  from = logs.length;
  await page.reload();
  await canvasReady(page);
  check(await waitForLog(/Event-OnBtnClickToMainMenu/, from, 30), 'the page starts offline');
  await new Promise((done) => setTimeout(done, 1000));
  await shot(page, 'offline');
  await page.setOfflineMode(false);

  const metrics = await page.metrics();
  const memoryMb = Math.round(metrics.JSHeapUsedSize / 1e6);
  const wasmMb = await page.evaluate(() => Math.round(wasmMemory.buffer.byteLength / 1e6));

  fs.writeFileSync(path.join(shots, 'log.txt'), logs.join('\n') + '\n');
  console.log(`the app started ${firstFrame} ms after the page was asked for; a frame costs ` +
              `${frameCost.median.toFixed(1)} ms (slowest ${frameCost.slowest.toFixed(1)} ms); ` +
              `JS heap ${memoryMb} MB, wasm memory ${wasmMb} MB`);
} finally {
  fs.writeFileSync(path.join(shots, 'log.txt'), logs.join('\n') + '\n');
  await browser.close();
  server.close();
}
if (failures.length) {
  console.log(`phone test: ${failures.length} failure(s)`);
  process.exit(1);
}
console.log('phone test: all steps passed');
