/*
 * Answers an asset request by trying a fixed list of keys against the asset set, typing the first
 * hit by its suffix, and adding a content-security-policy header to HTML pages when a policy is
 * configured.
 */
#include "velmora/shell/application/asset_responder.hpp"

#include <array>
#include <string_view>

#include "page_security_policy.hpp"

namespace velmora::shell::application {

namespace {

std::string_view mime_type_of(std::string_view key) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 12> types{{
      {".html", "text/html"},
      {".js", "text/javascript"},
      {".mjs", "text/javascript"},
      {".css", "text/css"},
      {".json", "application/json"},
      {".svg", "image/svg+xml"},
      {".png", "image/png"},
      {".jpg", "image/jpeg"},
      {".ico", "image/x-icon"},
      {".wasm", "application/wasm"},
      {".woff2", "font/woff2"},
      {".txt", "text/plain"},
  }};
  for (const auto& [suffix, type] : types) {
    // The first matching suffix in table order wins, and the match is case-sensitive: app.min.js
    // is text/javascript, LOGO.PNG is application/octet-stream.
    if (key.ends_with(suffix)) return type;
  }
  return "application/octet-stream";
}

}  // namespace

runtime::IpcResponse respond_with_asset(const assets::AssetProvider& assets,
                                        const std::optional<definition::ContentSecurityPolicy>& policy,
                                        const std::string& path) {
  std::string key = path;
  while (key.starts_with('/')) key.erase(0, 1);
  // For /docs the keys are docs, docs.html, docs/index.html, index.html. For / the key is empty,
  // so the empty key and .html are tried, then index.html twice. The last key lets any unknown
  // path fall back to the index page.
  const std::array<std::string, 4> candidates{key, key + ".html", key.empty() ? "index.html" : key + "/index.html",
                                              "index.html"};
  for (const auto& candidate : candidates) {
    auto file = assets.lookup(candidate);
    if (!file) continue;
    runtime::IpcResponse response;
    // The type comes from the key that was found, so the index fallback is served as text/html and
    // gets the policy header.
    response.content_type = mime_type_of(candidate);
    response.body = std::move(*file);
    if (policy && response.content_type == "text/html") {
      response.headers.push_back(
          {"Content-Security-Policy", page_security_policy(*policy, assets.script_hashes_for_page(candidate))});
    }
    return response;
  }
  runtime::IpcResponse not_found;
  not_found.status = 404;
  not_found.content_type = "text/plain";
  const std::string_view text = "asset not found";
  not_found.body.assign(text.begin(), text.end());
  return not_found;
}

}  // namespace velmora::shell::application
