// The page players load, as a stranger's link or a broken host meets it: a
// test hook in its address does nothing, a missing or damaged script or
// program says in one line that the game can't start, a browser with no
// WebAssembly is told so, the strictest Content-Security-Policy the README
// asks of a host breaks nothing, and F or the page's control play in full
// screen and back with the game going on.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import {
  serve,
  launch,
  openGame,
  nativeFrames,
  compareRgb,
  canvasPixels,
  pressKey,
  bundle,
  clientSize,
} from './harness.mjs';

let chromium;
before(async () => {
  chromium = await launch();
});
after(async () => {
  await chromium?.close();
});

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
// The page players load, once it runs or has said why not.
async function openShipped(browser, url) {
  const page = await browser.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  page.morvaineErrors = errors;
  await page.goto(url, { waitUntil: 'load' });
  await page.waitForFunction(
    () => document.body.classList.contains('running') || document.body.classList.contains('failed'),
    { timeout: 20000 }
  );
  return page;
}
const message = (page) =>
  page.evaluate(() => {
    const m = document.getElementById('message');
    return {
      text: m.textContent,
      shown: getComputedStyle(m).display !== 'none',
      stage: getComputedStyle(document.getElementById('stage')).display,
    };
  });

test('the hooks in an address do nothing on the page players load: it runs on the real clock, logs nothing', async () => {
  const server = await serve({ shipped: true });
  try {
    const page = await openShipped(chromium.browser, `${server.url}?clock=virtual&soundMs=600000`);
    assert.equal(await page.evaluate(() => document.body.classList.contains('running')), true);
    assert.equal(await page.evaluate(() => typeof window.morvaine), 'undefined');
    // Game B: the fish swim on the page's own clock, with no one moving it,
    // and the sound took its own length, not ten minutes.
    const asked = Date.now();
    await page.keyboard.press('F2');
    const shown = await canvasPixels(page);
    await sleep(2500);
    assert.ok(Date.now() - asked < 10000);
    const later = await canvasPixels(page);
    assert.notEqual(compareRgb(Object.assign({ rgba: shown }, clientSize()), later).differ, 0, 'the game went on');
    // Nothing of the hooks in its script.
    const script = readFileSync(path.join(bundle, 'morvaine.js'), 'utf8');
    for (const word of ['URLSearchParams', 'morvaine_advance_to', 'morvaine_start_test', 'morvaineTestLog'])
      assert.equal(script.includes(word), false, `${word} in the page's script`);
    assert.deepEqual(page.morvaineErrors, []);
    await page.close();
  } finally {
    await server.close();
  }
});

// What the build wrote into the page's files is the program's own: the
// canvas's size in its HTML and the sound fetch's bounds in its service
// worker, as the program gives them to the page (Module is emscripten's).
/* global Module */
test("the page's HTML and service worker carry the program's numbers", async () => {
  const server = await serve({ shipped: true });
  try {
    const page = await openShipped(chromium.browser, server.url);
    const program = await page.evaluate(() => ({
      canvas: [Module._morvaine_client_width(), Module._morvaine_client_height()],
      sound: {
        idleMs: Module._morvaine_sound_fetch_silence_ms(),
        wholeMs: Module._morvaine_sound_fetch_whole_ms(),
        maxBytes: Module._morvaine_sound_fetch_largest(),
      },
    }));
    assert.deepEqual(program.canvas, [clientSize().width, clientSize().height]);
    const html = readFileSync(path.join(bundle, 'index.html'), 'utf8');
    const canvas = /<canvas id="console" width="(\d+)" height="(\d+)"/.exec(html);
    assert.deepEqual([Number(canvas?.[1]), Number(canvas?.[2])], program.canvas);
    const worker = readFileSync(path.join(bundle, 'service_worker.js'), 'utf8');
    const limits = /const kSoundLimits = JSON\.parse\('([^']*)'\);/.exec(worker);
    assert.deepEqual(JSON.parse(limits?.[1] ?? 'null'), program.sound);
    assert.deepEqual(page.morvaineErrors, []);
    await page.close();
  } finally {
    await server.close();
  }
});

// Each file of the game as a broken host serves it.
const whole = (name) => readFileSync(path.join(bundle, name));
const answer = (body) => (req, res) => {
  res.writeHead(200, { 'Content-Type': req.url.endsWith('.wasm') ? 'application/wasm' : 'text/javascript' });
  res.end(body);
};
const missing = (req, res) => {
  res.writeHead(404);
  res.end();
};
const damaged = (bytes) => {
  const copy = Buffer.from(bytes);
  for (let i = Math.floor(copy.length / 3); i < copy.length / 3 + 64; ++i) copy[i] = 0xa5;
  return copy;
};
const kBroken = [
  {
    file: 'morvaine.wasm',
    how: 'missing',
    answer: missing,
    says: /^The game can't start: its program \(morvaine\.wasm\) can't be loaded$/,
  },
  {
    file: 'morvaine.wasm',
    how: 'truncated',
    answer: answer(whole('morvaine.wasm').subarray(0, 40000)),
    says: /^The game can't start: its program \(morvaine\.wasm\) is damaged \(CompileError\)$/,
  },
  {
    file: 'morvaine.wasm',
    how: 'corrupt',
    answer: answer(damaged(whole('morvaine.wasm'))),
    says: /^The game can't start: its program \(morvaine\.wasm\) is damaged \(CompileError\)$/,
  },
  {
    file: 'morvaine.js',
    how: 'missing',
    answer: missing,
    says: /^The game can't start: its script \(morvaine\.js\) can't be loaded$/,
  },
  {
    file: 'morvaine.js',
    how: 'truncated',
    answer: answer(whole('morvaine.js').subarray(0, 12000)),
    says: /^The game can't start: its script \(morvaine\.js\) is damaged/,
  },
  {
    file: 'morvaine.js',
    how: 'corrupt',
    answer: answer(damaged(whole('morvaine.js'))),
    says: /^The game can't start: its script \(morvaine\.js\) is damaged/,
  },
];
for (const c of kBroken)
  test(`a ${c.how} ${c.file} says the game can't start, no black box`, async () => {
    const server = await serve({ shipped: true, answers: { [`/${c.file}`]: c.answer } });
    try {
      const page = await openShipped(chromium.browser, server.url);
      const m = await message(page);
      assert.match(m.text, c.says);
      assert.deepEqual([m.shown, m.stage], [true, 'none']);
      await page.close();
    } finally {
      await server.close();
    }
  });

// V8 with no compiler at all (as iPhones in Lockdown Mode run it) has no
// WebAssembly.
test('a browser with no WebAssembly is told so in one sentence', async () => {
  const server = await serve({ shipped: true });
  const noWasm = await launch({ args: ['--js-flags=--jitless'] });
  try {
    const page = await openShipped(noWasm.browser, server.url);
    assert.equal(await page.evaluate(() => typeof WebAssembly), 'undefined');
    const m = await message(page);
    assert.deepEqual(
      [m.text, m.shown, m.stage],
      ["This browser can't run the game, as it has no WebAssembly.", true, 'none']
    );
    assert.equal(server.requests.includes('/morvaine.wasm'), false);
  } finally {
    await noWasm.close();
    await server.close();
  }
});

test('a browser with JavaScript switched off is told so in one line', async () => {
  const server = await serve({ shipped: true });
  try {
    const page = await chromium.browser.newPage();
    await page.setJavaScriptEnabled(false);
    await page.goto(server.url, { waitUntil: 'load' });
    const seen = await page.evaluate(() =>
      [...document.body.querySelectorAll('*')]
        .filter((e) => e.getClientRects().length > 0 && getComputedStyle(e).display !== 'none')
        .map((e) => e.tagName.toLowerCase() + (e.children.length ? '' : `:${e.textContent}`))
    );
    assert.deepEqual(seen, ['noscript', 'p:The game needs JavaScript, which this browser has switched off.']);
    await page.close();
  } finally {
    await server.close();
  }
});

const kPolicy =
  "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self'; img-src 'self' blob: data:";
test('under the strict Content-Security-Policy the page plays and nothing is refused', async () => {
  const server = await serve({ shipped: true, worker: true, headers: { 'Content-Security-Policy': kPolicy } });
  try {
    const page = await chromium.browser.newPage();
    const refused = [];
    page.on('console', (m) => {
      if (/Content.Security.Policy|Refused/i.test(m.text())) refused.push(m.text());
    });
    await page.evaluateOnNewDocument(() => {
      window.refusedByPolicy = [];
      document.addEventListener('securitypolicyviolation', (e) =>
        window.refusedByPolicy.push(`${e.violatedDirective} ${e.blockedURI}`)
      );
    });
    await page.goto(server.url, { waitUntil: 'load' });
    await page.waitForFunction(
      () => document.body.classList.contains('running') || document.body.classList.contains('failed'),
      { timeout: 20000 }
    );
    const [powerOn] = nativeFrames('', [0]);
    assert.equal(compareRgb(powerOn, await canvasPixels(page)).differ, 0, 'the power-on display');
    // The layout as without the policy: the console centred at a whole step.
    const box = await page.evaluate(() => {
      const r = document.getElementById('console').getBoundingClientRect();
      return [r.x, r.y, r.width, r.height, innerWidth, innerHeight];
    });
    const [, , , , width, height] = box;
    assert.deepEqual(box, [
      Math.floor((width - powerOn.width) / 2),
      Math.floor((height - powerOn.height) / 2),
      powerOn.width,
      powerOn.height,
      width,
      height,
    ]);
    await page.keyboard.press('F1');
    await page.keyboard.press('ArrowRight');
    await page.evaluate(() => navigator.serviceWorker.ready);
    await sleep(300);
    assert.notEqual(compareRgb(powerOn, await canvasPixels(page)).differ, 0, 'play began');
    assert.deepEqual(await page.evaluate(() => window.refusedByPolicy), []);
    assert.deepEqual(refused, []);
    await page.close();
  } finally {
    await server.close();
  }
});

// F asks for full screen and F again leaves it; the page's control does the
// same. In and out, the game goes on as it was: not switched off, its clock
// and its keys as before, its picture the same size again.
test("F and the page's control play in full screen and back, the game going on", async () => {
  const server = await serve();
  try {
    const page = await openGame(chromium.browser, server.url);
    await pressKey(page, 113); // game B
    const size = () =>
      page.evaluate(() => {
        const r = document.getElementById('console').getBoundingClientRect();
        return [r.width, r.height];
      });
    const before = await size();
    const ticks = await page.evaluate(() => window.morvaine.ticks());
    await page.keyboard.press('KeyF');
    await page.waitForFunction(() => document.fullscreenElement === document.documentElement);
    await page.keyboard.press('KeyF');
    await page.waitForFunction(() => document.fullscreenElement === null);
    await page.waitForFunction(
      (w) => document.getElementById('console').getBoundingClientRect().width === w,
      {},
      before[0]
    );
    await page.click('#full-screen');
    await page.waitForFunction(() => document.fullscreenElement !== null);
    await page.evaluate(() => document.exitFullscreen());
    await page.waitForFunction(() => document.fullscreenElement === null);
    await sleep(1800);
    const after = await page.evaluate(() => ({
      off: window.morvaine.isOff(),
      ticks: window.morvaine.ticks(),
      keys: window.morvaine.keys().map((k) => k.keyCode),
    }));
    assert.deepEqual([after.off, after.keys], [false, [113, 70, 70]]);
    assert.ok(after.ticks > ticks, 'the fish swam on');
    assert.deepEqual(await size(), before);
    await page.close();
  } finally {
    await server.close();
  }
});
