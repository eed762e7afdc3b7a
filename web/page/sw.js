// Keeps the game for offline play. Every file is kept under its name and the version of its
// content, so a new build fetches only the files that changed (the first visit's page has
// already put the game's files here). A new build waits, as workers do, until the page tells
// it to take over (between runs) or no page of the old one is open; then the files no longer
// listed go. A page never mixes two builds: each build's worker answers with its own files.
'use strict';
var FILES = @FILES@;  // {name: [version, size]}
var OPTIONAL = @OPTIONAL@;  // kept once a page that needs them has fetched them, never fetched here
var CACHE = 'runner-files';

function key(name) { return name + '?v=' + FILES[name][0]; }
var KEYS = Object.keys(FILES).map(function (name) { return new URL(key(name), self.registration.scope).href; });

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) {
    return Promise.all(Object.keys(FILES).map(function (name) {
      return cache.match(key(name)).then(function (hit) {
        if (hit || OPTIONAL.indexOf(name) >= 0) return null;
        // Asked after, not taken blindly from the browser's cache: what it has may be older.
        return fetch(name === 'index.html' ? './' : name, { cache: 'no-cache' }).then(function (response) {
          if (!response.ok) throw new Error(name + ': HTTP ' + response.status);
          return cache.put(key(name), response);
        });
      });
    }));
  }));
});

self.addEventListener('message', function (event) {
  if (event.data === 'take-over') self.skipWaiting();
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    // Caches of the builds before files were kept one by one.
    return Promise.all(names.filter(function (n) { return n.indexOf('runner-') === 0 && n !== CACHE; })
      .map(function (n) { return caches.delete(n); }));
  }).then(function () {
    return caches.open(CACHE);
  }).then(function (cache) {
    return cache.keys().then(function (requests) {
      return Promise.all(requests.filter(function (r) { return KEYS.indexOf(r.url) < 0; })
        .map(function (r) { return cache.delete(r); }));
    });
  }).then(function () { return self.clients.claim(); }));
});

/// This build's key for a request of the site's own: its file by name (the page itself for the
/// folder), whatever version or query the request carries.
function keyFor(request) {
  var url = new URL(request.url);
  var scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || url.pathname.indexOf(scope.pathname) !== 0) return null;
  var name = url.pathname.slice(scope.pathname.length) || 'index.html';
  return FILES[name] ? key(name) : null;
}

// This build's files from the cache; anything else, or a file the cache lost, from the network.
self.addEventListener('fetch', function (event) {
  if (event.request.method !== 'GET') return;
  var name = keyFor(event.request);
  if (!name) return;
  event.respondWith(caches.open(CACHE).then(function (cache) {
    return cache.match(name).then(function (hit) { return hit || fetch(event.request); });
  }));
});
