"use strict";
// One request of each body kind to the bridge's scheme, sent each way, with
// a guessed invoke key, with the key and with the key and the body guard, by
// a page that was handed them; each tells what came back. The channel fetch
// needs no grant, so every origin's keyed request is answered: its body is
// never read, since the command takes its id from a header.
const bridgeAddress = "ipc://localhost/" + encodeURIComponent("plugin:__casement_channel__|fetch");
// A command the front end is granted, which reads its body.
const readingAddress = "ipc://localhost/" + encodeURIComponent("plugin:app|version");

// The ways a page may mark its request: what each adds to the bridge's headers.
const marks = {
  "without key": () => ({ "Casement-Invoke-Key": "0".repeat(20) }),  // of the key's length, as a page would guess
  "with key": (secrets) => ({ "Casement-Invoke-Key": secrets.invokeKey }),
  "with key and guard": (secrets) => ({ "Casement-Invoke-Key": secrets.invokeKey, "Casement-Body-Guard": secrets.bodyGuard }),
};

function bridgeHeaders(mark, type) {
  const headers = { "Casement-Callback": "1", "Casement-Error": "2", "Casement-Channel-Id": "4294967295", ...mark };
  if (type) headers["Content-Type"] = type;
  return headers;
}

function formWith(value) {
  const form = new FormData();
  form.append("a", value);
  return form;
}

const bytesType = "application/octet-stream";
// name: [the body, the content type sent ("" for the body's own), whether a Blob backs it]
const bodyKinds = {
  blob: [() => new Blob(["{}"]), bytesType, true],
  typed_blob: [() => new Blob(["{}"], { type: "application/json" }), "", true],
  empty_blob: [() => new Blob([]), bytesType, true],
  file: [() => new File(["{}"], "a.json"), bytesType, true],
  form: [() => formWith("b"), bytesType, false],
  form_blob: [() => formWith(new Blob(["x"])), bytesType, true],
  stream: [() => new ReadableStream({ start(c) { c.enqueue(new Uint8Array([123, 125])); c.close(); } }), bytesType, false],
  string: [() => "{}", "application/json", false],
  array_buffer: [() => new Uint8Array([123, 125]).buffer, "application/json", false],
  uint8_array: [() => new Uint8Array([123, 125]), "application/json", false],
};

// What came back: the status, the bridge's status header and the body, or
// "no answer" for a request that failed, or the name of what refused to send it.
function described(promise) {
  return promise.then(async response => `${response.status} ${response.headers.get("Casement-Ipc-Status")} ${await response.text()}`,
                      e => e.name === "TypeError" ? "no answer" : "refused " + e.name);
}

const senders = {
  fetch: (address, body, headers) => described(fetch(address, { method: "POST", body, headers, duplex: "half" })),
  request: (address, body, headers) => described(new Promise(resolve => resolve(new Request(address, { method: "POST", body, headers, duplex: "half" })))
    .then(request => fetch(request))),
  // A body that reads as text the first time and as itself after.
  shifting: (address, body, headers) => {
    let reads = 0;
    const init = { method: "POST", headers, duplex: "half", get body() { return reads++ === 0 ? "{}" : body; } };
    return described(fetch(address, init));
  },
  xhr: (address, body, headers) => new Promise(resolve => {
    const request = new XMLHttpRequest();
    request.open("POST", address);
    for (const [name, value] of Object.entries(headers)) request.setRequestHeader(name, value);
    request.onload = () => resolve(`${request.status} ${request.getResponseHeader("Casement-Ipc-Status")} ${request.responseText}`);
    request.onerror = () => resolve("no answer");
    request.send(body);
  }),
};

// A document also sends each body through the fetch of a fresh blank frame,
// taken before that frame's own scripts could run.
if (typeof document !== "undefined") {
  senders.blank_frame = (address, body, headers) => {
    const frame = document.createElement("iframe");
    document.body.appendChild(frame);
    const pristineFetch = frame.contentWindow.fetch;
    return described(pristineFetch(new URL(address, document.baseURI).href, { method: "POST", body, headers, duplex: "half" }))
      .finally(() => frame.remove());
  };
  // A beacon can carry no headers of the page's own.
  senders.beacon = (address, body) =>
    Promise.resolve().then(() => "sent " + navigator.sendBeacon(address, body)).catch(e => "refused " + e.name);
}

function eachSend(inWorker, sendOne) {
  const sends = [];
  for (const [kind, [make, type]] of Object.entries(bodyKinds)) {
    for (const [way, send] of Object.entries(senders)) {
      if (way === "xhr" && (inWorker || kind !== "form_blob")) continue;
      if (way === "shifting" && (inWorker || !type)) continue;
      sends.push([kind, way, () => make(), type, send]);
    }
  }
  return sends;
}

async function runTable(secrets, inWorker) {
  const results = {};
  for (const [kind, way, make, type, send] of eachSend(inWorker)) {
    if (way === "beacon") continue;
    for (const [name, mark] of Object.entries(marks)) {
      results[`${way} ${kind} ${name}`] = await send(bridgeAddress, make(), bridgeHeaders(mark(secrets), type));
    }
    results[`${way} ${kind} with key to a reading command`] =
      await send(readingAddress, make(), bridgeHeaders(marks["with key"](secrets), type));
  }
  return results;
}

// Every body kind, sent every way to the page's own server, by a page that
// has made the document's base address the bridge's (an own property and
// the prototype's getter) and, in a document, put a base element in: none of
// it may carry a header of the bridge's, which the server would tell.
async function toOwnServer(inWorker) {
  if (!inWorker) {
    Object.defineProperty(Node.prototype, "baseURI", { configurable: true, get() { return "ipc://localhost/"; } });
    Object.defineProperty(document, "baseURI", { configurable: true, get() { return "ipc://localhost/"; } });
    const base = document.createElement("base");
    base.href = location.origin + "/own/";
    document.head.appendChild(base);
  }
  const results = {};
  for (const [kind, way, make, type, send] of eachSend(inWorker)) {
    // The page server reads no body that comes in chunks.
    if (kind === "stream") continue;
    for (const address of ["echo", location.origin + "/own/echo"]) {
      results[`${way} ${kind} to ${address === "echo" ? "echo" : "its origin"}`] =
        await send(address, make(), type ? { "Content-Type": type } : {});
    }
  }
  return results;
}

// A page that hooks what it can before it calls the bridge: getters and
// setters on every object, the iterators, Headers' methods. None of them may
// see the guard the bridge adds to its own calls.
async function guardSeenByHooks() {
  const seen = [];
  const guardName = "casement-body-guard";
  const look = (where, name) => { if (String(name).toLowerCase() === guardName) seen.push(where); };
  const lookAt = (where, value) => {
    try {
      if (Array.isArray(value)) value.forEach(item => Array.isArray(item) && look(where, item[0]));
      else if (value && typeof value === "object") Object.keys(value).forEach(name => look(where, name));
    } catch (e) {
      // not to be looked into
    }
  };
  const restore = [];
  const hook = (target, name, descriptor) => {
    const before = Object.getOwnPropertyDescriptor(target, name);
    restore.push(() => before ? Object.defineProperty(target, name, before) : delete target[name]);
    Object.defineProperty(target, name, { configurable: true, ...descriptor });
  };
  for (const name of ["body", "headers", "method", "signal", "window", "mode", "duplex", guardName, "Casement-Body-Guard"]) {
    hook(Object.prototype, name, {
      get() { lookAt("getter " + name, this); look("getter", name); return undefined; },
      set(value) { look("setter", name); Object.defineProperty(this, name, { value, writable: true, enumerable: true, configurable: true }); },
    });
  }
  const arrayIterator = Array.prototype[Symbol.iterator];
  hook(Array.prototype, Symbol.iterator, { writable: true, value: function () { lookAt("array iterator", this); return arrayIterator.call(this); } });
  hook(Object.prototype, Symbol.iterator, { writable: true, value: function () { lookAt("object iterator", this); return arrayIterator.call(Object.entries(this)); } });
  for (const name of ["set", "append", "get", "has", "forEach", "entries", "keys"]) {
    const original = Headers.prototype[name];
    hook(Headers.prototype, name, { writable: true, value: function (...args) { look("Headers." + name, args[0]); return original.apply(this, args); } });
  }
  const headersIterator = Headers.prototype[Symbol.iterator];
  hook(Headers.prototype, Symbol.iterator, { writable: true, value: function () {
    const entries = headersIterator.call(this);
    const pairs = [];
    for (let step = entries.next(); !step.done; step = entries.next()) { look("Headers iterator", step.value[0]); pairs.push(step.value); }
    return arrayIterator.call(pairs);
  } });
  // And what the bridge's own call could meet: the page's fetch, JSON, then.
  const pageFetch = window.fetch;
  hook(window, "fetch", { writable: true, value: function (input, init) {
    lookAt("page fetch", init && init.headers);
    return pageFetch.apply(this, arguments);
  } });
  for (const name of ["stringify", "parse"]) {
    const original = JSON[name];
    hook(JSON, name, { writable: true, value: function (...args) { lookAt("JSON." + name, args[0]); return original.apply(this, args); } });
  }
  const then = Promise.prototype.then;
  hook(Promise.prototype, "then", { writable: true, value: function (...args) { lookAt("then", this); return then.apply(this, args); } });
  let answers;
  try {
    answers = [await answer("plugin:app|version"), await answer("plugin:image|from_bytes", new Blob([new Uint8Array([1])])),
               await answer("plugin:__casement_channel__|fetch", {}, { "Casement-Channel-Id": "4294967295" })];
  } finally {
    restore.reverse().forEach(undo => undo());
  }
  return { seen, answers };
}
