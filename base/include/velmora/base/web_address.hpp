#pragma once
// Web addresses parsed by the WHATWG URL Standard. Parsing is total over
// arbitrary bytes: invalid UTF-8 is read as U+FFFD, and any input gives
// either an address or an error, never a crash or a hang.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "velmora/base/message_error.hpp"

namespace velmora::base {

using WebAddressError = MessageError;

enum class HostKind { Domain, Ipv4, Ipv6, Opaque, Empty };

struct Origin {
  bool opaque = true;
  std::string scheme;                 // tuple origins only
  std::string host;                   // serialized host
  std::optional<std::uint16_t> port;  // absent when it is the scheme's default

  // "null" for an opaque origin, else scheme "://" host [":" port].
  std::string serialize() const;
  // Opaque origins are never the same as anything (this value copy included).
  bool same_origin(const Origin& other) const;
};

class WebAddress {
 public:
  static std::expected<WebAddress, WebAddressError> parse(std::string_view input, const WebAddress* base = nullptr);
  static std::expected<WebAddress, WebAddressError> parse(std::string_view input, std::string_view base);

  const std::string& href() const { return href_; }
  const std::string& scheme() const { return scheme_; }  // without ":"
  const std::string& username() const { return username_; }
  const std::string& password() const { return password_; }
  // Absent for a null host; present and empty for an empty host.
  const std::optional<std::string>& host() const { return host_; }
  std::optional<HostKind> host_kind() const { return host_kind_; }
  std::optional<std::uint16_t> port() const { return port_; }
  // The port, or the scheme's default port when there is one.
  std::optional<std::uint16_t> port_or_known_default() const;
  bool has_opaque_path() const { return opaque_path_; }
  const std::vector<std::string>& path_segments() const { return path_; }  // empty for opaque
  std::string pathname() const;  // serialized path (the opaque path itself when opaque)
  const std::optional<std::string>& query() const { return query_; }        // without "?"
  const std::optional<std::string>& fragment() const { return fragment_; }  // without "#"
  bool is_special() const;
  Origin origin() const;

  // The URL Standard's API getters (as the WPT table names them).
  std::string protocol() const;       // scheme + ":"
  std::string host_and_port() const;  // "host" getter: host [":" port]
  std::string hostname() const;       // host or ""
  std::string port_text() const;      // "" or the digits
  std::string search() const;         // "" or "?" + query (empty query gives "")
  std::string hash() const;           // "" or "#" + fragment (empty gives "")

  bool operator==(const WebAddress& other) const { return href_ == other.href_; }

 private:
  friend class WebAddressParser;
  std::string href_;
  std::string scheme_;
  std::string username_;
  std::string password_;
  std::optional<std::string> host_;
  std::optional<HostKind> host_kind_;
  std::optional<std::uint16_t> port_;
  bool opaque_path_ = false;
  std::string opaque_path_text_;
  std::vector<std::string> path_;
  std::optional<std::string> query_;
  std::optional<std::string> fragment_;
};

}  // namespace velmora::base
