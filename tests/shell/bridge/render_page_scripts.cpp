// Writes the page scripts as the shell renders them, called with their
// values, each into its own file of the given folder, for a syntax check by
// a JS engine: the scripts themselves are checked in the tree.

#include <filesystem>
#include <fstream>
#include <iostream>

#include "velmora/shell/bridge/call_script.hpp"
#include "velmora/shell/bridge/channel_world_script.hpp"
#include "velmora/shell/bridge/invoke_key.hpp"
#include "velmora/shell/groups/channel_group.hpp"
#include "velmora/shell/groups/drag_region_script.hpp"
#include "velmora/shell/groups/event_page_script.hpp"
#include "velmora/shell/groups/os_name.hpp"
#include "velmora/shell/groups/path_page_script.hpp"
#include "velmora/shell/protocol/wire_names.hpp"

namespace {

// The file is opened in binary mode so the script bytes reach it unchanged. The stream state after
// writing is false if opening or writing failed.
bool write(const std::filesystem::path& file, const std::string& text) {
  std::ofstream out(file, std::ios::binary);
  out << text;
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  using namespace velmora::shell::bridge;
  using namespace velmora::shell::groups;
  // Exits with 2 unless exactly one folder is given. An exit code of 1 means a write failed.
  if (argc != 2) {
    std::cerr << "usage: shell_bridge_render_page_scripts OUTPUT_FOLDER\n";
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  std::filesystem::create_directories(folder);
  // Key and guard come from separate draws, so the rendered script gets two independent values.
  const std::string key = draw_invoke_key();
  const std::string guard = draw_invoke_key();
  const CallScriptValues values{message_processing_script(), running_os_name(),
                                velmora::shell::protocol::channel_fetch_key, key, guard};
  // Script and fetch key are unchanged, but the other values hold quotes, a backtick, a closing
  // script tag, a backslash, and U+2028 and U+2029, which older JS engines reject inside string
  // literals. The rendered script must still parse.
  const CallScriptValues hostile{message_processing_script(), "\"'`</script>\\",
                                 velmora::shell::protocol::channel_fetch_key, "\u2028\"); throw 1; (\"",
                                 "\u2029\"); throw 2; (\""};
  // The && chain stops at the first failed write, so later files are left unwritten.
  const bool ok = write(folder / "call_script.js", render_call_script(values)) &&
                  write(folder / "call_script_hostile_values.js", render_call_script(hostile)) &&
                  write(folder / "path_linux.js", path_page_script("linux")) &&
                  write(folder / "path_windows.js", path_page_script("windows")) &&
                  write(folder / "event.js", event_page_script()) &&
                  write(folder / "drag_region.js", drag_region_script()) &&
                  write(folder / "channel_world.js", channel_world_script());
  return ok ? 0 : 1;
}
