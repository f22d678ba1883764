"use strict";
// Every call through the shell's own bridge, by whichever road the page
// has; each answer is kept under the call's name.
const channelFetch = "plugin:__casement_channel__|fetch";
const calls = [
  ["version", "plugin:app|version"],
  ["name", "plugin:app|name"],
  ["shell_version", "plugin:app|shell_version"],
  ["identifier", "plugin:app|identifier"],
  ["bundle_type", "plugin:app|bundle_type"],
  ["supports_multiple_windows", "plugin:app|supports_multiple_windows"],
  ["tray", "plugin:tray|get_by_id", { id: "main" }],
  ["register_listener", "plugin:app|register_listener", { event: "ready", handler: 1 }],
  ["app_hide", "plugin:app|app_hide"],
  ["fetch_non_numeric", channelFetch, {}, { "Casement-Channel-Id": "seven" }],
  ["fetch_unknown", channelFetch, {}, { "Casement-Channel-Id": "4294967295" }],
  ["channel_other", "plugin:__casement_channel__|other"],
  ["blob_argument", "plugin:image|from_bytes", new Blob([new Uint8Array([1, 2, 3])])],
];

async function answer(cmd, args, headers) {
  try {
    const value = await window.__CASEMENT_INTERNALS__.invoke(cmd, args, { headers });
    return { status: "ok", value: value instanceof ArrayBuffer ? { bytes: Array.from(new Uint8Array(value)) } : value };
  } catch (e) {
    return { status: "error", value: String(e) };
  }
}

async function runCalls() {
  const internals = window.__CASEMENT_INTERNALS__;
  const events = window.__CASEMENT_EVENT_INTERNALS__;
  const results = {
    origin: location.origin,
    path: internals && internals.plugins.path
      ? { sep: internals.plugins.path.sep, delimiter: internals.plugins.path.delimiter } : null,
    unregisterListener: events ? typeof events.unregisterListener : "no event internals",
    // Whether the event group is there at all, as the page meets it.
    eventGroup: await answer("plugin:event|unlisten", { event: "ready", eventId: 0 }),
    calls: {},
  };
  for (const [name, cmd, args, headers] of calls) results.calls[name] = await answer(cmd, args, headers);
  const image = await answer("plugin:image|new", { rgba: [255, 0, 128, 255, 1, 2, 3, 4], width: 2, height: 1 });
  results.calls.image_rgba = await answer("plugin:image|rgba", { rid: image.value });
  return results;
}

// The bridge's own calls carry the invoke key, so any page the window shows
// can learn it: on the message road, which a page takes when its policy
// blocks the scheme, the calls pass its document as events.
async function keyOnTheMessageRoad() {
  let key = null;
  const look = event => { key = invokeKeyOfCall(event.detail); };
  document.addEventListener("casement-ipc-call", look);
  const first = await answer("plugin:app|version");
  document.removeEventListener("casement-ipc-call", look);
  return { key, first };
}

// A call on the message road is one text: the document's session line, the
// head "<callback> <error> <j|b> <invoke key> <encoded command>", then the
// body.
function invokeKeyOfCall(call) {
  return call.split("\n")[1].split(" ")[3];
}

// A page on the scheme road learns it through key.html, a page of its origin
// whose policy blocks the scheme, which comes back with the key in the
// fragment.
function keyOfThisPage() {
  const key = new URLSearchParams(location.hash.slice(1)).get("key");
  if (key) return Promise.resolve({ key });
  location.replace("key.html?back=" + encodeURIComponent(location.href));
  return new Promise(() => {});  // the page leaves
}

// A frame of `address` given the key in its fragment; what it posts back.
function frameAnswer(address, key) {
  return new Promise(resolve => {
    window.addEventListener("message", event => resolve(event.data));
    const frame = document.createElement("iframe");
    frame.src = address + "#" + encodeURIComponent(key);
    document.body.appendChild(frame);
  });
}
