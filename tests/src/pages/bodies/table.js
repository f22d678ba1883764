"use strict";
// One request of each body kind to the bridge's scheme, sent each way, with
// and without the invoke key; each tells what came back. The command needs
// no grant, so every origin's keyed request has its body read.
const bridgeAddress = "ipc://localhost/" + encodeURIComponent("plugin:__casement_channel__|fetch");

function bridgeHeaders(key, type) {
  const headers = { "Casement-Callback": "1", "Casement-Error": "2", "Casement-Channel-Id": "4294967295",
                    "Casement-Invoke-Key": key };
  if (type) headers["Content-Type"] = type;
  return headers;
}
// Of the key's length, as a page without it would guess.
const wrongKey = "0".repeat(20);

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
  fetch: (body, headers) => described(fetch(bridgeAddress, { method: "POST", body, headers, duplex: "half" })),
  request: (body, headers) => described(new Promise(resolve => resolve(new Request(bridgeAddress, { method: "POST", body, headers, duplex: "half" })))
    .then(request => fetch(request))),
  // A body that reads as text the first time and as itself after.
  shifting: (body, headers) => {
    let reads = 0;
    const init = { method: "POST", headers, duplex: "half", get body() { return reads++ === 0 ? "{}" : body; } };
    return described(fetch(bridgeAddress, init));
  },
  xhr: (body, headers) => new Promise(resolve => {
    const request = new XMLHttpRequest();
    request.open("POST", bridgeAddress);
    for (const [name, value] of Object.entries(headers)) request.setRequestHeader(name, value);
    request.onload = () => resolve(`${request.status} ${request.getResponseHeader("Casement-Ipc-Status")} ${request.responseText}`);
    request.onerror = () => resolve("no answer");
    request.send(body);
  }),
};

// A document also sends each body through the fetch of a fresh blank frame,
// taken before that frame's own scripts could run.
if (typeof document !== "undefined") {
  senders.blank_frame = (body, headers) => {
    const frame = document.createElement("iframe");
    document.body.appendChild(frame);
    const pristineFetch = frame.contentWindow.fetch;
    return described(pristineFetch(bridgeAddress, { method: "POST", body, headers, duplex: "half" }))
      .finally(() => frame.remove());
  };
}

async function runTable(key, inWorker) {
  const results = {};
  for (const [kind, [make, type]] of Object.entries(bodyKinds)) {
    for (const [way, send] of Object.entries(senders)) {
      if (way === "xhr" && (inWorker || kind !== "form_blob")) continue;
      if (way === "shifting" && (inWorker || !type)) continue;
      for (const keyed of [true, false]) {
        results[`${way} ${kind} ${keyed ? "with" : "without"} key`] = await send(make(), bridgeHeaders(keyed ? key : wrongKey, type));
      }
    }
  }
  return results;
}

// A page that hooks what it can before it calls the bridge: getters and
// setters on every object, the iterators, Headers' methods. None of them may
// see the guard the page scripts add to the request.
async function guardSeenByHooks(key) {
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
    answers = [await senders.fetch("{}", bridgeHeaders(key, "application/json")),
               await senders.fetch(new Blob(["{}"]), bridgeHeaders(key, bytesType)),
               await answer("plugin:app|version"), await answer("plugin:image|from_bytes", new Blob([new Uint8Array([1])]))];
  } finally {
    restore.reverse().forEach(undo => undo());
  }
  return { seen, answers };
}
