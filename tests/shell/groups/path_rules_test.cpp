// The path group's text rules, against the answers the JavaScript path
// module (POSIX flavour) gives for the same input.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <filesystem>

#include "group_call.hpp"
#include "velmora/shell/groups/path_group.hpp"

namespace velmora::shell::groups {
namespace {

using testing::answer;

// One command call. The arguments are JSON text, and the expected reply is either JSON text or the
// whole error string.
struct PathCase {
  const char* command;
  const char* arguments;  // JSON
  const char* expected;   // JSON reply or "error: ..."
};

class PathRules : public ::testing::Test {
 protected:
  // Runs each case and labels any failure with the command and arguments; EXPECT lets the
  // remaining cases run after one fails.
  void expect_all(std::initializer_list<PathCase> cases) {
    for (const auto& c : cases) {
      SCOPED_TRACE(fmt::format("{} {}", c.command, c.arguments));
      EXPECT_EQ(answer(group, c.command, c.arguments), c.expected);
    }
  }

  SharedStateStore store;
  PathGroup group{store, "dev.velmora.app"};
};

// An empty path becomes "." and a trailing slash survives. ".." above the root disappears, while
// leading ".." of a relative path stays: "a/b/../../.." gives "..". Names that only contain dots
// are left alone.
TEST_F(PathRules, NormalizeCollapsesSeparatorsDotsAndParents) {
  expect_all({
      {"normalize", R"({"path":""})", R"(".")"},
      {"normalize", R"({"path":"./"})", R"("./")"},
      {"normalize", R"({"path":"//"})", R"("/")"},
      {"normalize", R"({"path":"///a//b/"})", R"("/a/b/")"},
      {"normalize", R"({"path":"/../a"})", R"("/a")"},
      {"normalize", R"({"path":"/a/b/../../.."})", R"("/")"},
      {"normalize", R"({"path":"a/.."})", R"(".")"},
      {"normalize", R"({"path":"a/../"})", R"("./")"},
      {"normalize", R"({"path":"../a/.."})", R"("..")"},
      {"normalize", R"({"path":"a/b/../../.."})", R"("..")"},
      {"normalize", R"({"path":"../../a"})", R"("../../a")"},
      {"normalize", R"({"path":"./a/./b/."})", R"("a/b")"},
      {"normalize", R"({"path":"a//b/../c/"})", R"("a/c/")"},
      {"normalize", R"({"path":".a/..b/..."})", R"(".a/..b/...")"},
  });
}

// Empty parts are dropped before joining, and a later part starting with "/" does not reset the
// result: "a", "", "/b" gives "a/b". The joined text is then normalized, and with no parts left
// the answer is ".".
TEST_F(PathRules, JoinSkipsEmptyPartsAndNormalizes) {
  expect_all({
      {"join", R"({"paths":[]})", R"(".")"},
      {"join", R"({"paths":["",""]})", R"(".")"},
      {"join", R"({"paths":["a","b"]})", R"("a/b")"},
      {"join", R"({"paths":["/a.b","..c/",".d/"]})", R"("/a.b/..c/.d/")"},  // already collapsed
      {"join", R"({"paths":["/","a//"]})", R"("/a/")"},
      {"join", R"({"paths":["/a","b/","../c"]})", R"("/a/c")"},
      {"join", R"({"paths":["a","","/b"]})", R"("a/b")"},
      {"join", R"({"paths":["/",".."]})", R"("/")"},
      {"join", R"({"paths":["./","a/"]})", R"("a/")"},
      {"join", R"({"paths":["..","..","a"]})", R"("../../a")"},
      // The list is read from its text: escapes, the last of repeated keys.
      {"join", R"({"paths":["a\"b","\u00e9\/c"]})", R"("a\"b/é/c")"},
      {"join", R"({"paths":["a"],"x":1,"paths":["b"]})", R"("b")"},
  });
}

// Parts are taken from the right up to the last absolute one, so earlier absolute parts are
// discarded. The result is normalized and, unlike join, loses its trailing slash: "/a//b///" gives
// "/a/b".
TEST_F(PathRules, ResolveStopsAtTheLastAbsolutePart) {
  expect_all({
      {"resolve", R"({"paths":["/a","b"]})", R"("/a/b")"},
      {"resolve", R"({"paths":["/a","/b","c"]})", R"("/b/c")"},
      {"resolve", R"({"paths":["/a/b","..","./c/"]})", R"("/a/c")"},
      {"resolve", R"({"paths":["/","..",".."]})", R"("/")"},
      {"resolve", R"({"paths":["/a","","b/"]})", R"("/a/b")"},
      {"resolve", R"({"paths":["/a//b///"]})", R"("/a/b")"},
  });
}

// Without an absolute part the working folder is the start, and with no parts at all it is the
// answer. Expected values are JSON-encoded so a folder name needing escapes still compares.
TEST_F(PathRules, ResolveStartsRelativePathsAtTheWorkingFolder) {
  const std::string working = std::filesystem::current_path().string();
  EXPECT_EQ(answer(group, "resolve", R"({"paths":[]})"), nlohmann::json(working).dump());
  EXPECT_EQ(answer(group, "resolve", R"({"paths":["a","../b","c/"]})"), nlohmann::json(working + "/b/c").dump());
}

// Trailing slashes are ignored before the last segment is dropped, and ".." is not resolved.
// "/a//b" gives "/a/" while "//a" gives "//", and "/a/b/../c" keeps "/a/b/..".
TEST_F(PathRules, DirnameDropsTheLastSegment) {
  expect_all({
      {"dirname", R"({"path":""})", R"(".")"},
      {"dirname", R"({"path":"/"})", R"("/")"},
      {"dirname", R"({"path":"//"})", R"("/")"},
      {"dirname", R"({"path":"//a"})", R"("//")"},
      {"dirname", R"({"path":"/a"})", R"("/")"},
      {"dirname", R"({"path":"/a/b/"})", R"("/a")"},
      {"dirname", R"({"path":"/a//b"})", R"("/a/")"},
      {"dirname", R"({"path":"a"})", R"(".")"},
      {"dirname", R"({"path":"a/b//"})", R"("a")"},
      {"dirname", R"({"path":"/a/b/../c"})", R"("/a/b/..")"},
      {"dirname", R"({"path":".."})", R"(".")"},
  });
}

// The extension starts at the last dot of the last segment, with trailing slashes ignored. A dot
// that begins the segment does not count: ".a" has none, "..a" gives ".a" and "..." gives ".".
TEST_F(PathRules, ExtnameTakesTheLastDotUnlessItStartsTheSegment) {
  expect_all({
      {"extname", R"({"path":""})", R"("")"},
      {"extname", R"({"path":"."})", R"("")"},
      {"extname", R"({"path":".."})", R"("")"},
      {"extname", R"({"path":"..."})", R"(".")"},
      {"extname", R"({"path":".a"})", R"("")"},
      {"extname", R"({"path":"..a"})", R"(".a")"},
      {"extname", R"({"path":"a."})", R"(".")"},
      {"extname", R"({"path":"a.b.c"})", R"(".c")"},
      {"extname", R"({"path":"/x.y/z"})", R"("")"},
      {"extname", R"({"path":"/a/b.c/"})", R"(".c")"},
      {"extname", R"({"path":"/.profile"})", R"("")"},
  });
}

// The suffix is cut only when it ends the segment and leaves something before it. "b.txt" with ext
// "b.txt" stays whole, ext "txt" without the dot leaves "b.", and a null ext counts as none.
TEST_F(PathRules, BasenameTakesTheLastSegmentAndCutsASuffix) {
  expect_all({
      {"basename", R"({"path":""})", R"("")"},
      {"basename", R"({"path":"/"})", R"("")"},
      {"basename", R"({"path":"/a/b.txt/"})", R"("b.txt")"},
      {"basename", R"({"path":"/a/b.txt","ext":".txt"})", R"("b")"},
      {"basename", R"({"path":"/a/b.txt/","ext":".txt"})", R"("b")"},
      {"basename", R"({"path":"/a/b.txt","ext":"txt"})", R"("b.")"},
      {"basename", R"({"path":"b.txt","ext":".md"})", R"("b.txt")"},
      {"basename", R"({"path":"/a/b.txt","ext":"b.txt"})", R"("b.txt")"},
      {"basename", R"({"path":"/a/b.txt","ext":null})", R"("b.txt")"},
      // A segment that is all suffix stays whole, wherever it stands.
      {"basename", R"({"path":".txt","ext":".txt"})", R"(".txt")"},
  });
}

// Only a leading slash makes a path absolute, and the empty path is not.
TEST_F(PathRules, IsAbsoluteLooksAtTheFirstCharacter) {
  expect_all({
      {"is_absolute", R"({"path":""})", "false"},
      {"is_absolute", R"({"path":"/"})", "true"},
      {"is_absolute", R"({"path":"//a"})", "true"},
      {"is_absolute", R"({"path":"./a"})", "false"},
  });
}

// Errors name the argument and the JSON type found, and array elements are named with their index.
// A null argument object or a null value counts as missing. A value one past the largest unsigned
// 64-bit integer is reported as a number, like 1.5, not as an integer. An unknown command answers
// without the group prefix.
TEST_F(PathRules, BadArgumentsAreNamedInTheError) {
  expect_all({
      {"normalize", "null", R"(error: path.normalize: missing argument "path")"},
      {"normalize", R"({"path":5})", R"(error: path.normalize: argument "path" must be a string, found integer)"},
      {"dirname", R"({"path":null})", R"(error: path.dirname: missing argument "path")"},
      {"join", R"({"paths":"a"})", R"(error: path.join: argument "paths" must be an array of strings, found string)"},
      {"join", R"({"paths":["a",{"b":1}]})", R"(error: path.join: argument "paths[1]" must be a string, found object)"},
      {"join", R"({"paths":[18446744073709551616]})",
       R"(error: path.join: argument "paths[0]" must be a string, found number)"},
      {"join", R"({"path":"a"})", R"(error: path.join: missing argument "paths")"},
      {"resolve", R"({"paths":["a",1.5]})",
       R"(error: path.resolve: argument "paths[1]" must be a string, found number)"},
      {"basename", R"({"path":"a","ext":true})",
       R"(error: path.basename: argument "ext" must be a string, found boolean)"},
      {"is_absolute", R"(["a"])", "error: path.is_absolute: arguments must be a JSON object, found array"},
      {"extname", R"("a.b")", "error: path.extname: arguments must be a JSON object, found string"},
      {"relative", R"({"from":"a","to":"b"})", "no such command"},
  });
  // A raw byte payload, not JSON text, is refused with its own wording.
  const bridge::Payload bytes{std::vector<std::uint8_t>{1, 2}};
  EXPECT_EQ(testing::answer_text(testing::call(group, "join", bytes)),
            "error: path.join: arguments must be a JSON object, found raw bytes");
}

}  // namespace
}  // namespace velmora::shell::groups
