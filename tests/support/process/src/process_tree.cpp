/*
 * Lists a process's living descendants with a given name. all_processes reads each process's name,
 * state and parent from /proc in one pass, and descendants_named walks the parent links outward
 * from the given pid over that single snapshot, so processes that start or end meanwhile are not
 * seen.
 */
#include "velmora/test_support/process/process_tree.hpp"

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace velmora::test_support::process {
namespace {

struct Entry {
  int parent = 0;
  std::string name;
  char state = '?';
};

// "/proc/N/stat" is "N (name) S PPID ...", where the name may hold spaces
// and parentheses: it ends at the last ')'.
std::map<int, Entry> all_processes() {
  std::map<int, Entry> processes;
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", ignored)) {
    const std::string id = entry.path().filename().string();
    // Only all-digit entries are processes; others such as "self" are skipped.
    if (id.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream in(entry.path() / "stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto open = stat.find('('), close = stat.rfind(')');
    // A process that ended between listing and reading gives empty text and is skipped.
    if (open == std::string::npos || close == std::string::npos || close < open) continue;
    Entry e;
    e.name = stat.substr(open + 1, close - open - 1);
    std::istringstream rest(stat.substr(close + 1));
    // For "42 (my (app)) S 7 ..." this gives the name "my (app)", state 'S' and parent 7.
    rest >> e.state >> e.parent;
    processes.emplace(std::stoi(id), std::move(e));
  }
  return processes;
}

}  // namespace

std::vector<int> descendants_named(int pid, std::string_view name) {
  const std::map<int, Entry> processes = all_processes();
  std::vector<int> below{pid}, found;
  // Breadth-first: each child found is appended and later has its own children searched; `pid`
  // itself is at index 0.
  for (std::size_t i = 0; i < below.size(); ++i)
    for (const auto& [id, e] : processes)
      if (e.parent == below[i]) below.push_back(id);
  // Starting at 1 leaves `pid` itself out; zombies, in state 'Z', do not count, and `name` is cut
  // to 15 characters to match the kernel's.
  for (std::size_t i = 1; i < below.size(); ++i) {
    const Entry& e = processes.at(below[i]);
    if (e.name == name.substr(0, 15) && e.state != 'Z') found.push_back(below[i]);
  }
  return found;
}

}  // namespace velmora::test_support::process
