"use strict";
// Keeps the site so that it opens and plays with no network: the whole site is
// stored when the worker is installed, every answer of the server refreshes
// what is stored, and what is stored answers when the server cannot. A
// drawing in a link's fragment never reaches a server or this worker.

const kCache = "plinkart-site";
const kSiteFiles = [
  "./", "index.html", "page.css", "manifest.webmanifest", "icon-48.png", "icon-192.png", "icon-256.png",
  "web.js", "storage.js", "files.js", "share.js", "keybar.js", "sound_worklet.js",
  "plinkart.js", "plinkart.wasm", "plinkart.data",
];

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(kCache).then((cache) => cache.addAll(kSiteFiles)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => event.waitUntil(self.clients.claim()));

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  // The query (?seed=N) names no other file: one copy a file is kept.
  const file = new URL(request.url);
  file.search = "";
  event.respondWith((async () => {
    const cache = await caches.open(kCache);
    try {
      const answer = await fetch(request);
      // Stored while the answer is already on its way.
      if (answer.ok) event.waitUntil(cache.put(file.href, answer.clone()));
      return answer;
    } catch (error) {
      const kept = await cache.match(file.href);
      if (kept) return kept;
      throw error;
    }
  })());
});
