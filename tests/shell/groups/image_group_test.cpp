// Images made, read and closed through the image and resources groups, as a
// page would call them.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "group_call.hpp"
#include "velmora/shell/groups/image_group.hpp"
#include "velmora/shell/groups/resources_group.hpp"

namespace velmora::shell::groups {
namespace {

using testing::answer;

// Both groups share one ResourceTables, so an image made through images can be closed through
// resources. tables is declared first so that it exists before the groups that refer to it.
class ImageCalls : public ::testing::Test {
 protected:
  ResourceTables tables;
  ImageGroup images{tables};
  ResourcesGroup resources{tables};
};

TEST_F(ImageCalls, NewRgbaSizeCloseRoundTrip) {
  // rgba is a JSON array of bytes, and 2x1 needs 8 of them. Ids in a fresh table start at 1.
  const std::string rid = answer(images, "new", R"({"rgba":[255,0,0,255, 0,128,0,64],"width":2,"height":1})");
  ASSERT_EQ(rid, "1");
  const std::string args = fmt::format(R"({{"rid":{}}})", rid);
  EXPECT_EQ(answer(images, "rgba", args), "bytes: 255,0,0,255,0,128,0,64");
  // nlohmann's default object keeps keys sorted, so height precedes width.
  EXPECT_EQ(answer(images, "size", args), R"({"height":1,"width":2})");
  EXPECT_EQ(answer(images, "new", R"({"rgba":[1,2,3,4],"width":1,"height":1})"), "2");

  // After close, every command on id 1 reports not found, a second close included, while id 2
  // still answers.
  EXPECT_EQ(answer(resources, "close", args), "null");
  EXPECT_EQ(answer(images, "size", args), "error: image.size: resource id 1 not found");
  EXPECT_EQ(answer(images, "rgba", args), "error: image.rgba: resource id 1 not found");
  EXPECT_EQ(answer(resources, "close", args), "error: resources.close: resource id 1 not found");
  EXPECT_EQ(answer(images, "size", R"({"rid":2})"), R"({"height":1,"width":1})");
}

// Each webview has its own table, so both pages get id 1 and neither can see or close the other's.
TEST_F(ImageCalls, AWebViewSeesOnlyItsOwnResources) {
  ASSERT_EQ(answer(images, "new", R"({"rgba":[1,2,3,4],"width":1,"height":1})", "main"), "1");
  EXPECT_EQ(answer(images, "size", R"({"rid":1})", "second"), "error: image.size: resource id 1 not found");
  EXPECT_EQ(answer(resources, "close", R"({"rid":1})", "second"), "error: resources.close: resource id 1 not found");
  EXPECT_EQ(answer(images, "new", R"({"rgba":[9,9,9,9],"width":1,"height":1})", "second"), "1");
  EXPECT_EQ(answer(images, "rgba", R"({"rid":1})", "main"), "bytes: 1,2,3,4");
  EXPECT_EQ(answer(images, "rgba", R"({"rid":1})", "second"), "bytes: 9,9,9,9");
}

TEST_F(ImageCalls, ANonImageResourceIsRefusedByImageCommands) {
  struct Other : Resource {};
  // add returns the new id in main's table. size refuses a resource that is not an image, but
  // close accepts it.
  const ResourceId rid = tables.table_for("main")->add(std::make_shared<Other>());
  EXPECT_EQ(answer(images, "size", fmt::format(R"({{"rid":{}}})", rid)),
            fmt::format("error: image.size: resource id {} is not an image", rid));
  EXPECT_EQ(answer(resources, "close", fmt::format(R"({{"rid":{}}})", rid)), "null");
}

TEST_F(ImageCalls, BadArgumentsAreClearErrors) {
  const struct {
    const char* command;
    const char* arguments;
    const char* expected;
  } cases[] = {
      {"new", R"({"rgba":[1,2,3],"width":1,"height":1})", "error: image.new: a 1x1 image needs 4 RGBA bytes, found 3"},
      {"new", R"({"rgba":[],"width":65536,"height":65536})",
       "error: image.new: a 65536x65536 image needs 17179869184 RGBA bytes, found 0"},
      {"new", R"({"rgba":[],"width":0,"height":5})",
       "error: image.new: an image needs a width and a height of at least 1, found 0x5"},
      {"new", R"({"rgba":[1,2,256,4],"width":1,"height":1})",
       R"(error: image.new: argument "rgba[2]" must be an integer from 0 to 255, found 256)"},
      {"new", R"({"rgba":[1,-2,3,4],"width":1,"height":1})",
       R"(error: image.new: argument "rgba[1]" must be an integer from 0 to 255, found -2)"},
      {"new", R"({"rgba":[1,"2",3,4],"width":1,"height":1})",
       R"(error: image.new: argument "rgba[1]" must be an integer from 0 to 255, found string)"},
      {"new", R"({"rgba":"AQIDBA==","width":1,"height":1})",
       R"(error: image.new: argument "rgba" must be an array of integers from 0 to 255, found string)"},
      {"new", R"({"rgba":[1,2,3,4],"width":1.5,"height":1})",
       R"(error: image.new: argument "width" must be an integer from 0 to 4294967295, found 1.5)"},
      {"new", R"({"rgba":[1,2,3,4],"width":1})", R"(error: image.new: missing argument "height")"},
      {"size", R"({"rid":-1})",
       R"(error: image.size: argument "rid" must be an integer from 0 to 4294967295, found -1)"},
      {"rgba", R"({"rid":4294967296})",
       R"(error: image.rgba: argument "rid" must be an integer from 0 to 4294967295, found 4294967296)"},
      {"size", R"({"rid":"1"})",
       R"(error: image.size: argument "rid" must be an integer from 0 to 4294967295, found string)"},
      {"size", R"({"rid":0})", "error: image.size: resource id 0 not found"},
      {"rgba", "null", R"(error: image.rgba: missing argument "rid")"},
      {"from_bytes", R"({"bytes":[137,80,78,71]})",
       "error: image.from_bytes: decoding images from encoded bytes needs image-format support, which this build "
       "does not have"},
      {"from_path", R"({"path":"/tmp/icon.png"})",
       "error: image.from_path: loading images from files needs image-format support, which this build does not "
       "have"},
      {"crop", "{}", "no such command"},
  };
  for (const auto& c : cases) {
    // Labels each failure with the command and arguments of its case.
    SCOPED_TRACE(fmt::format("{} {}", c.command, c.arguments));
    EXPECT_EQ(answer(images, c.command, c.arguments), c.expected);
  }
  EXPECT_EQ(answer(resources, "close", R"({"rid":true})"),
            R"(error: resources.close: argument "rid" must be an integer from 0 to 4294967295, found boolean)");
  EXPECT_EQ(answer(resources, "close_all", "{}"), "no such command");
  // call skips argument parsing, so raw bytes reach image.new, which wants a JSON object.
  const bridge::Payload bytes{std::vector<std::uint8_t>{1, 2, 3, 4}};
  EXPECT_EQ(testing::answer_text(testing::call(images, "new", bytes)),
            "error: image.new: arguments must be a JSON object, found raw bytes");
  // No refused call made a table for "main", so find still returns nullptr.
  EXPECT_EQ(tables.find("main"), nullptr) << "a refused call must not create anything";
}

}  // namespace
}  // namespace velmora::shell::groups
