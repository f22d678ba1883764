/*
 * Reads window options from JSON and lists all of them in one table. Each reader takes a JSON
 * value and an output, and returns an empty optional on success or a text describing the problem.
 * Scalar readers check the JSON type first. Record readers go through RecordReader, which rejects
 * unknown fields and keeps only the first problem. The option template binds a WindowDefinition
 * member pointer to these readers, and options_table holds one entry per member with its key,
 * aliases, reader and equality test.
 */
#include "velmora/definition/window_options.hpp"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <utility>

#include <fmt/format.h>

namespace velmora::definition {

namespace {

using nlohmann::json;
using Problem = std::optional<std::string>;

// Declared up front: the optional and record readers call each other.
Problem read_value(const json& v, WindowPosition& out);
Problem read_value(const json& v, Color& out);
Problem read_value(const json& v, OverflowGuard& out);
Problem read_value(const json& v, WindowEffects& out);
template <class T>
Problem read_value(const json& v, std::optional<T>& out);

// Strict: only JSON true or false is accepted, so 0 and 1 are rejected.
Problem read_value(const json& v, bool& out) {
  if (!v.is_boolean()) return "expected a boolean";
  out = v.get<bool>();
  return {};
}

Problem read_value(const json& v, double& out) {
  if (!v.is_number()) return "expected a number";
  out = v.get<double>();
  return {};
}

Problem read_value(const json& v, std::string& out) {
  if (!v.is_string()) return "expected a text";
  out = v.get<std::string>();
  return {};
}

Problem read_value(const json& v, std::filesystem::path& out) {
  if (!v.is_string()) return "expected a path text";
  out = std::filesystem::path(v.get<std::string>());
  return {};
}

// On a parse failure `out` keeps its old value, and the parser's own description is appended to
// the message.
Problem read_value(const json& v, base::WebAddress& out) {
  if (!v.is_string()) return "expected an address text";
  auto parsed = base::WebAddress::parse(v.get_ref<const std::string&>());
  if (!parsed) return "invalid address: " + parsed.error().describe();
  out = std::move(*parsed);
  return {};
}

// Only non-negative JSON integers pass; a negative number or any floating value such as 5.0 fails
// is_number_unsigned. The bound is checked before the narrowing cast. For std::uint8_t, 256 gives
// "expected a whole number from 0 to 255". The maximum is widened to std::uint64_t so that it
// formats as a number rather than as a character.
template <class T>
Problem read_unsigned(const json& v, T& out) {
  if (!v.is_number_unsigned() || v.get<std::uint64_t>() > std::numeric_limits<T>::max()) {
    return fmt::format("expected a whole number from 0 to {}", std::uint64_t{std::numeric_limits<T>::max()});
  }
  out = static_cast<T>(v.get<std::uint64_t>());
  return {};
}

// The list is built aside and moved into `out` only when every item is a text, so a failed read
// leaves `out` unchanged. An empty array gives an empty list.
Problem read_value(const json& v, std::vector<std::string>& out) {
  if (!v.is_array()) return "expected a list of texts";
  std::vector<std::string> texts;
  for (const auto& item : v) {
    if (!item.is_string()) return "expected a list of texts";
    texts.push_back(item.get<std::string>());
  }
  out = std::move(texts);
  return {};
}

// Needs exactly 16 items, each a whole number from 0 to 255. Any bad item gives the same message,
// and the bytes before it are already written to `out`.
Problem read_value(const json& v, std::array<std::uint8_t, 16>& out) {
  if (!v.is_array() || v.size() != out.size()) return "expected a list of 16 bytes";
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (auto problem = read_unsigned(v[i], out[i])) return "expected a list of 16 bytes";
  }
  return {};
}

// Named variants, compared exactly.
template <class E>
Problem read_enum(const json& v, E& out, std::initializer_list<std::pair<std::string_view, E>> names) {
  // A non-text value, or a text matching no name, falls through to the error.
  if (v.is_string()) {
    for (const auto& [name, value] : names) {
      if (v.get_ref<const std::string&>() == name) {
        out = value;
        return {};
      }
    }
  }
  std::string expected;
  // Builds a quoted, comma-separated list of names, so for ScrollBarStyle the error reads:
  // expected one of "default", "fluentOverlay".
  for (const auto& [name, value] : names) expected += fmt::format("{}\"{}\"", expected.empty() ? "" : ", ", name);
  return "expected one of " + expected;
}

Problem read_value(const json& v, EffectState& out) {
  return read_enum(v, out,
                   {{"followsWindowActiveState", EffectState::FollowsWindowActiveState},
                    {"active", EffectState::Active},
                    {"inactive", EffectState::Inactive}});
}

Problem read_value(const json& v, BackgroundThrottling& out) {
  return read_enum(v, out,
                   {{"disabled", BackgroundThrottling::Disabled},
                    {"suspend", BackgroundThrottling::Suspend},
                    {"throttle", BackgroundThrottling::Throttle}});
}

Problem read_value(const json& v, ScrollBarStyle& out) {
  return read_enum(v, out, {{"default", ScrollBarStyle::Default}, {"fluentOverlay", ScrollBarStyle::FluentOverlay}});
}

// Only ASCII letters A to Z change. Every other byte, including any non-ASCII byte, is kept as it
// is.
std::string lower_case(std::string_view text) {
  std::string lower(text);
  std::ranges::transform(lower, lower.begin(),
                         [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; });
  return lower;
}

// Any text is a theme: only "dark" is dark.
Problem read_value(const json& v, Theme& out) {
  if (!v.is_string()) return "expected a text";
  // "Dark" and "DARK" give Dark, while " dark" with a leading space gives Light.
  out = lower_case(v.get_ref<const std::string&>()) == "dark" ? Theme::Dark : Theme::Light;
  return {};
}

// Any text is a style: what is neither transparent nor overlay is standard.
Problem read_value(const json& v, TitleBarStyle& out) {
  if (!v.is_string()) return "expected a text";
  // For example, "OVERLAY" gives Overlay and "hidden" gives Standard.
  const std::string lower = lower_case(v.get_ref<const std::string&>());
  out = lower == "transparent" ? TitleBarStyle::Transparent
        : lower == "overlay"   ? TitleBarStyle::Overlay
                               : TitleBarStyle::Standard;
  return {};
}

// Never fails on a text. A text that parses as an address becomes an ExternalUrl when its scheme
// is exactly "http" or "https", and a CustomSchemeUrl otherwise. A text that does not parse
// becomes an AppPath.
Problem read_value(const json& v, WindowUrl& out) {
  if (!v.is_string()) return "expected an address or path text";
  const auto& text = v.get_ref<const std::string&>();
  auto parsed = base::WebAddress::parse(text);
  if (!parsed) {
    out = AppPath{std::filesystem::path(text)};
  } else if (parsed->scheme() == "http" || parsed->scheme() == "https") {
    out = ExternalUrl{std::move(*parsed)};
  } else {
    out = CustomSchemeUrl{std::move(*parsed)};
  }
  return {};
}

// JSON null clears the option. Otherwise the value is read into a fresh T and moved in only on
// success, so a failed read leaves `out` unchanged. A record inside starts from T's default values
// rather than the old ones.
template <class T>
Problem read_value(const json& v, std::optional<T>& out) {
  if (v.is_null()) {
    out.reset();
    return {};
  }
  T value{};
  if (auto problem = read_value(v, value)) return problem;
  out = std::move(value);
  return {};
}

// A record read from an object holding exactly its own field names; the
// fields in `optional_fields` may be left out.
struct RecordReader {
  // Refers to the caller's value, so the reader must not outlive it.
  const json& object;
  // Holds the first problem found. Once it is set, every later field call does nothing, so only
  // that problem is reported.
  Problem problem;

  // Checks the whole object up front: a non-object, or any key outside `fields`, sets the problem
  // before any field is read.
  RecordReader(const json& v, std::initializer_list<std::string_view> fields) : object(v) {
    if (!v.is_object()) {
      problem = "expected an object";
      return;
    }
    for (const auto& [key, value] : v.items()) {
      if (std::ranges::find(fields, std::string_view(key)) == fields.end()) {
        problem = fmt::format("unknown field `{}`", key);
        return;
      }
    }
  }

  template <class T, class Read>
  void field(std::string_view name, T& out, Read read, bool required = true) {
    // This return also keeps `find` from running on a value the constructor found not to be an
    // object.
    if (problem) return;
    const auto found = object.find(name);
    if (found == object.end()) {
      // A missing optional field leaves `out` with whatever value it already had.
      if (required) problem = fmt::format("missing field `{}`", name);
      return;
    }
    // Prefixes the reader's text with the field name. For example, red set to 300 in a Color gives
    // "field `red`: expected a whole number from 0 to 255".
    if (auto p = read(*found, out)) problem = fmt::format("field `{}`: {}", name, *p);
  }
};

// These adapters choose the reader for a field. as_value picks the read_value overload by the
// output's type, and the other two fix read_unsigned's width.
constexpr auto as_value = [](const json& v, auto& out) { return read_value(v, out); };
constexpr auto as_u32 = [](const json& v, std::uint32_t& out) { return read_unsigned(v, out); };
constexpr auto as_u8 = [](const json& v, std::uint8_t& out) { return read_unsigned(v, out); };

Problem read_value(const json& v, WindowPosition& out) {
  RecordReader record(v, {"x", "y"});
  record.field("x", out.x, as_value);
  record.field("y", out.y, as_value);
  return record.problem;
}

// All four channels are required, each a whole number from 0 to 255.
Problem read_value(const json& v, Color& out) {
  RecordReader record(v, {"red", "green", "blue", "alpha"});
  record.field("red", out.red, as_u8);
  record.field("green", out.green, as_u8);
  record.field("blue", out.blue, as_u8);
  record.field("alpha", out.alpha, as_u8);
  return record.problem;
}

Problem read_value(const json& v, OverflowGuard& out) {
  // A boolean is taken as it is; anything else must be a margin object with both width and height.
  if (v.is_boolean()) {
    out = v.get<bool>();
    return {};
  }
  OverflowMargin margin;
  RecordReader record(v, {"width", "height"});
  record.field("width", margin.width, as_u32);
  record.field("height", margin.height, as_u32);
  // For example, {"width": 10} gives "expected a boolean or a margin: missing field `height`", and
  // `out` is changed only on success.
  if (record.problem) return "expected a boolean or a margin: " + *record.problem;
  out = margin;
  return {};
}

Problem read_value(const json& v, WindowEffects& out) {
  // Only effects is required. A left-out state, radius or color keeps the value `out` already had.
  RecordReader record(v, {"effects", "state", "radius", "color"});
  record.field("effects", out.effects, as_value);
  record.field("state", out.state, as_value, false);
  record.field("radius", out.radius, as_value, false);
  record.field("color", out.color, as_value, false);
  return record.problem;
}

// Member is a pointer to a WindowDefinition member. The read lambda picks the read_value overload
// for that member's type, and same compares the member with ==. An alias that is not given is an
// empty string_view.
template <auto Member>
WindowOption option(std::string_view key, std::string_view alias = {}, std::string_view second_alias = {}) {
  return WindowOption{
      .key = key,
      .aliases = {alias, second_alias},
      .read = [](const json& value, WindowDefinition& into) -> Problem { return read_value(value, into.*Member); },
      .same = [](const WindowDefinition& a, const WindowDefinition& b) { return a.*Member == b.*Member; },
  };
}

using W = WindowDefinition;

// Holds one entry per WindowDefinition member. Each entry's position is also the position
// read_array expects in the array form, so reordering entries changes how arrays are read.
const std::array<WindowOption, window_option_count> options_table{
    option<&W::label>("label"),
    option<&W::create>("create"),
    option<&W::url>("url"),
    option<&W::userAgent>("userAgent", "user-agent"),
    option<&W::dragDropEnabled>("dragDropEnabled", "drag-drop-enabled"),
    option<&W::center>("center"),
    option<&W::x>("x"),
    option<&W::y>("y"),
    option<&W::width>("width"),
    option<&W::height>("height"),
    option<&W::minWidth>("minWidth", "min-width"),
    option<&W::minHeight>("minHeight", "min-height"),
    option<&W::maxWidth>("maxWidth", "max-width"),
    option<&W::maxHeight>("maxHeight", "max-height"),
    option<&W::preventOverflow>("preventOverflow", "prevent-overflow"),
    option<&W::resizable>("resizable"),
    option<&W::maximizable>("maximizable"),
    option<&W::minimizable>("minimizable"),
    option<&W::closable>("closable"),
    option<&W::title>("title"),
    option<&W::fullscreen>("fullscreen"),
    option<&W::focus>("focus"),
    option<&W::focusable>("focusable"),
    option<&W::transparent>("transparent"),
    option<&W::maximized>("maximized"),
    option<&W::visible>("visible"),
    option<&W::decorations>("decorations"),
    option<&W::alwaysOnBottom>("alwaysOnBottom", "always-on-bottom"),
    option<&W::alwaysOnTop>("alwaysOnTop", "always-on-top"),
    option<&W::visibleOnAllWorkspaces>("visibleOnAllWorkspaces", "visible-on-all-workspaces"),
    option<&W::contentProtected>("contentProtected", "content-protected"),
    option<&W::skipTaskbar>("skipTaskbar", "skip-taskbar"),
    option<&W::windowClassname>("windowClassname"),
    option<&W::theme>("theme"),
    option<&W::titleBarStyle>("titleBarStyle", "title-bar-style"),
    option<&W::trafficLightPosition>("trafficLightPosition", "traffic-light-position"),
    option<&W::hiddenTitle>("hiddenTitle", "hidden-title"),
    option<&W::acceptFirstMouse>("acceptFirstMouse", "accept-first-mouse"),
    option<&W::tabbingIdentifier>("tabbingIdentifier", "tabbing-identifier"),
    option<&W::additionalBrowserArgs>("additionalBrowserArgs", "additional-browser-args"),
    option<&W::shadow>("shadow"),
    option<&W::windowEffects>("windowEffects", "window-effects"),
    option<&W::incognito>("incognito"),
    option<&W::parent>("parent"),
    option<&W::proxyUrl>("proxyUrl", "proxy-url"),
    option<&W::zoomHotkeysEnabled>("zoomHotkeysEnabled", "zoom-hotkeys-enabled"),
    option<&W::browserExtensionsEnabled>("browserExtensionsEnabled", "browser-extensions-enabled"),
    option<&W::useHttpsScheme>("useHttpsScheme", "use-https-scheme"),
    option<&W::devtools>("devtools"),
    option<&W::backgroundColor>("backgroundColor", "background-color"),
    option<&W::backgroundThrottling>("backgroundThrottling", "background-throttling"),
    option<&W::javascriptDisabled>("javascriptDisabled", "javascript-disabled"),
    option<&W::allowLinkPreview>("allowLinkPreview", "allow-link-preview"),
    option<&W::disableInputAccessoryView>("disableInputAccessoryView", "disable-input-accessory-view",
                                          "disable_input_accessory_view"),
    option<&W::dataDirectory>("dataDirectory", "data-directory"),
    option<&W::dataStoreIdentifier>("dataStoreIdentifier", "data-store-identifier"),
    option<&W::scrollBarStyle>("scrollBarStyle", "scroll-bar-style"),
    option<&W::activityName>("activityName", "activity-name"),
    option<&W::createdByActivityName>("createdByActivityName", "created-by-activity-name"),
    option<&W::requestedBySceneIdentifier>("requestedBySceneIdentifier", "requested-by-scene-identifier"),
    option<&W::generalAutofillEnabled>("generalAutofillEnabled", "general-autofill-enabled"),
};

}  // namespace

std::span<const WindowOption, window_option_count> window_options() { return options_table; }

}  // namespace velmora::definition
