// The README's capture of the page as a player sees it: the shipped page in
// Chromium, F1 pressed and, once play has started, Right; the viewport shot
// after the porter's step. Takes the page that `make web` built.
//
//   node tests/web/capture_page.mjs [OUT.png]    (docs/web.png unless told)
import { writeFileSync } from 'node:fs';
import { serve, launch, root } from './harness.mjs';
import path from 'node:path';

const out = path.resolve(process.argv[2] ?? path.join(root, 'docs/web.png'));
const settle = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const server = await serve({ shipped: true });
const browser = await launch({ width: 960, height: 600 });
try {
  const opened = await browser.newPage();
  const page = opened.raw ?? opened; // puppeteer's own page
  await page.goto(server.url, { waitUntil: 'load' });
  // The shipped page has no test hooks: its program has run and drawn.
  await page.waitForFunction(() => typeof window.Module === 'object' && window.Module.calledRun, { timeout: 20000 });
  await settle(500);
  await page.keyboard.press('F1');
  // The move sound plays before play starts; the step takes 400 ms.
  await settle(1500);
  await page.keyboard.press('ArrowRight');
  await settle(1000);
  writeFileSync(out, await page.screenshot({ type: 'png' }));
  console.log(`the page after F1 and Right: ${out}`);
} finally {
  await browser.close();
  await server.close();
}
