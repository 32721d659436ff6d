// The page shows the native compositor's frames pixel for pixel: the
// power-on display on the real clock, drawn and on screen at whole steps of
// scale, and frames of play on the virtual clock.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  gamePagesOfTheFile,
  nativeFrames,
  compareRgb,
  canvasPixels,
  parseScript,
  resize,
  playOnVirtualClock,
  can,
  needs,
} from './harness.mjs';

const openGamePage = gamePagesOfTheFile();

const same = (expected, actual, scale = 1) => {
  const { differ, first } = compareRgb(expected, actual, scale);
  assert.equal(differ, 0, `${differ} pixels differ, the first ${JSON.stringify(first)}`);
};

test('the power-on display is the native frame, on the canvas and on screen at each whole step', async () => {
  const [powerOn] = nativeFrames('', [0]);
  const kWidth = powerOn.width,
    kHeight = powerOn.height;
  // Viewports and the whole step of scale the console gets in each; a view
  // of a size of its own (cog's, headless) is taken as it is.
  const cases = can('resize')
    ? [
        { width: kWidth, height: kHeight, scale: 1 },
        { width: 1700, height: 1000, scale: 2 },
        { width: 2400, height: 1500, scale: 3 },
      ]
    : [{ scale: 1 }];
  for (const c of cases) {
    const page = await openGamePage();
    if (c.width) await resize(page, c.width, c.height);
    else [c.width, c.height] = await page.evaluate(() => [innerWidth, innerHeight]);
    same(powerOn, await canvasPixels(page));
    const box = await page.evaluate(() => {
      const r = document.getElementById('console').getBoundingClientRect();
      return { x: r.x, y: r.y, width: r.width, height: r.height };
    });
    assert.deepEqual([box.width, box.height], [kWidth * c.scale, kHeight * c.scale], `${c.width}x${c.height}`);
    // Centred, and no scroll bars.
    assert.deepEqual([box.x, box.y], [Math.floor((c.width - box.width) / 2), Math.floor((c.height - box.height) / 2)]);
    const scrolls = await page.evaluate(() => [
      document.documentElement.scrollWidth > innerWidth,
      document.documentElement.scrollHeight > innerHeight,
    ]);
    assert.deepEqual(scrolls, [false, false]);
    const shot = await page.screenshot(box);
    assert.deepEqual([shot.width, shot.height], [box.width, box.height]);
    same(powerOn, shot.rgba, c.scale);
    assert.equal(await page.evaluate(() => document.title), 'Morvaine');
    assert.deepEqual(await page.errors(), []);
    await page.close();
  }
});

// A phone held upright, and a view short of the console's height.
const kSmallViews = [
  { width: 390, height: 700, needs: ['resize', 'narrowView'] },
  { width: 600, height: 300, needs: ['resize'] },
];
for (const view of kSmallViews)
  test(
    `a ${view.width}x${view.height} page shows all of the console, without scroll bars`,
    needs(...view.needs),
    async () => {
      const page = await openGamePage();
      await resize(page, view.width, view.height);
      const fits = await page.evaluate(() => {
        const r = document.getElementById('console').getBoundingClientRect();
        return [
          r.left >= 0,
          r.right <= innerWidth,
          r.top >= 0,
          r.bottom <= innerHeight,
          document.documentElement.scrollWidth <= innerWidth,
          document.documentElement.scrollHeight <= innerHeight,
        ];
      });
      assert.deepEqual(fits, [true, true, true, true, true, true]);
      await page.close();
    }
  );

// Scripts and the times of the frames compared: the starting picture of
// each game, and moments of play (a jump, a hand-over, a dive, a fish).
const kPlays = [
  { name: 'game A starts', script: '0 F1\n', times: [0, 1] },
  { name: 'game B starts', script: '0 F2\n', times: [0] },
  {
    name: 'a delivery',
    script: '0 F1\n500 Right\n900 Right\n1300 Right\n1700 Right\n2100 Right\n2500 Right\n',
    times: [700, 1500, 2600, 2950],
  },
  { name: 'a dive under the porter', script: '0 F1\n8000 Right\n', times: [1700, 8500, 10500] },
];

for (const play of kPlays)
  test(`frames of play equal the native ones: ${play.name}`, async () => {
    const expected = nativeFrames(play.script, play.times);
    const page = await openGamePage('?clock=virtual');
    let compared = 0;
    await playOnVirtualClock(page, parseScript(play.script), {
      until: Math.max(...play.times),
      frameTimes: play.times,
      onFrame: async (ms) => {
        same(expected[play.times.indexOf(ms)], await canvasPixels(page));
        ++compared;
      },
    });
    assert.equal(compared, play.times.length);
    assert.deepEqual(await page.errors(), []);
    await page.close();
  });
