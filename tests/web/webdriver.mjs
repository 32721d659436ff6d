// A small W3C WebDriver client over HTTP, with node's fetch alone: enough to
// start a browser through its driver (WebKitWebDriver, WPEWebDriver), run
// scripts in the page, send key and pointer actions, and take screenshots.
import { spawn } from 'node:child_process';
import { createServer } from 'node:net';

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

async function freePort() {
  const probe = createServer();
  await new Promise((resolve) => probe.listen(0, '127.0.0.1', resolve));
  const port = probe.address().port;
  await new Promise((resolve) => probe.close(resolve));
  return port;
}

// One call; a WebDriver error becomes a thrown Error with its message.
async function call(base, method, path, body, timeoutMs) {
  const response = await fetch(base + path, {
    method,
    headers: body === undefined ? {} : { 'Content-Type': 'application/json' },
    body: body === undefined ? undefined : JSON.stringify(body),
    signal: AbortSignal.timeout(timeoutMs),
  });
  const answer = await response.json();
  if (!response.ok || (answer.value && answer.value.error))
    throw new Error(`WebDriver ${method} ${path}: ${answer.value?.error}: ${answer.value?.message}`);
  return answer.value;
}

// Starts the driver on a free port of 127.0.0.1 and opens a session with the
// given capabilities. Session creation can hang (WebKitGTK with no display),
// so it is given timeoutMs.
export async function startSession(driverPath, capabilities, { env = process.env, timeoutMs = 30000 } = {}) {
  const port = await freePort();
  const driver = spawn(driverPath, [`--port=${port}`], { env, stdio: ['ignore', 'ignore', 'pipe'] });
  let stderr = '';
  driver.stderr.on('data', (d) => {
    stderr = (stderr + d).slice(-4000);
  });
  const exited = new Promise((resolve) => driver.once('exit', resolve));
  // Not left behind by a test that ends without closing its session.
  process.once('exit', () => driver.kill('SIGKILL'));
  const base = `http://127.0.0.1:${port}`;
  const kill = async () => {
    if (driver.exitCode === null && driver.signalCode === null) {
      driver.kill('SIGTERM');
      await Promise.race([exited, sleep(3000)]);
      if (driver.exitCode === null && driver.signalCode === null) driver.kill('SIGKILL');
    }
  };
  try {
    const deadline = Date.now() + timeoutMs;
    for (;;) {
      try {
        await call(base, 'GET', '/status', undefined, 1000);
        break;
      } catch (e) {
        if (Date.now() > deadline || driver.exitCode !== null)
          throw new Error(`${driverPath} did not answer: ${stderr}`, { cause: e });
        await sleep(50);
      }
    }
    const created = await call(
      base,
      'POST',
      '/session',
      { capabilities: { alwaysMatch: capabilities } },
      Math.max(1000, deadline - Date.now())
    );
    const session = new Session(base, created.sessionId, created.capabilities, kill);
    session.driverPid = driver.pid;
    return session;
  } catch (e) {
    await kill();
    throw new Error(`no ${driverPath} session: ${e.message}${stderr ? ` (${stderr.trim()})` : ''}`, { cause: e });
  }
}

export class Session {
  constructor(base, id, capabilities, kill) {
    this.base = `${base}/session/${id}`;
    this.capabilities = capabilities;
    this.kill = kill;
  }

  send(method, path, body, timeoutMs = 120000) {
    return call(this.base, method, path, body, timeoutMs);
  }

  // Runs fn(...args) in the page and gives back its value, a promise's
  // value awaited; a throw in the page throws here with its message.
  async evaluate(fn, ...args) {
    const script = `const done = arguments[arguments.length - 1];
      Promise.resolve().then(() => (${fn.toString()}).apply(null, Array.prototype.slice.call(arguments, 0, -1)))
        .then((value) => done({ value: value === undefined ? null : value }),
              (e) => done({ error: String(e && e.stack ? e + '\\n' + e.stack : e) }));`;
    const answer = await this.send('POST', '/execute/async', { script, args });
    if (answer && answer.error) throw new Error(`in the page: ${answer.error}`);
    return answer ? answer.value : null;
  }

  actions(actions) {
    return this.send('POST', '/actions', { actions });
  }
  releaseActions() {
    return this.send('DELETE', '/actions');
  }

  async close() {
    try {
      await this.send('DELETE', '', undefined, 10000);
    } catch {
      /* the driver goes anyway */
    }
    await this.kill();
  }
}
