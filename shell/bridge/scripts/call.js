// The page bridge: window.__CASEMENT_INTERNALS__, through which every page
// sends its calls to the host (docs/host-operations.md). The shell runs it
// in the main frame at document start, before any script of the page, as
//   (this)(values, messageProcessing, channelText)
// with `values` an object of the names, the invoke key and the body guard
// (call_script.cpp says which), the message-processing function and the
// message road's texts (channel_text.js). Everything a call uses is taken
// here, so a page that changes a builtin later neither sees what a call
// carries nor breaks it; the objects handed to those builtins have no
// prototype, so no getter of the page's is asked for their contents.
(function (values, processMessage, channelText) {
  "use strict";
  if (window[values.internals]) {
    return;
  }
  const osName = values.osName;
  const channelFetchKey = values.channelFetchKey;
  const invokeKey = values.invokeKey;
  const bodyGuard = values.bodyGuard;
  const callEvent = values.callEvent;
  const replyEvent = values.replyEvent;
  const relayOfferEvent = values.relayOfferEvent;
  const relayAskEvent = values.relayAskEvent;
  const ipcAddress = values.ipcAddress;
  const channelIdHeader = values.channelIdHeader;
  const callText = channelText.callText;
  const readReply = channelText.readReply;

  const scope = window;
  const uncurry = Function.prototype.bind.bind(Function.prototype.call);
  const getPrototypeOf = Object.getPrototypeOf;
  const getOwnPropertyDescriptor = Object.getOwnPropertyDescriptor;
  const getter = function (type, name) { return uncurry(getOwnPropertyDescriptor(type.prototype, name).get); };
  const apply = Reflect.apply;
  const originalFetch = scope.fetch;
  const OriginalPromise = Promise;
  const then = uncurry(Promise.prototype.then);
  const OriginalMap = Map;
  const mapGet = uncurry(Map.prototype.get);
  const mapSet = uncurry(Map.prototype.set);
  const mapHas = uncurry(Map.prototype.has);
  const mapDelete = uncurry(Map.prototype.delete);
  const OriginalHeaders = Headers;
  const eachHeader = uncurry(Headers.prototype.forEach);
  const headerOf = uncurry(Headers.prototype.get);
  const responseStatus = getter(Response, "status");
  const responseHeaders = getter(Response, "headers");
  const responseText = uncurry(Response.prototype.text);
  const responseJson = uncurry(Response.prototype.json);
  const responseBytes = uncurry(Response.prototype.arrayBuffer);
  const OriginalBlob = Blob;
  const readBlob = uncurry(Blob.prototype.arrayBuffer);
  const OriginalUint8Array = Uint8Array;
  const isView = ArrayBuffer.isView;
  const subarray = uncurry(getPrototypeOf(Uint8Array.prototype).subarray);
  const OriginalString = String;
  const fromCharCode = String.fromCharCode;
  const charCodeAt = uncurry(String.prototype.charCodeAt);
  const toLowerCase = uncurry(String.prototype.toLowerCase);
  const startsWith = uncurry(String.prototype.startsWith);
  const encodeKey = encodeURIComponent;
  const stringify = JSON.stringify;
  const parse = JSON.parse;
  const isArray = Array.isArray;
  const arrayFrom = Array.from;
  const objectEntries = Object.entries;
  const OriginalTextEncoder = TextEncoder;
  const encode = uncurry(TextEncoder.prototype.encode);
  const OriginalTextDecoder = TextDecoder;
  const decode = uncurry(TextDecoder.prototype.decode);
  const toBase64 = scope.btoa;
  const fromBase64 = scope.atob;
  const OriginalEvent = Event;
  const OriginalCustomEvent = CustomEvent;
  const eventDetail = getter(CustomEvent, "detail");
  const relatedTarget = getter(FocusEvent, "relatedTarget");
  const preventDefault = uncurry(Event.prototype.preventDefault);
  const dispatchEvent = uncurry(EventTarget.prototype.dispatchEvent);
  const addEventListener = uncurry(EventTarget.prototype.addEventListener);
  const removeEventListener = uncurry(EventTarget.prototype.removeEventListener);
  const pageDocument = document;
  // Names as a Headers object gives them, so that one of the page's cannot
  // stand beside the bridge's own under another case.
  const contentTypeHeader = "content-type";
  const callbackHeader = toLowerCase(values.callbackHeader);
  const errorHeader = toLowerCase(values.errorHeader);
  const invokeKeyHeader = toLowerCase(values.invokeKeyHeader);
  const bodyGuardHeader = toLowerCase(values.bodyGuardHeader);
  const ipcStatusHeader = values.ipcStatusHeader;

  const callbacks = new OriginalMap();
  let nextCallbackId = 1;
  let useMessageChannel = false;

  // A call's own two ids come from the same count as the page's callbacks,
  // but its answer goes straight to its promise.
  function freeCallbackId() {
    let id = nextCallbackId;
    while (mapHas(callbacks, id)) {
      id = id >= 0xffffffff ? 1 : id + 1;
    }
    nextCallbackId = id >= 0xffffffff ? 1 : id + 1;
    return id;
  }

  function transformCallback(callback, once) {
    const id = freeCallbackId();
    mapSet(callbacks, id, { callback: callback, once: !!once });
    return id;
  }

  function unregisterCallback(id) {
    mapDelete(callbacks, id);
  }

  function runCallback(id, data) {
    const entry = mapGet(callbacks, id);
    if (!entry) {
      return;
    }
    if (entry.once) {
      mapDelete(callbacks, id);
    }
    if (typeof entry.callback === "function") {
      entry.callback(data);
    }
  }

  function headersObject(headers) {
    const result = { __proto__: null };
    if (!headers) {
      return result;
    }
    const entries = typeof headers.entries === "function" && !isArray(headers)
      ? arrayFrom(headers.entries())
      : isArray(headers) ? headers : objectEntries(headers);
    for (let at = 0; at < entries.length; at++) {
      result[OriginalString(entries[at][0])] = OriginalString(entries[at][1]);
    }
    return result;
  }

  // The page's own headers, checked as a request would check them, or null
  // for none.
  function pageHeaders(options) {
    const given = options && options.headers;
    if (!given) {
      return null;
    }
    const record = { __proto__: null };
    eachHeader(new OriginalHeaders(headersObject(given)), function (value, name) { record[name] = value; });
    return record;
  }

  // The bridge's headers win over the page's.
  function requestHeaders(callback, error, contentType, page) {
    const headers = { __proto__: null };
    if (page !== null) {
      for (const name in page) {
        headers[name] = page[name];
      }
    }
    headers[contentTypeHeader] = contentType;
    headers[callbackHeader] = "" + callback;
    headers[errorHeader] = "" + error;
    headers[invokeKeyHeader] = invokeKey;
    return headers;
  }

  // One reading of an answer for both roads: a failed request gives its
  // text, a served one its JSON value, bytes or text by content type.
  function readingOf(status, contentType) {
    if (status < 200 || status > 299) {
      return "text";
    }
    if (contentType === "application/json") {
      return "json";
    }
    const type = typeof contentType === "string" ? toLowerCase(contentType) : "";
    return startsWith(type, "application/octet-stream") ? "bytes" : startsWith(type, "application/json") ? "json" : "text";
  }
  function settlerOf(status, ipcStatus, resolve, reject) {
    return status >= 200 && status <= 299 && ipcStatus === "ok" ? resolve : reject;
  }

  // The scheme's answer is read as a Response reads.
  const responseReaders = { __proto__: null, text: responseText, json: responseJson, bytes: responseBytes };
  function settleResponse(response, resolve, reject) {
    const answer = responseHeaders(response);
    const status = responseStatus(response);
    then(responseReaders[readingOf(status, headerOf(answer, "Content-Type"))](response),
      settlerOf(status, headerOf(answer, ipcStatusHeader), resolve, reject),
      function (readError) { reject(OriginalString(readError)); });
  }

  // The message channel carries text only: bytes travel in base64.
  function base64Of(bytes) {
    let text = "";
    for (let at = 0; at < bytes.length; at += 0x8000) {
      text += apply(fromCharCode, null, subarray(bytes, at, at + 0x8000));
    }
    return toBase64(text);
  }

  function bytesOf(base64) {
    const text = fromBase64(base64);
    const bytes = new OriginalUint8Array(text.length);
    for (let at = 0; at < text.length; at++) {
      bytes[at] = charCodeAt(text, at);
    }
    return bytes;
  }

  // A reply's body read as a Response made of it would read, without making
  // one, and at once: JSON text, which the host writes without a byte order
  // mark, is parsed as it is.
  function replyBytes(text, base64) {
    return base64 ? bytesOf(text) : encode(new OriginalTextEncoder(), text);
  }
  const replyReaders = {
    __proto__: null,
    text: function (text, base64) { return decode(new OriginalTextDecoder(), replyBytes(text, base64)); },
    json: function (text, base64) { return parse(base64 ? decode(new OriginalTextDecoder(), bytesOf(text)) : text); },
    bytes: function (text, base64) { return replyBytes(text, base64).buffer; }
  };
  function settleReply(reply, resolve, reject) {
    let data;
    try {
      data = replyReaders[readingOf(reply.status, reply.contentType)](reply.text, reply.bytes);
    } catch (readError) {
      reject(OriginalString(readError));
      return;
    }
    settlerOf(reply.status, reply.ipcStatus, resolve, reject)(data);
  }

  // The message road: the call goes as an event to the relay, a node the
  // shell's own script world hands over at document start, before any
  // script of the page runs; that world posts it to the message channel,
  // which only it reaches, and hands the reply back the same way.
  let relay = null;
  const pendingMessages = new OriginalMap();
  function takeRelay(event) {
    let node = null;
    try {
      node = relatedTarget(event);
    } catch {
      return;
    }
    if (relay !== null || node === null) {
      return;
    }
    relay = node;
    preventDefault(event);
    removeEventListener(pageDocument, relayOfferEvent, takeRelay);
    addEventListener(relay, replyEvent, function (answer) {
      settleMessage(eventDetail(answer));
    });
  }
  addEventListener(pageDocument, relayOfferEvent, takeRelay);
  // In case the shell's world started first and offered it already.
  dispatchEvent(pageDocument, new OriginalEvent(relayAskEvent));

  // Both ways the message road carries one text (channel_text.js), which
  // crosses between the page's and the shell's script worlds as it is; a
  // call the host left unanswered comes back as its id, a number.
  function settleMessage(detail) {
    const reply = typeof detail === "string" ? readReply(detail) : null;
    const id = reply !== null ? reply.id : detail;
    const pending = mapGet(pendingMessages, id);
    if (!pending) {
      return;
    }
    mapDelete(pendingMessages, id);
    if (reply !== null) {
      settleReply(reply, pending.resolve, pending.reject);
    } else {
      pending.reject("the host did not answer the call");
    }
  }

  function sendByMessage(cmd, callback, error, message, page, resolve, reject) {
    if (relay === null) {
      reject("the message channel is not available");
      return;
    }
    let body;
    if (message.bytes) {
      body = base64Of(message.bytes);
    } else {
      body = bodyText(message);
      if (body === undefined) {
        body = "";
      }
    }
    mapSet(pendingMessages, callback, { __proto__: null, resolve: resolve, reject: reject });
    const text = callText(callback, error, !!message.bytes, invokeKey, cmd, page, body);
    dispatchEvent(relay, new OriginalCustomEvent(callEvent, { __proto__: null, detail: text }));
  }

  function sendByFetch(cmd, callback, error, message, page, resolve, reject) {
    const headers = requestHeaders(callback, error, message.contentType, page);
    headers[bodyGuardHeader] = bodyGuard;
    const init = {
      __proto__: null,
      method: "POST",
      body: message.bytes ? message.bytes : bodyText(message),
      headers: headers
    };
    then(apply(originalFetch, scope, [ipcAddress + encodeKey(cmd), init]), function (response) {
      settleResponse(response, resolve, reject);
    }, function () {
      // The scheme is unreachable from this page: use the message channel
      // from now on.
      useMessageChannel = true;
      sendByMessage(cmd, callback, error, message, page, resolve, reject);
    });
  }

  // A call without arguments sends an empty object, made once.
  const noArguments = { __proto__: null, contentType: "application/json", json: {} };
  function bodyText(message) {
    return message === noArguments ? "{}" : stringify(message.json);
  }

  function send(cmd, callback, error, page, value, resolve, reject) {
    let message;
    try {
      message = value === undefined ? noArguments : processMessage(value);
      // Only real bytes go as bytes, never an object that only looks
      // like them.
      if (message.bytes && !isView(message.bytes)) {
        message.bytes = new OriginalUint8Array(message.bytes);
      }
    } catch (e) {
      reject(OriginalString(e));
      return;
    }
    if (useMessageChannel) {
      sendByMessage(cmd, callback, error, message, page, resolve, reject);
    } else {
      sendByFetch(cmd, callback, error, message, page, resolve, reject);
    }
  }

  function invoke(cmd, args, options) {
    return new OriginalPromise(function (resolve, reject) {
      const callback = freeCallbackId();
      const error = freeCallbackId();
      const page = pageHeaders(options);
      // A Blob or File goes as the bytes it holds: a body backed by one
      // cannot be handed to the shell.
      if (args instanceof OriginalBlob) {
        then(readBlob(args), function (value) { send(cmd, callback, error, page, value, resolve, reject); },
          function (e) { reject(OriginalString(e)); });
      } else {
        send(cmd, callback, error, page, args, resolve, reject);
      }
    });
  }

  // A message the host hands a channel inline comes as JSON text, read as
  // JSON reads it (an own "__proto__" member stays one).
  function runCallbackWithJson(id, text) {
    runCallback(id, parse(text));
  }

  // A message too large to hand to a channel inline waits on the host until
  // the page fetches it.
  function fetchChannelData(dataId, channelId) {
    then(invoke(channelFetchKey, {}, { headers: { [channelIdHeader]: "" + dataId } }),
      function (data) { runCallback(channelId, data); },
      function (e) { console.error(e); });
  }

  Object.defineProperty(window, values.internals, {
    value: Object.freeze({
      invoke: invoke,
      transformCallback: transformCallback,
      unregisterCallback: unregisterCallback,
      runCallback: runCallback,
      runCallbackWithJson: runCallbackWithJson,
      fetchChannelData: fetchChannelData,
      osName: osName,
      plugins: {}
    }),
    writable: false,
    configurable: false
  });
})
