// The page's sound by the game's one rule, as the desktop plays it: the
// same table of bad and odd files, each refused at once or played and cut
// as the desktop's sound tests have it (tests/host/sdl/sound_device_test.cpp),
// and answers no host should send, each given up in its bounds: nothing for
// a second, not whole in three, over 16 MiB. Every case is a server of its
// own on 127.0.0.1, answering as the case says, and F1's sound.
import { describe, it, after } from 'node:test';
import assert from 'node:assert/strict';
import { serve, launch, openGame, pressKey, wavFile } from './harness.mjs';

let chromium;
after(async () => {
  await (await chromium)?.close();
});

const seconds = (s) => wavFile({ samples: 8000 * s });
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// A server's answer, written as the client takes it, counting what it sent.
function streamer({ length, chunk = 1 << 20, everyMs = 0, head = Buffer.alloc(0) }) {
  const sent = { bytes: 0 };
  const handler = async (req, res) => {
    const headers = { 'Content-Type': 'audio/wav' };
    if (length !== undefined) headers['Content-Length'] = String(length);
    res.writeHead(200, headers);
    let closed = false;
    res.on('close', () => {
      closed = true;
    });
    const block = Buffer.alloc(chunk, 0x60);
    const write = (b) =>
      new Promise((resolve) => {
        sent.bytes += b.length;
        if (res.write(b)) resolve();
        else res.once('drain', resolve);
      });
    await write(head);
    while (!closed && (length === undefined || sent.bytes < length)) {
      await Promise.race([write(block), new Promise((resolve) => res.once('close', resolve))]);
      if (everyMs) await sleep(everyMs);
    }
    if (!closed) res.end();
  };
  return { handler, sent };
}

const kMiB = 1 << 20;
// Why a sound is silent: the core's check, the size, the server, the time.
const kCore = /^not a sound the game plays$/;
const kSize = /^over 16777216 bytes$/;
const kTime = /^(nothing for 1000 ms|not whole after 3000 ms)$/;
// refused: silent, F1's handler back within this many ms of the press.
const kAtOnceMs = 800;
// Each case: the answer, and what the page does with it.
const kCases = [
  { name: '1 Hz', sound: wavFile({ rate: 1, samples: 4000 }), refused: kCore },
  { name: '3999 Hz', sound: wavFile({ rate: 3999, samples: 4000 }), refused: kCore },
  { name: '384001 Hz', sound: wavFile({ rate: 384001, samples: 4000 }), refused: kCore },
  { name: 'data before format', sound: wavFile({ samples: 4000, dataFirst: true }), refused: kCore },
  ...[4001, 0x7ffffff0, 0xfffffff0].map((declared) => ({
    name: `a data chunk of ${declared} bytes in a file of 4000`,
    sound: wavFile({ samples: 4000, declared }),
    plays: 0.5,
  })),
  { name: '16 MiB, 35 minutes', sound: wavFile({ samples: 16 * kMiB - 44 }), plays: 10 },
  { name: 'an 11 s sound', sound: seconds(11), plays: 10 },
  { name: 'a 60 s sound', sound: seconds(60), plays: 10 },
  { name: 'a 4000 Hz sound of a second', sound: wavFile({ rate: 4000, samples: 4000 }), plays: 1 },
  // The header's own byte rate and block align are never trusted.
  {
    name: 'a 60 s sound whose block align says 4096',
    sound: wavFile({ samples: 8000 * 60, blockAlign: 4096 }),
    refused: kCore,
  },
  {
    name: 'a 60 s sound whose byte rate says 0xFFFFFFFF',
    sound: wavFile({ samples: 8000 * 60, bytesPerSecond: 0xffffffff }),
    plays: 10,
  },
  { name: 'no channel', sound: wavFile({ samples: 8000, channels: 0, blockAlign: 1 }), refused: kCore },
  { name: 'not a WAV', sound: 'text', refused: kCore },
  { name: 'empty', sound: 'empty', refused: kCore },
  { name: '404', sound: 'missing', refused: /^HTTP 404$/ },
  { name: 'one byte over 16 MiB', sound: wavFile({ samples: 16 * kMiB - 43 }), refused: kSize },
  // Answers no host should send, given up within their bounds.
  { name: 'a server that never answers', sound: () => {}, gaveUp: [950, 2000], refused: /^nothing for 1000 ms$/ },
  {
    name: 'a trickle of a byte a second',
    stream: { chunk: 1, everyMs: 1000, head: seconds(1).subarray(0, 44) },
    gaveUp: [950, 4000],
    refused: kTime,
  },
  {
    name: 'an answer that never ends',
    stream: { chunk: 16 << 10, everyMs: 50 },
    gaveUp: [2950, 4000],
    refused: /^not whole after 3000 ms$/,
  },
  {
    name: 'a 512 MiB answer with its Content-Length',
    stream: { length: 512 * kMiB },
    refused: kSize,
    sentUnder: 32 * kMiB,
  },
  { name: 'a 512 MiB answer streamed without one', stream: {}, refused: kSize, sentUnder: 64 * kMiB, withinMs: 3000 },
];

// A few pages at a time: on a machine of two cores twenty at once starve one another.
describe('the sound by the one rule', { concurrency: 4 }, () => {
  for (const c of kCases)
    it(`${c.name}: ${c.plays ? `plays ${c.plays} s` : c.gaveUp ? 'given up' : 'refused at once'}`, async () => {
      chromium ??= launch();
      const stream = c.stream ? streamer(c.stream) : null;
      const server = await serve({ sound: stream ? stream.handler : c.sound });
      try {
        const page = await openGame((await chromium).browser, server.url);
        await pressKey(page, 112);
        const s = await page.evaluate(() => ({ sounds: window.morvaine.sounds(), keys: window.morvaine.keys() }));
        assert.equal(s.sounds.length, 1);
        const [sound] = s.sounds;
        const [f1] = s.keys;
        const took = f1.returned - f1.arrived;
        if (c.plays) {
          assert.equal(sound.played, true, JSON.stringify(sound));
          assert.ok(Math.abs(sound.seconds - c.plays) < 1e-6, `${sound.seconds} s decoded`);
          assert.ok(sound.ended - sound.started >= c.plays * 1000 - 20, `played ${sound.ended - sound.started} ms`);
          assert.ok(took < c.plays * 1000 + 1500, `F1 took ${took} ms`);
        } else {
          assert.equal(sound.played, false, JSON.stringify(sound));
          assert.match(sound.why, c.refused);
          const [least, most] = c.gaveUp ?? [0, c.withinMs ?? kAtOnceMs];
          assert.ok(took >= least && took <= most, `F1 took ${took} ms: ${sound.why}`);
          if (c.sentUnder) assert.ok(stream.sent.bytes < c.sentUnder, `${stream.sent.bytes} bytes sent`);
        }
        // And the game went on: the power-on display cleared.
        assert.ok((await page.evaluate(() => window.morvaine.log())).split('\n').length > 13);
        await page.close();
      } finally {
        await server.close();
      }
    });
});
