// The page's service worker: it keeps the page's files, so that once opened the game plays with
// no network. The build writes its version into VERSION (a digest of the page's files), so a new
// build gets a cache of its own; the old one is deleted once no page of the old build is open,
// so a running game never mixes the files of two builds.
'use strict';
var VERSION = '@VERSION@';
var CACHE = 'toly-' + VERSION;
var FILES = ['./', 'page.js', 'toly.js', 'toly.wasm', 'manifest.webmanifest', 'icon-192.png',
             'icon-512.png'];

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) {
    return cache.addAll(FILES.map(function (file) { return new Request(file, { cache: 'reload' }); }));
  }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (name) {
      return name.indexOf('toly-') === 0 && name !== CACHE;
    }).map(function (name) { return caches.delete(name); }));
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
