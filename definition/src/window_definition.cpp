/*
 * Describes the application's main window as one complete WindowDefinition record.
 */
#include "velmora/definition/window_definition.hpp"

namespace velmora::definition {

WindowDefinition make_main_window() {
  // Built whole rather than edited from a default record, so every option
  // this window relies on is stated here.
  std::string label = "main";
  // The text is exactly "index.html", for which window_address returns the base address unchanged
  // instead of resolving a path against it.
  AppPath url{std::filesystem::path("index.html")};
  std::string title = "Velmora\xEF\xBC\x81";  // U+FF01 FULLWIDTH EXCLAMATION MARK
  // Designated initializers must follow the member order of WindowDefinition, so a new field has
  // to go at its declared position. The label "main" uses only characters that
  // is_valid_window_label accepts, and it is the same text as the production window pattern. The
  // size is 1200 by 800, with a minimum of 960 by 640 and no maximum. With `center` false and no x
  // or y, no position is given.
  return WindowDefinition{
      .label = std::move(label),
      .create = true,
      .url = std::move(url),
      .userAgent = std::nullopt,
      .dragDropEnabled = true,
      .center = false,
      .x = std::nullopt,
      .y = std::nullopt,
      .width = 1200,
      .height = 800,
      .minWidth = 960,
      .minHeight = 640,
      .maxWidth = std::nullopt,
      .maxHeight = std::nullopt,
      .preventOverflow = std::nullopt,
      .resizable = true,
      .maximizable = true,
      .minimizable = true,
      .closable = true,
      .title = std::move(title),
      .fullscreen = false,
      .focus = true,
      .focusable = true,
      .transparent = false,
      .maximized = false,
      .visible = true,
      .decorations = true,
      .alwaysOnBottom = false,
      .alwaysOnTop = false,
      .visibleOnAllWorkspaces = false,
      .contentProtected = false,
      .skipTaskbar = false,
      .windowClassname = std::nullopt,
      .theme = std::nullopt,
      .titleBarStyle = TitleBarStyle::Standard,
      .trafficLightPosition = std::nullopt,
      .hiddenTitle = false,
      .acceptFirstMouse = false,
      .tabbingIdentifier = std::nullopt,
      .additionalBrowserArgs = std::nullopt,
      .shadow = true,
      .windowEffects = std::nullopt,
      .incognito = false,
      .parent = std::nullopt,
      .proxyUrl = std::nullopt,
      .zoomHotkeysEnabled = false,
      .browserExtensionsEnabled = false,
      .useHttpsScheme = false,
      .devtools = std::nullopt,
      .backgroundColor = std::nullopt,
      .backgroundThrottling = std::nullopt,
      .javascriptDisabled = false,
      .allowLinkPreview = true,
      .disableInputAccessoryView = false,
      .dataDirectory = std::nullopt,
      .dataStoreIdentifier = std::nullopt,
      .scrollBarStyle = ScrollBarStyle::Default,
      .activityName = std::nullopt,
      .createdByActivityName = std::nullopt,
      .requestedBySceneIdentifier = std::nullopt,
      .generalAutofillEnabled = true,
  };
}

}  // namespace velmora::definition
