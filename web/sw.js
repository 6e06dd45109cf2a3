// Offline after the first visit: the page's files come from this cache, which a new build (a
// new version below, written by tools/web.sh) replaces. Responses keep the headers they were
// served with, so the page stays cross-origin isolated offline too.
const CACHE = 'marbles-@VERSION@';
const FILES = ['./', 'index.html', 'page.js', 'marbles.js', 'marbles.wasm', 'marbles.worker.js', 'marbles.data',
               'manifest.webmanifest', 'icon-192.png', 'icon-512.png'];

self.addEventListener('install', (e) => {
  e.waitUntil(caches.open(CACHE).then((c) => c.addAll(FILES)).then(() => self.skipWaiting()));
});
self.addEventListener('activate', (e) => {
  e.waitUntil(caches.keys()
                  .then((keys) => Promise.all(keys.filter((k) => k !== CACHE).map((k) => caches.delete(k))))
                  .then(() => self.clients.claim()));
});
self.addEventListener('fetch', (e) => {
  if (e.request.method !== 'GET') return;
  e.respondWith(caches.open(CACHE).then((c) => c.match(e.request, { ignoreSearch: true })
                                                   .then((hit) => hit || fetch(e.request))));
});
