// The game's service worker (tools/web/dist.cjs fills in the version and the files): the page and its
// versioned files are kept in a cache of this version, so the game starts without a network after the
// first visit. The page itself is asked of the network first, so the visit after a new version was
// put up loads it (and this worker's own change installs the new cache and drops the old one).
'use strict';
const VERSION = '__VERSION__';
const FILES = [/* __FILES__ */];
const CACHE = `spellkeep-${VERSION}`;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith('spellkeep-') && k !== CACHE).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  if (request.mode === 'navigate') {
    event.respondWith(fetch(request).catch(() => caches.match('./', { cacheName: CACHE })));
    return;
  }
  event.respondWith(caches.match(request, { cacheName: CACHE, ignoreSearch: true })
    .then((hit) => hit || fetch(request)));
});
