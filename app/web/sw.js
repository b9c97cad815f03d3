// The page's service worker: keeps the game's files, so a second visit loads and plays offline.
// The build writes the digest of the game's files into the cache's name, so a new build brings a
// new cache (installed beside the old one, which goes once the new worker takes over).
'use strict';
const CACHE = 'nilo-@NILO_WEB_DIGEST@';
const FILES = ['./', 'index.html', 'page.js', 'nilo.js', 'nilo.wasm', 'nilo.data', 'nilo.webmanifest',
               'icons/nilo.svg', 'icons/nilo-32.png', 'icons/nilo-180.png', 'icons/nilo-192.png', 'icons/nilo-512.png'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('nilo-') && n !== CACHE).map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

// Our own files from the cache first (they change only with a new build, and so a new cache); the
// address's options (?scene=...) do not make another page.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(CACHE).then((cache) =>
    cache.match(request, { ignoreSearch: true }).then((hit) => hit || fetch(request))));
});
