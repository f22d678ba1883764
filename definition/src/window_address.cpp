#include "velmora/definition/window_address.hpp"

#include "velmora/platform/must_succeed.hpp"

namespace velmora::definition {

namespace {

base::WebAddress resolve(const AppPath& app_path, const base::WebAddress& base) {
  const std::string text = app_path.path.string();  // as written: generic_string() would fold "//"
  // The page's own entry point: the base address must open unchanged, with
  // no path appended that the server might not know.
  if (text == "index.html") return base;
  return platform::must_succeed(base::WebAddress::parse(text, &base));
}

}  // namespace

base::WebAddress window_address(const WindowUrl& url, const base::WebAddress& base) {
  if (const auto* path = std::get_if<AppPath>(&url)) return resolve(*path, base);
  if (const auto* external = std::get_if<ExternalUrl>(&url)) return external->address;
  return std::get<CustomSchemeUrl>(url).address;
}

}  // namespace velmora::definition
