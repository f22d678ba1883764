#include "velmora/shell/groups/drag_region_script.hpp"

#include "velmora/shell/bridge/script_template.hpp"
#include "velmora/shell/protocol/wire_names.hpp"

namespace velmora::shell::groups {
namespace {

// The nearest marked or clickable element on the press's composed path
// decides; a clickable element without the marker keeps its own behaviour.
constexpr std::string_view script = R"js(const markerKey = "casementDragRegion";
  const then = Function.prototype.call.bind(Promise.prototype.then);
  const ignore = function () {};
  const clickableTags = new Set(["A", "BUTTON", "INPUT", "SELECT", "TEXTAREA", "LABEL", "SUMMARY"]);
  const clickableRoles = new Set(["button", "link", "menuitem", "tab", "checkbox", "radio", "switch", "option"]);

  function isClickable(element) {
    if (clickableTags.has(element.tagName.toUpperCase())) {
      return true;
    }
    const editable = element.getAttribute("contenteditable");
    if (editable !== null && editable !== "false") {
      return true;
    }
    const tabindex = element.getAttribute("tabindex");
    if (tabindex !== null && tabindex !== "-1") {
      return true;
    }
    const role = element.getAttribute("role");
    return role !== null && clickableRoles.has(role);
  }

  function pressDrags(event) {
    const path = event.composedPath();
    for (const node of path) {
      if (!(node instanceof Element)) {
        continue;
      }
      const marker = node.dataset ? node.dataset[markerKey] : undefined;
      if (marker !== undefined) {
        if (marker === "" || marker === "true") {
          return node === path[0];
        }
        if (marker === "deep") {
          return true;
        }
        if (marker === "false") {
          return false;
        }
        continue;
      }
      if (isClickable(node)) {
        return false;
      }
    }
    return false;
  }

  document.addEventListener("mousedown", function (event) {
    if (event.button !== 0 || (event.detail !== 1 && event.detail !== 2)) {
      return;
    }
    if (!pressDrags(event)) {
      return;
    }
    event.preventDefault();
    event.stopPropagation();
    const command = event.detail === 2 ? "internal_toggle_maximize" : "start_dragging";
    // A refused or failed move is no error of the page's.
    then(window[@INTERNALS@].invoke("plugin:window|" + command), undefined, ignore);
  });)js";

}  // namespace

std::string drag_region_script() {
  const bridge::ScriptFill fills[] = {{"@INTERNALS@", bridge::js_string(protocol::internals_object)}};
  return bridge::fill_script_template(script, fills);
}

}  // namespace velmora::shell::groups
