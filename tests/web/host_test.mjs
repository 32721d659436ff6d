// The page on the real clock, as a player meets it: nothing woken on the
// power-on display; the sound holds the handler and the keys pressed
// meanwhile; the drawn controls work as keys; Esc switches the game off for
// good until it is switched on again; an unplayable sound is skipped.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import {
  serve,
  launch,
  openGame,
  entries,
  changesOf,
  pressKey,
  silentWav,
  needs,
  waitForStart,
  controlsOf,
  emulate,
} from './harness.mjs';

// What the load notice changes: the empty-handed porter hidden.
const kLoadChanges = Array.from({ length: 12 }, (_, i) => `hide Indietro(${i})`);

// server gives the game's own sound; longServer one of two seconds, so that a
// key sent after the sound has started surely comes while it plays, and a
// timer surely comes due meanwhile.
let server, longServer, browser;
before(async () => {
  server = await serve();
  longServer = await serve({ sound: silentWav(2000) });
  browser = await launch();
});
after(async () => {
  await browser?.close();
  await server?.close();
  await longServer?.close();
});

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const state = (page) =>
  page.evaluate(() => ({
    log: window.morvaine.log(),
    ticks: window.morvaine.ticks(),
    wakePending: window.morvaine.wakePending(),
    off: window.morvaine.isOff(),
    keys: window.morvaine.keys(),
    sounds: window.morvaine.sounds(),
  }));
// A press at a point of the console's picture, the middle of its pixel.
async function clickAt(page, x, y, how = 'mouse') {
  const box = await page.evaluate(() => {
    const c = document.getElementById('console');
    const r = c.getBoundingClientRect();
    return { x: r.x, y: r.y, scale: r.width / c.width };
  });
  // On a whole CSS pixel where the console's are as large or larger: some
  // drivers round a press's place to one.
  const place = (origin, v) => {
    const exact = origin + (v + 0.5) * box.scale;
    return box.scale >= 1 ? Math.floor(exact) : exact;
  };
  const at = [place(box.x, x), place(box.y, y)];
  if (how === 'touch') await page.tap(...at);
  else await page.click(...at);
  await page.evaluate(() => window.morvaine.settled());
}

test('the power-on display wakes nothing: no timer is on, so nothing is scheduled', async () => {
  const page = await openGame(browser, server.url);
  await sleep(300);
  const s = await state(page);
  assert.equal(s.ticks, 0);
  assert.equal(s.wakePending, false);
  // Only the load notice's changes.
  assert.deepEqual(changesOf(s.log), kLoadChanges);
  await page.close();
});

test('a key pressed while the sound plays is handled after it', async () => {
  const page = await openGame(browser, longServer.url);
  await page.press('F1');
  await page.waitFor(() => window.morvaine.isBusy());
  await page.press('ArrowRight'); // while F1's sound plays
  await page.waitFor(() => window.morvaine.sounds().length === 1 && !window.morvaine.isBusy());
  const s = await state(page);
  const [sound] = s.sounds;
  assert.equal(sound.played, true, JSON.stringify(sound));
  const [f1, right] = s.keys;
  assert.deepEqual([f1.keyCode, right.keyCode], [112, 39]);
  assert.ok(right.arrived < sound.ended, 'Right was pressed during the sound');
  assert.ok(f1.returned >= sound.ended, 'F1 returned when the sound had ended');
  assert.ok(right.delivered >= f1.returned, 'Right was handled after F1');
  // F1's changes (the power-on display cleared) come after the sound, then
  // Right's step.
  const [pressed, soundEnd] = await page.evaluate(
    (a, b) => [a, b].map((t) => Math.floor(window.morvaine.gameMs(t))),
    f1.arrived,
    sound.ended
  );
  const log = entries(s.log);
  const f1Changes = log.filter((e) => e.ms >= pressed);
  assert.ok(f1Changes.length > 0 && f1Changes.every((e) => e.ms >= soundEnd));
  const step = log.findIndex((e) => e.what === 'show' && e.sprite === 'Omino(2)');
  assert.ok(step > 0, 'the porter stepped');
  assert.ok(log.slice(0, step).some((e) => e.sprite === 'Omino(1)' && e.what === 'hide'));
  await page.close();
});

// The middle of a control's box.
const middle = (c) => [c.x + Math.floor(c.w / 2), c.y + Math.floor(c.h / 2)];
const named = (controls, name) => controls.find((c) => c.name === name);

// Presses on the drawn controls, by mouse and by finger: GAME A starts, and
// RIGHT moves the porter one step. Their boxes are the program's, from the
// layout the console's picture is drawn by.
for (const how of ['mouse', 'touch'])
  test(`by ${how}: the drawn GAME A starts the game and the drawn RIGHT moves the porter`, needs(how), async () => {
    const page = await openGame(browser, server.url);
    const controls = await controlsOf(page);
    assert.deepEqual(
      controls.map((c) => [c.name, c.key]),
      [
        ['GAME A', 112],
        ['GAME B', 113],
        ['LEFT', 37],
        ['RIGHT', 39],
      ]
    );
    await clickAt(page, ...middle(named(controls, 'GAME A')), how);
    assert.deepEqual(
      (await state(page)).keys.map((k) => [k.keyCode, k.shift]),
      [[112, 0]]
    );
    await clickAt(page, ...middle(named(controls, 'RIGHT')), how);
    const s = await state(page);
    assert.deepEqual(
      s.keys.map((k) => k.keyCode),
      [112, 39]
    );
    assert.ok(
      entries(s.log).some((e) => e.what === 'show' && e.sprite === 'Omino(2)'),
      'the porter stepped'
    );
    // The picture away from the controls does nothing.
    await clickAt(page, 400, 250, how);
    assert.equal((await state(page)).keys.length, 2);
    await page.close();
  });

// Each control takes a press up to its box's edges and none beyond: a
// pixel inside each corner works as its key, a pixel outside each edge
// does nothing.
test('a drawn control works to the edges of its box and no further', async () => {
  const page = await openGame(browser, server.url, '?clock=virtual');
  let sent = 0;
  for (const c of await controlsOf(page)) {
    const inside = [
      [c.x, c.y],
      [c.x + c.w - 1, c.y],
      [c.x, c.y + c.h - 1],
      [c.x + c.w - 1, c.y + c.h - 1],
    ];
    const [mx, my] = middle(c);
    const outside = [
      [c.x - 1, my],
      [c.x + c.w, my],
      [mx, c.y - 1],
      [mx, c.y + c.h],
    ];
    for (const [x, y] of inside) {
      await clickAt(page, x, y);
      const keys = (await state(page)).keys;
      assert.equal(keys.length, ++sent, `${c.name} at ${x},${y}`);
      assert.equal(keys[keys.length - 1].keyCode, c.key, `${c.name} at ${x},${y}`);
    }
    for (const [x, y] of outside) {
      await clickAt(page, x, y);
      assert.equal((await state(page)).keys.length, sent, `beside ${c.name} at ${x},${y}`);
    }
  }
  await page.close();
});

// A phone held upright, at two sizes and pixel ratios: the console at the
// top, and the room it leaves below holds the touch pad, whose GAME A, GAME
// B, LEFT and RIGHT are each at least 48 px each way and work as their keys
// by touch; the drawn controls go on working. Held sideways, the pad's
// columns stand beside the console.
const kPhones = [
  { width: 411, height: 823, ratio: 1, phone: true, held: 'upright', place: 'below' },
  { width: 360, height: 740, ratio: 3, phone: true, held: 'upright', place: 'below' },
  { width: 823, height: 411, ratio: 1, phone: true, held: 'sideways', place: 'beside' },
];
for (const view of kPhones)
  test(
    `a ${view.width}x${view.height} phone held ${view.held} has the touch pad ${view.place} the console`,
    needs('phone'),
    async () => {
      const page = await openGame(browser, server.url);
      await emulate(page, view);
      await page.reload();
      await waitForStart(page);
      const layout = await page.evaluate(() => {
        const box = (e) => {
          const r = e.getBoundingClientRect();
          return { name: e.textContent, left: r.left, top: r.top, right: r.right, bottom: r.bottom };
        };
        return {
          console: box(document.getElementById('console')),
          buttons: [...document.querySelectorAll('#pad button')].map(box),
          corner: getComputedStyle(document.getElementById('full-screen')).display,
        };
      });
      assert.deepEqual(
        layout.buttons.map((b) => b.name),
        ['GAME A', 'GAME B', 'LEFT', 'RIGHT']
      );
      const c = layout.console;
      assert.ok(c.left >= 0 && c.right <= view.width && c.top >= 0 && c.bottom <= view.height, JSON.stringify(c));
      for (const b of layout.buttons) {
        assert.ok(b.right - b.left >= 48 && b.bottom - b.top >= 48, `${b.name}: ${JSON.stringify(b)}`);
        assert.ok(
          b.left >= 0 && b.top >= 0 && b.right <= view.width && b.bottom <= view.height,
          `${b.name} on the page`
        );
        if (view.place === 'below') assert.ok(b.top >= c.bottom, `${b.name} below the console`);
        else assert.ok(b.right <= c.left || b.left >= c.right, `${b.name} beside the console`);
      }
      assert.equal(layout.corner, 'none', 'no full-screen control over the pad');
      const tap = async (name) => {
        const b = layout.buttons.find((x) => x.name === name);
        await page.tap((b.left + b.right) / 2, (b.top + b.bottom) / 2);
        await page.evaluate(() => window.morvaine.settled());
      };
      await tap('GAME A');
      await tap('RIGHT');
      await page.waitFor(() => !window.morvaine.isBusy());
      await page.evaluate(() => new Promise((resolve) => setTimeout(resolve, 500)));
      await tap('LEFT');
      await tap('GAME B');
      // The drawn RIGHT on the console too.
      const right = (await controlsOf(page)).find((x) => x.name === 'RIGHT');
      await clickAt(page, right.x + Math.floor(right.w / 2), right.y + Math.floor(right.h / 2), 'touch');
      const s = await state(page);
      assert.deepEqual(
        s.keys.map((k) => [k.keyCode, k.shift]),
        [
          [112, 0],
          [39, 0],
          [37, 0],
          [113, 0],
          [39, 0],
        ]
      );
      assert.ok(
        entries(s.log).some((e) => e.what === 'show' && e.sprite === 'Omino(2)'),
        'the porter stepped'
      );
      assert.deepEqual(await page.errors(), []);
      await page.close();
    }
  );

test('Esc switches the game off: no tick while its sound plays, no handler or tick after it', async () => {
  const page = await openGame(browser, longServer.url);
  await pressKey(page, 112);
  await page.waitFor(() => window.morvaine.ticks() > 0);
  await pressKey(page, 27);
  const off = await state(page);
  // Fishone, on since play began and ticking every 1.6 s, came due while
  // Esc's two-second sound played: it was not woken for.
  const escSound = off.sounds[1];
  assert.equal(escSound.played, true);
  const during = await page.evaluate(
    (a, b) => window.morvaine.wakes().filter((w) => w.at > a && w.at < b),
    escSound.started,
    escSound.ended
  );
  assert.deepEqual(during, []);
  assert.equal(off.off, true);
  assert.equal(off.wakePending, false);
  assert.equal(off.sounds.length, 2);
  assert.equal(await page.evaluate(() => getComputedStyle(document.getElementById('off')).display), 'flex');
  await page.press('F2');
  await page.press('ArrowRight');
  await sleep(400);
  const later = await state(page);
  assert.deepEqual(
    [later.log, later.ticks, later.keys.length, later.wakePending],
    [off.log, off.ticks, off.keys.length, false]
  );
  // Switched on again: the power-on display, afresh.
  await page.clickAndLoad('#switch-on');
  await waitForStart(page);
  const again = await state(page);
  assert.deepEqual([again.off, again.ticks, again.keys.length], [false, 0, 0]);
  assert.deepEqual(changesOf(again.log), kLoadChanges);
  await page.close();
});

// A sound that can't be played is skipped without a wait, and the game goes on.
for (const sound of ['missing', 'empty', 'text'])
  test(`a sound file that is ${sound} is silent and F1 goes on at once`, async () => {
    const local = await serve({ sound });
    try {
      const page = await openGame(browser, local.url);
      await pressKey(page, 112);
      const s = await state(page);
      assert.equal(s.sounds.length, 1);
      assert.equal(s.sounds[0].played, false);
      assert.ok(local.requests.includes('/audio/move.wav'));
      assert.ok(
        entries(s.log).some((e) => e.ms > 0),
        'F1 cleared the power-on display'
      );
      await page.close();
    } finally {
      await local.close();
    }
  });

test('before any gesture audio does not start, and the sound is skipped', needs('devtools'), async () => {
  // Puppeteer's own evaluations count as gestures: until the key is sent
  // the page is looked at only through evaluations that are not.
  const page = await browser.newPage();
  const devtools = await page.raw.createCDPSession();
  const look = async (expression) =>
    (await devtools.send('Runtime.evaluate', { expression, userGesture: false, returnByValue: true })).result.value;
  await page.goto(server.url);
  while (!(await look('!!(window.morvaine && window.morvaine.started)'))) await sleep(20);
  assert.equal(await look('navigator.userActivation.hasBeenActive'), false);
  // A key event made by a script is no gesture either.
  await look("window.dispatchEvent(new KeyboardEvent('keydown', { key: 'F1', code: 'F1' }))");
  assert.equal(await look('window.morvaine.keys().length'), 1);
  await page.waitFor(() => window.morvaine.sounds().length === 1 && !window.morvaine.isBusy());
  const s = await state(page);
  assert.deepEqual([s.sounds[0].played, s.sounds[0].why], [false, 'no audio']);
  assert.ok(
    entries(s.log).some((e) => e.ms > 0),
    'F1 cleared the power-on display'
  );
  await page.close();
});

test(
  'a page that was frozen in the background goes on with one late tick per timer, no burst',
  needs('devtools'),
  async () => {
    const page = await openGame(browser, server.url);
    await pressKey(page, 113); // game B: the fish swim
    await page.waitFor(() => window.morvaine.ticks() > 3);
    const devtools = await page.raw.createCDPSession();
    // As a browser does with a tab in the background: no timer runs.
    const frozen = await page.evaluate(() => performance.now());
    await devtools.send('Page.setWebLifecycleState', { state: 'frozen' });
    const frozenAt = Date.now();
    await sleep(2000);
    await devtools.send('Page.setWebLifecycleState', { state: 'active' });
    const thawed = await page.evaluate(() => performance.now());
    const ticks = await page.evaluate(() => window.morvaine.ticks());
    await sleep(1800);
    const s = await page.evaluate(() => ({ wakes: window.morvaine.wakes(), ticks: window.morvaine.ticks() }));
    assert.ok(Date.now() - frozenAt >= 2000);
    assert.deepEqual(
      s.wakes.filter((w) => w.at > frozen + 100 && w.at < thawed - 100),
      [],
      'frozen, nothing ran'
    );
    // The first wake-up after the freeze: every timer that came due, the
    // engine's thousands of milliseconds among them, ticks once.
    const first = s.wakes.find((w) => w.at >= thawed - 50);
    assert.ok(first, 'the game woke after the freeze');
    assert.ok(first.ticks >= 1 && first.ticks <= 15, `${first.ticks} ticks in one wake-up`);
    assert.ok(s.wakes.every((w) => w.ticks <= 15));
    assert.ok(s.ticks > ticks, 'the game went on');
    await page.close();
  }
);
