#include "velmora/shell/gtk/channel_message.hpp"

#include <fmt/format.h>

#include <cctype>

#include <nlohmann/json.hpp>

#include "velmora/base/web_address.hpp"
#include "velmora/shell/runtime_window_spec.hpp"

namespace velmora::shell::gtk {
namespace {

using nlohmann::json;

// Callback ids go into a script, so only plain unsigned integers pass.
std::optional<std::uint64_t> read_callback_id(const json& value) {
  if (value.is_number_unsigned()) return value.get<std::uint64_t>();
  if (value.is_number_integer() && value.get<std::int64_t>() >= 0)
    return static_cast<std::uint64_t>(value.get<std::int64_t>());
  return std::nullopt;
}

bool is_byte_payload(const json& payload) {
  return payload.is_object() && payload.size() == 1 && payload.contains("$bytes") &&
         payload["$bytes"].is_array();
}

std::optional<std::vector<std::uint8_t>> read_bytes(const json& numbers) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(numbers.size());
  for (const json& n : numbers) {
    if (!n.is_number_integer()) return std::nullopt;
    auto v = n.get<std::int64_t>();
    if (v < 0 || v > 255) return std::nullopt;
    bytes.push_back(static_cast<std::uint8_t>(v));
  }
  return bytes;
}

bool same_name(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

bool is_ok(const IpcResponse& response) {
  if (response.status != 200) return false;
  for (const IpcHeader& h : response.headers)
    if (same_name(h.name, "Casement-Ipc-Status")) return h.value == "ok";
  return false;
}

std::string reply_payload(const IpcResponse& response) {
  std::string_view body(reinterpret_cast<const char*>(response.body.data()), response.body.size());
  if (response.status == 200 && response.content_type == "application/octet-stream") {
    return json(response.body).dump();
  }
  if (response.status == 200 && response.content_type == "application/json") {
    // Parsed and dumped again so that only a JSON value reaches the script.
    json value = json::parse(body, nullptr, false);
    if (!value.is_discarded()) return value.dump(-1, ' ', false, json::error_handler_t::replace);
  }
  return json(std::string(body)).dump(-1, ' ', false, json::error_handler_t::replace);
}

}  // namespace

std::string encode_uri_component(std::string_view text) {
  static constexpr std::string_view kept = "-_.!~*'()";
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    auto u = static_cast<unsigned char>(c);
    if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') ||
        kept.find(c) != std::string_view::npos) {
      out.push_back(c);
    } else {
      out += fmt::format("%{:02X}", u);
    }
  }
  return out;
}

std::string page_origin(std::string_view page_address) {
  auto address = WebAddress::parse(page_address);
  if (!address) return "null";
  Origin origin = address->origin();
  // The shell's asset scheme is not special, so the URL Standard gives it an
  // opaque origin; the web view itself sends scheme://host for it on fetch.
  if (origin.opaque && address->scheme() == asset_scheme && address->host() &&
      !address->host()->empty()) {
    std::string text = fmt::format("{}://{}", address->scheme(), *address->host());
    if (address->port()) text += fmt::format(":{}", *address->port());
    return text;
  }
  return origin.serialize();
}

std::optional<ChannelMessage> read_channel_message(std::string_view text, std::string origin,
                                                   std::string webview_label) {
  json message = json::parse(text, nullptr, false);
  if (message.is_discarded() || !message.is_object()) return std::nullopt;
  auto cmd = message.find("cmd");
  auto callback = message.find("callback");
  auto error = message.find("error");
  auto key = message.find("invokeKey");
  if (cmd == message.end() || !cmd->is_string() || callback == message.end() ||
      error == message.end() || key == message.end() || !key->is_string())
    return std::nullopt;
  auto callback_id = read_callback_id(*callback);
  auto error_id = read_callback_id(*error);
  if (!callback_id || !error_id) return std::nullopt;

  ChannelMessage out;
  out.callback_id = *callback_id;
  out.error_id = *error_id;
  IpcRequest& request = out.request;
  request.method = "POST";
  request.path = encode_uri_component(cmd->get<std::string>());
  request.webview_label = std::move(webview_label);

  json payload = message.value("payload", json::object());
  if (is_byte_payload(payload)) {
    auto bytes = read_bytes(payload["$bytes"]);
    if (!bytes) return std::nullopt;
    request.body = std::move(*bytes);
    request.headers.push_back({"Content-Type", "application/octet-stream"});
  } else {
    std::string body = payload.dump(-1, ' ', false, json::error_handler_t::replace);
    request.body.assign(body.begin(), body.end());
    request.headers.push_back({"Content-Type", "application/json"});
  }
  request.headers.push_back({"Casement-Callback", std::to_string(out.callback_id)});
  request.headers.push_back({"Casement-Error", std::to_string(out.error_id)});
  request.headers.push_back({"Casement-Invoke-Key", key->get<std::string>()});
  if (auto options = message.find("options"); options != message.end() && options->is_object()) {
    if (auto headers = options->find("headers"); headers != options->end() && headers->is_object()) {
      for (const auto& [name, value] : headers->items()) {
        if (!value.is_string()) return std::nullopt;
        // A fetch cannot set Origin either.
        if (same_name(name, "Origin")) continue;
        request.headers.push_back({name, value.get<std::string>()});
      }
    }
  }
  // Taken from the web view, never from the message: the page cannot claim another origin.
  request.headers.push_back({"Origin", std::move(origin)});
  return out;
}

std::string channel_reply_script(const ChannelMessage& message, const IpcResponse& response) {
  std::uint64_t id = is_ok(response) ? message.callback_id : message.error_id;
  return fmt::format("window.__CASEMENT_INTERNALS__.runCallback({}, {});", id,
                     reply_payload(response));
}

}  // namespace velmora::shell::gtk
