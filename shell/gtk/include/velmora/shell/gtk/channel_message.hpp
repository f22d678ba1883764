#pragma once
// The page's message-channel road on JavaScriptCore values: the call the
// shell's channel script posts read out of its text, and the answer written
// into the text the script hands back to the page. What the call
// and the answer mean is the bridge's (velmora/shell/bridge/channel_message.hpp).

#include <glib.h>
#include <jsc/jsc.h>

#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <vector>

#include "velmora/shell/bridge/channel_message.hpp"
#include "velmora/shell/runtime/ipc_message.hpp"

namespace velmora::shell::gtk {

// Owns a GBytes reference.
struct BytesRelease {
  void operator()(GBytes* bytes) const { g_bytes_unref(bytes); }
};
using Bytes = std::unique_ptr<GBytes, BytesRelease>;

// A message's text, held for as long as the call read out of it.
class ChannelMessage {
 public:
  const bridge::ChannelCallText& call() const { return call_; }
  // The body as the handler reads it: the text as it is, or the bytes its
  // base64 stands for.
  std::vector<std::uint8_t> body() const;

 private:
  ChannelMessage(Bytes text, bridge::ChannelCallText call) : text_(std::move(text)), call_(std::move(call)) {}
  friend std::expected<ChannelMessage, bridge::UnreadableCall> read_channel_message(JSCValue* message);

  Bytes text_;  // what the call's views are of
  bridge::ChannelCallText call_;
};

// What keeps a message from being a call: the host answers it still when it
// names its call's id.
std::expected<ChannelMessage, bridge::UnreadableCall> read_channel_message(JSCValue* message);

// The reply text to call `id`: its head line, then the answer's body, in
// base64 when it is bytes. The caller owns the value.
JSCValue* channel_reply(JSCContext* context, std::uint32_t id, const runtime::IpcResponse& response);

}  // namespace velmora::shell::gtk
