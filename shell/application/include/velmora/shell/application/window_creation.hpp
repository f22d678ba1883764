#pragma once
// Creating a window of the configuration with its web view.

#include <expected>
#include <filesystem>
#include <string>

#include "velmora/definition/window_definition.hpp"
#include "velmora/shell/application/application_manager.hpp"
#include "velmora/shell/runtime/runtime.hpp"

namespace velmora::shell::application {

// The web view's browsing data: a folder named by the identifier under the
// user's local data folder ($XDG_DATA_HOME, else ~/.local/share).
std::filesystem::path web_view_data_folder(const std::string& identifier);

// What the runtime needs to create the window of `definition`, with the page
// scripts of the call script and every group, in store order.
runtime::WindowSpec window_spec_for(const definition::WindowDefinition& definition, ApplicationManager& manager);

std::expected<void, runtime::RuntimeError> create_configured_window(const definition::WindowDefinition& definition,
                                                                    ApplicationManager& manager);

}  // namespace velmora::shell::application
