#include "velmora/shell/bridge/call_script.hpp"

#include <fmt/format.h>

#include "velmora/shell/bridge/channel_world_script.hpp"
#include "velmora/shell/bridge/script_template.hpp"
#include "velmora/shell/protocol/wire_names.hpp"

namespace velmora::shell::bridge {
namespace {

// How the page turns call arguments into a request body: raw bytes for an
// ArrayBuffer or a Uint8Array, JSON text for anything else.
constexpr std::string_view processing_script = R"js((function (args) {
  if (args instanceof ArrayBuffer) {
    return { contentType: "application/octet-stream", bytes: new Uint8Array(args) };
  }
  if (args instanceof Uint8Array) {
    return { contentType: "application/octet-stream", bytes: args };
  }
  return { contentType: "application/json", json: args === undefined ? {} : args };
}))js";

// Placeholders are replaced by JS expressions; see render_call_script.
// Everything a call uses is taken here, before the page runs, so a page
// that changes a builtin later neither sees what a call carries nor breaks
// it; the objects handed to those builtins have no prototype, so no getter
// of the page's is asked for their contents.
constexpr std::string_view call_script_template = R"js((function () {
  "use strict";
  if (window[@INTERNALS@]) {
    return;
  }
  const processMessage = @PROCESS_MESSAGE@;
  const osName = @OS_NAME@;
  const channelFetchKey = @CHANNEL_FETCH_KEY@;
  const invokeKey = @INVOKE_KEY@;
  const bodyGuard = @BODY_GUARD@;
  const callEvent = @CALL_EVENT@;
  const replyEvent = @REPLY_EVENT@;
  const relayOfferEvent = @RELAY_OFFER_EVENT@;
  const relayAskEvent = @RELAY_ASK_EVENT@;
  const ipcAddress = @IPC_ADDRESS@;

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
  const charAt = uncurry(String.prototype.charAt);
  const indexOf = uncurry(String.prototype.indexOf);
  const slice = uncurry(String.prototype.slice);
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
  const callbackHeader = toLowerCase(@CALLBACK_HEADER@);
  const errorHeader = toLowerCase(@ERROR_HEADER@);
  const invokeKeyHeader = toLowerCase(@INVOKE_KEY_HEADER@);
  const bodyGuardHeader = toLowerCase(@BODY_GUARD_HEADER@);
  const ipcStatusHeader = @IPC_STATUS_HEADER@;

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
    } catch (notAnOffer) {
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

  // Both ways the message road carries one text, which crosses between the
  // page's and the shell's script worlds as it is. A call is the head
  // "<callback> <error> <j|b> <key> <encoded command>" with the page's own
  // headers after it as JSON, and the body (bytes in base64); a reply is the
  // head "<id> <status> <reply status|-> <b|t> <content type>", or "<id>"
  // alone for a served call's JSON answer (200, "ok", application/json),
  // then the body. A call the host left unanswered comes back as its id, a
  // number. The texts are written and read here, so that no toJSON or getter
  // of the page's is asked for what they hold.
  const jsonKind = " j " + invokeKey + " ";
  const bytesKind = " b " + invokeKey + " ";
  function callText(cmd, callback, error, page, bytes, body) {
    let head = callback + " " + error + (bytes ? bytesKind : jsonKind) + encodeKey(cmd);
    if (page !== null) {
      let fields = "";
      for (const name in page) {
        fields += (fields === "" ? "{" : ",") + stringify(name) + ":" + stringify(page[name]);
      }
      if (fields !== "") {
        head += " " + fields + "}";
      }
    }
    return head + "\n" + body;
  }
  function readReply(reply) {
    const end = indexOf(reply, "\n");
    if (end < 0) {
      return null;
    }
    const afterId = indexOf(reply, " ");
    if (afterId < 0 || afterId > end) {
      // The id alone: a served call's JSON answer.
      return {
        __proto__: null,
        id: +slice(reply, 0, end),
        status: 200,
        ipcStatus: "ok",
        bytes: false,
        contentType: "application/json",
        text: slice(reply, end + 1)
      };
    }
    const afterStatus = indexOf(reply, " ", afterId + 1);
    const afterReplyStatus = afterStatus < 0 ? -1 : indexOf(reply, " ", afterStatus + 1);
    // One character says how the body goes, and a blank ends it.
    const afterKind = afterReplyStatus < 0 ? -1 : afterReplyStatus + 2;
    if (afterKind < 0 || afterKind >= end || charAt(reply, afterKind) !== " ") {
      return null;
    }
    const replyStatus = slice(reply, afterStatus + 1, afterReplyStatus);
    return {
      __proto__: null,
      id: +slice(reply, 0, afterId),
      status: +slice(reply, afterId + 1, afterStatus),
      ipcStatus: replyStatus === "-" ? null : replyStatus,
      bytes: charAt(reply, afterReplyStatus + 1) === "b",
      contentType: slice(reply, afterKind + 1, end),
      text: slice(reply, end + 1)
    };
  }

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
    const text = callText(cmd, callback, error, page, !!message.bytes, body);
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

  // A message too large to hand to a channel inline waits on the host until
  // the page fetches it.
  function fetchChannelData(dataId, channelId) {
    then(invoke(channelFetchKey, {}, { headers: { [@CHANNEL_ID_HEADER@]: "" + dataId } }),
      function (data) { runCallback(channelId, data); },
      function (e) { console.error(e); });
  }

  Object.defineProperty(window, @INTERNALS@, {
    value: Object.freeze({
      invoke: invoke,
      transformCallback: transformCallback,
      unregisterCallback: unregisterCallback,
      runCallback: runCallback,
      fetchChannelData: fetchChannelData,
      osName: osName,
      plugins: {}
    }),
    writable: false,
    configurable: false
  });
})();
)js";

}  // namespace

std::string_view message_processing_script() { return processing_script; }

std::string render_call_script(const CallScriptValues& values) {
  // The processing script goes in as code; every value goes in as a JSON
  // string, so no value can end the literal it stands in.
  const ScriptFill fills[] = {
      {"@PROCESS_MESSAGE@", std::string(values.message_processing_script)},
      {"@OS_NAME@", js_string(values.os_name)},
      {"@CHANNEL_FETCH_KEY@", js_string(values.channel_fetch_key)},
      {"@INVOKE_KEY@", js_string(values.invoke_key)},
      {"@BODY_GUARD@", js_string(values.body_guard)},
      {"@BODY_GUARD_HEADER@", js_string(protocol::body_guard_header)},
      {"@CALL_EVENT@", js_string(protocol::channel_call_event)},
      {"@REPLY_EVENT@", js_string(protocol::channel_reply_event)},
      {"@RELAY_OFFER_EVENT@", js_string(protocol::relay_offer_event)},
      {"@RELAY_ASK_EVENT@", js_string(protocol::relay_ask_event)},
      {"@INTERNALS@", js_string(protocol::internals_object)},
      {"@CALLBACK_HEADER@", js_string(protocol::callback_header)},
      {"@ERROR_HEADER@", js_string(protocol::error_callback_header)},
      {"@INVOKE_KEY_HEADER@", js_string(protocol::invoke_key_header)},
      {"@IPC_STATUS_HEADER@", js_string(protocol::ipc_status_header)},
      {"@CHANNEL_ID_HEADER@", js_string(protocol::channel_id_header)},
      {"@IPC_ADDRESS@", js_string(fmt::format("{}://localhost/", protocol::ipc_scheme))},
  };
  return fill_script_template(call_script_template, fills);
}

}  // namespace velmora::shell::bridge
