#include "velmora/shell/call_script.hpp"

#include <utility>

#include <nlohmann/json.hpp>

namespace velmora::shell {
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
  if (window.__CASEMENT_INTERNALS__) {
    return;
  }
  const processMessage = @PROCESS_MESSAGE@;
  const osName = @OS_NAME@;
  const channelFetchKey = @CHANNEL_FETCH_KEY@;
  const invokeKey = @INVOKE_KEY@;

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

  function sendByMessage(cmd, callback, error, message, headers) {
    const handlers = window.webkit && window.webkit.messageHandlers;
    if (!handlers || !handlers.casementIpc) {
      runCallback(error, "the message channel is not available");
      return;
    }
    const payload = message.bytes ? { "$bytes": Array.from(message.bytes) } : message.json;
    handlers.casementIpc.postMessage(JSON.stringify({
      cmd: cmd,
      callback: callback,
      error: error,
      payload: payload,
      options: { headers: headers },
      invokeKey: invokeKey
    }));
  }

  function readReply(response) {
    const type = (response.headers.get("Content-Type") || "").toLowerCase();
    if (!response.ok) {
      return response.text().then(function (text) { return { ok: false, data: text }; });
    }
    const ok = response.headers.get("Casement-Ipc-Status") === "ok";
    let body;
    if (type.startsWith("application/octet-stream")) {
      body = response.arrayBuffer();
    } else if (type.startsWith("application/json")) {
      body = response.json();
    } else {
      body = response.text();
    }
    return body.then(function (data) { return { ok: ok, data: data }; });
  }

  function sendByFetch(cmd, callback, error, message, headers) {
    // The page's own headers cannot stand in for the bridge's.
    const requestHeaders = new Headers(headers);
    requestHeaders.set("Content-Type", message.contentType);
    requestHeaders.set("Casement-Callback", String(callback));
    requestHeaders.set("Casement-Error", String(error));
    requestHeaders.set("Casement-Invoke-Key", invokeKey);
    const body = message.bytes ? message.bytes : JSON.stringify(message.json);
    fetch("ipc://localhost/" + encodeURIComponent(cmd), {
      method: "POST",
      body: body,
      headers: requestHeaders
    }).then(function (response) {
      return readReply(response).then(function (reply) {
        runCallback(reply.ok ? callback : error, reply.data);
      }, function (readError) {
        runCallback(error, String(readError));
      });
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
      let message;
      try {
        message = processMessage(args);
      } catch (e) {
        runCallback(error, String(e));
        return;
      }
      const headers = headersObject(options && options.headers);
      if (useMessageChannel) {
        sendByMessage(cmd, callback, error, message, headers);
      } else {
        sendByFetch(cmd, callback, error, message, headers);
      }
    });
  }

  // A message too large to hand to a channel inline waits on the host until
  // the page fetches it.
  function fetchChannelData(dataId, channelId) {
    invoke(channelFetchKey, {}, { headers: { "Casement-Channel-Id": String(dataId) } }).then(
      function (data) { runCallback(channelId, data); },
      function (e) { console.error(e); });
  }

  Object.defineProperty(window, "__CASEMENT_INTERNALS__", {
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

// Quotes text as a JSON string literal for use as JavaScript source. With ensure_ascii off,
// non-ASCII text stays as UTF-8, and the replace handler swaps invalid UTF-8 for U+FFFD instead of
// throwing, so rendering can't fail on a bad value. Example: a"b becomes "a\"b".
std::string js_string(std::string_view text) {
  return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

// Returned as is: an ArrayBuffer or Uint8Array becomes octet-stream bytes, undefined becomes {},
// and anything else becomes JSON. render_call_script inserts message_processing_script as code,
// not as a string.
std::string_view message_processing_script() { return processing_script; }

// In the rendered script, a reply with a non-2xx status goes to the error callback as its text.
// Otherwise the Casement-Ipc-Status header decides, with only "ok" counting as success, and the
// body is read as bytes, JSON or text by its Content-Type prefix. fetchChannelData invokes the
// channel fetch key with the data id in Casement-Channel-Id and hands the result to the channel's
// callback.
std::string render_call_script(const CallScriptValues& values) {
  // The processing script goes in as code; every value goes in as a JSON
  // string, so no value can end the literal it stands in. One pass, so a
  // value is never searched for placeholders.
  const std::pair<std::string_view, std::string> fills[] = {
      {"@PROCESS_MESSAGE@", std::string(values.message_processing_script)},
      {"@OS_NAME@", js_string(values.os_name)},
      {"@CHANNEL_FETCH_KEY@", js_string(values.channel_fetch_key)},
      {"@INVOKE_KEY@", js_string(values.invoke_key)},
  };
  // Works in a single left-to-right pass: the text up to each '@' is copied, then the first fill
  // whose placeholder starts there is written in its place. An '@' that begins no placeholder is
  // copied, and scanning resumes one character on, so "a@b" stays "a@b". Inserted values are never
  // searched, so an invoke key containing @OS_NAME@ stays literal.
  std::string script;
  std::string_view rest = call_script_template;
  while (!rest.empty()) {
    const auto at = rest.find('@');
    // When no '@' is left, substr with npos copies the whole remainder before the loop ends.
    script.append(rest.substr(0, at));
    if (at == std::string_view::npos) break;
    rest.remove_prefix(at);
    bool filled = false;
    // Fills are tried in array order, and the first placeholder that matches wins.
    for (const auto& [placeholder, value] : fills) {
      if (rest.starts_with(placeholder)) {
        script.append(value);
        rest.remove_prefix(placeholder.size());
        filled = true;
        break;
      }
    }
    if (!filled) {
      script += '@';
      rest.remove_prefix(1);
    }
  }
  return script;
}

}  // namespace velmora::shell
