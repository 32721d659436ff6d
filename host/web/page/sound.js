// "Play a sound and wait" on WebAudio. Browsers start audio only after a
// gesture: until one has come, or when audio can't start, the call returns
// at once, as on a machine with no sound device. So does a file that is
// missing, empty or not a WAV. Otherwise it returns when the sound has ended
// (or, should the device stall, one second after it should have).
/* exported morvaineSound */
const morvaineSound = (() => {
  const kMaxBytes = 16 << 20;
  let context = null;
  const plays = [];
  const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

  // Called from every key press and pointer press: a gesture lets audio
  // start. Between sounds the context is suspended, so that no audio thread
  // renders silence all through play.
  function unlock() {
    const activation = navigator.userActivation;
    if (context || (activation && !activation.hasBeenActive)) return;
    try {
      context = new AudioContext();
      context.suspend().catch(() => {});
    } catch (e) {
      context = null;
    }
  }

  function isWav(bytes) {
    if (bytes.byteLength < 12 || bytes.byteLength > kMaxBytes) return false;
    const tag = (at) => String.fromCharCode(...new Uint8Array(bytes, at, 4));
    return tag(0) === 'RIFF' && tag(8) === 'WAVE';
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
      plays.push({ path, asked: performance.now(), played: false, why: `failed: ${e}` });
    }
  }

  async function play(path) {
    const asked = performance.now();
    const skip = (why) => {
      plays.push({ path, asked, played: false, why });
    };
    if (!(await running())) return skip('no audio');
    let bytes;
    try {
      const response = await fetch(path, { cache: 'no-cache' });
      if (!response.ok) return skip(`HTTP ${response.status}`);
      bytes = await response.arrayBuffer();
    } catch (e) {
      return skip('unreadable');
    }
    if (!isWav(bytes)) return skip('not a WAV');
    let buffer;
    try {
      buffer = await context.decodeAudioData(bytes);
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
    plays.push({ path, asked, played: true, started, ended: performance.now(), seconds: buffer.duration });
  }

  return { unlock, playAndWait, plays };
})();
Module.morvaineSound = morvaineSound;
