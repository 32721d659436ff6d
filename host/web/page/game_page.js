// The page around the game: decodes the compiled-in pictures with the
// browser, starts the game, draws each changed box of its frame into the
// canvas, delivers key-downs and presses on the drawn controls one handler
// at a time, wakes the runtime when its next timer is due (and not at all
// while no timer is on), and shows the game switched off after Esc.
//
// window.morvaine is for the tests and the benchmark: the change log of the
// visible flags, the keys delivered, the sounds, and, with ?clock=virtual,
// a virtual clock they move themselves.
(() => {
  const W = 789, H = 474;
  // The logs keep the latest this many entries, hours of play.
  const kLogLimit = 200000;
  const params = new URLSearchParams(location.search);
  const virtualClock = params.get('clock') === 'virtual';
  const soundMs = Number(params.get('soundMs') ?? 0);

  const canvas = document.getElementById('console');
  const context = canvas.getContext('2d', { alpha: false });
  const log = [];
  const keys = [];
  let frameImage = null;
  let firstFrame = null;
  let epoch = 0;
  let off = false;
  let busy = false;
  let wakeTimer = null;
  let wakeAt = null;
  const queue = [];
  let settledWaiters = [];

  function fail(message) {
    document.getElementById('message').textContent = `The game can't start: ${message}`;
    document.body.classList.add('failed');
  }

  // The frame lives in the game's memory, RGBA bytes as the canvas takes them.
  function frame() {
    if (!frameImage || frameImage.data.buffer !== HEAPU8.buffer) {
      const at = Module._morvaine_frame();
      frameImage = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, at, W * H * 4), W, H);
    }
    return frameImage;
  }

  Module.morvainePage = {
    fail,
    present(x, y, w, h) {
      context.putImageData(frame(), 0, 0, x, y, w, h);
      if (firstFrame === null) {
        firstFrame = { drawn: performance.now() };
        requestAnimationFrame(() => { firstFrame.shown = performance.now(); });
      }
    },
    logChange(ms, set, index, visible) {
      log.push(`${ms} ${visible ? 'show' : 'hide'} ${set}(${index})`);
      if (log.length > kLogLimit) log.splice(0, kLogLimit / 2);
    },
  };

  async function decodePictures() {
    const count = Module._morvaine_file_count();
    // Safari before 16.4 has no OffscreenCanvas: an ordinary canvas, never
    // put in the page, decodes the same.
    const scratch = typeof OffscreenCanvas === 'function' ? new OffscreenCanvas(1, 1) : document.createElement('canvas');
    const draw = scratch.getContext('2d', { willReadFrequently: true });
    const bitmaps = await Promise.all(Array.from({ length: count }, (_, file) => {
      const at = Module._morvaine_file_data(file), size = Module._morvaine_file_size(file);
      const blob = new Blob([HEAPU8.slice(at, at + size)], { type: UTF8ToString(Module._morvaine_file_type(file)) });
      return createImageBitmap(blob, { colorSpaceConversion: 'none', premultiplyAlpha: 'none' });
    }));
    bitmaps.forEach((bitmap, file) => {
      const width = bitmap.width, height = bitmap.height;
      const to = Module._morvaine_picture_buffer(file, width, height);
      if (to) {
        scratch.width = width;
        scratch.height = height;
        draw.clearRect(0, 0, width, height);
        draw.drawImage(bitmap, 0, 0);
        HEAPU8.set(draw.getImageData(0, 0, width, height).data, to);
      }
      bitmap.close();
    });
  }

  // ------------------------------------------------------------ timers
  function cancelWake() {
    if (wakeTimer !== null) clearTimeout(wakeTimer);
    wakeTimer = null;
    wakeAt = null;
  }

  // What the game answered: milliseconds to its next tick, -1 none, -2 ended.
  function after(delay) {
    cancelWake();
    if (delay === -2) return switchOff();
    if (virtualClock || delay < 0 || busy) return;
    wakeAt = performance.now() + delay;
    wakeTimer = setTimeout(wake, delay);
  }

  // The ticks each of the last wake-ups delivered, for the tests.
  const wakes = [];
  function wake() {
    wakeTimer = null;
    wakeAt = null;
    if (busy || off) return;
    const before = Module._morvaine_ticks();
    const delay = Module._morvaine_wake();
    wakes.push({ at: performance.now(), ticks: Module._morvaine_ticks() - before });
    if (wakes.length > 256) wakes.shift();
    after(delay);
  }

  // ------------------------------------------------------------ keys
  function deliver(keyCode, shift) {
    if (off) return;
    queue.push({ keyCode, shift, arrived: performance.now() });
    if (!busy) drain();
  }

  // One handler at a time: keys that come while a sound plays wait here and
  // are handled afterwards in order, before any tick.
  async function drain() {
    busy = true;
    cancelWake();
    let delay = -1;
    while (queue.length && !off) {
      const key = queue.shift();
      key.delivered = performance.now();
      keys.push(key);
      if (keys.length > kLogLimit) keys.splice(0, kLogLimit / 2);
      delay = await Module.ccall('morvaine_key', 'number', ['number', 'number'], [key.keyCode, key.shift],
                                 { async: true });
      key.returned = performance.now();
      if (delay === -2) break;
    }
    busy = false;
    if (!off) after(delay);
    else queue.length = 0;
    const waiters = settledWaiters;
    settledWaiters = [];
    waiters.forEach((resolve) => resolve());
  }

  function onKeyDown(e) {
    if (off) return;
    const keyCode = morvaineKeymap.virtualKey(e);
    if (morvaineKeymap.isGameKey(keyCode)) e.preventDefault();
    morvaineSound.unlock();
    deliver(keyCode, morvaineKeymap.modifierMask(e));
  }

  function onPointerDown(e) {
    if (off) return;
    const box = canvas.getBoundingClientRect();
    const x = Math.floor((e.clientX - box.left) * W / box.width);
    const y = Math.floor((e.clientY - box.top) * H / box.height);
    const control = morvaineControls.at(x, y);
    if (!control) return;
    e.preventDefault();
    morvaineSound.unlock();
    deliver(control.key, 0);
  }

  // ------------------------------------------------------------ end
  function switchOff() {
    off = true;
    cancelWake();
    queue.length = 0;
    document.body.classList.add('off');
    document.getElementById('switch-on').focus();
  }

  // ------------------------------------------------------------ layout
  // Whole steps of the console's size where the page has room, else as
  // large as fits; centred on whole pixels, so that no pixel is split.
  function fit() {
    const room = Math.min(innerWidth / W, innerHeight / H);
    const scale = room >= 1 ? Math.floor(room) : room;
    const w = Math.floor(W * scale), h = Math.floor(H * scale);
    canvas.style.width = `${w}px`;
    canvas.style.height = `${h}px`;
    canvas.classList.toggle('smaller', scale < 1);
    const stage = document.getElementById('stage');
    stage.style.left = `${Math.max(0, Math.floor((innerWidth - w) / 2))}px`;
    stage.style.top = `${Math.max(0, Math.floor((innerHeight - h) / 2))}px`;
  }

  async function boot() {
    try {
      await decodePictures();
    } catch (e) {
      return fail(`the pictures can't be decoded (${e})`);
    }
    if (!Module._morvaine_start(virtualClock ? 1 : 0, soundMs)) return;
    epoch = Module._morvaine_epoch();
    window.addEventListener('keydown', onKeyDown);
    canvas.addEventListener('pointerdown', onPointerDown);
    document.getElementById('switch-on').addEventListener('click', () => location.reload());
    after(virtualClock ? -1 : Module._morvaine_wake());
    window.morvaine.started = true;
  }

  fit();
  window.addEventListener('resize', fit);

  const settled = () => (busy ? new Promise((resolve) => settledWaiters.push(resolve)) : Promise.resolve());
  window.morvaine = {
    started: false,
    log: () => log.join('\n') + (log.length ? '\n' : ''),
    keys: () => keys.map((k) => Object.assign({}, k)),
    sounds: () => morvaineSound.plays.map((p) => Object.assign({}, p)),
    // Page time (performance.now) to the game clock's milliseconds.
    gameMs: (pageMs) => pageMs - epoch,
    firstFrame: () => firstFrame,
    isOff: () => off,
    isBusy: () => busy,
    wakePending: () => wakeTimer !== null,
    wakes: () => wakes.map((w) => Object.assign({}, w)),
    wakeAt: () => wakeAt,
    settled,
    ticks: () => (busy ? null : Module._morvaine_ticks()),
    now: () => (busy ? null : Module._morvaine_now()),
    // The virtual clock: every tick due up to ms, each at its due time.
    advanceTo: async (ms) => {
      await settled();
      if (!virtualClock) throw new Error('the page runs on the real clock');
      after(Module._morvaine_advance_to(ms));
    },
    pixels: () => Array.from(context.getImageData(0, 0, W, H).data),
  };

  Module.onRuntimeInitialized = boot;
})();
