#include "posix_path.hpp"

#include <filesystem>
#include <system_error>
#include <vector>

namespace velmora::shell::groups::posix_path {
namespace {

// Drops empty and "." segments and lets ".." eat the segment before it. A
// ".." with nothing before it stays in a relative path and vanishes at the
// root of an absolute one.
std::string collapse_segments(std::string_view path, bool keep_leading_parents) {
  std::vector<std::string_view> kept;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    const std::string_view segment = path.substr(start, end - start);
    start = end + 1;
    if (segment.empty() || segment == ".") continue;
    if (segment == "..") {
      if (!kept.empty() && kept.back() != "..")
        kept.pop_back();
      else if (keep_leading_parents)
        kept.push_back(segment);
      continue;
    }
    kept.push_back(segment);
  }
  std::string out;
  for (std::string_view segment : kept) {
    if (!out.empty()) out += '/';
    out += segment;
  }
  return out;
}

// Whether collapsing would leave the path as it is: no empty, "." or ".."
// segment.
bool is_collapsed(std::string_view path) {
  std::size_t start = path.starts_with('/') ? 1 : 0;
  while (start < path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    const std::string_view segment = path.substr(start, end - start);
    if (segment.empty() || segment == "." || segment == "..") return false;
    start = end + 1;
  }
  return true;
}

// The path without its trailing separators; "/" and "" stay as they are.
std::string_view without_trailing_separators(std::string_view path) {
  while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
  return path;
}

// The last segment, trailing separators ignored; "" for "/" and "".
std::string_view last_segment(std::string_view path) {
  path = without_trailing_separators(path);
  if (path == "/") return {};
  const auto slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace

// Absolute when it begins with '/'.
bool is_absolute(std::string_view path) { return path.starts_with('/'); }

// Collapses "//", "." and ".."; keeps a trailing '/'; "" becomes ".".
std::string normalize(std::string_view path) {
  if (path.empty()) return ".";
  const bool absolute = is_absolute(path);
  const bool trailing_separator = path.back() == '/';
  std::string out = collapse_segments(path, !absolute);
  if (out.empty()) {
    if (absolute) return "/";
    return trailing_separator ? "./" : ".";
  }
  if (trailing_separator) out += '/';
  return absolute ? "/" + out : out;
}

// Joins the non-empty parts with '/' and normalizes; no parts give ".".
std::string join(std::span<const std::string_view> paths) {
  std::string joined;
  std::size_t size = 0;
  for (const auto& path : paths) size += path.size() + 1;
  joined.reserve(size);
  for (const auto& path : paths) {
    if (path.empty()) continue;
    if (!joined.empty()) joined += '/';
    joined += path;
  }
  if (joined.empty()) return ".";
  return is_collapsed(joined) ? joined : normalize(joined);
}

// Works from the last part back until one is absolute, falls back on the
// working folder, then normalizes without a trailing '/'.
std::expected<std::string, std::string> resolve(std::span<const std::string_view> paths) {
  std::string resolved;
  bool absolute = false;
  for (auto it = paths.rbegin(); it != paths.rend() && !absolute; ++it) {
    if (it->empty()) continue;
    resolved.insert(0, "/").insert(0, *it);
    absolute = is_absolute(*it);
  }
  if (!absolute) {
    std::error_code error;
    const auto working_folder = std::filesystem::current_path(error);
    if (error) return std::unexpected("the working folder cannot be read: " + error.message());
    resolved = working_folder.string() + "/" + resolved;
  }
  std::string result = "/";
  result += collapse_segments(resolved, false);
  return result;
}

// Everything before the last segment, trailing separators ignored: "/" for
// a segment at the root, "." for a relative path of one segment.
std::string dirname(std::string_view path) {
  if (path.empty()) return ".";
  const bool rooted = is_absolute(path);
  path = without_trailing_separators(path);
  const auto slash = path.rfind('/');
  if (slash == std::string_view::npos) return ".";
  if (slash == 0) return "/";
  if (rooted && slash == 1 && path[0] == '/') return "//";  // POSIX leaves a leading "//" to the system
  return std::string(path.substr(0, slash));
}

// The last segment; a given suffix is cut from it when the segment ends
// with it and is longer than it.
std::string basename(std::string_view path, std::string_view suffix) {
  std::string_view segment = last_segment(path);
  if (!suffix.empty() && segment.size() > suffix.size() && segment.ends_with(suffix))
    segment.remove_suffix(suffix.size());
  return std::string(segment);
}

// From the last '.' of the last segment, unless that dot begins the segment
// (".profile") or the segment is "..".
std::string extname(std::string_view path) {
  const std::string_view segment = last_segment(path);
  if (segment == "..") return {};
  const auto dot = segment.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return {};
  return std::string(segment.substr(dot));
}

}  // namespace velmora::shell::groups::posix_path
