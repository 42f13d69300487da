// SPDX-License-Identifier: MIT
// The page's service worker: it keeps the page's files, so that the page opens and solves
// without a network. Each request goes to the network first (so a new version is seen
// at once) and is kept; when the network fails, the kept copy answers. An address with
// an equation in it (index.html?equation=...) is answered by the kept page.
'use strict';

const CACHE = 'calvora-page';
const FILES = ['./', 'index.html', 'calvora.js', 'calvora.css', 'calvora-engine.js', 'calvora.webmanifest',
  'calvora-256.png', 'calvora.svg'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(self.clients.claim());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(fetch(request).then((response) => {
    if (response.ok && response.type === 'basic') {
      const copy = response.clone();
      caches.open(CACHE).then((cache) => cache.put(request, copy));
    }
    return response;
  }, () => caches.match(request, { ignoreSearch: true }).then((kept) => kept || caches.match('index.html')
    .then((page) => page || Response.error()))));
});
