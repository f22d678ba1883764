/*
 * Builds the document-start script that keeps request bodies holding a Blob away from the bridge's
 * scheme. Before any page code runs, the script captures fetch, Request, URL, XMLHttpRequest's
 * open and send, and every getter it uses; scheme_body_script then closes it with its three
 * arguments. A fetch to the scheme with a string URL and a body of text, bytes or nothing goes out
 * with the guard header added. Any other fetch to the scheme is rebuilt with its body read into an
 * ArrayBuffer, and it also gains the guard; GET and HEAD go out unchanged. An XMLHttpRequest gets
 * the guard at open and loses a Blob-holding body at send.
 */
#include "velmora/shell/bridge/scheme_body_script.hpp"

#include <fmt/format.h>

#include "velmora/shell/bridge/script_template.hpp"
#include "velmora/shell/protocol/wire_names.hpp"

namespace velmora::shell::bridge {
namespace {

// fetch sends a body other than text or bytes read into bytes;
// XMLHttpRequest, whose send cannot wait, leaves a Blob-holding FormData out
// as WebKit itself leaves out a Blob. Everything it relies on is taken
// before the page runs, so nothing the page changes later lets a Blob through or sees the guard: the objects that
// carry it have no prototype, so no getter or iterator of the page's is
// asked for their contents.
constexpr std::string_view script = R"js((function (guardHeader, guard, bridgeProtocol) {
  "use strict";
  const uncurry = Function.prototype.bind.bind(Function.prototype.call);
  const getter = function (type, name) { return uncurry(Object.getOwnPropertyDescriptor(type.prototype, name).get); };
  const apply = Reflect.apply;
  const scope = window;
  const originalFetch = scope.fetch;
  const OriginalRequest = scope.Request;
  const OriginalURL = scope.URL;
  const requestUrl = getter(OriginalRequest, "url");
  const requestMethod = getter(OriginalRequest, "method");
  const cloneRequest = uncurry(OriginalRequest.prototype.clone);
  const readRequest = uncurry(OriginalRequest.prototype.arrayBuffer);
  const bufferLength = getter(ArrayBuffer, "byteLength");
  const protocolOf = getter(OriginalURL, "protocol");
  const then = uncurry(Promise.prototype.then);
  const blobSize = getter(Blob, "size");
  const eachFormEntry = uncurry(FormData.prototype.forEach);
  const weakGet = uncurry(WeakMap.prototype.get);
  const weakHas = uncurry(WeakMap.prototype.has);
  const weakSet = uncurry(WeakMap.prototype.set);
  const requestHeaders = getter(OriginalRequest, "headers");
  const eachHeader = uncurry(Headers.prototype.forEach);
  const isView = ArrayBuffer.isView;
  const createObject = Object.create;
  const Request = OriginalRequest;

  function isBridge(url) {
    try {
      return protocolOf(new OriginalURL(url, document.baseURI)) === bridgeProtocol;
    } catch (e) {
      return false;
    }
  }

  // The address once, as the request will use it: a page's object could
  // name another address the second time it is asked.
  function targetOf(input) {
    try {
      return { request: input, url: requestUrl(input) };
    } catch (e) {
      const url = String(input);
      return { request: url, url: url };
    }
  }

  function sendAsBytes(request) {
    const method = requestMethod(request);
    if (method === "GET" || method === "HEAD") {
      return apply(originalFetch, scope, [request]);
    }
    return then(readRequest(cloneRequest(request)), function (bytes) {
      bufferLength(bytes);  // throws unless it is a real ArrayBuffer
      return apply(originalFetch, scope, [guarded(request, bytes)]);
    });
  }

  // The request again with the guard among its headers, and with another
  // body when one is given.
  function guarded(request, body) {
    const headers = { __proto__: null };
    eachHeader(requestHeaders(request), function (value, name) { headers[name] = value; });
    headers[guardHeader] = guard;
    const init = { __proto__: null, headers: headers };
    if (body !== undefined) {
      init.body = body;
    }
    return new Request(request, init);
  }

  // A body that is text or bytes already needs no reading. The body is read
  // once and stands before the page's own init, whose other fields the
  // request reads as ever.
  function withPlainBody(init) {
    if (init !== undefined && init !== null && typeof init !== "object" && typeof init !== "function") {
      return null;
    }
    const body = init === undefined || init === null ? undefined : init.body;
    if (body !== undefined && body !== null && typeof body !== "string" && !isView(body)) {
      try {
        bufferLength(body);
      } catch (e) {
        return null;
      }
    }
    return createObject(init === undefined ? null : init,
      { __proto__: null, body: { __proto__: null, value: body, enumerable: true } });
  }

  scope.fetch = function fetch(input, init) {
    try {
      const target = targetOf(input);
      if (!isBridge(target.url)) {
        return apply(originalFetch, scope, [target.request, init]);
      }
      const plain = typeof target.request === "string" ? withPlainBody(init) : null;
      if (plain !== null) {
        return apply(originalFetch, scope, [guarded(new Request(target.request, plain))]);
      }
      return sendAsBytes(new Request(target.request, init));
    } catch (e) {
      return Promise.reject(e);
    }
  };

  function holdsBlob(body) {
    try {
      blobSize(body);
      return true;
    } catch (e) {
      // not a Blob
    }
    let holds = false;
    try {
      eachFormEntry(body, function (value) {
        holds = holds || typeof value !== "string";
      });
    } catch (e) {
      // not a FormData
    }
    return holds;
  }

  const xhr = scope.XMLHttpRequest.prototype;
  const originalOpen = xhr.open;
  const originalSend = xhr.send;
  const setHeader = uncurry(xhr.setRequestHeader);
  const opened = new WeakMap();  // request -> whether it goes to the bridge

  // The guard goes on at open, so that opening the request again, through
  // any frame's open, takes it off.
  xhr.open = function open(method, url) {
    let bridge = false;
    if (arguments.length >= 2) {
      const address = String(url);
      arguments[1] = address;
      bridge = isBridge(address);
      weakSet(opened, this, bridge);
    }
    const opening = apply(originalOpen, this, arguments);
    if (bridge) setHeader(this, guardHeader, guard);
    return opening;
  };

  xhr.send = function send(body) {
    // Opened through another frame's open, its address is unknown here.
    const bridge = weakHas(opened, this) ? weakGet(opened, this) : true;
    if (bridge && arguments.length > 0 && holdsBlob(body)) {
      return apply(originalSend, this, []);
    }
    return apply(originalSend, this, arguments);
  };

})()js";

}  // namespace

// Returns the script with this guard bound in. Inside the script, an XMLHttpRequest opened through
// another frame's open has no entry in the WeakMap, so it counts as bound for the bridge and loses
// a Blob-holding body at send. A fetch whose body can't be read into a real ArrayBuffer rejects
// its promise rather than going out. A fetch to any other scheme goes to the captured fetch with
// its input as first read, so a page object can't name a second address.
std::string scheme_body_script(std::string_view guard) {
  // The script text ends in an open "(", so the format closes the call with the three arguments
  // and ");". The arguments are the guard header's name, the guard, and the scheme followed by
  // ":", which is the form the URL protocol getter returns for isBridge to compare. Each passes
  // through js_string and lands as a quoted JSON string literal, so a quote or backslash in the
  // guard can't end it early; a guard of abc appears as "abc".
  return fmt::format("{}{}, {}, {});\n", script, js_string(protocol::body_guard_header), js_string(guard),
                     js_string(fmt::format("{}:", protocol::ipc_scheme)));
}

}  // namespace velmora::shell::bridge
