// Key-downs reach the game as the desktop game gives them: the Windows
// virtual-key code (host/sdl/keymap.cpp's table) and the modifier mask,
// auto-repeats included; the browser's own use of the game's keys is stopped
// and other keys keep theirs.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { gamePagesOfTheFile, needs, canPress, engine } from './harness.mjs';

const openGamePage = gamePagesOfTheFile();

// The key pressed, the modifiers held, and what the game gets.

const kCases = [
  ['F1', [], 112, 0],
  ['F2', [], 113, 0],
  ['ArrowLeft', [], 37, 0],
  ['ArrowRight', [], 39, 0],
  ['ArrowUp', [], 38, 0],
  ['ArrowDown', [], 40, 0],
  ['F12', [], 123, 0],
  ['KeyA', [], 65, 0],
  ['KeyZ', [], 90, 0],
  ['Digit0', [], 48, 0],
  ['Digit9', [], 57, 0],
  ['Space', [], 32, 0],
  ['Enter', [], 13, 0],
  ['ShiftLeft', [], 16, 1],
  ['ControlRight', [], 17, 2],
  ['AltLeft', [], 18, 4],
  ['Numpad0', [], 96, 0],
  ['Numpad9', [], 105, 0],
  ['NumpadAdd', [], 107, 0],
  ['Semicolon', [], 186, 0],
  ['Minus', [], 189, 0],
  ['Period', [], 0, 0],
  ['F13', [], 0, 0],
  ['MediaPlayPause', [], 0, 0],
  ['KeyA', ['Shift'], 65, 1],
  ['ArrowRight', ['Shift'], 39, 1],
  ['ArrowLeft', ['Control'], 37, 2],
  ['F2', ['Alt'], 113, 4],
  ['KeyQ', ['Shift', 'Control', 'Alt'], 81, 7],
];

test('each key reaches the game with its virtual-key code and modifier mask', async (t) => {
  const page = await openGamePage('?clock=virtual');
  let sent = 0;
  for (const [key, held, keyCode, shift] of kCases) {
    const name = `${held.join('+')}${held.length ? '+' : ''}${key}`;
    const skip = canPress(key) ? false : `${engine}: WebDriver has no key value for ${key}`;
    await t.test(name, { skip }, async () => {
      for (const m of held) await page.keyDown(m);
      await page.press(key);
      for (const m of [...held].reverse()) await page.keyUp(m);
      await page.evaluate(() => window.morvaine.settled());
      const keys = await page.evaluate(() => window.morvaine.keys());
      // The modifiers' own key-downs come first; the key is the last one.
      const last = keys[keys.length - 1];
      assert.ok(keys.length > sent, 'a key arrived');
      sent = keys.length;
      assert.deepEqual([last.keyCode, last.shift], [keyCode, shift]);
    });
  }
  assert.ok(sent > 0);
  await page.close();
});

test('a key held down is delivered again at each repeat', needs('keyRepeat'), async () => {
  const page = await openGamePage('?clock=virtual');
  await page.evaluate(() => {
    window.seen = [];
    window.addEventListener('keydown', (e) => window.seen.push(e.repeat));
  });
  await page.keyDown('ArrowLeft');
  await page.keyDown('ArrowLeft');
  await page.keyDown('ArrowLeft');
  await page.keyUp('ArrowLeft');
  await page.evaluate(() => window.morvaine.settled());
  assert.deepEqual(await page.evaluate(() => window.seen), [false, true, true]);
  assert.deepEqual(
    (await page.evaluate(() => window.morvaine.keys())).map((k) => k.keyCode),
    [37, 37, 37]
  );
  await page.close();
});

test("the game's keys are kept from the browser; other keys are not", async () => {
  const page = await openGamePage('?clock=virtual');
  // Heard after the page's own listener, as the browser would act on it.
  await page.evaluate(() => {
    window.prevented = {};
    window.addEventListener('keydown', (e) => {
      window.prevented[e.code] = e.defaultPrevented;
    });
  });
  for (const key of ['F1', 'F2', 'ArrowLeft', 'ArrowRight', 'KeyA', 'ArrowUp', 'F5', 'Tab', 'Escape'])
    await page.press(key);
  await page.evaluate(() => window.morvaine.settled());
  assert.deepEqual(await page.evaluate(() => window.prevented), {
    F1: true,
    F2: true,
    ArrowLeft: true,
    ArrowRight: true,
    KeyA: false,
    ArrowUp: false,
    F5: false,
    Tab: false,
    Escape: true,
  });
  assert.equal(await page.evaluate(() => window.morvaine.isOff()), true);
  await page.close();
});
