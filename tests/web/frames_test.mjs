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
  serve,
  launch,
  openGame,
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

// Each of the console's pixels on the same whole number of device pixels on
// screens whose pixel ratio is not whole: the largest number that fits the
// page, the canvas on whole device pixels, the screen's pixels the native
// frame's each grown to a square of that many; where not one device pixel
// a pixel fits, the console smoothly smaller, within the page. The browser
// is started with the screen's ratio, its window of the size given.
const kRatios = [
  { ratio: 1.25, width: 1000, height: 700, whole: 1 },
  { ratio: 1.25, width: 1400, height: 900, whole: 2 },
  { ratio: 1.5, width: 1000, height: 700, whole: 1 },
  { ratio: 1.5, width: 1100, height: 760, whole: 2 },
  { ratio: 1.5, width: 500, height: 360, whole: 0 },
];
for (const view of kRatios)
  test(
    `at a pixel ratio of ${view.ratio} in a ${view.width}x${view.height} window: ${view.whole ? `${view.whole} device pixels a pixel` : 'smoothly smaller'}`,
    needs('pixelRatio'),
    async () => {
      const [powerOn] = nativeFrames('', [0]);
      const server = await serve();
      const browser = await launch(view);
      try {
        const page = await openGame(browser, server.url);
        const place = await page.evaluate(() => {
          const c = document.getElementById('console');
          const r = c.getBoundingClientRect();
          return {
            ratio: devicePixelRatio,
            device: [r.x, r.y, r.width, r.height].map((v) => v * devicePixelRatio),
            smooth: getComputedStyle(c).imageRendering !== 'pixelated',
            fits: r.left >= 0 && r.top >= 0 && r.right <= innerWidth && r.bottom <= innerHeight,
          };
        });
        assert.equal(place.ratio, view.ratio);
        assert.equal(place.fits, true);
        // On whole device pixels, to a rounding of the layout's own units.
        const [x, y, w, h] = place.device.map((v) => Math.round(v));
        for (const v of place.device) assert.ok(Math.abs(v - Math.round(v)) < 0.01, `${place.device} on device pixels`);
        assert.equal(place.smooth, view.whole === 0);
        if (!view.whole) {
          assert.ok(w < powerOn.width && h < powerOn.height, `${w}x${h} device pixels`);
          return;
        }
        assert.deepEqual([w, h], [powerOn.width * view.whole, powerOn.height * view.whole]);
        const shot = await page.screenshot();
        const rgba = Buffer.alloc(w * h * 4);
        for (let row = 0; row < h; ++row)
          shot.rgba.copy(rgba, row * w * 4, ((y + row) * shot.width + x) * 4, ((y + row) * shot.width + x + w) * 4);
        same(powerOn, rgba, view.whole);
        // Measured along the middle row: every run of one colour is a
        // whole number of the frame's pixels, each as wide.
        const rowStart = Math.floor(powerOn.height / 2) * view.whole * w;
        const colour = (i) => rgba.readUInt32BE((rowStart + i) * 4);
        const remainders = new Set();
        for (let i = 1, start = 0; i <= w; ++i)
          if (i === w || colour(i) !== colour(start)) {
            remainders.add((i - start) % view.whole);
            start = i;
          }
        assert.deepEqual([...remainders], [0], 'runs of whole pixels');
        assert.deepEqual(await page.errors(), []);
      } finally {
        await browser.close();
        await server.close();
      }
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
