// The message channel's one door: run in the shell's own script world, in the
// main frame only, at document start, as (this)(values, channelText), with
// `values` the channel's name and the event names (channel_world_script.cpp).
// It carries calls between the page bridge and the channel, which exists in
// this world alone. The relay is a node of this world's own making:
// listeners on it outlive document.open(), which drops those of the document
// and the window, and no script of the page is ever handed it. The
// document's origin is read here, where no script of the page reaches, for
// every call.
(function (values, channelText) {
  "use strict";
  const handlers = window.webkit && window.webkit.messageHandlers;
  const channel = handlers && handlers[values.channel];
  if (!channel) {
    return;
  }
  const relay = document.createElement("span");
  let handedOver = false;
  function offer() {
    if (handedOver) {
      return;
    }
    // The page bridge cancels the offer it takes.
    handedOver = !document.dispatchEvent(new FocusEvent(values.offerEvent, { relatedTarget: relay, cancelable: true }));
    if (handedOver) {
      document.removeEventListener(values.askEvent, offer);
    }
  }
  document.addEventListener(values.askEvent, offer);
  offer();

  function answer(reply) {
    relay.dispatchEvent(new CustomEvent(values.replyEvent, { detail: reply }));
  }
  relay.addEventListener(values.callEvent, function (event) {
    const call = event.detail;
    if (typeof call !== "string") {
      return;
    }
    // A call the host leaves unanswered comes back as its id alone.
    const id = channelText.callId(call);
    channel.postMessage(window.origin + "\n" + call).then(function (reply) {
      answer(typeof reply === "string" ? reply : id);
    }, function () {
      answer(id);
    });
  });
})
