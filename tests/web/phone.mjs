// The page in a phone's browser: headless Chromium with a phone's screen and touch, driven
// through the DevTools protocol. It serves build-web/ itself on 127.0.0.1, walks the start
// screen, the main menu, Imagination and a game, a favourite across a reload, the switch to
// Latvian and a start offline; then, in a fresh visit pointed at the native build's ad server
// and spreadsheet stand-in, the downloaded table, the banner, the more-games pop-up (turned
// too) and the full-screen ad. It saves a shot of each step into the folder given
// (build-web/shots by default). Last, servers that never answer are given up in time.
//
//   node tests/web/phone.mjs [SHOTS_FOLDER]
//
// puppeteer-core is looked up from WEB_NODE_DIR (the folder holding its node_modules), where
// tools/web-test installs it, outside the work tree.
import fs from 'node:fs';
import {spawn} from 'node:child_process';
import http from 'node:http';
import net from 'node:net';
import {createRequire} from 'node:module';
import os from 'node:os';
import path from 'node:path';
import {fileURLToPath} from 'node:url';

const puppeteer =
    createRequire(path.join(process.env.WEB_NODE_DIR || process.cwd(), 'index.js'))('puppeteer-core');

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const pageDir = process.env.WEB_BUILD_DIR || path.join(root, 'build-web');
const shots = path.resolve(process.argv[2] || path.join(pageDir, 'shots'));
fs.mkdirSync(shots, {recursive: true});
// Only this run's shots: an earlier run's would pass for steps that took none.
for (const name of fs.readdirSync(shots)) {
  if (name.endsWith('.png')) fs.rmSync(path.join(shots, name));
}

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

// The app's servers beside the page, on ports of their own (so another origin, as in real
// use): the ad server with its sample campaign, and the spreadsheet's stand-in serving this
// build's tables with one title edited, so that a downloaded table shows on the screen.
const nativeDir = process.env.NATIVE_BUILD_DIR || path.join(root, 'build');
const children = [];
function startServer(program, args, cwd, pattern) {
  const child = spawn(program, args, {cwd, stdio: ['ignore', 'pipe', 'pipe']});
  children.push(child);
  let output = '';
  return new Promise((done, fail) => {
    const timer = setTimeout(() => fail(new Error(`${program} did not start: ${output}`)), 20000);
    const read = (data) => {
      output += data;
      const found = output.match(pattern);
      if (found) {
        clearTimeout(timer);
        done(found[1]);
      }
    };
    child.stdout.on('data', read);
    child.stderr.on('data', read);
    child.on('exit', (code) => fail(new Error(`${program} ended (${code}): ${output}`)));
  });
}
const serverFolder = fs.mkdtempSync(path.join(os.tmpdir(), 'merrylarks-web-servers-'));
const tables = path.join(serverFolder, 'Assets/Resources');
fs.mkdirSync(tables, {recursive: true});
const gameTable = fs.readFileSync(path.join(root, 'Assets/Resources/Localization.csv'), 'utf8');
const editedTitle = 'menuSelection.labelSelectedGameGumption,Sharp Wits,Asais prāts,Острый ум';
fs.writeFileSync(path.join(tables, 'Localization.csv'),
                 gameTable.replace(/^menuSelection\.labelSelectedGameGumption,.*$/m, editedTitle));
fs.copyFileSync(path.join(root, 'Assets/Resources/EngineLocalization.csv'),
                path.join(tables, 'EngineLocalization.csv'));
const adHost = await startServer(
    path.join(nativeDir, 'merrylarks-adserver'),
    ['--port', '0', '--database', path.join(serverFolder, 'ads.sqlite3'),
     '--campaign', path.join(nativeDir, 'AdCampaign')],
    serverFolder, /listening on (http:\/\/127\.0\.0\.1:\d+)/);
// A server that takes connections and never answers.
const silentSockets = [];
const silent = net.createServer((socket) => silentSockets.push(socket));
await new Promise((done) => silent.listen(0, '127.0.0.1', done));
const silentHost = `http://127.0.0.1:${silent.address().port}`;
const sheetHost = await startServer(path.join(nativeDir, 'merrylarks_dev_server'), ['--port', '0'],
                                    serverFolder, /Serving document \S+ on (http:\S+)/);
// The same tables behind a bad service: error and sign-in pages, cut, trickling, oversized
// and garbage bodies, redirect loops and hostile tables, picked from a seed. What it served
// is read from its log (over four starts this seed gives, among others, an empty and an
// oversized body, cut ones, a sign-in page, a redirect loop, garbage and a whole table).
let faultLog = '';
const faultHost = await startServer(
    path.join(nativeDir, 'merrylarks_dev_server'), ['--port', '0', '--faults', '39'],
    serverFolder, /Serving document \S+ on (http:\S+)/);
children[children.length - 1].stdout.on('data', (data) => { faultLog += data; });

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

// The phone's screen, held upright and turned.
const tall = {width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true};
const wide = {...tall, width: tall.height, height: tall.width, isLandscape: true};

async function openPage(context = browser) {
  const page = await context.newPage();
  // When the app's first frame is drawn, counted from the navigation's start: the first time
  // the frame loop's call returns.
  await page.evaluateOnNewDocument(() => {
    let module;
    Object.defineProperty(window, 'Module', {
      configurable: true,
      get: () => module,
      set: (value) => {
        module = value;
        if (value && !value.postMainLoop) {
          value.postMainLoop = () => {
            if (window.firstFrameAt === undefined) window.firstFrameAt = performance.now();
          };
        }
      },
    });
  });
  await page.emulate({
    viewport: tall,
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

// What the app shows right now, as its screen report: rectangles in the canvas's pixels.
async function report(page) {
  return JSON.parse(
      await page.evaluate(() => Module.UTF8ToString(Module._merrylarks_screen_report())));
}

// The entry of the report at `path` that is in sight, else the first in sight inside it (a
// button is reported as what paints it, its frame and icon), or undefined.
function entry(screen, path) {
  const all = [...screen.sprites, ...screen.widgets, ...screen.labels, ...screen.canvas]
                  .filter((item) => item.inSight !== false);
  return all.find((item) => item.path === path) ||
         all.find((item) => item.path.startsWith(`${path}/`));
}

// A canvas graphic whose picture has come and is painted.
function painted(screen, path) {
  const item = screen.canvas.find((graphic) => graphic.path === path);
  return Boolean(item && Array.isArray(item.picture) && item.inSight && item.drawn);
}

// Polls the report until `test` holds, for up to `seconds`; the last report either way.
async function waitForScreen(page, test, seconds = 20) {
  const end = Date.now() + seconds * 1000;
  let screen = await report(page);
  while (!test(screen) && Date.now() < end) {
    await new Promise((done) => setTimeout(done, 250));
    screen = await report(page);
  }
  return screen;
}

// A tap in the middle of what the report shows at `path`.
async function tapPath(page, path) {
  const item = entry(await report(page), path);
  check(Boolean(item), `${path} is on the screen to be tapped`);
  if (!item) return;
  const scale = await page.evaluate(() => {
    const canvas = document.getElementById('canvas');
    return canvas.width / canvas.clientWidth;
  });
  const [left, top, width, height] = item.rect;
  await tap(page, (left + width / 2) / scale, (top + height / 2) / scale);
}

// Opens the page at `query` (or reloads it when `query` is null) and checks that the app
// reaches its main menu; the index into logs from where the start's lines begin.
async function startApp(page, query, what) {
  const from = logs.length;
  if (query === null) {
    await page.reload();
  } else {
    await page.goto(`${origin}/merrylarks.html${query}`);
  }
  await canvasReady(page);
  check(await waitForLog(/Event-OnBtnClickToMainMenu/, from, 30), what);
  return from;
}

async function canvasReady(page) {
  await page.waitForFunction(() => typeof Module !== 'undefined' && Module.calledRun === true,
                             {timeout: 60000});
}

// What the app keeps across visits, read from the page's data folder: the store's file.
async function storedText(page) {
  return page.evaluate(() => ['/data/prefs.db'].map((file) => {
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
  const mainRan = Date.now() - started;
  await page.waitForFunction(() => window.firstFrameAt !== undefined, {timeout: 60000});
  const firstFrame = Math.round(await page.evaluate(() => window.firstFrameAt));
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

  // Turned while it plays: the text and the player side by side.
  await page.setViewport(wide);
  let turned = await waitForScreen(page, (s) => {
    const text = entry(s, 'UI/Play/TextView/View/Text');
    const button = entry(s, 'UI/Play/Player/ButtonPlay');
    return text && button && button.rect[0] > text.clip[0] + text.clip[2];
  }, 5);
  await shot(page, 'playing-wide');
  const turnedText = entry(turned, 'UI/Play/TextView/View/Text');
  const turnedButton = entry(turned, 'UI/Play/Player/ButtonPlay');
  check(turnedText && turnedButton &&
            turnedButton.rect[0] > turnedText.clip[0] + turnedText.clip[2],
        'turned, the player stands beside the text');
  await page.setViewport(tall);
  await waitForScreen(page, (s) => entry(s, 'UI/Play/Player/ButtonPlay')?.rect[1] >
                                       (entry(s, 'UI/Play/TextView/View/Text')?.clip[1] ?? 1e9),
                      5);

  // A favourite survives a reload, even one right after the tap, before the browser's
  // database can have kept the save (that takes it a few hundred milliseconds).
  await page.touchscreen.tap(352, 48);  // the heart
  await new Promise((done) => setTimeout(done, 150));
  from = await startApp(page, null, 'the main menu opens again');
  await new Promise((done) => setTimeout(done, 1000));
  await shot(page, 'after-reload');
  check((await storedText(page)).includes('FavDict'),
        'the favourite tapped just before the reload is still there');
  const count = entry(await report(page), 'UI/MainMenu/Cards/ButtonFavorite/Count')?.text;
  check(/^1\b/.test(count || ''), `and the main menu counts it (${count})`);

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
  from = await startApp(page, null, 'the page starts offline');
  await new Promise((done) => setTimeout(done, 1000));
  await shot(page, 'offline');
  await page.setOfflineMode(false);

  const metrics = await page.metrics();
  const memoryMb = Math.round(metrics.JSHeapUsedSize / 1e6);
  const wasmMb = await page.evaluate(() => Math.round(wasmMemory.buffer.byteLength / 1e6));

  // The app's servers: the table download, the house ads and the more-games pop-up in a
  // fresh visit (a storage of its own: a first start), in the language its address asks for.
  // The ad server's address is escaped, as a link made by a page's script would have it.
  const visit = await browser.createBrowserContext();
  page = await openPage(visit);
  from = await startApp(page,
                        `?language=Russian&sheet-host=${sheetHost}&ad-host=${encodeURIComponent(adHost)}`,
                        'the main menu opens (servers)');
  check(await waitForLog(/launch address's ad-host is used/, from, 1),
        "the launch address's ad server is used");
  let screen = await waitForScreen(page, (s) => painted(s, 'HouseAds/Canvas/Banner') &&
                                              entry(s, 'UI/MainMenu/Footer/ButtonMoreGames'));
  await shot(page, 'main-menu-banner');
  check(painted(screen, 'HouseAds/Canvas/Banner'), 'the banner is painted on the main menu');
  check(Boolean(entry(screen, 'UI/MainMenu/Footer/ButtonMoreGames')),
        'the more-games button appears once the list has come');

  await tapPath(page, 'UI/MainMenu/Footer/ButtonMoreGames');
  const featured = (shape) => `MoreGames/${shape}/Panel/Featured/Background`;
  screen = await waitForScreen(page, (s) => painted(s, featured('Portrait')));
  await shot(page, 'more-games');
  check(painted(screen, featured('Portrait')), 'the more-games pop-up opens with its pictures');
  // The phone turns while the pop-up is open: it moves to the wide layout.
  await page.setViewport(wide);
  screen = await waitForScreen(page, (s) => painted(s, featured('Landscape')), 10);
  await shot(page, 'more-games-wide');
  check(painted(screen, featured('Landscape')) && !entry(screen, featured('Portrait')),
        'turned, the pop-up takes its wide layout');
  await page.setViewport(tall);
  screen = await waitForScreen(page, (s) => painted(s, featured('Portrait')), 10);
  await tapPath(page, 'MoreGames/Portrait/Panel/ButtonClose');
  screen = await waitForScreen(page, (s) => !entry(s, featured('Portrait')), 5);
  check(!entry(screen, featured('Portrait')), 'the pop-up closes');

  // The downloaded table's title, then a game and back: the full-screen ad.
  await tapPath(page, 'UI/MainMenu/Cards/ButtonGumption');
  const title = (s) => entry(s, 'UI/Selection/Header/Title')?.text;
  screen = await waitForScreen(page, (s) => title(s) === 'Острый ум', 10);
  await shot(page, 'downloaded-title');
  check(title(screen) === 'Острый ум',
        `the downloaded table's title shows, in Russian (${title(screen)})`);
  await tapPath(page, 'UI/Selection/List/View/Grid/SongEntry');
  await tapPath(page, 'UI/Play/Header/ButtonBack');
  await tapPath(page, 'UI/Selection/Header/ButtonBack');
  const fullPicture = 'HouseAds/Canvas/FullScreen/PictureFrame/Picture';
  screen = await waitForScreen(page, (s) => painted(s, fullPicture), 10);
  await shot(page, 'full-screen-ad');
  check(painted(screen, fullPicture), 'back from a game, the full-screen ad covers the screen');
  await visit.close();

  // A bad spreadsheet service, over several starts: the page neither breaks nor freezes.
  const faultVisit = await browser.createBrowserContext();
  page = await openPage(faultVisit);
  for (let start = 0; start < 4; ++start) {
    from = await startApp(page, `?sheet-host=${faultHost}`,
                          `start ${start + 1} against a bad service reaches the main menu`);
    await waitForLog(/Localization download failed|Translation document|Loaded .* from/, from, 8);
  }
  await waitForScreen(page, (s) => entry(s, 'UI/MainMenu/Footer/ButtonOptions'), 5);
  from = logs.length;
  await tapPath(page, 'UI/MainMenu/Footer/ButtonOptions');
  check(await waitForLog(/OnBtnClickOptions/, from, 5), 'and still takes taps');
  await shot(page, 'bad-service');
  const faults = new Set([...faultLog.matchAll(/\[([a-z-]+)\]/g)].map((found) => found[1]));
  check(faults.size >= 6, `the bad service answered with several faults (${[...faults]})`);
  await faultVisit.close();

  // Servers that never answer: the requests give up at the connect limit, as on the desktop,
  // and the app goes on meanwhile.
  const silentVisit = await browser.createBrowserContext();
  page = await openPage(silentVisit);
  from = await startApp(page, `?sheet-host=${silentHost}&ad-host=${silentHost}`,
                        'the main menu opens while its servers say nothing');
  await waitForScreen(page, (s) => entry(s, 'UI/MainMenu/Footer/ButtonOptions'), 5);
  await tapPath(page, 'UI/MainMenu/Footer/ButtonOptions');
  check(await waitForLog(/OnBtnClickOptions/, from, 5), 'and takes taps');
  check(await waitForLog(/Connection timed out after 1\d{4} milliseconds/, from, 20),
        'the silent servers are given up at the connect limit');
  await shot(page, 'silent-servers');
  await silentVisit.close();

  fs.writeFileSync(path.join(shots, 'log.txt'), logs.join('\n') + '\n');
  console.log(`the first frame was drawn ${firstFrame} ms after the navigation began (main ran ` +
              `${mainRan} ms after the page was asked for); a frame costs ` +
              `${frameCost.median.toFixed(1)} ms (slowest ${frameCost.slowest.toFixed(1)} ms); ` +
              `JS heap ${memoryMb} MB, wasm memory ${wasmMb} MB`);
} finally {
  fs.writeFileSync(path.join(shots, 'log.txt'), logs.join('\n') + '\n');
  await browser.close();
  server.close();
  for (const child of children) child.kill();
  for (const socket of silentSockets) socket.destroy();
  silent.close();
  fs.rmSync(serverFolder, {recursive: true, force: true});
}
if (failures.length) {
  console.log(`phone test: ${failures.length} failure(s)`);
  process.exit(1);
}
console.log('phone test: all steps passed');
