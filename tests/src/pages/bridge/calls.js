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

// What a frame of `address` posts back.
function frameAnswer(address) {
  return new Promise(resolve => {
    window.addEventListener("message", event => resolve(event.data));
    const frame = document.createElement("iframe");
    frame.src = address;
    document.body.appendChild(frame);
  });
}
