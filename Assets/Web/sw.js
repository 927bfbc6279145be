// Keeps the page playable offline: the page's files are stored at the first visit, and later
// fetches of them are answered from the store; anything else of the page's own is fetched and
// stored as it is first asked for. A new build names a new store, so an update replaces the
// old files whole.
const STORE = 'merrylarks-@VERSION@';
const PAGE_FILES = ['./', './merrylarks.html', './merrylarks.js', './merrylarks.wasm',
                    './merrylarks.data', './merrylarks.data.js', './manifest.webmanifest',
                    './icon-192.png', './icon-512.png'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(STORE).then((store) => store.addAll(PAGE_FILES))
                      .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
                      .then((names) => Promise.all(names.filter((name) => name !== STORE)
                                                       .map((name) => caches.delete(name))))
                      .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) {
    return;  // the table, ads and more games go to the network as they are
  }
  event.respondWith(caches.open(STORE).then((store) =>
      store.match(request, {ignoreSearch: true}).then((stored) => stored || fetch(request).then((reply) => {
        if (reply.ok) store.put(request, reply.clone());
        return reply;
      }))));
});
