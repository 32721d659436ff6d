// The page offline: on install, a copy of the page, its files and its sound
// in a cache named by the build (the build puts in its version and each
// file's name and SHA-256), answered from there first when it is whole. A
// file is kept only when its bytes are the build's: one answer damaged on
// the way fails the install, and the copy there was (or none) stays in use
// until a later visit tries again. While a file is missing from the copy
// (evicted, or deleted by hand) the page is answered by the server and the
// copy is mended from it; offline, the page says in one line what it lacks.
// A new build is a new worker, which the browser finds on a visit; it takes
// over at once and drops every older copy. The page open meanwhile keeps
// running the old build, and the next visit runs the new one. The pictures
// the page keeps stay only while the program is the same.
/* global importScripts, morvaineBoundedFetch */
const kVersion = '@MORVAINE_WEB_VERSION@';
const kCache = `morvaine-${kVersion}`;
// The decoded pictures the page keeps (picture_store.js), named by the hash
// of the program the build writes: kept while the program is the same.
const kPictures = 'morvaine-pictures-@MORVAINE_PROGRAM_HASH@';
const kSound = 'audio/move.wav';
// The page is kept, and asked for, as its folder.
const kPage = './';
// The build writes each file's name and the SHA-256 of its bytes, as
// name=hash, one space between each.
const kHashes = new Map(
  '@MORVAINE_WEB_FILE_HASHES@'
    .split(' ')
    .filter(Boolean)
    .map((entry) => entry.split('='))
    .map(([name, hash]) => [name === 'index.html' ? kPage : name, hash])
);
// The files a complete copy has; the sound may be left out (copySound).
const kFiles = [...kHashes.keys()].filter((f) => f !== kSound);
// Without these the page can't say why it doesn't start: the page itself
// and its first script (start.js).
const kSpeaking = [kPage, 'start.js'];
// The page's bounds of the sound's fetch, which the build writes from the
// program's (host/web/sound_fetch.h).
const kSoundLimits = JSON.parse('@MORVAINE_SOUND_FETCH_LIMITS@');
// The build writes bounded_fetch.js in place of this line, so that a check
// for a new worker fetches this file alone.
importScripts('bounded_fetch.js');

async function sha256(bytes) {
  const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', bytes));
  return Array.from(digest, (b) => b.toString(16).padStart(2, '0')).join('');
}

// The file's bytes as a response to keep, when they are this build's; else
// null.
async function copyIfThisBuilds(name, bytes, type) {
  if ((await sha256(bytes)) !== kHashes.get(name)) return null;
  const headers = { 'Content-Length': String(bytes.byteLength) };
  if (type) headers['Content-Type'] = type;
  return new Response(bytes, { headers });
}

// The file from the server, as a response to keep; rejects when the answer
// is not this build's file.
async function fetchVerified(name) {
  const answer = await fetch(new Request(name, { cache: 'reload' }));
  if (!answer.ok) throw new Error(`${name}: HTTP ${answer.status}`);
  const kept = await copyIfThisBuilds(name, await answer.arrayBuffer(), answer.headers.get('Content-Type'));
  if (!kept) throw new Error(`${name}: not this build's bytes`);
  return kept;
}

// The sound within the same bounds as the page's own fetch of it: a copy
// that can't be had (too slow, too large, not this build's) is left out,
// and the game is silent offline.
async function copySound(cache) {
  const fetched = await morvaineBoundedFetch(kSound, kSoundLimits);
  if (!fetched.bytes) return;
  const kept = await copyIfThisBuilds(kSound, fetched.bytes, fetched.type || 'audio/wav');
  if (kept) await cache.put(kSound, kept);
}

// Every file fetched and checked before any is kept: the copy is whole or
// there is none.
self.addEventListener('install', (event) => {
  event.waitUntil(
    (async () => {
      const cache = await caches.open(kCache);
      try {
        const kept = await Promise.all(kFiles.map(fetchVerified));
        await Promise.all(kFiles.map((name, i) => cache.put(name, kept[i])));
        await copySound(cache);
      } catch (e) {
        await caches.delete(kCache);
        throw e;
      }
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

const missingFrom = async (cache) => {
  const held = new Set((await cache.keys()).map((r) => r.url));
  return kFiles.filter((f) => !held.has(new URL(f, self.registration.scope).href));
};

// What is missing from the copy, fetched again and checked; one mending at
// a time. A file the server no longer has as this build's stays missing
// (the new build's worker then takes over).
let mending = null;
function mend(cache) {
  mending ??= (async () => {
    const missing = await missingFrom(cache);
    await Promise.all(
      missing.map((name) =>
        fetchVerified(name)
          .then((kept) => cache.put(name, kept))
          .catch(() => {})
      )
    );
    if (!(await cache.match(kSound))) await copySound(cache);
  })().finally(() => {
    mending = null;
  });
  return mending;
}

// The one line the page would have said, as a page of its own, for a page
// whose copy lacks what it needs to speak.
function cantStart(lacking) {
  const names = lacking.map((f) => (f === kPage ? 'index.html' : f)).join(', ');
  const line = `The game can't start: its copy for playing offline lacks ${names}, and the server can't be reached`;
  const html =
    '<!doctype html>\n<html lang="en"><head><meta charset="utf-8">' +
    '<meta name="viewport" content="width=device-width, initial-scale=1"><title>Morvaine</title>' +
    `<link rel="stylesheet" href="style.css"></head><body class="failed"><p id="message" role="alert">${line}</p>` +
    '</body></html>\n';
  return new Response(html, {
    headers: { 'Content-Type': 'text/html; charset=utf-8' },
  });
}

// The page's file a request asks for (any query aside), or null.
function fileOf(url) {
  const scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return null;
  let name;
  try {
    name = decodeURIComponent(url.pathname.slice(scope.pathname.length)) || kPage;
  } catch {
    return null;
  }
  if (name === 'index.html') return kPage;
  return kHashes.has(name) ? name : null;
}

// From a whole copy, the copy. Else the server's answer, with the copy
// mended meanwhile; and where the server can't be reached or fails, what
// the copy has, or the page's line.
async function answer(event, name) {
  const cache = await caches.open(kCache);
  const copy = await cache.match(name);
  const missing = await missingFrom(cache);
  if (copy && !missing.length) return copy;
  event.waitUntil(mend(cache));
  try {
    const served = await fetch(event.request);
    return !served.ok && copy ? copy : served;
  } catch (e) {
    const lacking = kSpeaking.filter((f) => missing.includes(f));
    if (event.request.mode === 'navigate' && lacking.length) return cantStart(lacking);
    if (copy) return copy;
    throw e;
  }
}

// The copy first when it is whole, then the server.
self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  const name = fileOf(new URL(event.request.url));
  if (name) event.respondWith(answer(event, name));
});
