// Drives the page bridge's scripts in node, the call script and the shell's
// world script as they are in the tree, with stand-ins for fetch and for
// the message channel. Usage: node call_script_behaviour.js SCRIPTS ORDER
// (the folder of the scripts, and "shell-first" or "page-first").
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
  if (url.endsWith("plugin%3Ax%7Crefused")) return reply('"not allowed"', "application/json", 200, "error");
  if (url.endsWith("plugin%3Ax%7Cbroken")) return reply("bad call", "text/plain", 500);
  if (url.endsWith("plugin%3Ax%7Cbytes")) return reply(new Uint8Array([1, 2]), "application/octet-stream", 200, "ok");
  return reply(init.body instanceof Uint8Array ? "[]" : init.body, "application/json", 200, "ok");
};
// The document, where the shell's world offers the bridge its relay at
// document start; with ORDER "shell-first" the shell's world starts before
// the bridge, as the web view may run them.
globalThis.document = new EventTarget();
document.createElement = () => new EventTarget();
class FocusEvent extends Event {
  #relatedTarget;
  constructor(type, init = {}) {
    super(type, init);
    this.#relatedTarget = init.relatedTarget ?? null;
  }
  get relatedTarget() { return this.#relatedTarget; }
}
globalThis.FocusEvent = FocusEvent;
globalThis.origin = "https://app.velmora.dev";
// A call is one text (channel_text.js); read here into what the host makes
// of it, the bridge's headers winning over the page's.
const bridgeNames = ["content-type", "casement-callback", "casement-error", "casement-invoke-key"];
function readCall(text) {
  assert.strictEqual(typeof text, "string");
  const head = text.slice(0, text.indexOf("\n"));
  const [callback, error, kind, key, path] = head.split(" ", 5);
  const rest = head.split(" ").slice(5).join(" ");
  const page = rest === "" ? {} : JSON.parse(rest);
  const headers = {};
  for (const [name, value] of Object.entries(page)) if (!bridgeNames.includes(name.toLowerCase())) headers[name] = value;
  Object.assign(headers, { "content-type": kind === "b" ? "application/octet-stream" : "application/json",
    "casement-callback": callback, "casement-error": error, "casement-invoke-key": key });
  return { id: Number(callback), cmd: decodeURIComponent(path), headers, page,
    bytes: kind === "b" ? true : undefined, body: text.slice(head.length + 1) };
}
const longReplyText = (call, { body, status, ipcStatus, contentType, bytes }) =>
  `${call.id} ${status} ${ipcStatus === null ? "-" : ipcStatus} ${bytes ? "b" : "t"} ${contentType}\n${body}`;
// As the host writes it.
const replyText = (call, reply) => reply.status === 200 && reply.ipcStatus === "ok" &&
  reply.contentType === "application/json" && !reply.bytes ? `${call.id}\n${reply.body}` : longReplyText(call, reply);

// The message channel of the shell's world: what reaches it, each text's
// first line the document's origin, and the answers the test gives.
const posted = [];
const answers = new Map();
globalThis.webkit = { messageHandlers: { casementIpc: { postMessage(text) {
  const line = text.indexOf("\n");
  assert.strictEqual(text.slice(0, line), globalThis.origin);
  const call = readCall(text.slice(line + 1));
  posted.push(call);
  return new Promise((resolve, reject) => answers.set(call.id, { resolve, reject }));
} } } };
const replyTo = (call, reply) => answers.get(call.id).resolve(replyText(call, reply));
const scripts = process.argv[2];
const script = (name) => eval(fs.readFileSync(`${scripts}/${name}.js`, "utf8"));
const channelText = () => script("channel_text")();
const values = {
  internals: "__CASEMENT_INTERNALS__", osName: "linux", channelFetchKey: "plugin:__casement_channel__|fetch",
  invokeKey: "0123456789abcdefghij", bodyGuard: "jihgfedcba9876543210", callEvent: "casement-ipc-call",
  replyEvent: "casement-ipc-reply", relayOfferEvent: "casement-relay-offer", relayAskEvent: "casement-relay-ask",
  ipcAddress: "ipc://localhost/", channelIdHeader: "Casement-Channel-Id", callbackHeader: "Casement-Callback",
  errorHeader: "Casement-Error", invokeKeyHeader: "Casement-Invoke-Key", bodyGuardHeader: "Casement-Body-Guard",
  ipcStatusHeader: "Casement-Ipc-Status",
};
const worldValues = { channel: "casementIpc", offerEvent: "casement-relay-offer", askEvent: "casement-relay-ask",
  callEvent: "casement-ipc-call", replyEvent: "casement-ipc-reply" };
// The relay, as the shell's world offers it.
let relay = null;
document.addEventListener("casement-relay-offer", (e) => { relay ??= e.relatedTarget; });
const answerOn = (detail) => relay.dispatchEvent(new CustomEvent("casement-ipc-reply", { detail }));
const startWorld = () => script("channel_world")(worldValues, channelText());
const startBridge = () => script("call")(values, script("message_processing"), channelText());
if (process.argv[3] === "shell-first") {
  startWorld();
  startBridge();
} else {
  startBridge();
  startWorld();
}
assert.ok(relay !== null);
const bridge = window.__CASEMENT_INTERNALS__;
// The bridge took the relay, and takes no page's offer later.
assert.strictEqual(document.dispatchEvent(new FocusEvent("casement-relay-offer",
  { relatedTarget: new EventTarget(), cancelable: true })), true);
// Nothing of a call or a reply passes the document, but what the test
// dispatches there itself.
const seenByThePage = [];
let testsOwn = false;
for (const type of ["casement-ipc-call", "casement-ipc-reply", "casement-relay-offer", "casement-relay-ask"]) {
  document.addEventListener(type, () => testsOwn || seenByThePage.push(type));
}
// What the page changes after the bridge started reaches none of its calls.
const pageHooks = [];
globalThis.fetch = () => {
  pageHooks.push("fetch");
  return Promise.reject(new TypeError("page's fetch"));
};
for (const [target, name] of [[JSON, "stringify"], [JSON, "parse"], [Promise.prototype, "then"], [Headers.prototype, "get"],
                              [Response.prototype, "json"], [globalThis, "encodeURIComponent"], [globalThis, "Headers"]]) {
  const original = target[name];
  // Counted when the bridge's code (evaluated above) is the caller.
  target[name] = function (...args) {
    if ((new Error().stack.split("\n")[2] || "").includes("eval at")) pageHooks.push(name);
    return new.target ? Reflect.construct(original, args) : original.apply(this, args);
  };
}
const tick = () => new Promise((r) => setTimeout(r, 20));
// A call that never settles leaves node nothing to wait for: it must not pass.
let finished = false;
process.on("exit", () => {
  if (!finished) {
    console.error("a call never settled");
    process.exitCode = 1;
  }
});

(async () => {
  assert.deepStrictEqual(await bridge.invoke("plugin:x|echo", { a: 1 }), { a: 1 });
  const first = seen[0];
  assert.strictEqual(first.url, "ipc://localhost/plugin%3Ax%7Cecho");
  // One record without a prototype, no Headers object the page could hook.
  assert.strictEqual(Object.getPrototypeOf(first.headers), null);
  assert.strictEqual(first.headers["content-type"], "application/json");
  assert.match(first.headers["casement-callback"], /^\d+$/);
  assert.match(first.headers["casement-error"], /^\d+$/);
  assert.strictEqual(first.headers["casement-invoke-key"].length, 20);
  // The scheme reads the body by the guard, which the call carries itself.
  assert.strictEqual(first.headers["casement-body-guard"].length, 20);
  assert.notStrictEqual(first.headers["casement-body-guard"], first.headers["casement-invoke-key"]);
  assert.deepStrictEqual(pageHooks, []);

  // The page's headers travel, but cannot replace the bridge's own.
  await bridge.invoke("plugin:x|echo", new Uint8Array([7]),
    { headers: { "casement-invoke-key": "forged", "Casement-Body-Guard": "forged", "CONTENT-TYPE": "text/plain", "X-A": "1" } });
  const second = seen[1];
  assert.deepStrictEqual(Object.keys(second.headers).sort(), ["casement-body-guard", "casement-callback", "casement-error",
    "casement-invoke-key", "content-type", "x-a"]);
  assert.strictEqual(second.headers["content-type"], "application/octet-stream");
  assert.strictEqual(second.headers["casement-invoke-key"], first.headers["casement-invoke-key"]);
  assert.strictEqual(second.headers["casement-body-guard"], first.headers["casement-body-guard"]);
  assert.strictEqual(second.headers["x-a"], "1");
  // A header no request could carry fails the call as a request would.
  await assert.rejects(bridge.invoke("plugin:x|echo", {}, { headers: { "X-B": "a\nb" } }), TypeError);

  // A Blob goes as the bytes it holds.
  await bridge.invoke("plugin:x|echo", new Blob([new Uint8Array([5, 6])]));
  assert.strictEqual(seen[2].headers["content-type"], "application/octet-stream");
  assert.deepStrictEqual(Array.from(seen[2].body), [5, 6]);

  await assert.rejects(bridge.invoke("plugin:x|refused"), (e) => e === "not allowed");
  await assert.rejects(bridge.invoke("plugin:x|broken"), (e) => e === "bad call");
  assert.ok((await bridge.invoke("plugin:x|bytes")) instanceof ArrayBuffer);

  // A queued channel message is fetched with its id and handed to the channel.
  let delivered;
  const channel = bridge.transformCallback((data) => { delivered = data; });
  bridge.fetchChannelData(42, channel);
  await tick();
  assert.strictEqual(seen.at(-1).headers["casement-channel-id"], "42");
  assert.deepStrictEqual(delivered, {});

  // Once the scheme fails, the message channel carries every later call,
  // with the same headers, and its answers read as the scheme's would.
  reachable = false;
  const viaMessage = bridge.invoke("plugin:x|echo", { b: 2 });
  await tick();
  reachable = true;
  const bytesViaMessage = bridge.invoke("plugin:x|echo", new Uint8Array([3, 4]),
    { headers: { "X-A": "1", "Casement-Invoke-Key": "forged" } });
  const byteReply = bridge.invoke("plugin:x|bytes");
  const failure = bridge.invoke("plugin:x|broken");
  await tick();
  assert.strictEqual(posted.length, 4);
  assert.strictEqual(posted[0].cmd, "plugin:x|echo");
  assert.strictEqual(posted[0].body, '{"b":2}');
  assert.strictEqual(posted[0].bytes, undefined);
  assert.strictEqual(posted[1].body, "AwQ=");
  assert.strictEqual(posted[1].bytes, true);
  assert.strictEqual(posted[1].headers["content-type"], "application/octet-stream");
  assert.strictEqual(posted[1].headers["x-a"], "1");
  assert.strictEqual(posted[1].headers["casement-invoke-key"], first.headers["casement-invoke-key"]);
  assert.strictEqual(posted[1].page["casement-invoke-key"], "forged");
  assert.strictEqual(posted[0].headers["casement-invoke-key"], first.headers["casement-invoke-key"]);
  // The guard is the scheme's only: the channel never carries it.
  assert.ok(posted.every((call) => !("casement-body-guard" in call.headers)));
  assert.strictEqual(posted[0].headers["casement-callback"], String(posted[0].id));
  const json = { status: 200, ipcStatus: "ok", contentType: "application/json", bytes: false };
  // Replies that are no call's, or no reply at all, change nothing.
  for (const detail of [{ id: posted[0].id }, "no head", `${posted[0].id}`, `${posted[0].id} 200 ok\n1`,
                        `${posted[0].id} 200 ok tt application/json\n1`, `x${posted[0].id}\n1`, 999999]) {
    answerOn(detail);
  }
  // Nor do replies on the document.
  testsOwn = true;
  document.dispatchEvent(new CustomEvent("casement-ipc-reply", { detail: replyText(posted[0], { ...json, body: "0" }) }));
  testsOwn = false;
  answerOn(replyText({ id: 999999 }, { ...json, body: "1" }));
  replyTo(posted[0], { ...json, body: '{"answer":[1]}' });
  assert.deepStrictEqual(await viaMessage, { answer: [1] });
  replyTo(posted[1], { ...json, ipcStatus: "error", body: '"refused"' });
  await assert.rejects(bytesViaMessage, (e) => e === "refused");
  replyTo(posted[2], { ...json, contentType: "application/octet-stream", bytes: true, body: "AQI=" });
  const bytes = await byteReply;
  assert.ok(bytes instanceof ArrayBuffer);
  assert.deepStrictEqual(Array.from(new Uint8Array(bytes)), [1, 2]);
  replyTo(posted[3], { status: 500, ipcStatus: null, contentType: "text/plain", bytes: false, body: "bad call" });
  await assert.rejects(failure, (e) => e === "bad call");
  assert.ok(seen.length >= 6);
  assert.deepStrictEqual(pageHooks.filter((name) => name === "fetch"), []);

  // A served answer may carry its whole head too; a body that is no JSON
  // rejects.
  const long = bridge.invoke("plugin:x|long");
  const broken = bridge.invoke("plugin:x|broken_json");
  await tick();
  const brokenRejects = assert.rejects(broken, (e) => typeof e === "string" && e.startsWith("SyntaxError"));
  answerOn(longReplyText(posted[4], { ...json, body: "[6]" }));
  replyTo(posted[5], { ...json, body: "{not json" });
  assert.deepStrictEqual(await long, [6]);
  await brokenRejects;
  // A call the host leaves unanswered, or whose post fails, rejects.
  const unanswered = bridge.invoke("plugin:x|unanswered");
  const failed = bridge.invoke("plugin:x|failed");
  await tick();
  const rejections = [unanswered, failed].map((call) => assert.rejects(call, (e) => e === "the host did not answer the call"));
  answers.get(posted[6].id).resolve(undefined);
  answers.get(posted[7].id).reject(new Error("gone"));
  await Promise.all(rejections);
  // An empty command is a call like any other.
  const empty = bridge.invoke("");
  await tick();
  assert.strictEqual(posted[8].cmd, "");
  replyTo(posted[8], { ...json, ipcStatus: "error", body: '"Command  not found"' });
  await assert.rejects(empty, (e) => e === "Command  not found");
  assert.strictEqual(posted.length, 9);
  assert.deepStrictEqual(seenByThePage, []);
  finished = true;
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
