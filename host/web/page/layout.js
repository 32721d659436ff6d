// Places the console before the page's first paint, and again on every
// resize and change of the screen's pixel ratio. Each of the console's
// pixels covers the same whole number of the screen's own pixels, the
// canvas placed on whole device pixels; only where not even one device
// pixel a pixel fits is it scaled down smoothly. The size is the canvas's
// own, which the build writes from the core's. Where the console leaves
// the room and the page is played by touch, the large touch pad (#pad)
// goes below or beside it; the full-screen control in the page's corner
// only where the console and the pad leave it room. The stage and the pad
// are hidden until they are placed, so nothing is seen to move.
(() => {
  const canvas = document.getElementById('console');
  const stage = document.getElementById('stage');
  const pad = document.getElementById('pad');
  const W = canvas.width,
    H = canvas.height;
  // The touch pad's rows or columns, CSS pixels: its targets are at least
  // 48 px each way (touch guidelines' smallest target), with a gap.
  const kTarget = 48;
  const kPadBelow = 176;
  const kPadBeside = 128;
  const kPadNarrowest = 320;
  const kGap = 8;
  const kCornerRoom = 56;
  const touch = matchMedia('(any-pointer: coarse)');

  // A length of device pixels in CSS pixels.
  const css = (devicePixels, ratio) => devicePixels / ratio;

  // The console's size in CSS pixels in a room of width x height CSS
  // pixels: the largest whole number of device pixels a pixel that fits,
  // or smaller than one, smoothly.
  function consoleSize(width, height, ratio) {
    const room = Math.min((width * ratio) / W, (height * ratio) / H);
    const whole = Math.floor(room);
    if (whole >= 1) return { w: css(W * whole, ratio), h: css(H * whole, ratio), whole };
    // As large as fits, and no larger, on whole device pixels.
    return {
      w: css(Math.floor(W * room), ratio),
      h: css(Math.floor(H * room), ratio),
      whole: 0,
    };
  }

  // Where the pad goes in the room the console leaves: below it when the
  // page is tall enough, beside it when wide enough, or nowhere; the
  // console keeps its size either way. Beside, its columns' width.
  function padPlace(width, height, size) {
    if (!pad || !touch.matches) return { place: 'none', side: 0 };
    if (height - size.h >= kPadBelow + kGap) return { place: 'below', side: 0 };
    const side = Math.min(kPadBeside, (width - size.w) / 2 - 2 * kGap);
    if (side >= kTarget) return { place: 'beside', side };
    return { place: 'none', side: 0 };
  }

  // A CSS length on whole device pixels, rounded down.
  const snap = (cssPixels, ratio) => Math.floor(cssPixels * ratio) / ratio;

  function fit() {
    const ratio = window.devicePixelRatio || 1;
    const width = innerWidth,
      height = innerHeight;
    const size = consoleSize(width, height, ratio);
    const pads = padPlace(width, height, size);
    canvas.style.width = `${size.w}px`;
    canvas.style.height = `${size.h}px`;
    canvas.classList.toggle('smaller', size.whole === 0);
    const left = snap(Math.max(0, (width - size.w) / 2), ratio);
    // With the pad below, the console and the pad are centred together.
    const block = pads.place === 'below' ? size.h + kGap + kPadBelow : size.h;
    const top = snap(Math.max(0, (height - block) / 2), ratio);
    stage.style.left = `${left}px`;
    stage.style.top = `${top}px`;
    if (pad) {
      pad.className = pads.place;
      const padWidth = pads.place === 'below' ? Math.min(width, Math.max(size.w, kPadNarrowest)) : width;
      pad.style.left = `${snap((width - padWidth) / 2, ratio)}px`;
      pad.style.width = `${padWidth}px`;
      pad.style.top = `${pads.place === 'below' ? top + size.h + kGap : top}px`;
      pad.style.height = `${pads.place === 'below' ? kPadBelow : size.h}px`;
      pad.style.setProperty('--side', `${pads.side}px`);
    }
    const free = Math.max(width - size.w, height - block) / 2;
    document.documentElement.classList.toggle('corner-room', pads.place === 'none' && free >= kCornerRoom);
    document.documentElement.classList.add('placed');
  }

  // A new pixel ratio (a zoom, the window moved to another screen) is seen
  // by a query of the ratio that held.
  function watchRatio() {
    const query = matchMedia(`(resolution: ${window.devicePixelRatio || 1}dppx)`);
    const changed = () => {
      query.removeEventListener('change', changed);
      fit();
      watchRatio();
    };
    query.addEventListener('change', changed);
  }

  fit();
  window.addEventListener('resize', fit);
  touch.addEventListener('change', fit);
  watchRatio();
})();
