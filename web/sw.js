// Keeps every file of the site for offline play. The site build writes the version (a hash of the
// files) and the file list below; a new version installs beside the old one, takes over at once and
// deletes the old cache, so the next visit runs the new files.
"use strict";
const VERSION = "@VERSION@";
const FILES = @FILES@;
const CACHE = "pantrylab-" + VERSION;

self.addEventListener("install", function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) { return cache.addAll(FILES); })
    .then(function () { return self.skipWaiting(); }));
});

self.addEventListener("activate", function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (name) { return name.startsWith("pantrylab-") && name !== CACHE; })
      .map(function (name) { return caches.delete(name); }));
  }).then(function () { return self.clients.claim(); }));
});

// The site's own files from the cache (the page whatever its query, e.g. ?autoplay=3); anything
// else goes to the network as usual.
self.addEventListener("fetch", function (event) {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(CACHE).then(function (cache) {
    return cache.match(request, { ignoreSearch: request.mode === "navigate" }).then(function (found) {
      return found || fetch(request);
    });
  }));
});
