// The service worker: after one visit the game starts and plays with no network at all. The
// pages come from the network while it answers (so a new version shows at once) and from the
// cache when it does not; the game's files, named by their content, come from the cache once
// kept there (the page keeps each one it downloaded whole, the worker what the game fetches); the game's calls to the service
// always go to the network, and fail offline as they do on the desktop. A new build writes a new
// list of this version's files here, so the browser installs this worker again and it lets go of
// the files no page of this version names.
'use strict';
const CACHE = 'stallora-files';
// This version's files (scripts/build-web.sh writes them).
const PAGES = [/*STALLORA_PAGES*/];
const FILES = [/*STALLORA_VERSION_FILES*/];

const hashed = path => /\.[0-9a-f]{16}\.(js|wasm|data|ttc|pack)$/.test(path);

self.addEventListener('install', event => {
  event.waitUntil(caches.open(CACHE).then(cache => cache.addAll(PAGES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', event => {
  const keep = new Set([...PAGES, ...FILES].map(name => new URL(name, self.registration.scope).href));
  event.waitUntil(caches.open(CACHE).then(cache => cache.keys().then(requests => Promise.all(
    requests.filter(r => !keep.has(r.url)).map(r => cache.delete(r)))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', event => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== self.location.origin) return;
  const path = url.pathname;
  const scope = new URL(self.registration.scope).pathname;
  if (!path.startsWith(scope)) return;
  const name = path.slice(scope.length);
  if (hashed(name)) {
    // A resumed download (Range) goes to the network as it is; a whole file comes from the cache.
    if (request.headers.has('range')) return;
    // What the game fetches itself (its later packs, the whole Chinese font) is kept as it arrives.
    event.respondWith(caches.open(CACHE).then(cache => cache.match(request).then(kept => kept ||
      fetch(request).then(response => {
        if (response.status === 200) cache.put(request, response.clone());
        return response;
      }))));
    return;
  }
  if (request.mode === 'navigate' || name === '' || PAGES.includes(name)) {
    event.respondWith(fetch(request).then(response => {
      if (response.ok) {
        const copy = response.clone();
        caches.open(CACHE).then(cache => cache.put(request, copy));
      }
      return response;
    }).catch(() => caches.open(CACHE).then(cache => cache.match(request, {ignoreSearch: true}))
      .then(kept => kept || caches.match(new URL('./', self.registration.scope).href))
      .then(kept => kept || Response.error())));
  }
});
