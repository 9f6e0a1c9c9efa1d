"use strict";
// Keeps the site so that it opens and plays with no network. Each version of
// the site is one cache, filled whole when the worker of that version is
// installed: its files are those the build lists below with their hashes, so
// a file the browser's HTTP cache kept from an older version is never taken
// for this one. A visit is answered from the version that answered its page,
// so it never mixes two versions; a new version, found by the browser's check
// of this script at a visit, answers the next visit. A drawing in a link's
// fragment never reaches a server or this worker.

// The build writes the site's files and the start of each one's SHA-256 here.
const kSiteFiles = {};
const kCache = "plinkart-" + Object.values(kSiteFiles).map((hash) => hash.slice(0, 8)).join("");
// What only some visits use is kept when first asked for, not at install, so
// that a visit that never uses it never downloads it: the clip's files (its
// code, program and muxer: several times the rest of the site), live MIDI,
// and the icons a browser fetches only to install the site as an app.
const keptWhenAsked = (file) => /^(clip|plinkart_clip|mediabunny|midi\.js|icon-(192|256)\.png)/.test(file);
// Which version answered each visit's page, by the visit's client id.
const kVisits = "plinkart-visits";

const hashOf = async (answer) =>
  Array.from(new Uint8Array(await crypto.subtle.digest("SHA-256", await answer.clone().arrayBuffer())),
             (byte) => byte.toString(16).padStart(2, "0")).join("");

// The file of this version: what this visit's page just fetched when it is
// that file (no second transfer), otherwise fetched past the HTTP cache.
async function fetchOfVersion(file) {
  // The page itself is fetched as the visit asked for it.
  const address = file === "index.html" ? "./" : file;
  for (const cache of ["force-cache", "reload"]) {
    const answer = await fetch(address, { cache });
    if (answer.ok && (await hashOf(answer)).startsWith(kSiteFiles[file])) return answer;
  }
  throw new Error(file + " is not the file of this version");
}

self.addEventListener("install", (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(kCache);
    const files = Object.keys(kSiteFiles).filter((file) => !keptWhenAsked(file));
    // All or nothing: a version the server no longer serves whole leaves the one installed before.
    const answers = await Promise.all(files.map(fetchOfVersion));
    await Promise.all(files.map((file, i) => cache.put(file, answers[i])));
    await self.skipWaiting();
  })());
});

// When a version takes over, the versions no open visit uses any more are
// dropped, and so is what is kept of closed visits.
async function tidy() {
  const visits = await caches.open(kVisits);
  const open = new Set((await self.clients.matchAll({ includeUncontrolled: true, type: "all" })).map((client) => client.id));
  const used = new Set([kCache, kVisits]);
  for (const request of await visits.keys()) {
    const id = new URL(request.url).pathname.split("/").pop();
    if (open.has(id)) used.add(await (await visits.match(request)).text());
    else await visits.delete(request);
  }
  for (const name of await caches.keys()) if (name.startsWith("plinkart-") && !used.has(name)) await caches.delete(name);
}

self.addEventListener("activate", (event) => event.waitUntil(self.clients.claim().then(tidy)));

const visitKey = (id) => new URL("visit/" + id, self.registration.scope).href;

async function cacheOfVisit(id) {
  const kept = id && (await (await caches.open(kVisits)).match(visitKey(id)));
  const name = kept ? await kept.text() : kCache;
  return (await caches.has(name)) ? name : kCache;
}

self.addEventListener("fetch", (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== "GET" || url.origin !== self.location.origin) return;
  // The query (?seed=N) names no other file.
  let file = url.pathname.slice(new URL(self.registration.scope).pathname.length);
  if (file === "") file = "index.html";
  if (!(file in kSiteFiles)) return;
  const page = request.mode === "navigate";
  if (page && event.resultingClientId) {
    event.waitUntil(caches.open(kVisits)
      .then((visits) => visits.put(visitKey(event.resultingClientId), new Response(kCache))));
  }
  event.respondWith((async () => {
    const name = page ? kCache : await cacheOfVisit(event.clientId);
    const cache = await caches.open(name);
    const kept = await cache.match(file);
    if (kept) return kept;
    if (!keptWhenAsked(file) || name !== kCache) return fetch(request);
    const answer = await fetchOfVersion(file).catch(() => null);
    if (!answer) return fetch(request);
    await cache.put(file, answer.clone());
    return answer;
  })());
});
