/*
 * Serves the page's "path" commands: POSIX-style string operations on paths, and the lookup of
 * named user, XDG and application folders. commands() maps each command name to a member function.
 * Every command except resolve_directory shares resolve_path, which branches on the command name.
 * The constructor captures the shared store and registers a PathResolver in it when the group is
 * initialized; resolve_directory reads the store later. Named folders come from a fixed table
 * whose finders receive the store and the app identifier, and their failures travel as Folder
 * errors reported with the folder's description.
 */
#include "velmora/shell/groups/path_group.hpp"

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <system_error>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "posix_path.hpp"
#include "velmora/platform/executable_path.hpp"
#include "velmora/platform/xdg_directories.hpp"
#include "velmora/shell/bridge/page_json.hpp"
#include "velmora/shell/groups/command_arguments.hpp"
#include "velmora/shell/groups/os_name.hpp"
#include "velmora/shell/groups/path_page_script.hpp"
#include "velmora/shell/groups/path_resolver.hpp"
#include "velmora/shell/groups/process_environment.hpp"

namespace velmora::shell::groups {
namespace {

using platform::xdg::Folder;

// Appends one segment and passes an error through unchanged; "/home/u/.config" and "app" give
// "/home/u/.config/app".
Folder below(const Folder& base, std::string_view segment) {
  if (!base) return base;
  return fmt::format("{}/{}", *base, segment);
}

// Uses the overload that does not throw, so a missing temporary folder becomes a Folder error
// rather than an exception.
Folder temp_folder() {
  std::error_code error;
  auto folder = std::filesystem::temp_directory_path(error);
  if (error) return std::unexpected(fmt::format("no temporary folder is usable: {}", error.message()));
  return folder.string();
}

Folder executable_folder(const SharedStateStore& store) {
  (void)store.get<ProcessEnvironment>();  // filed by the build before any page can call
  const auto& executable = platform::executable_path();
  if (!executable)
    return std::unexpected(fmt::format("the executable's path is unknown: {}", executable.error().describe()));
  // The folder that contains the running executable.
  return executable->parent_path().string();
}

struct NamedFolder {
  std::string_view name;
  std::string_view description;  // for "the <description> folder is unknown"
  // Every finder takes the same arguments, so plain, for_app and user_folder adapt their different
  // lookups to this one signature.
  std::function<Folder(const SharedStateStore&, const std::string& identifier)> find;
};

template <class F>
auto plain(F folder) {
  return [folder](const SharedStateStore&, const std::string&) { return folder(); };
}

// An app folder puts the identifier below the base, then an optional further segment; with data
// home "/d", identifier "app" and "logs", appLog gives "/d/app/logs".
template <class F>
auto for_app(F base, std::string_view below_app = {}) {
  return [base, below_app](const SharedStateStore&, const std::string& identifier) {
    Folder folder = below(base(), identifier);
    return below_app.empty() ? folder : below(folder, below_app);
  };
}

auto user_folder(std::string_view entry) {
  return [entry](const SharedStateStore&, const std::string&) { return platform::xdg::user_dir(entry); };
}

// Order matters only for the list of names in error messages. Several names share a base: data and
// localData both use data home. "resource" means the executable's folder, while "executable" means
// bin home.
const std::array<NamedFolder, 23>& named_folders() {
  static const std::array<NamedFolder, 23> folders{{
      {"audio", "audio", user_folder("MUSIC")},
      {"cache", "cache", plain(platform::xdg::cache_home)},
      {"config", "config", plain(platform::xdg::config_home)},
      {"data", "data", plain(platform::xdg::data_home)},
      {"localData", "local data", plain(platform::xdg::data_home)},
      {"desktop", "desktop", user_folder("DESKTOP")},
      {"document", "document", user_folder("DOCUMENTS")},
      {"download", "download", user_folder("DOWNLOAD")},
      {"executable", "executable", plain(platform::xdg::bin_home)},
      {"font", "font", plain([] { return below(platform::xdg::data_home(), "fonts"); })},
      {"home", "home", plain(platform::xdg::home)},
      {"picture", "picture", user_folder("PICTURES")},
      {"public", "public", user_folder("PUBLICSHARE")},
      {"runtime", "runtime", plain(platform::xdg::runtime_dir)},
      {"template", "template", user_folder("TEMPLATES")},
      {"video", "video", user_folder("VIDEOS")},
      {"resource", "resource",
       [](const SharedStateStore& store, const std::string&) { return executable_folder(store); }},
      {"temp", "temporary", plain(temp_folder)},
      {"appConfig", "application config", for_app(platform::xdg::config_home)},
      {"appData", "application data", for_app(platform::xdg::data_home)},
      {"appLocalData", "application local data", for_app(platform::xdg::data_home)},
      {"appCache", "application cache", for_app(platform::xdg::cache_home)},
      {"appLog", "application log", for_app(platform::xdg::data_home, "logs")},
  }};
  return folders;
}

// A linear search by exact, case-sensitive name; returns nullptr when the name is absent.
const NamedFolder* find_named_folder(std::string_view name) {
  for (const auto& folder : named_folders())
    if (folder.name == name) return &folder;
  return nullptr;
}

std::string folder_names() {
  std::vector<std::string_view> names;
  for (const auto& folder : named_folders()) names.push_back(folder.name);
  return fmt::format("{}", fmt::join(names, ", "));
}

}  // namespace

// The store is captured by reference in the initialization callback and kept as a pointer, so it
// must outlive this group.
PathGroup::PathGroup(SharedStateStore& store, std::string app_identifier)
    : TableGroup("path",
                 [&store](const ApplicationHandle& application) -> std::expected<void, std::string> {
                   store.add(std::make_unique<PathResolver>(PathResolver{application}));
                   return {};
                 }),
      store_(&store),
      app_identifier_(std::move(app_identifier)) {}

// The script is built for the OS name known at compile time and is injected only into the main
// frame.
std::optional<PageScript> PathGroup::page_script() const {
  return PageScript{.text = path_page_script(running_os_name()), .main_frame_only = true};
}

std::span<const GroupCommand<PathGroup>> PathGroup::commands() {
  using Call = const bridge::CommandCall&;
  constexpr auto resolve_path = [](PathGroup& g, Call call) { return g.resolve_path(call); };
  // Several names map to resolve_path, which tells them apart by call.command; only join asks for
  // its "paths" argument to be passed on as raw text.
  static constexpr GroupCommand<PathGroup> table[] = {
      {"resolve_directory", [](PathGroup& g, Call call) { return g.resolve_directory(call); }},
      {"resolve", resolve_path},
      {"normalize", resolve_path},
      // A long list of segments is read straight from its text.
      {"join", resolve_path, {.passed_on = "paths"}},
      {"dirname", resolve_path},
      {"extname", resolve_path},
      {"basename", resolve_path},
      {"is_absolute", resolve_path},
  };
  return table;
}

bridge::CommandOutcome PathGroup::resolve_path(const bridge::CommandCall& call) const {
  const std::string_view command = call.command;
  // Arguments are checked first, so their errors are reported before any passed-on text is looked
  // at.
  auto arguments = CommandArguments::of(name(), call);
  if (!arguments) return arguments.error();
  if (command == "join" && call.passed_on) {
    // Fast path: passed-on text that is a plain list of strings is joined without building JSON.
    if (const auto list = bridge::string_list_of(*call.passed_on))
      return bridge::Payload{nlohmann::json(posix_path::join(*list))};
    // Anything but a list of strings gets the error every reader gives.
    return join_from_model(call);
  }
  // resolve can fail, and its error goes through the argument reader; join always yields a string.
  if (command == "resolve" || command == "join") {
    auto paths = arguments->string_list("paths");
    if (!paths) return paths.error();
    if (command == "join") return bridge::Payload{nlohmann::json(posix_path::join(*paths))};
    auto resolved = posix_path::resolve(*paths);
    if (!resolved) return arguments->error(resolved.error());
    return bridge::Payload{nlohmann::json(*resolved)};
  }
  // Every remaining command reads one "path"; basename is the fall-through case and also takes an
  // optional "ext", passed as empty when absent.
  auto path = arguments->string("path");
  if (!path) return path.error();
  if (command == "normalize") return bridge::Payload{nlohmann::json(posix_path::normalize(*path))};
  if (command == "dirname") return bridge::Payload{nlohmann::json(posix_path::dirname(*path))};
  if (command == "extname") return bridge::Payload{nlohmann::json(posix_path::extname(*path))};
  if (command == "is_absolute") return bridge::Payload{nlohmann::json(posix_path::is_absolute(*path))};
  auto ext = arguments->optional_string("ext");
  if (!ext) return ext.error();
  return bridge::Payload{nlohmann::json(posix_path::basename(*path, ext->value_or("")))};
}

// Parses the passed-on text as page JSON, wraps it as {"paths": ...} and calls resolve_path again;
// the new call carries no passed_on, so it goes through string_list and cannot come back here.
bridge::CommandOutcome PathGroup::join_from_model(const bridge::CommandCall& call) const {
  auto paths = bridge::parse_page_json(*call.passed_on);
  if (!paths) return bridge::CommandError{std::string(paths.error())};
  nlohmann::json object = nlohmann::json::object();
  object["paths"] = std::move(*paths);
  const bridge::Payload arguments{std::move(object)};
  return resolve_path(
      {.command = call.command, .arguments = arguments, .caller = call.caller, .headers = call.headers});
}

bridge::CommandOutcome PathGroup::resolve_directory(const bridge::CommandCall& call) const {
  auto arguments = CommandArguments::of(name(), call);
  if (!arguments) return arguments.error();
  auto directory = arguments->string("directory");
  if (!directory) return directory.error();
  auto path = arguments->optional_string("path");
  if (!path) return path.error();

  // An unknown name is rejected with the full list of known names.
  const NamedFolder* named = find_named_folder(*directory);
  if (named == nullptr)
    return arguments->error(fmt::format("unknown directory \"{}\"; expected one of {}", *directory, folder_names()));
  // Only a relative path may be given, because it is appended below the folder.
  if (*path && posix_path::is_absolute(**path))
    return arguments->error(fmt::format("argument \"path\" must be a relative path, found \"{}\"", **path));

  (void)store_->get<PathResolver>();  // filed by this group's initialization
  const Folder folder = named->find(*store_, app_identifier_);
  // A failed lookup is reported with the table's description, as in "the temporary folder is
  // unknown: ...".
  if (!folder) return arguments->error(fmt::format("the {} folder is unknown: {}", named->description, folder.error()));
  const std::string relative = path->value_or("");
  const std::array<std::string_view, 2> parts{*folder, relative};
  std::string joined = posix_path::join(parts);
  // A trailing slash left by join is dropped only when no path was given, and a lone "/" is kept;
  // an explicit empty path keeps whatever join returns.
  if (!path->has_value() && joined.size() > 1 && joined.back() == '/') joined.pop_back();
  return bridge::Payload{nlohmann::json(std::move(joined))};
}

}  // namespace velmora::shell::groups
