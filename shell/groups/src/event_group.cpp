/*
 * Serves the "event" group, through which pages add and drop listeners and emit events via the
 * shared ListenerTable. listen and unlisten both pass the caller's web view label to the table
 * along with the event name. emit and emit_to forward the payload as text: the unread text from
 * passed_on when the call carries it, otherwise the "payload" argument serialized again. The page
 * script installs the page side of events.
 */
#include "velmora/shell/groups/event_group.hpp"

#include <fmt/format.h>

#include "json_argument.hpp"
#include "velmora/shell/bridge/json_text.hpp"
#include "velmora/shell/groups/command_arguments.hpp"
#include "velmora/shell/groups/event_page_script.hpp"

namespace velmora::shell::groups {
namespace {

// A target is a label (a window or a web view of that name) or an object
// {kind, label} with kind "Any", "AnyLabel", "Window" or "Webview".
std::expected<ListenerTarget, bridge::CommandError> target_of(const CommandArguments& arguments,
                                                              const nlohmann::json* value) {
  // No target, like kind "Any", yields the default ListenerTarget; a bare string such as "main"
  // matches a window or web view with that label.
  if (value == nullptr) return ListenerTarget{};
  if (value->is_string()) return ListenerTarget{ListenerTarget::Kind::AnyLabel, value->get<std::string>()};
  // Every malformed shape gets this same message, naming the accepted forms.
  const auto fail = [&] {
    return std::unexpected(arguments.error(
        "argument \"target\" must be a label or an object {kind, label} with kind \"Any\", \"AnyLabel\", "
        "\"Window\" or \"Webview\""));
  };
  if (!value->is_object()) return fail();
  const auto kind = value->find("kind");
  if (kind == value->end() || !kind->is_string()) return fail();
  const std::string name = kind->get<std::string>();
  // "Any" needs no label, so one given with it is never read.
  if (name == "Any") return ListenerTarget{};
  ListenerTarget target;
  if (name == "AnyLabel") {
    target.kind = ListenerTarget::Kind::AnyLabel;
  } else if (name == "Window") {
    target.kind = ListenerTarget::Kind::Window;
  } else if (name == "Webview") {
    target.kind = ListenerTarget::Kind::Webview;
  } else {
    return fail();
  }
  const auto label = value->find("label");
  // The other three kinds need a string label: {kind: "Window"} alone fails.
  if (label == value->end() || !label->is_string()) return fail();
  target.label = label->get<std::string>();
  return target;
}

}  // namespace

EventGroup::EventGroup(ListenerTable& listeners) : TableGroup("event"), listeners_(&listeners) {}

std::optional<PageScript> EventGroup::page_script() const { return PageScript{event_page_script()}; }

std::span<const GroupCommand<EventGroup>> EventGroup::commands() {
  using Call = const bridge::CommandCall&;
  static constexpr GroupCommand<EventGroup> table[] = {
      {"listen", [](EventGroup& g, Call call) { return g.listen(call); }},
      {"unlisten", [](EventGroup& g, Call call) { return g.unlisten(call); }},
      {"emit", [](EventGroup& g, Call call) { return g.emit(call, false); }, {.passed_on = "payload"}},
      {"emit_to", [](EventGroup& g, Call call) { return g.emit(call, true); }, {.passed_on = "payload"}},
  };
  return table;
}

bridge::CommandOutcome EventGroup::listen(const bridge::CommandCall& call) {
  auto arguments = CommandArguments::of(name(), call);
  if (!arguments) return arguments.error();
  auto event = arguments->string("event");
  if (!event) return event.error();
  auto target = target_of(*arguments, json_argument(call, "target"));
  if (!target) return target.error();
  auto handler = arguments->u32("handler");
  if (!handler) return handler.error();
  // The returned id, together with the event name, is what unlisten expects back as eventId.
  const std::uint32_t id =
      listeners_->listen(std::move(*event), std::move(*target), call.caller.webview_label, *handler);
  return bridge::Payload{nlohmann::json(id)};
}

bridge::CommandOutcome EventGroup::unlisten(const bridge::CommandCall& call) {
  auto arguments = CommandArguments::of(name(), call);
  if (!arguments) return arguments.error();
  auto event = arguments->string("event");
  if (!event) return event.error();
  auto id = arguments->u32("eventId");
  if (!id) return id.error();
  // Removing a listener that is already gone changes nothing and is no error.
  listeners_->unlisten(*event, *id, call.caller.webview_label);
  return bridge::Payload{nlohmann::json(nullptr)};
}

bridge::CommandOutcome EventGroup::emit(const bridge::CommandCall& call, bool to_target) {
  auto arguments = CommandArguments::of(name(), call);
  if (!arguments) return arguments.error();
  auto event = arguments->string("event");
  if (!event) return event.error();
  ListenerTarget target;
  if (to_target) {
    const auto* value = json_argument(call, "target");
    // Only emit_to reads a target; plain emit keeps the default, so its event is delivered with no
    // target restriction.
    if (value == nullptr) return arguments->error("missing argument \"target\"");
    auto read = target_of(*arguments, value);
    if (!read) return read.error();
    target = std::move(*read);
  }
  // The payload reaches the listeners as the page wrote it; a call made
  // without the handler's reading has it among the arguments.
  std::string written;
  // With no payload at all the listeners receive the JSON text null.
  std::string_view payload = "null";
  if (call.passed_on)
    payload = *call.passed_on;
  else if (const auto* value = json_argument(call, "payload"))
    payload = written = bridge::json_text(*value);
  listeners_->deliver(*event, payload, target);
  return bridge::Payload{nlohmann::json(nullptr)};
}

}  // namespace velmora::shell::groups
