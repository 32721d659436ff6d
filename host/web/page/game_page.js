// The page around the game: hands the game its pictures as an earlier visit
// kept them (page/picture_store.js) or else decodes the game's background
// with the browser, starts the game (which then decodes its sprites'
// pictures itself, as on the desktop), keeps its pictures for the next visit
// after the first frame, draws each changed box of its frame into the
// canvas, delivers key-downs and presses on the drawn controls one handler
// at a time, wakes the runtime when its next timer is due (and not at all
// while no timer is on), asks for full screen on its control or F, and
// shows the game switched off after Esc. page/layout.js places the console
// (before the first paint) and its touch pad.
//
// The page players load keeps no logs and reads nothing from its address:
// the test build alone adds page/test_hooks.js, which the page tells what
// happens and which may run the game on a virtual clock.
/* global morvaineTestHooks, morvaineStart, morvaineKeymap, morvaineSound, morvaineControls, morvainePictureStore */
(() => {
  // The frame's size, the program's; the canvas is as large.
  let W = 0,
    H = 0;
  const hooks = typeof morvaineTestHooks === 'undefined' ? null : morvaineTestHooks;
  const virtualClock = hooks ? hooks.virtualClock : false;
  const kFullScreenKey = 70; // F: no key of the game's

  const canvas = document.getElementById('console');
  const context = canvas.getContext('2d', { alpha: false });
  let frameImage = null;
  let drawn = false;
  let off = false;
  let busy = false;
  let wakeTimer = null;
  const queue = [];
  let settledWaiters = [];

  const fail = (message) => morvaineStart.fail(message);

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
      if (!drawn) {
        drawn = true;
        performance.mark('morvaine-first-frame-drawn');
        requestAnimationFrame(() => performance.mark('morvaine-first-frame-shown'));
      }
    },
  };

  // The compiled-in background.jpg into the program's memory as RGBA bytes,
  // through a canvas that is never put in the page.
  async function decodeBackground() {
    const at = Module._morvaine_background_file(),
      size = Module._morvaine_background_file_size();
    const blob = new Blob([HEAPU8.slice(at, at + size)], { type: 'image/jpeg' });
    const bitmap = await createImageBitmap(blob, { colorSpaceConversion: 'none' });
    const width = bitmap.width,
      height = bitmap.height;
    const scratch = document.createElement('canvas');
    scratch.width = width;
    scratch.height = height;
    const draw = scratch.getContext('2d', { willReadFrequently: true });
    draw.drawImage(bitmap, 0, 0);
    bitmap.close();
    const to = Module._morvaine_background_buffer(width, height);
    if (!to) throw new Error(`background.jpg is ${width}x${height}, not the background's size`);
    HEAPU8.set(draw.getImageData(0, 0, width, height).data, to);
  }

  // ------------------------------------------------------------ timers
  function cancelWake() {
    if (wakeTimer !== null) clearTimeout(wakeTimer);
    wakeTimer = null;
  }

  // What the game answered: milliseconds to its next tick, -1 none, -2 ended.
  function after(delay) {
    cancelWake();
    if (delay === -2) return switchOff();
    if (virtualClock || delay < 0 || busy) return;
    wakeTimer = setTimeout(wake, delay);
  }

  function wake() {
    wakeTimer = null;
    if (busy || off) return;
    after(hooks ? hooks.wake() : Module._morvaine_wake());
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
      if (hooks) hooks.delivered(key);
      delay = await Module.ccall('morvaine_key', 'number', ['number', 'number'], [key.keyCode, key.shift], {
        async: true,
      });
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
    // F with no modifier also asks for full screen; the game gets it too,
    // as on the desktop, and does nothing with it.
    if (keyCode === kFullScreenKey && !e.repeat && morvaineKeymap.modifierMask(e) === 0) toggleFullScreen();
    deliver(keyCode, morvaineKeymap.modifierMask(e));
  }

  function onPointerDown(e) {
    if (off) return;
    const box = canvas.getBoundingClientRect();
    const x = Math.floor(((e.clientX - box.left) * W) / box.width);
    const y = Math.floor(((e.clientY - box.top) * H) / box.height);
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

  // ------------------------------------------------------------ full screen
  // The whole page in full screen and, where the browser lets a page turn
  // it, the screen held landscape; the page lays itself out again on the
  // resize and the game goes on as it was, in and out. Older WebKit has
  // only the prefixed calls; an iPhone's Safari has none for a page.
  const root = document.documentElement;
  const requestFull = root.requestFullscreen || root.webkitRequestFullscreen;
  const exitFull = document.exitFullscreen || document.webkitExitFullscreen;
  const fullScreenElement = () => document.fullscreenElement || document.webkitFullscreenElement || null;
  const canFullScreen = !!requestFull && (document.fullscreenEnabled || document.webkitFullscreenEnabled) === true;

  function toggleFullScreen() {
    if (!canFullScreen) return;
    if (fullScreenElement()) {
      Promise.resolve(exitFull.call(document)).catch(() => {});
      return;
    }
    Promise.resolve(requestFull.call(root, { navigationUI: 'hide' }))
      .then(() => (screen.orientation && screen.orientation.lock ? screen.orientation.lock('landscape') : null))
      .catch(() => {});
  }

  // The kept pictures when the program takes them; any fault there is a
  // reason to decode, never to fail.
  async function takeKeptPictures() {
    try {
      return await morvainePictureStore.take();
    } catch {
      return false;
    }
  }

  async function boot() {
    W = Module._morvaine_client_width();
    H = Module._morvaine_client_height();
    if (W !== canvas.width || H !== canvas.height)
      return fail(`its page is for a console of ${canvas.width}x${canvas.height}, its program of ${W}x${H}`);
    const taken = await takeKeptPictures();
    if (hooks) hooks.picturesKept(taken);
    if (!taken) {
      try {
        await decodeBackground();
      } catch (e) {
        return fail(`its background picture can't be decoded (${e})`);
      }
    }
    // A fault of the program itself (a trap of the WebAssembly) is said too.
    let started;
    try {
      started = hooks ? hooks.start() : Module._morvaine_start();
    } catch (e) {
      return fail(`its program (morvaine.wasm) failed (${e})`);
    }
    if (!started) return;
    window.addEventListener('keydown', onKeyDown);
    canvas.addEventListener('pointerdown', onPointerDown);
    morvaineControls.makePad(document.getElementById('pad'), (key) => {
      if (off) return;
      morvaineSound.unlock();
      deliver(key, 0);
    });
    document.getElementById('switch-on').addEventListener('click', () => location.reload());
    document.getElementById('full-screen').addEventListener('click', toggleFullScreen);
    after(virtualClock ? -1 : Module._morvaine_wake());
    morvaineStart.running();
    document.body.classList.add('running');
    if (hooks) {
      hooks.attach({
        settled: () => (busy ? new Promise((resolve) => settledWaiters.push(resolve)) : Promise.resolve()),
        isOff: () => off,
        isBusy: () => busy,
        wakePending: () => wakeTimer !== null,
        after,
      });
    }
    registerServiceWorker();
    // After the first frame is on the screen, not before it.
    if (!taken) requestAnimationFrame(() => setTimeout(morvainePictureStore.keep, 0));
  }

  // The copy of the page, its files and its sound that plays offline
  // (service_worker.js); a browser that has none plays online only.
  function registerServiceWorker() {
    if (!('serviceWorker' in navigator)) return;
    navigator.serviceWorker.register('service_worker.js', { updateViaCache: 'none' }).catch(() => {});
  }

  document.getElementById('full-screen').hidden = !canFullScreen;
  Module.onRuntimeInitialized = boot;
})();
