// The message road's texts, as the page side writes and reads them; the host
// side is velmora/shell/bridge/channel_message.hpp, and both are held to one
// table of cases (tests/shell/bridge/channel_texts.json).
//
// A call: "<callback> <error> <j|b> <invoke key> <percent-encoded command>",
// then, after one more blank, the page's own headers as a JSON object of
// texts if it gave any; a line end; the body to the end (JSON text, or bytes
// in base64 for "b"). The shell's own script world puts the document's
// origin on a line before it.
// A reply: "<id>" alone for a served call's JSON answer (status 200, reply
// status "ok", application/json), else "<id> <status> <reply status, or - for
// none> <b|t> <content type>"; a line end; the body to the end (bytes in
// base64 for "b").
//
// Everything here is taken as the script starts, before the page runs, so
// that no change of the page's to a builtin sees or breaks what a text holds.
(function () {
  "use strict";
  const uncurry = Function.prototype.bind.bind(Function.prototype.call);
  const indexOf = uncurry(String.prototype.indexOf);
  const slice = uncurry(String.prototype.slice);
  const charAt = uncurry(String.prototype.charAt);
  const encodeKey = encodeURIComponent;
  const stringify = JSON.stringify;

  // `page` is an object of the page's headers, without a prototype, or null.
  function callText(callback, error, bytes, invokeKey, command, page, body) {
    let head = callback + " " + error + (bytes ? " b " : " j ") + invokeKey + " " + encodeKey(command);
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

  // The callback id a call names, as a number; NaN for a text that names none.
  function callId(call) {
    const end = indexOf(call, " ");
    return end > 0 ? +slice(call, 0, end) : NaN;
  }

  // The reply's parts, or null for a text that is no reply.
  function readReply(reply) {
    const end = indexOf(reply, "\n");
    if (end < 0) {
      return null;
    }
    const afterId = indexOf(reply, " ");
    if (afterId < 0 || afterId > end) {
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

  return { __proto__: null, callText: callText, callId: callId, readReply: readReply };
})
