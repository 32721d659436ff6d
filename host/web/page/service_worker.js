// The page offline: on install, a copy of the page, its files and its sound
// in a cache named by the build (the build puts in its version, the hash of
// every file, and the list of the files), answered from there first. A new
// build is a new worker, which the browser finds on a visit; it takes over
// at once and drops every older copy. The page open meanwhile keeps
// running the old build, and the next visit runs the new one. The
// pictures the page keeps stay only while the program is the same.
/* global importScripts, morvaineBoundedFetch */
const kVersion = '@MORVAINE_WEB_VERSION@';
const kCache = `morvaine-${kVersion}`;
// The decoded pictures the page keeps (picture_store.js), named by the hash
// of the program the build writes: kept while the program is the same.
const kPictures = 'morvaine-pictures-@MORVAINE_PROGRAM_HASH@';
const kSound = 'audio/move.wav';
// The page's bounds of the sound's fetch, which the build writes from the
// program's (host/web/sound_fetch.h).
const kSoundLimits = JSON.parse('@MORVAINE_SOUND_FETCH_LIMITS@');
// The build writes the files' names, one space between each.
const kFiles = ['./'].concat('@MORVAINE_WEB_FILES@'.split(' ')).filter((f) => f && f !== kSound);
// The build writes bounded_fetch.js in place of this line, so that a check
// for a new worker fetches this file alone.
importScripts('bounded_fetch.js');

// The sound within the same bounds as the page's own fetch of it: a copy
// that can't be had (too slow, too large) is left out, and the game is
// silent offline.
async function copySound(cache) {
  const fetched = await morvaineBoundedFetch(kSound, kSoundLimits);
  if (!fetched.bytes) return;
  const headers = { 'Content-Type': fetched.type || 'audio/wav', 'Content-Length': String(fetched.bytes.byteLength) };
  await cache.put(kSound, new Response(fetched.bytes, { headers }));
}

self.addEventListener('install', (event) => {
  event.waitUntil(
    (async () => {
      const cache = await caches.open(kCache);
      await cache.addAll(kFiles.map((f) => new Request(f, { cache: 'reload' })));
      await copySound(cache);
      await self.skipWaiting();
    })()
  );
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    (async () => {
      const names = await caches.keys();
      await Promise.all(
        names.filter((n) => n.startsWith('morvaine-') && n !== kCache && n !== kPictures).map((n) => caches.delete(n))
      );
      await self.clients.claim();
    })()
  );
});

// The copy first, then the server; the page with any query is the page.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(
    (async () => {
      const cache = await caches.open(kCache);
      const copy = await cache.match(request, { ignoreSearch: request.mode === 'navigate' });
      return copy || fetch(request);
    })()
  );
});
