// A fetch within bounds, for the page's sound and the service worker's copy
// of it: an answer that sends nothing for idleMs or has not ended in
// wholeMs is given up, one whose Content-Length is over maxBytes is refused
// before its body comes, and a body is read only up to maxBytes, so that an
// answer that never ends can't grow memory. Resolves to { bytes } or to
// { why } with the reason; never rejects.
function morvaineBoundedFetch(url, limits) {
  const controller = new AbortController();
  let idle = null;
  let gaveUp = '';
  const giveUp = (why) => { gaveUp = gaveUp || why; controller.abort(); };
  const whole = setTimeout(() => giveUp(`not whole after ${limits.wholeMs} ms`), limits.wholeMs);
  const heard = () => {
    clearTimeout(idle);
    idle = setTimeout(() => giveUp(`nothing for ${limits.idleMs} ms`), limits.idleMs);
  };
  const tooLarge = { why: `over ${limits.maxBytes} bytes` };

  async function read() {
    heard();
    const response = await fetch(url, { cache: 'no-cache', signal: controller.signal });
    heard();
    if (!response.ok) return { why: `HTTP ${response.status}` };
    const declared = response.headers.get('Content-Length');
    if (declared !== null && Number(declared) > limits.maxBytes) {
      controller.abort();
      return tooLarge;
    }
    const reader = response.body.getReader();
    const chunks = [];
    let size = 0;
    for (;;) {
      const chunk = await reader.read();
      if (chunk.done) break;
      heard();
      size += chunk.value.byteLength;
      if (size > limits.maxBytes) {
        controller.abort();
        return tooLarge;
      }
      chunks.push(chunk.value);
    }
    const bytes = new Uint8Array(size);
    let at = 0;
    for (const c of chunks) {
      bytes.set(c, at);
      at += c.byteLength;
    }
    return { bytes, type: response.headers.get('Content-Type') };
  }

  return read()
    .catch((e) => ({ why: gaveUp || `unreadable (${e && e.name})` }))
    .finally(() => {
      clearTimeout(whole);
      clearTimeout(idle);
    });
}
