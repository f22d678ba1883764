#include "velmora/definition/window_address.hpp"

#include "velmora/platform/must_succeed.hpp"

namespace velmora::definition {

namespace {

WebAddress resolve(const AppPath& app_path, const WebAddress& base) {
  const std::string text = app_path.path.string();  // as written: generic_string() would fold "//"
  // The page's own entry point: the base address must open unchanged, with
  // no path appended that the server might not know.
  if (text == "index.html") return base;
  return platform::must_succeed(WebAddress::parse(text, &base));
}

}  // namespace

WebAddress window_address(const WindowUrl& url, const WebAddress& base) {
  if (const auto* path = std::get_if<AppPath>(&url)) return resolve(*path, base);
  if (const auto* external = std::get_if<ExternalUrl>(&url)) return external->address;
  return std::get<CustomSchemeUrl>(url).address;
}

}  // namespace velmora::definition
