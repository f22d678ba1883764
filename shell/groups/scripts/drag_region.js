// Drag regions, run in the main frame at document start as (this)(values),
// with `values` the page bridge's name and the marker's dataset key
// (drag_region_script.cpp). A press on an element marked
// data-casement-drag-region moves the window, a double press toggles its
// maximized state. The nearest marked or clickable element on the press's
// composed path decides; a clickable element without the marker keeps its
// own behaviour.
(function (values) {
  "use strict";
  const markerKey = values.markerKey;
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
    then(window[values.internals].invoke("plugin:window|" + command), undefined, ignore);
  });
})
