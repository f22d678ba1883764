"use strict";
// Emits events to itself and tells what its listeners heard: the payload as
// the page wrote it, its members in their order, whichever way it came back
// (inline, through the channel queue past the inline limit, or read by the
// host's other reader for a number past 64 bits), and an own "__proto__"
// member as JSON means it.
const internals = window.__CASEMENT_INTERNALS__;

function heard(event, send) {
  return new Promise((resolve, reject) => {
    const handler = internals.transformCallback(data => resolve(data.payload), true);
    internals.invoke("plugin:event|listen", { event, target: { kind: "Any" }, handler }).then(send).catch(reject);
  });
}

const emitted = (event, payload) => heard(event, () => internals.invoke("plugin:event|emit", { event, payload }));

function described(payload) {
  return {
    keys: Object.keys(payload),
    ownProto: Object.prototype.hasOwnProperty.call(payload, "__proto__"),
    plainPrototype: Object.getPrototypeOf(payload) === Object.prototype,
    polluted: payload.polluted === undefined ? null : payload.polluted,
  };
}

async function answered(cmd) {
  try {
    return { status: "ok", value: await internals.invoke(cmd) };
  } catch (e) {
    return { status: "error", value: String(e) };
  }
}

async function runPayloads() {
  const results = {
    inline: described(await emitted("inline", { tag: "x", b: 1, a: 2 })),
    queued: described(await emitted("queued", { tag: "x", b: 1, a: 2, pad: "p".repeat(9000) })),
    wide: await emitted("wide", { tag: "x", b: 1, a: 2, wide: 2 ** 64 }),
    ownProto: described(await emitted("own-proto", JSON.parse('{"__proto__":{"polluted":true},"b":1}'))),
    queuedOwnProto: described(await emitted("queued-own-proto",
      JSON.parse(`{"__proto__":{"polluted":true},"pad":"${"p".repeat(9000)}"}`))),
    empty: await answered(""),
  };
  results.wide = { keys: Object.keys(results.wide), wide: results.wide.wide };
  return results;
}
