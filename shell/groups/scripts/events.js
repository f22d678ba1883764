// The page side of the event group, run in the main frame at document start,
// after the page bridge, as (this)(values), with `values` the page names
// (event_page_script.cpp): the page's store of event listeners and its
// listener dispatcher, under the two names the host writes into what it runs
// in the page, and window.__CASEMENT_EVENT_INTERNALS__, through which the
// host registers and removes a page's listener and hands it the events it
// hears.
(function (values) {
  "use strict";
  const uncurry = Function.prototype.bind.bind(Function.prototype.call);
  const own = uncurry(Object.prototype.hasOwnProperty);
  const createObject = Object.create;
  const defineProperty = Object.defineProperty;
  const freeze = Object.freeze;
  const parse = JSON.parse;
  const clone = structuredClone;
  const bridge = window[values.internals];

  // Event name -> listener id -> { handlerId }.
  const store = createObject(null);
  defineProperty(window, values.storeName, { value: store, writable: false, configurable: false });

  // Hands the event data to its listener's handler while the page holds the
  // listener: a page reloaded since it listened holds none.
  function dispatch(eventData) {
    const listeners = own(store, eventData.event) ? store[eventData.event] : undefined;
    const listener = listeners && own(listeners, eventData.id) ? listeners[eventData.id] : undefined;
    if (listener) {
      bridge.runCallback(listener.handlerId, eventData);
    }
  }
  defineProperty(window, values.dispatcherName, { value: dispatch, writable: false, configurable: false });

  function listen(event, id, handlerId) {
    if (!own(store, event)) {
      store[event] = createObject(null);
    }
    store[event][id] = { handlerId: handlerId };
  }

  function unregisterListener(event, id) {
    const listeners = own(store, event) ? store[event] : undefined;
    if (listeners) {
      delete listeners[id];
    }
  }

  // Every listener of `ids` hears the event, in that order, each with a
  // payload of its own, read from the JSON text as JSON reads it.
  function deliver(event, ids, payload) {
    for (let at = 0; at < ids.length; at++) {
      dispatch({ event: event, id: ids[at], payload: parse(payload) });
    }
  }

  // The same for a payload too large to come inline: the page fetches it
  // once from the host.
  function deliverQueued(event, ids, dataId) {
    bridge.fetchChannelData(dataId, bridge.transformCallback(function (payload) {
      for (let at = 0; at < ids.length; at++) {
        dispatch({ event: event, id: ids[at], payload: at === 0 ? payload : clone(payload) });
      }
    }, true));
  }

  defineProperty(window, values.eventInternals, {
    value: freeze({
      unregisterListener: unregisterListener,
      listen: listen,
      deliver: deliver,
      deliverQueued: deliverQueued
    }),
    writable: false,
    configurable: false
  });
})
