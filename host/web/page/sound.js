// "Play a sound and wait" on WebAudio, by the game's one sound rule: the
// file is fetched within bounds (page/bounded_fetch.js), handed to the
// core's reading of a WAV (host/runtime/wav_layout) through the program's
// exports, and only the file the core makes of what it allows is decoded
// and played: a WAVE file at a rate sound hardware plays, laid out as its
// header says, its samples cut to what the file holds and to the longest
// sound the game plays. Browsers start audio only after a gesture: until
// one has come, or when audio can't start, the call returns at once, as on
// a machine with no sound device. So does a file that is refused.
// Otherwise it returns when the sound has ended (or, should the device
// stall, one second after it should have).
/* global morvaineBoundedFetch */
const morvaineSound = (() => {
  // The fetch's bounds, the program's (host/web/sound_fetch.h).
  const limits = () => ({
    idleMs: Module._morvaine_sound_fetch_silence_ms(),
    wholeMs: Module._morvaine_sound_fetch_whole_ms(),
    maxBytes: Module._morvaine_sound_fetch_largest(),
  });
  let context = null;
  const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
  // report(entry) is told of every call; only the test build listens.
  const sound = { unlock, playAndWait, report: () => {} };

  // Called from every key press and pointer press: a gesture lets audio
  // start. Between sounds the context is suspended, so that no audio thread
  // renders silence all through play.
  function unlock() {
    // Where there is no navigator.userActivation (Safari before 16.4), the
    // key or press that called this is taken as the gesture.
    const activation = navigator.userActivation;
    if (context || (activation && !activation.hasBeenActive)) return;
    try {
      context = new AudioContext();
      context.suspend().catch(() => {});
    } catch (e) {
      context = null;
    }
  }

  // The WAVE file of what the core allows to be played, or null when it
  // refuses the bytes.
  function checkedByCore(bytes) {
    const at = Module._morvaine_sound_buffer(bytes.byteLength);
    if (!at) return null;
    HEAPU8.set(bytes, at);
    const size = Module._morvaine_check_sound();
    const played = Module._morvaine_sound_bytes();
    const allowed = size > 0 ? HEAPU8.slice(played, played + size) : null;
    Module._morvaine_sound_buffer(0);
    return allowed;
  }

  async function running() {
    if (!context) return false;
    if (context.state !== 'running') await Promise.race([context.resume().catch(() => {}), sleep(200)]);
    return context.state === 'running';
  }

  // The game's handler waits on this promise, so it must settle, and never
  // as a failure.
  async function playAndWait(path) {
    try {
      await play(path);
    } catch (e) {
      sound.report({ path, asked: performance.now(), played: false, why: `failed: ${e}` });
    }
  }

  async function play(path) {
    const asked = performance.now();
    const skip = (why) => {
      sound.report({ path, asked, played: false, why, returned: performance.now() });
    };
    if (!(await running())) return skip('no audio');
    const fetched = await morvaineBoundedFetch(path, limits());
    if (!fetched.bytes) return skip(fetched.why);
    const allowed = checkedByCore(fetched.bytes);
    if (!allowed) return skip('not a sound the game plays');
    let buffer;
    try {
      buffer = await context.decodeAudioData(allowed.buffer);
    } catch (e) {
      return skip('not playable');
    }
    const source = context.createBufferSource();
    source.buffer = buffer;
    source.connect(context.destination);
    const ended = new Promise((resolve) => {
      source.onended = resolve;
    });
    const started = performance.now();
    source.start();
    const length = buffer.duration * 1000;
    await Promise.race([ended, sleep(length + 1000)]);
    // Some outputs report the end once the last samples are queued: the
    // sound has played when its own length has passed too.
    const rest = started + length - performance.now();
    if (rest > 0) await sleep(rest);
    context.suspend().catch(() => {});
    sound.report({ path, asked, played: true, started, ended: performance.now(), seconds: buffer.duration });
  }

  return sound;
})();
Module.morvaineSound = morvaineSound;
