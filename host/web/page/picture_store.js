// The game's decoded pictures kept between visits in the browser's Cache
// Storage, so that a later start takes them from there and decodes
// nothing. The cache is named by the hash of this build's program
// (morvaine.wasm, which holds the pictures and their decoder), written here
// by the build: another build's pictures are never looked at, and the
// service worker drops them when a new build arrives. The program checks
// every block it is handed (the sizes of all its pictures, a check value)
// and refuses any other; whatever goes wrong, the page decodes as on a
// first visit.
/* exported morvainePictureStore */
const morvainePictureStore = (() => {
  const kCacheName = 'morvaine-pictures-@MORVAINE_PROGRAM_HASH@';
  const kKey = 'pictures.bin';

  const open = () =>
    typeof caches === 'undefined' ? Promise.reject(new Error('no Cache Storage')) : caches.open(kCacheName);

  // Started as the script runs, beside the program's own loading: the kept
  // bytes, or null.
  const kept = (async () => {
    try {
      const answer = await (await open()).match(kKey);
      return answer ? await answer.arrayBuffer() : null;
    } catch {
      return null;
    }
  })();

  return {
    // Once the program runs, before its start: true when it took the kept
    // pictures.
    async take() {
      const bytes = await kept;
      if (!bytes) return false;
      const to = Module._morvaine_picture_block_buffer(bytes.byteLength);
      if (!to) return false;
      HEAPU8.set(new Uint8Array(bytes), to);
      return Module._morvaine_take_picture_block() === 1;
    },
    // After the first frame: the scene's pictures, for the next start. A
    // failure (no Cache Storage, no room) leaves the next start to decode.
    async keep() {
      try {
        const size = Module._morvaine_make_picture_block();
        const at = Module._morvaine_picture_block();
        const bytes = HEAPU8.slice(at, at + size);
        Module._morvaine_picture_block_free();
        const headers = { 'Content-Type': 'application/octet-stream', 'Content-Length': String(size) };
        await (await open()).put(kKey, new Response(bytes, { headers }));
      } catch {
        // Decoded again next time.
      }
    },
  };
})();
