// The recorded replays, played in the page by real key presses at their
// times on the page's virtual clock, give the same flag changes, with the
// same times, as the desktop build's replay tool. The page's virtual clock
// runs the same runtime as the real one: only where time comes from differs.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readdirSync, readFileSync, existsSync } from 'node:fs';
import { execFileSync } from 'node:child_process';
import path from 'node:path';
import { gamePagesOfTheFile, parseScript, playOnVirtualClock, replayTool, root } from './harness.mjs';

const folder = path.join(root, 'tests/replays');
const scripts = readdirSync(folder)
  .filter((f) => f.endsWith('.script'))
  .sort();

const openGamePage = gamePagesOfTheFile();

test('there are replays to play', () => {
  assert.ok(scripts.length >= 3);
});

for (const file of scripts) {
  const name = file.replace(/\.script$/, '');
  test(`replay ${name}`, async () => {
    const scriptPath = path.join(folder, file);
    const argsFile = path.join(folder, `${name}.args`);
    const args = existsSync(argsFile) ? readFileSync(argsFile, 'utf8').trim().split(/\s+/).filter(Boolean) : [];
    const option = (flag) => {
      const i = args.indexOf(flag);
      return i >= 0 ? Number(args[i + 1]) : undefined;
    };
    const desktop = execFileSync(replayTool(), [scriptPath, ...args]).toString();
    assert.equal(desktop, readFileSync(path.join(folder, `${name}.expected`), 'utf8'));

    const page = await openGamePage(`?clock=virtual&soundMs=${option('--sound-ms') ?? 0}`);
    await playOnVirtualClock(page, parseScript(readFileSync(scriptPath, 'utf8')), { until: option('--until') });
    const log = await page.evaluate(() => window.morvaine.log());
    assert.equal(log, desktop);
    assert.deepEqual(await page.errors(), []);
    await page.close();
  });
}
