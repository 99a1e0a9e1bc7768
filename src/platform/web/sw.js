// The page's service worker: it keeps the page's files, so that once opened the game plays with
// no network. The build writes its version into VERSION (a digest of the page's files), so a new
// build gets a cache of its own. The cache is named after the page's folder (the worker's scope)
// as well, so that copies of the game under other folders of the same site keep theirs: a worker
// deletes only the old caches of its own folder.
//
// A new build's worker waits while a page of the old one is open: the page says that a new
// version is ready, and only when the family asks for it (the page's reload button) does the new
// worker take over and the page load again, never in the middle of a game on its own.
'use strict';
var VERSION = '@VERSION@';
var PREFIX = 'toly ' + self.registration.scope + ' ';
var CACHE = PREFIX + VERSION;
var FILES = ['./', 'page.js', 'toly.js', 'toly.wasm', 'manifest.webmanifest', 'icon-192.png',
             'icon-512.png', 'icon-maskable-512.png'];
var claimOnActivate = false;

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) {
    return cache.addAll(FILES.map(function (file) { return new Request(file, { cache: 'reload' }); }));
  }));
});

self.addEventListener('message', function (event) {
  if (!event.data || event.data.type !== 'take-over') return;
  claimOnActivate = true;
  self.skipWaiting();
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (name) {
      return name.indexOf(PREFIX) === 0 && name !== CACHE;
    }).map(function (name) { return caches.delete(name); }));
  }).then(function () {
    if (claimOnActivate) return self.clients.claim();
    return undefined;
  }));
});

// The page's own files from the cache (the page itself under any name, index.html too), all
// else from the network.
self.addEventListener('fetch', function (event) {
  var request = event.request;
  if (request.method !== 'GET') return;
  event.respondWith(caches.open(CACHE).then(function (cache) {
    var page = request.mode === 'navigate' ? cache.match('./') : Promise.resolve(undefined);
    return cache.match(request, { ignoreSearch: true }).then(function (found) {
      return found || page;
    }).then(function (found) { return found || fetch(request); });
  }));
});
