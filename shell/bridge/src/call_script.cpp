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
constexpr std::string_view call_script_template = R"js((function () {
  "use strict";
  if (window[@INTERNALS@]) {
    return;
  }
  const processMessage = @PROCESS_MESSAGE@;
  const osName = @OS_NAME@;
  const channelFetchKey = @CHANNEL_FETCH_KEY@;
  const invokeKey = @INVOKE_KEY@;
  const callEvent = @CALL_EVENT@;
  const replyEvent = @REPLY_EVENT@;

  const callbacks = new Map();
  let nextCallbackId = 1;
  let useMessageChannel = false;

  function transformCallback(callback, once) {
    let id = nextCallbackId;
    while (callbacks.has(id)) {
      id = id >= 0xffffffff ? 1 : id + 1;
    }
    nextCallbackId = id >= 0xffffffff ? 1 : id + 1;
    callbacks.set(id, { callback: callback, once: Boolean(once) });
    return id;
  }

  function unregisterCallback(id) {
    callbacks.delete(id);
  }

  function runCallback(id, data) {
    const entry = callbacks.get(id);
    if (!entry) {
      return;
    }
    if (entry.once) {
      callbacks.delete(id);
    }
    if (typeof entry.callback === "function") {
      entry.callback(data);
    }
  }

  function headersObject(headers) {
    const result = {};
    if (!headers) {
      return result;
    }
    const entries = typeof headers.entries === "function" && !Array.isArray(headers)
      ? Array.from(headers.entries())
      : Array.isArray(headers) ? headers : Object.entries(headers);
    for (const [name, value] of entries) {
      result[String(name)] = String(value);
    }
    return result;
  }

  // One reading of an answer for both roads: a failed request gives its
  // text, a served one its JSON value, bytes or text by content type.
  function readAnswer(status, ipcStatus, contentType, body) {
    const type = (contentType || "").toLowerCase();
    if (status < 200 || status > 299) {
      return body.text().then(function (text) { return { ok: false, data: text }; });
    }
    let data;
    if (type.startsWith("application/octet-stream")) {
      data = body.arrayBuffer();
    } else if (type.startsWith("application/json")) {
      data = body.json();
    } else {
      data = body.text();
    }
    return data.then(function (value) { return { ok: ipcStatus === "ok", data: value }; });
  }

  function deliver(callback, error, answer) {
    answer.then(function (reply) {
      runCallback(reply.ok ? callback : error, reply.data);
    }, function (readError) {
      runCallback(error, String(readError));
    });
  }

  // The page's own headers cannot stand in for the bridge's.
  function requestHeaders(callback, error, message, headers) {
    const result = new Headers(headers);
    result.set("Content-Type", message.contentType);
    result.set(@CALLBACK_HEADER@, String(callback));
    result.set(@ERROR_HEADER@, String(error));
    result.set(@INVOKE_KEY_HEADER@, invokeKey);
    return result;
  }

  // The message channel carries text only: bytes travel in base64.
  function base64Of(bytes) {
    let text = "";
    for (let at = 0; at < bytes.length; at += 0x8000) {
      text += String.fromCharCode.apply(null, bytes.subarray(at, at + 0x8000));
    }
    return btoa(text);
  }

  function bytesOf(base64) {
    const text = atob(base64);
    const bytes = new Uint8Array(text.length);
    for (let at = 0; at < text.length; at++) {
      bytes[at] = text.charCodeAt(at);
    }
    return bytes;
  }

  // A reply's body read as a Response made of it would read, without making
  // one: JSON text, which the host writes without a byte order mark, is
  // parsed as it is.
  function messageBody(reply) {
    const inBytes = typeof reply.bytes === "string";
    const text = inBytes ? null : String(reply.text);
    const bytes = function () { return inBytes ? bytesOf(reply.bytes) : new TextEncoder().encode(text); };
    const later = function (read) {
      return new Promise(function (resolve) { resolve(read()); });
    };
    return {
      text: function () { return later(function () { return new TextDecoder().decode(bytes()); }); },
      json: function () { return later(function () { return JSON.parse(inBytes ? new TextDecoder().decode(bytes()) : text); }); },
      arrayBuffer: function () { return later(function () { return bytes().buffer; }); }
    };
  }

  const pendingMessages = new Map();
  document.addEventListener(replyEvent, function (event) {
    const reply = event.detail;
    const settle = reply && pendingMessages.get(reply.id);
    if (settle) {
      pendingMessages.delete(reply.id);
      settle(reply);
    }
  });

  function sendByMessage(cmd, callback, error, message, headers) {
    const call = { id: callback, cmd: cmd, headers: headersObject(requestHeaders(callback, error, message, headers)) };
    if (message.bytes) {
      call.bytes = base64Of(message.bytes);
    } else {
      call.text = JSON.stringify(message.json);
    }
    pendingMessages.set(callback, function (reply) {
      deliver(callback, error, readAnswer(reply.status, reply.ipcStatus, reply.contentType, messageBody(reply)));
    });
    document.dispatchEvent(new CustomEvent(callEvent, { detail: call }));
  }

  function sendByFetch(cmd, callback, error, message, headers) {
    const body = message.bytes ? message.bytes : JSON.stringify(message.json);
    fetch(@IPC_ADDRESS@ + encodeURIComponent(cmd), {
      method: "POST",
      body: body,
      headers: requestHeaders(callback, error, message, headers)
    }).then(function (response) {
      deliver(callback, error, readAnswer(response.status, response.headers.get(@IPC_STATUS_HEADER@),
        response.headers.get("Content-Type"), response));
    }, function () {
      // The scheme is unreachable from this page: use the message channel
      // from now on.
      useMessageChannel = true;
      sendByMessage(cmd, callback, error, message, headers);
    });
  }

  function invoke(cmd, args = {}, options) {
    return new Promise(function (resolve, reject) {
      const callback = transformCallback(function (result) {
        unregisterCallback(error);
        resolve(result);
      }, true);
      const error = transformCallback(function (failure) {
        unregisterCallback(callback);
        reject(failure);
      }, true);
      const headers = headersObject(options && options.headers);
      function send(value) {
        let message;
        try {
          message = processMessage(value);
        } catch (e) {
          runCallback(error, String(e));
          return;
        }
        if (useMessageChannel) {
          sendByMessage(cmd, callback, error, message, headers);
        } else {
          sendByFetch(cmd, callback, error, message, headers);
        }
      }
      // A Blob or File goes as the bytes it holds: a body backed by one
      // cannot be handed to the shell.
      if (args instanceof Blob) {
        args.arrayBuffer().then(send, function (e) { runCallback(error, String(e)); });
      } else {
        send(args);
      }
    });
  }

  // A message too large to hand to a channel inline waits on the host until
  // the page fetches it.
  function fetchChannelData(dataId, channelId) {
    invoke(channelFetchKey, {}, { headers: { [@CHANNEL_ID_HEADER@]: String(dataId) } }).then(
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
      {"@CALL_EVENT@", js_string(protocol::channel_call_event)},
      {"@REPLY_EVENT@", js_string(protocol::channel_reply_event)},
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
