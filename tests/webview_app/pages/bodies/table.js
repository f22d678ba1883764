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
  xhr: (body, headers) => new Promise(resolve => {
    const request = new XMLHttpRequest();
    request.open("POST", bridgeAddress);
    for (const [name, value] of Object.entries(headers)) request.setRequestHeader(name, value);
    request.onload = () => resolve(`${request.status} ${request.getResponseHeader("Casement-Ipc-Status")} ${request.responseText}`);
    request.onerror = () => resolve("no answer");
    request.send(body);
  }),
};

// In a worker, no page script guards the scheme: a keyed Blob-backed body
// would end the program, so those are left out there.
async function runTable(key, inWorker) {
  const results = {};
  for (const [kind, [make, type, blobBacked]] of Object.entries(bodyKinds)) {
    for (const [way, send] of Object.entries(senders)) {
      if (way === "xhr" && (inWorker || kind !== "form_blob")) continue;
      for (const keyed of [true, false]) {
        if (inWorker && keyed && blobBacked) continue;
        results[`${way} ${kind} ${keyed ? "with" : "without"} key`] = await send(make(), bridgeHeaders(keyed ? key : wrongKey, type));
      }
    }
  }
  return results;
}
