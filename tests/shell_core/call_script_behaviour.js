// Drives the rendered call script in node with a stand-in for fetch and for
// the web view's message channel. Usage: node call_script_behaviour.js FILE
"use strict";
const assert = require("assert");
const fs = require("fs");

globalThis.window = globalThis;
const seen = [];
let reachable = true;
globalThis.fetch = async (url, init) => {
  if (!reachable) throw new TypeError("network error");
  seen.push({ url, headers: init.headers, body: init.body });
  const reply = (body, type, status, ipc) =>
    new Response(body, { status, headers: ipc ? { "Content-Type": type, "Casement-Ipc-Status": ipc } : { "Content-Type": type } });
  if (url.endsWith(encodeURIComponent("plugin:x|refused"))) return reply('"not allowed"', "application/json", 200, "error");
  if (url.endsWith(encodeURIComponent("plugin:x|broken"))) return reply("bad call", "text/plain", 500);
  if (url.endsWith(encodeURIComponent("plugin:x|bytes"))) return reply(new Uint8Array([1, 2]), "application/octet-stream", 200, "ok");
  return reply(init.body instanceof Uint8Array ? "[]" : init.body, "application/json", 200, "ok");
};
const posted = [];
window.webkit = { messageHandlers: { casementIpc: { postMessage: (m) => posted.push(JSON.parse(m)) } } };

eval(fs.readFileSync(process.argv[2], "utf8"));
const bridge = window.__CASEMENT_INTERNALS__;
const tick = () => new Promise((r) => setTimeout(r, 20));

(async () => {
  assert.deepStrictEqual(await bridge.invoke("plugin:x|echo", { a: 1 }), { a: 1 });
  const first = seen[0];
  assert.strictEqual(first.url, "ipc://localhost/plugin%3Ax%7Cecho");
  assert.strictEqual(first.headers.get("Content-Type"), "application/json");
  assert.match(first.headers.get("Casement-Callback"), /^\d+$/);
  assert.match(first.headers.get("Casement-Error"), /^\d+$/);
  assert.strictEqual(first.headers.get("Casement-Invoke-Key").length, 20);

  // The page's headers travel, but cannot replace the bridge's own.
  await bridge.invoke("plugin:x|echo", new Uint8Array([7]), { headers: { "casement-invoke-key": "forged", "X-A": "1" } });
  const second = seen[1];
  assert.strictEqual(second.headers.get("Content-Type"), "application/octet-stream");
  assert.strictEqual(second.headers.get("Casement-Invoke-Key"), first.headers.get("Casement-Invoke-Key"));
  assert.strictEqual(second.headers.get("X-A"), "1");

  await assert.rejects(bridge.invoke("plugin:x|refused"), (e) => e === "not allowed");
  await assert.rejects(bridge.invoke("plugin:x|broken"), (e) => e === "bad call");
  assert.ok((await bridge.invoke("plugin:x|bytes")) instanceof ArrayBuffer);

  // A queued channel message is fetched with its id and handed to the channel.
  let delivered;
  const channel = bridge.transformCallback((data) => { delivered = data; });
  bridge.fetchChannelData(42, channel);
  await tick();
  assert.strictEqual(seen.at(-1).headers.get("Casement-Channel-Id"), "42");
  assert.deepStrictEqual(delivered, {});

  // Once the scheme fails, the message channel carries every later call.
  reachable = false;
  const viaMessage = bridge.invoke("plugin:x|echo", { b: 2 });
  await tick();
  reachable = true;
  const bytesViaMessage = bridge.invoke("plugin:x|echo", new Uint8Array([3, 4]));
  await tick();
  assert.strictEqual(posted.length, 2);
  assert.deepStrictEqual(posted[0].payload, { b: 2 });
  assert.deepStrictEqual(posted[1].payload, { $bytes: [3, 4] });
  assert.strictEqual(posted[0].invokeKey, first.headers.get("Casement-Invoke-Key"));
  bridge.runCallback(posted[0].callback, "answer");
  assert.strictEqual(await viaMessage, "answer");
  bridge.runCallback(posted[1].error, "refused");
  await assert.rejects(bytesViaMessage, (e) => e === "refused");
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
