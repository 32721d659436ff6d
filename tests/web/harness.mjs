// What every browser test shares: a static server for the page on
// 127.0.0.1 (its sound and any file answered as a test asks, a catcher of
// the page's errors put first in its HTML), the browser of MORVAINE_BROWSER
// (engines.mjs), the replay tool's frames and the keys.
import { before, after } from 'node:test';
import { createServer } from 'node:http';
import { createHash } from 'node:crypto';
import { readFile } from 'node:fs/promises';
import { existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { execFileSync } from 'node:child_process';
import { readPng } from './png.mjs';
import { errorCatcher, errorCatcherPath, launch, PuppeteerPage } from './engines.mjs';

export { launch, engine, can, needs, canPress } from './engines.mjs';

export const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../..');
// The page players load, and the tests' build of it with window.morvaine.
export const bundle = process.env.MORVAINE_WEB_BUNDLE ?? path.join(root, 'build/web');
export const testBundle = process.env.MORVAINE_WEB_TEST_BUNDLE ?? path.join(root, 'build/web-test');

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript',
  '.wasm': 'application/wasm',
  '.wav': 'audio/wav',
  '.png': 'image/png',
  '.css': 'text/css',
  '.webmanifest': 'application/manifest+json',
};

// The WAV files of the tests, every one made here: a format chunk whose
// fields may say what the test wants (blockAlign and bytesPerSecond by
// default what channels, rate and bits make), then the data chunk of n
// samples' bytes, each fill, declaring declared bytes; dataFirst puts the
// data chunk before the format chunk.
export function wavFile({
  rate = 8000,
  channels = 1,
  bits = 8,
  formatTag = 1,
  blockAlign = (channels * bits) / 8,
  bytesPerSecond = rate * blockAlign,
  samples,
  fill = 0x60,
  declared = samples,
  dataFirst = false,
}) {
  const format = Buffer.alloc(24);
  format.write('fmt ', 0);
  format.writeUInt32LE(16, 4);
  format.writeUInt16LE(formatTag, 8);
  format.writeUInt16LE(channels, 10);
  format.writeUInt32LE(rate >>> 0, 12);
  format.writeUInt32LE(bytesPerSecond >>> 0, 16);
  format.writeUInt16LE(blockAlign, 20);
  format.writeUInt16LE(bits, 22);
  const data = Buffer.alloc(8 + samples + (samples % 2), fill);
  data.write('data', 0);
  data.writeUInt32LE(declared >>> 0, 4);
  if (samples % 2) data[data.length - 1] = 0;
  const head = Buffer.alloc(12);
  head.write('RIFF', 0);
  head.writeUInt32LE(4 + format.length + data.length, 4);
  head.write('WAVE', 8);
  return Buffer.concat(dataFirst ? [head, data, format] : [head, format, data]);
}

// A WAV of silence, ms long: 8 kHz, 16-bit, mono.
export function silentWav(ms) {
  return wavFile({ bits: 16, samples: Math.round(8 * ms) * 2, fill: 0 });
}

// sound: how the server answers audio/move.wav: 'file' (the real one),
// 'missing' (404), 'empty' (200 with no body), 'text' (200, not a WAV), the
// bytes to send, or a handler (req, res) of the test's own.
// shipped: the page players load instead of the tests' build.
// worker: the page's service worker is served; without it the server
// answers 404 for it, so that every answer a test asks for reaches the page.
// answers: handlers (req, res, send) of the test's own for other paths,
// send(change) answering as the server would, the bytes passed through
// change first; headers: sent with every file; folder: another page's folder
// to serve. The server puts its catcher into index.html, and so, serving
// the worker, that page's hash in place of the build's: the worker keeps
// only a page whose bytes are the hash it holds.
export async function serve({
  sound = 'file',
  shipped = false,
  worker = false,
  answers = {},
  headers = {},
  folder = shipped ? bundle : testBundle,
} = {}) {
  if (!existsSync(path.join(folder, 'index.html'))) throw new Error(`no page in ${folder}: run 'make web' first`);
  const requests = [];
  const server = createServer(async (req, res) => {
    const url = new URL(req.url, 'http://127.0.0.1');
    if (url.pathname === errorCatcherPath) {
      res.writeHead(200, { 'Content-Type': types['.js'] });
      return res.end(errorCatcher);
    }
    requests.push(url.pathname);
    const name = url.pathname === '/' ? '/index.html' : url.pathname;
    if (answers[name]) return answers[name](req, res, (change) => sendFile(res, name, change));
    if (name === '/service_worker.js' && !worker) {
      res.writeHead(404);
      return res.end();
    }
    if (name === '/audio/move.wav' && sound !== 'file') {
      if (typeof sound === 'function') return sound(req, res);
      if (sound === 'missing') {
        res.writeHead(404);
        return res.end();
      }
      res.writeHead(200, { 'Content-Type': 'audio/wav' });
      if (Buffer.isBuffer(sound)) return res.end(sound);
      return res.end(sound === 'empty' ? '' : 'this is not a sound\n');
    }
    return sendFile(res, name);
  });
  const withCatcher = (html) =>
    Buffer.from(html.toString().replace('<head>', `<head>\n<script src="${errorCatcherPath}"></script>`));
  async function sendFile(res, name, change = (body) => body) {
    const file = path.join(folder, path.normalize(name));
    if (!file.startsWith(folder + path.sep)) {
      res.writeHead(403);
      return res.end();
    }
    let body;
    try {
      body = await readFile(file);
    } catch {
      res.writeHead(404);
      return res.end();
    }
    if (path.extname(file) === '.html') body = withCatcher(body);
    if (name === '/service_worker.js') {
      const page = withCatcher(await readFile(path.join(folder, 'index.html')));
      const hash = createHash('sha256').update(page).digest('hex');
      body = Buffer.from(body.toString().replace(/\bindex\.html=[0-9a-f]{64}\b/, `index.html=${hash}`));
    }
    res.writeHead(
      200,
      Object.assign({ 'Content-Type': types[path.extname(file)] ?? 'application/octet-stream' }, headers)
    );
    res.end(change(body));
  }
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    folder,
    requests,
    close: () =>
      new Promise((resolve) => {
        server.close(resolve);
        server.closeAllConnections();
      }),
  };
}

// One server and one browser for all the tests of a file, started before
// the first and ended after the last; what it returns opens the game in a
// new page of that browser, with the query given.
export function gamePagesOfTheFile() {
  let server, browser;
  before(async () => {
    server = await serve();
    browser = await launch();
  });
  after(async () => {
    await browser?.close();
    await server?.close();
  });
  return (query = '') => openGame(browser, server.url, query);
}

// Opens the page and waits until the game has started and drawn its frame.
// Given launch()'s browser, the page is engines.mjs's; given a puppeteer
// browser (the tests that run in Chromium alone), it is puppeteer's own,
// its errors in page.morvaineErrors.
export async function openGame(browser, url, query = '') {
  const own = !browser.morvaineEngine;
  const page = own ? new PuppeteerPage(await browser.newPage(), false) : await browser.newPage();
  await page.goto(url + query);
  await waitForStart(page);
  if (!own) return page;
  page.raw.morvaineErrors = page.pageErrors;
  return page.raw;
}

// Waits until the game has started and drawn its frame. A start that
// failed says so in the page: no need to wait it out.
export async function waitForStart(page) {
  let failed;
  try {
    failed = await page.waitFor(
      () =>
        document.body && document.body.classList.contains('failed')
          ? document.getElementById('message').textContent
          : window.morvaine && window.morvaine.started && window.morvaine.firstFrame() && 'started',
      { timeout: 20000 }
    );
  } catch (e) {
    // What the page had come to, for the report.
    const where = await page
      .evaluate(() =>
        JSON.stringify({
          url: location.href,
          readyState: document.readyState,
          errors: window.morvaineCaughtErrors,
          runtime: typeof window.Module === 'object' && !!window.Module.calledRun,
          hooks: !!window.morvaine,
          started: !!(window.morvaine && window.morvaine.started),
        })
      )
      .catch((e2) => `unknown (${e2.message})`);
    throw new Error(`the page did not start in 20 s: ${where}`, { cause: e });
  }
  if (failed !== 'started') throw new Error(`the page did not start: ${failed}`);
}

// The build's last step again, for a folder whose files a test changed: the
// worker written for them, a new build's.
export function writeWorker(folder) {
  execFileSync('cmake', [
    `-DDIR=${folder}`,
    `-DTEMPLATE=${path.join(root, 'host/web/page/service_worker.js')}`,
    '-P',
    path.join(root, 'cmake/web_version.cmake'),
  ]);
}

// Waits until the page's service worker has its copy and answers the page.
export async function waitForCopy(page) {
  await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
  await page.waitFor(() => navigator.serviceWorker.controller !== null);
}

// Waits until the page has kept its decoded pictures for the next visit
// (page/picture_store.js) in Cache Storage.
export const waitForKeptPictures = (page) =>
  page.waitFor(() =>
    caches
      .keys()
      .then((names) => names.find((n) => n.startsWith('morvaine-pictures-')))
      .then((name) => (name ? caches.open(name).then((c) => c.match('pictures.bin')) : null))
      .then((answer) => !!answer)
  );

// engines.mjs's page for a puppeteer page of those tests.
const anyPage = (page) => (page.keyboard ? new PuppeteerPage(page, false) : page);

// A new size of the page, once the page has laid itself out again.
export async function resize(page, width, height) {
  page = anyPage(page);
  await page.resize(width, height);
  await page.waitFor((w, h) => innerWidth === w && innerHeight === h, {}, width, height);
  await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
}

// A viewport of width x height CSS pixels at a pixel ratio, a phone's with
// touch when phone is set, once the page has laid itself out again.
export async function emulate(page, view) {
  page = anyPage(page);
  await page.emulate(view);
  await page.waitFor(
    (w, h, r) => innerWidth === w && innerHeight === h && devicePixelRatio === r,
    {},
    view.width,
    view.height,
    view.ratio ?? 1
  );
  await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
}

// The flag changes a log holds, without their times: "show Fish1(1)".
export const changesOf = (log) =>
  log
    .split('\n')
    .filter(Boolean)
    .map((l) => l.replace(/^\d+ /, ''));
export const entries = (log) =>
  log
    .split('\n')
    .filter(Boolean)
    .map((l) => {
      const [ms, what, sprite] = l.split(' ');
      return { ms: Number(ms), what, sprite };
    });

// The native compositor's frames: the replay tool runs script (lines of
// "MS KEY") on the virtual clock and writes the frame at each of times.
export function nativeFrames(scriptText, times, extraArgs = []) {
  const replay = process.env.MORVAINE_REPLAY ?? path.join(root, 'build/morvaine-replay');
  if (!existsSync(replay)) throw new Error(`no replay tool at ${replay}: build it first (make build)`);
  const dir = mkdtempSync(path.join(tmpdir(), 'morvaine-frames-'));
  try {
    const script = path.join(dir, 'frames.script');
    writeFileSync(script, scriptText);
    const args = [script, '--until', String(Math.max(0, ...times)), ...extraArgs];
    for (const ms of times) args.push('--frame', `${ms}:${path.join(dir, `${ms}.png`)}`);
    execFileSync(replay, args, { stdio: ['ignore', 'ignore', 'inherit'] });
    return times.map((ms) => readPng(readFileSync(path.join(dir, `${ms}.png`))));
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

// The console's size, the core's: that of the replay tool's frames.
let client = null;
export function clientSize() {
  if (!client) {
    const [frame] = nativeFrames('', [0]);
    client = { width: frame.width, height: frame.height };
  }
  return client;
}

// The drawn controls as the page has them from its program: name, key and
// box in the picture's pixels (morvaineControls is page/controls.js's).
/* global morvaineControls */
export const controlsOf = (page) => page.evaluate(() => morvaineControls.all());

export function replayTool() {
  return process.env.MORVAINE_REPLAY ?? path.join(root, 'build/morvaine-replay');
}

// Where two frames of RGB differ: the count and the first place.
export function compareRgb(expected, actual, scale = 1) {
  let differ = 0,
    first = null;
  const aw = expected.width * scale;
  for (let y = 0; y < expected.height * scale; ++y)
    for (let x = 0; x < aw; ++x) {
      const e = (Math.floor(y / scale) * expected.width + Math.floor(x / scale)) * 4,
        a = (y * aw + x) * 4;
      if (
        expected.rgba[e] !== actual[a] ||
        expected.rgba[e + 1] !== actual[a + 1] ||
        expected.rgba[e + 2] !== actual[a + 2]
      ) {
        if (first === null)
          first = {
            x,
            y,
            expected: [...expected.rgba.subarray(e, e + 3)],
            actual: [actual[a], actual[a + 1], actual[a + 2]],
          };
        ++differ;
      }
    }
  return { differ, first };
}

// The canvas as drawn, RGBA bytes.
export async function canvasPixels(page) {
  const base64 = await page.evaluate(() => {
    const c = document.getElementById('console');
    const bytes = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    let s = '';
    for (let i = 0; i < bytes.length; i += 0x8000) s += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return btoa(s);
  });
  return Buffer.from(base64, 'base64');
}

// A replay script: one key-down a line, "MS KEY [MASK]", KEY a name or a
// virtual-key number; '#' starts a comment, on a line of its own or after a key.
const kKeyNames = { Esc: 27, F1: 112, F2: 113, Left: 37, Right: 39 };
export function parseScript(text) {
  return text
    .split('\n')
    .map((l) => l.replace(/#.*/, '').trim())
    .filter((l) => l)
    .map((l) => {
      const [ms, key, mask] = l.split(/\s+/);
      return { ms: Number(ms), keyCode: kKeyNames[key] ?? Number(key), shift: Number(mask ?? 0) };
    });
}

// The key pressed for a virtual-key code, by its KeyboardEvent.code.
const kPressed = { 27: 'Escape', 112: 'F1', 113: 'F2', 37: 'ArrowLeft', 39: 'ArrowRight' };
function keyToPress(keyCode) {
  if (kPressed[keyCode]) return kPressed[keyCode];
  if (keyCode >= 65 && keyCode <= 90) return `Key${String.fromCharCode(keyCode)}`;
  if (keyCode >= 48 && keyCode <= 57) return `Digit${keyCode - 48}`;
  throw new Error(`no key to press for virtual-key ${keyCode}`);
}
const kModifiers = [
  [1, 'Shift'],
  [2, 'Control'],
  [4, 'Alt'],
];

// A real key press in the page, its modifiers held around it.
export async function pressKey(page, keyCode, shift = 0) {
  const held = kModifiers.filter(([bit]) => shift & bit).map(([, name]) => name);
  page = anyPage(page);
  for (const m of held) await page.keyDown(m);
  await page.press(keyToPress(keyCode));
  for (const m of held.reverse()) await page.keyUp(m);
  await page.evaluate(() => window.morvaine.settled());
}

// Plays events on a page that runs on the virtual clock, as the replay tool
// does: each key at its time after the ticks due by then, the frames asked
// for drawn at their times, then on to until. Stops when the game is off.
export async function playOnVirtualClock(page, events, { until, frameTimes = [], onFrame = async () => {} } = {}) {
  const times = [...frameTimes].sort((a, b) => a - b);
  const framesUpTo = async (ms, inclusive) => {
    while (times.length && (inclusive ? times[0] <= ms : times[0] < ms)) {
      const at = times.shift();
      await page.evaluate((t) => window.morvaine.advanceTo(t), at);
      await onFrame(at);
    }
  };
  const off = () => page.evaluate(() => window.morvaine.isOff());
  for (const e of events) {
    if (await off()) return;
    await framesUpTo(e.ms, false);
    await page.evaluate((t) => window.morvaine.advanceTo(t), e.ms);
    await pressKey(page, e.keyCode, e.shift);
  }
  if (await off()) return;
  const last = events.length ? events[events.length - 1].ms : 0;
  const end = Math.max(until ?? last, await page.evaluate(() => window.morvaine.now()));
  await framesUpTo(end, true);
  await page.evaluate((t) => window.morvaine.advanceTo(t), end);
}
