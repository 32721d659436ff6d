// The page's JavaScript heap over a long play, for BENCHMARKS.md: the page
// a player loads (or the folder given) in headless Chromium, keys sent as a
// player would (a game started, a step left or right every 300 ms, a new
// game every minute), the heap read after a forced collection at the start
// and then every minute (DevTools Runtime.getHeapUsage, and
// Performance.getMetrics' JSHeapUsedSize). Prints "name value" lines.
//
//   node tests/web/heap_bench.mjs --minutes M [--folder DIR]
import { serve, launch, bundle } from './harness.mjs';

const at = (name) => process.argv.indexOf(`--${name}`);
const minutes = at('minutes') >= 0 ? Number(process.argv[at('minutes') + 1]) : 10;
const folder = at('folder') >= 0 ? process.argv[at('folder') + 1] : bundle;
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

const server = await serve({ folder });
const chromium = await launch();
try {
  const page = await chromium.browser.newPage();
  await page.goto(server.url, { waitUntil: 'load' });
  await page.waitForFunction(() => document.body.classList.contains('running') ||
                                   (window.morvaine && window.morvaine.started), { timeout: 20000 });
  const devtools = await page.createCDPSession();
  await devtools.send('Performance.enable');
  const heap = async () => {
    await devtools.send('HeapProfiler.collectGarbage');
    const usage = await devtools.send('Runtime.getHeapUsage');
    const metrics = Object.fromEntries((await devtools.send('Performance.getMetrics')).metrics
      .map((m) => [m.name, m.value]));
    return { used: usage.usedSize, total: usage.totalSize, metric: metrics.JSHeapUsedSize };
  };
  const kib = (b) => (b / 1024).toFixed(1);
  const start = await heap();
  console.log('web_heap_start_kib', kib(start.used), 'metric', kib(start.metric));
  let keys = 0;
  const end = Date.now() + minutes * 60000;
  let nextGame = 0;
  for (let minute = 1; Date.now() < end; ++minute) {
    const until = Math.min(end, Date.now() + 60000);
    while (Date.now() < until) {
      if (Date.now() >= nextGame) {
        await page.keyboard.press('F1');
        nextGame = Date.now() + 60000;
      } else {
        await page.keyboard.press(Math.random() < 0.5 ? 'ArrowLeft' : 'ArrowRight');
      }
      ++keys;
      await sleep(300);
    }
    const h = await heap();
    console.log(`web_heap_minute_${minute}_kib`, kib(h.used), 'metric', kib(h.metric));
  }
  const last = await heap();
  console.log('web_heap_end_kib', kib(last.used), 'metric', kib(last.metric), 'total', kib(last.total));
  console.log('web_heap_growth_kib', kib(last.used - start.used));
  console.log('web_heap_keys', keys, 'minutes', minutes);
} finally {
  await chromium.close();
  await server.close();
}
