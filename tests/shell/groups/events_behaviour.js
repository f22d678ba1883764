// The event group's page script as it is in the tree, in node with a
// stand-in for the page bridge: what a page's listeners hear of what the
// host hands it. Usage: node events_behaviour.js SCRIPT
"use strict";
const assert = require("assert");
const fs = require("fs");

globalThis.window = globalThis;
// The page bridge's callbacks, and the channel fetches the script asks for.
const callbacks = new Map();
let nextId = 1;
const fetches = [];
window.__CASEMENT_INTERNALS__ = {
  transformCallback(callback, once) { callbacks.set(nextId, { callback, once }); return nextId++; },
  runCallback(id, data) {
    const entry = callbacks.get(id);
    if (!entry) return;
    if (entry.once) callbacks.delete(id);
    entry.callback(data);
  },
  fetchChannelData(dataId, channelId) { fetches.push({ dataId, channelId }); },
};
const names = { internals: "__CASEMENT_INTERNALS__", eventInternals: "__CASEMENT_EVENT_INTERNALS__",
  storeName: "__internal_unstable_listeners_object_id__", dispatcherName: "__internal_unstable_listeners_function_id__" };
eval(fs.readFileSync(process.argv[2], "utf8"))(names);
const events = window.__CASEMENT_EVENT_INTERNALS__;
const store = window[names.storeName];
const dispatch = window[names.dispatcherName];
assert.ok(Object.isFrozen(events));
assert.throws(() => { "use strict"; window[names.dispatcherName] = null; }, TypeError);

// A page's handler for each listener, and what each heard.
const heard = [];
const handler = (name) => window.__CASEMENT_INTERNALS__.transformCallback((data) => heard.push({ name, data }));
events.listen("ping", 0, handler("a"));
events.listen("ping", 2, handler("b"));
events.listen("other", 1, handler("c"));
assert.deepStrictEqual(Object.keys(store.ping), ["0", "2"]);

// Each listener named hears, in the order named, a payload of its own read
// as JSON reads it; one the page does not hold hears nothing.
events.deliver("ping", [2, 0, 7], '{"tag":"x","b":1,"a":2,"__proto__":{"polluted":true}}');
assert.deepStrictEqual(heard.map((h) => [h.name, h.data.id, Object.keys(h.data)]),
  [["b", 2, ["event", "id", "payload"]], ["a", 0, ["event", "id", "payload"]]]);
for (const { data } of heard) {
  assert.strictEqual(data.event, "ping");
  assert.deepStrictEqual(Object.keys(data.payload), ["tag", "b", "a", "__proto__"]);
  assert.strictEqual(Object.getPrototypeOf(data.payload), Object.prototype);
  assert.strictEqual(data.payload.polluted, undefined);
}
assert.notStrictEqual(heard[0].data.payload, heard[1].data.payload);

// An unregistered listener hears no more; the dispatcher alone does the same.
heard.length = 0;
events.unregisterListener("ping", 2);
events.unregisterListener("nothing", 5);
events.deliver("ping", [0, 2], "1");
dispatch({ event: "other", id: 1, payload: "direct" });
assert.deepStrictEqual(heard.map((h) => [h.name, h.data.payload]), [["a", 1], ["c", "direct"]]);

// A payload too large to come inline is fetched once, and each listener gets
// a payload of its own.
heard.length = 0;
events.listen("ping", 4, handler("d"));
events.deliverQueued("ping", [0, 4], 33);
assert.strictEqual(fetches.length, 1);
assert.strictEqual(fetches[0].dataId, 33);
const payload = { big: ["x".repeat(10)], n: 1 };
window.__CASEMENT_INTERNALS__.runCallback(fetches[0].channelId, payload);
assert.deepStrictEqual(heard.map((h) => [h.name, h.data.id, h.data.payload]), [["a", 0, payload], ["d", 4, payload]]);
assert.notStrictEqual(heard[0].data.payload, heard[1].data.payload);
// The fetch's callback served once.
assert.ok(!callbacks.has(fetches[0].channelId));
