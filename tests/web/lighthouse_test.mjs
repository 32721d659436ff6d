// The page players load as Lighthouse judges it on a phone (its mobile
// settings: a 412x823 screen at a pixel ratio of 1.75, by touch, on a slow
// network and processor, simulated): accessibility, best practices and
// search-engine findability each in full, and the console placed before its
// first paint, so that nothing is seen to move (a layout shift of at most
// 0.02). Chromium alone, which is what Lighthouse drives.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import lighthouse from 'lighthouse';
import { serve, launch } from './harness.mjs';

let server, browser;
before(async () => {
  server = await serve({ shipped: true, worker: true });
  browser = await launch();
});
after(async () => {
  await browser?.close();
  await server?.close();
});

const kCategories = ['accessibility', 'best-practices', 'seo'];
const kLargestShift = 0.02;

test('Lighthouse on a phone: accessibility, best practices and SEO in full, no layout shift', async (t) => {
  const page = await browser.raw.newPage();
  const result = await lighthouse(
    server.url,
    { output: 'json', logLevel: 'error', onlyCategories: ['performance', ...kCategories] },
    undefined,
    page
  );
  const { categories, audits } = result.lhr;
  // What fell short, named, for the report.
  const failed = (category) =>
    categories[category].auditRefs
      .filter((r) => r.weight > 0 && audits[r.id].score !== null && audits[r.id].score < 1)
      .map((r) => `${r.id}: ${audits[r.id].title}`);
  const shift = audits['cumulative-layout-shift'].numericValue;
  t.diagnostic(`${kCategories.map((c) => `${c} ${categories[c].score}`).join(', ')}, layout shift ${shift}`);
  for (const category of kCategories)
    assert.equal(categories[category].score, 1, `${category}: ${failed(category).join('; ')}`);
  assert.ok(shift <= kLargestShift, `a layout shift of ${shift}`);
  await page.close();
});
