// The browsers the page is tested in, behind one kind of page: Chromium
// (puppeteer-core over CDP), Firefox ESR (puppeteer-core over WebDriver
// BiDi), WebKitGTK (WebKitWebDriver and MiniBrowser in a private Xvfb) and
// WPE WebKit (WPEWebDriver and cog, headless), the last two over plain W3C
// WebDriver (webdriver.mjs). MORVAINE_BROWSER names the engine, chromium
// unless told.
//
// A browser offers newPage, version, close, and pid, the process its
// processes descend from. A page offers: goto, reload, evaluate, waitFor,
// keyDown/keyUp/press (keys by their KeyboardEvent.code, as 'ArrowLeft',
// 'KeyA', 'Space'; canPress says which the engine can send), click and tap
// at a point of the viewport, resize, emulate (a viewport with a pixel ratio
// and, for a phone, touch), screenshot (RGBA of a box of the viewport, in
// device pixels), clickAndLoad, errors, close; raw is the puppeteer page, for the
// tests that need Chromium's DevTools.
import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { execFileSync, spawn } from 'node:child_process';
import puppeteer from 'puppeteer-core';
import { readPng } from './png.mjs';
import { startSession } from './webdriver.mjs';

export const engine = process.env.MORVAINE_BROWSER ?? 'chromium';

// What an engine's driver can't do, and why, as measured. A test that needs
// one of these is skipped there with the reason (README.md lists them).
const kCannot = {
  chromium: {},
  firefox: {
    devtools: "needs Chromium's DevTools protocol, which this engine's driver doesn't speak",
    phone: "puppeteer over WebDriver BiDi can't make a page a phone's (touch, a mobile viewport)",
  },
  webkit: {
    devtools: "needs Chromium's DevTools protocol, which this engine's driver doesn't speak",
    touch: 'WebKitWebDriver delivers a touch pointer as a mouse (pointerType "mouse"): it would repeat the mouse case',
    keyRepeat: 'a key held down through WebKitWebDriver gives one keydown, no auto-repeat',
    narrowView: "MiniBrowser's window is at least 447 px wide (its toolbar)",
    pixelRatio: "WebKitWebDriver can't set a page's pixel ratio",
    phone: "WebKitWebDriver can't make a page a phone's (touch, a mobile viewport)",
  },
  wpe: {
    devtools: "needs Chromium's DevTools protocol, which this engine's driver doesn't speak",
    touch: 'WPEWebDriver delivers a touch pointer as a mouse (pointerType "mouse"): it would repeat the mouse case',
    keyRepeat: 'a key held down through WPEWebDriver gives one keydown, no auto-repeat',
    resize: "cog's headless view keeps its 800x600 (the driver has no Set Window Rect)",
    pixelRatio: "WPEWebDriver can't set a page's pixel ratio",
    phone: "WPEWebDriver can't make a page a phone's (touch, a mobile viewport)",
  },
};
if (!kCannot[engine]) throw new Error(`MORVAINE_BROWSER=${engine}: not one of ${Object.keys(kCannot).join(', ')}`);

export const can = (what) => !kCannot[engine][what];
// node:test options for a test that needs these: skipped where one is missing.
export function needs(...what) {
  const missing = what.filter((w) => !can(w));
  return { skip: missing.length ? `${engine}: ${missing.map((w) => kCannot[engine][w]).join('; ')}` : false };
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

function onPath(names, variable) {
  if (process.env[variable]) return process.env[variable];
  for (const name of names) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`])
        .toString()
        .trim();
    } catch {
      /* next */
    }
  }
  throw new Error(`none of ${names.join(', ')} on PATH (scripts/install-deps.sh installs them)`);
}

// ------------------------------------------------------------ keys
// W3C WebDriver's key values for the keys the tests press, by code; a key
// not here has none (F13, media keys). Enter is the main keyboard's Return
// (U+E006): U+E007 is the keypad's Enter.
const kWebDriverKeys = (() => {
  const keys = {
    Escape: '\uE00C',
    Tab: '\uE004',
    Enter: '\uE006',
    Space: ' ',
    Backspace: '\uE003',
    ArrowLeft: '\uE012',
    ArrowUp: '\uE013',
    ArrowRight: '\uE014',
    ArrowDown: '\uE015',
    Shift: '\uE008',
    ShiftLeft: '\uE008',
    ShiftRight: '\uE050',
    Control: '\uE009',
    ControlLeft: '\uE009',
    ControlRight: '\uE051',
    Alt: '\uE00A',
    AltLeft: '\uE00A',
    AltRight: '\uE052',
    NumpadMultiply: '\uE024',
    NumpadAdd: '\uE025',
    NumpadSubtract: '\uE027',
    NumpadDecimal: '\uE028',
    NumpadDivide: '\uE029',
    Semicolon: ';',
    Equal: '=',
    Comma: ',',
    Minus: '-',
    Period: '.',
    Slash: '/',
  };
  for (let i = 1; i <= 12; ++i) keys[`F${i}`] = String.fromCharCode(0xe030 + i);
  for (let i = 0; i <= 9; ++i) {
    keys[`Digit${i}`] = String(i);
    keys[`Numpad${i}`] = String.fromCharCode(0xe01a + i);
  }
  for (let c = 65; c <= 90; ++c) keys[`Key${String.fromCharCode(c)}`] = String.fromCharCode(c + 32);
  return keys;
})();

// Whether the engine can send the key of this code.
export const canPress = (code) => engine === 'chromium' || code in kWebDriverKeys;

function webDriverKey(code) {
  const value = kWebDriverKeys[code];
  if (value === undefined) throw new Error(`WebDriver has no key value for ${code}`);
  return value;
}

// ------------------------------------------------------------ puppeteer
export class PuppeteerPage {
  constructor(raw, webDriverKeys) {
    this.raw = raw;
    this.key = webDriverKeys ? webDriverKey : (code) => code;
    this.pageErrors = [];
    raw.on('pageerror', (e) => this.pageErrors.push(String(e)));
  }

  goto(url) {
    return this.raw.goto(url, { waitUntil: 'load' });
  }
  reload() {
    return this.raw.reload({ waitUntil: 'load' });
  }
  evaluate(fn, ...args) {
    return this.raw.evaluate(fn, ...args);
  }
  async waitFor(fn, { timeout = 30000 } = {}, ...args) {
    const handle = await this.raw.waitForFunction(fn, { timeout }, ...args);
    const value = await handle.jsonValue();
    await handle.dispose();
    return value;
  }
  keyDown(code) {
    return this.raw.keyboard.down(this.key(code));
  }
  keyUp(code) {
    return this.raw.keyboard.up(this.key(code));
  }
  press(code) {
    return this.raw.keyboard.press(this.key(code));
  }
  click(x, y) {
    return this.raw.mouse.click(x, y);
  }
  tap(x, y) {
    return this.raw.touchscreen.tap(x, y);
  }
  async resize(width, height) {
    await this.raw.setViewport({ width, height });
  }
  // A viewport of width x height CSS pixels as a phone's, with touch, at
  // this pixel ratio, as DevTools makes one.
  async emulate({ width, height, ratio = 1, phone = false }) {
    await this.raw.setViewport({ width, height, deviceScaleFactor: ratio, isMobile: phone, hasTouch: phone });
  }
  // Of the whole viewport when no box is given.
  async screenshot(clip) {
    return readPng(Buffer.from(await this.raw.screenshot({ clip, type: 'png' })));
  }
  async clickAndLoad(selector) {
    await Promise.all([this.raw.waitForNavigation(), this.raw.click(selector)]);
  }
  async errors() {
    return this.pageErrors.concat(await caughtErrors(this));
  }
  close() {
    return this.raw.close();
  }
}

// A browser puppeteer launched, as the tests drive it; webDriverKeys: its
// keys go by WebDriver's key values (Firefox over BiDi).
function puppeteerBrowser(browser, webDriverKeys, close) {
  return {
    morvaineEngine: engine,
    raw: browser,
    browser,
    pid: browser.process().pid,
    newPage: async () => new PuppeteerPage(await browser.newPage(), webDriverKeys),
    version: async () => browser.version(),
    close,
  };
}

async function launchPuppeteer({ width, height, ratio, args: more }) {
  if (engine === 'firefox') {
    // Firefox's own pixel ratio for its page, as a screen set to it gives
    // (WebDriver BiDi's setViewport); its headless window keeps its size.
    const browser = await puppeteer.launch({
      browser: 'firefox',
      executablePath: onPath(['firefox-esr', 'firefox'], 'MORVAINE_FIREFOX'),
      headless: true,
      defaultViewport: ratio ? { width, height, deviceScaleFactor: ratio } : { width, height },
      timeout: 60000,
      // With no sound device an AudioContext's clock never moves; cubeb's
      // mock device moves it as a real one would.
      extraPrefsFirefox: { 'media.cubeb.force_mock_context': true },
    });
    return puppeteerBrowser(browser, true, () => browser.close());
  }
  // Chromium's pixel ratio is the browser's own, as a screen set to it
  // gives (DevTools' emulation of one paints the canvas's edges a fraction
  // of a pixel off): the window then has the size asked for, and puppeteer
  // sets no viewport of its own, which would be at a ratio of 1.
  const viewport = ratio ? null : { width, height };
  const profile = await mkdtemp(path.join(tmpdir(), 'morvaine-chromium-'));
  const args = [
    '--headless',
    '--disable-gpu',
    '--no-first-run',
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-sync',
    `--user-data-dir=${profile}`,
    `--window-size=${width},${height}`,
    // Headless Chromium lets any page start audio; a desktop one waits for a gesture.
    '--autoplay-policy=document-user-activation-required',
  ]
    .concat(ratio ? [`--force-device-scale-factor=${ratio}`] : [])
    .concat(more);
  // Chromium won't start as root with its sandbox; a user keeps it.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({
    executablePath: onPath(['chromium', 'chromium-browser', 'google-chrome'], 'MORVAINE_CHROMIUM'),
    headless: true,
    args,
    defaultViewport: viewport,
    timeout: 60000,
  });
  return puppeteerBrowser(browser, false, async () => {
    await browser.close();
    await rm(profile, { recursive: true, force: true });
  });
}

// ------------------------------------------------------------ WebDriver
// The one window of a session is the page: a new page is that window,
// emptied; closing it leaves it on about:blank.
class WebDriverPage {
  constructor(session) {
    this.session = session;
  }

  async goto(url) {
    await this.session.send('POST', '/url', { url });
  }

  // Refresh may answer before the new document is there: it is waited for.
  async reload() {
    const before = await this.evaluate(() => performance.timeOrigin);
    await this.session.send('POST', '/refresh', {});
    await this.waitFor((t) => performance.timeOrigin !== t && document.readyState === 'complete', {}, before);
  }

  evaluate(fn, ...args) {
    return this.session.evaluate(fn, ...args);
  }

  async waitFor(fn, { timeout = 30000 } = {}, ...args) {
    const deadline = Date.now() + timeout;
    for (;;) {
      const value = await this.evaluate(fn, ...args);
      if (value) return value;
      if (Date.now() > deadline) throw new Error(`waited ${timeout} ms for ${fn}`);
      await sleep(20);
    }
  }

  keys(...steps) {
    return this.session.actions([{ type: 'key', id: 'keyboard', actions: steps }]);
  }
  keyDown(code) {
    return this.keys({ type: 'keyDown', value: webDriverKey(code) });
  }
  keyUp(code) {
    return this.keys({ type: 'keyUp', value: webDriverKey(code) });
  }
  press(code) {
    const value = webDriverKey(code);
    return this.keys({ type: 'keyDown', value }, { type: 'keyUp', value });
  }

  pointer(type, x, y) {
    return this.session.actions([
      {
        type: 'pointer',
        id: type,
        parameters: { pointerType: type },
        actions: [
          { type: 'pointerMove', x: Math.round(x), y: Math.round(y), origin: 'viewport' },
          { type: 'pointerDown', button: 0 },
          { type: 'pointerUp', button: 0 },
        ],
      },
    ]);
  }
  click(x, y) {
    return this.pointer('mouse', x, y);
  }
  tap(x, y) {
    return this.pointer('touch', x, y);
  }

  // The window is sized so that its viewport is width x height: what the
  // window's frame takes is measured and added.
  async resize(width, height) {
    if (!can('resize')) throw new Error(`${engine}: ${kCannot[engine].resize}`);
    for (let tries = 0; tries < 5; ++tries) {
      const [iw, ih, ow, oh] = await this.evaluate(() => [innerWidth, innerHeight, outerWidth, outerHeight]);
      if (iw === width && ih === height) return;
      await this.session.send('POST', '/window/rect', { width: width + ow - iw, height: height + oh - ih });
      await sleep(100);
    }
    const got = await this.evaluate(() => [innerWidth, innerHeight]);
    if (got[0] !== width || got[1] !== height)
      throw new Error(`asked for a ${width}x${height} view, got ${got.join('x')}`);
  }

  async screenshot(clip) {
    const shot = readPng(Buffer.from(await this.session.send('GET', '/screenshot'), 'base64'));
    const rgba = Buffer.alloc(clip.width * clip.height * 4);
    for (let y = 0; y < clip.height; ++y) {
      const from = ((clip.y + y) * shot.width + clip.x) * 4;
      shot.rgba.copy(rgba, y * clip.width * 4, from, from + clip.width * 4);
    }
    return { width: clip.width, height: clip.height, rgba };
  }

  async clickAndLoad(selector) {
    const before = await this.evaluate(() => performance.timeOrigin);
    await this.evaluate((s) => {
      document.querySelector(s).click();
    }, selector);
    await this.waitFor((t) => performance.timeOrigin !== t && document.readyState === 'complete', {}, before);
  }

  errors() {
    return caughtErrors(this);
  }

  async close() {
    await this.session.releaseActions().catch(() => {});
    await this.goto('about:blank');
  }
}

// A private X server for the engines that need one, on a display it picks.
async function privateXvfb() {
  const xvfb = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '2600x1700x24', '-nolisten', 'tcp'], {
    stdio: ['ignore', 'ignore', 'pipe', 'pipe'],
  });
  let text = '';
  const display = await new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error('Xvfb did not start')), 10000);
    xvfb.stdio[3].on('data', (d) => {
      text += d;
      if (text.includes('\n')) {
        clearTimeout(timer);
        resolve(`:${text.trim()}`);
      }
    });
    xvfb.once('exit', () => reject(new Error('Xvfb ended')));
  });
  // Not left behind by a test that ends without closing its browser.
  const stop = () => xvfb.kill();
  process.once('exit', stop);
  return { display, stop };
}

async function launchWebDriver({ width, height }) {
  let session,
    x = null;
  if (engine === 'webkit') {
    x = await privateXvfb();
    const binary = process.env.MORVAINE_MINIBROWSER ?? '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';
    session = await startSession(
      onPath(['WebKitWebDriver'], 'MORVAINE_WEBKITDRIVER'),
      { 'webkitgtk:browserOptions': { binary, args: ['--automation'] } },
      { env: Object.assign({}, process.env, { DISPLAY: x.display }) }
    ).catch((e) => {
      x.stop();
      throw e;
    });
  } else {
    // WPE 2.38's JavaScriptCore now and then traps in the game's program
    // while it starts ("RuntimeError: Out of bounds memory access"), under
    // load: in 6 runs at once of the frames and replays, 2 to 5 tests
    // failed; with its optimizing WebAssembly tier (OMG) off, 0 in 6, but 2
    // with the host tests added; with its baseline tier (BBQ) off too, 0 in
    // 12 such runs. Chromium, Firefox and WebKitGTK 2.50 never did. These
    // tests are of the page in a Safari 16's engine, so they run on its
    // WebAssembly interpreter.
    const env = Object.assign({}, process.env, { JSC_useOMGJIT: 'false', JSC_useBBQJIT: 'false' });
    session = await startSession(
      onPath(['WPEWebDriver'], 'MORVAINE_WPEDRIVER'),
      {
        'wpe:browserOptions': {
          binary: onPath(['cog'], 'MORVAINE_COG'),
          args: ['--automation', '--platform=headless'],
        },
      },
      { env }
    );
  }
  await session.send('POST', '/timeouts', { script: 60000, pageLoad: 60000 });
  let open = null;
  const browser = {
    morvaineEngine: engine,
    raw: null,
    pid: session.driverPid,
    // A page a failed test left open is closed first.
    newPage: async () => {
      if (open) await open.close();
      open = new WebDriverPage(session);
      const close = open.close.bind(open);
      open.close = async () => {
        open = null;
        await close();
      };
      if (can('resize')) await open.resize(width, height);
      return open;
    },
    version: async () => `${session.capabilities.browserName}/${session.capabilities.browserVersion}`,
    close: async () => {
      await session.close();
      x?.stop();
    },
  };
  return browser;
}

// The browser, with a fresh profile; a page's viewport is width x height.
// ratio: the browser's screen has that pixel ratio, and its window is
// width x height (its viewport a little smaller). args: more of Chromium's
// switches. browser is puppeteer's own browser, for the tests that run in
// Chromium alone.
export function launch({ width = 1000, height = 700, ratio = 0, args = [] } = {}) {
  if (ratio && !can('pixelRatio')) throw new Error(`${engine}: ${kCannot[engine].pixelRatio}`);
  return engine === 'chromium' || engine === 'firefox'
    ? launchPuppeteer({ width, height, ratio, args })
    : launchWebDriver({ width, height });
}

// The page's errors caught by the script the test server puts first on
// every page (errorCatcher), for drivers with no console.
function caughtErrors(page) {
  return page.evaluate(() => (window.morvaineCaughtErrors ? window.morvaineCaughtErrors.slice() : ['no catcher']));
}

export const errorCatcherPath = '/morvaine-test-errors.js';
export const errorCatcher = `window.morvaineCaughtErrors = [];
addEventListener('error', (e) => { window.morvaineCaughtErrors.push(String(e.error || e.message)); });
addEventListener('unhandledrejection', (e) => { window.morvaineCaughtErrors.push(String(e.reason)); });
`;
