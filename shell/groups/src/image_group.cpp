/*
 * Serves the "image" command group. make_image checks a width, a height and an RGBA byte list,
 * wraps them in an ImageResource, and adds it to the calling web view's resource table.
 * describe_image looks an id up in the same table and answers with its bytes or its size. A static
 * table maps command names to these members. Its two decoding commands always return an error.
 */
#include "velmora/shell/groups/image_group.hpp"

#include <cstdint>
#include <memory>

#include <fmt/format.h>

#include "velmora/shell/groups/command_arguments.hpp"
#include "velmora/shell/groups/image_resource.hpp"

namespace velmora::shell::groups {

ImageGroup::ImageGroup(ResourceTables& tables) : TableGroup("image"), tables_(&tables) {}

std::span<const GroupCommand<ImageGroup>> ImageGroup::commands() {
  using Call = const bridge::CommandCall&;
  // "rgba" and "size" share describe_image, which branches on call.command to choose its answer.
  static constexpr GroupCommand<ImageGroup> table[] = {
      {"new", [](ImageGroup& g, Call call) { return g.make_image(call); }},
      {"rgba", [](ImageGroup& g, Call call) { return g.describe_image(call); }},
      {"size", [](ImageGroup& g, Call call) { return g.describe_image(call); }},
      {"from_bytes",
       [](ImageGroup&, Call) -> bridge::CommandOutcome {
         // These entries ignore the call and always fail with this error.
         return bridge::CommandError{
             "image.from_bytes: decoding images from encoded bytes needs image-format support, "
             "which this build does not have"};
       }},
      {"from_path",
       [](ImageGroup&, Call) -> bridge::CommandOutcome {
         return bridge::CommandError{
             "image.from_path: loading images from files needs image-format support, "
             "which this build does not have"};
       }},
  };
  return table;
}

bridge::CommandOutcome ImageGroup::make_image(const bridge::CommandCall& call) {
  auto arguments = CommandArguments::of(name(), call);
  if (!arguments) return arguments.error();
  // Arguments are read in the order width, height, rgba, so the first missing or malformed one is
  // the error reported.
  auto width = arguments->u32("width");
  if (!width) return width.error();
  auto height = arguments->u32("height");
  if (!height) return height.error();
  auto rgba = arguments->byte_list("rgba");
  if (!rgba) return rgba.error();
  // An empty image would reach the toolkit as an invalid icon.
  if (*width == 0 || *height == 0)
    return arguments->error(
        fmt::format("an image needs a width and a height of at least 1, found {}x{}", *width, *height));
  // Four bytes per pixel: a 2x3 image needs 2*3*4 = 24 bytes, and any other length is refused.
  const std::uint64_t expected = std::uint64_t{*width} * *height * 4;  // cannot overflow: both fit in 32 bits
  if (rgba->size() != expected)
    return arguments->error(
        fmt::format("a {}x{} image needs {} RGBA bytes, found {}", *width, *height, expected, rgba->size()));
  auto image =
      std::make_shared<ImageResource>(runtime::RgbaImage{.width = *width, .height = *height, .rgba = std::move(*rgba)});
  // The returned id belongs to the caller's own table. describe_image looks ids up in the caller's
  // table too, so the number only means this image to the web view that made it.
  const ResourceId rid = tables_->table_for(call.caller.webview_label)->add(std::move(image));
  return bridge::Payload{nlohmann::json(rid)};
}

bridge::CommandOutcome ImageGroup::describe_image(const bridge::CommandCall& call) {
  auto arguments = CommandArguments::of(name(), call);
  if (!arguments) return arguments.error();
  auto rid = arguments->u32("rid");
  if (!rid) return rid.error();
  // The id is looked up as a generic resource first, so a missing id and a resource of another
  // kind give different messages.
  auto resource = tables_->find_as<Resource>(call.caller.webview_label, *rid);
  if (!resource) return arguments->error(fmt::format("resource id {} not found", *rid));
  auto image = std::dynamic_pointer_cast<ImageResource>(resource);
  if (!image) return arguments->error(fmt::format("resource id {} is not an image", *rid));
  // "rgba" answers with the byte list itself. Any other command routed here, that is "size", gets
  // a width and height object.
  if (call.command == "rgba") return bridge::Payload{image->image().rgba};
  return bridge::Payload{nlohmann::json{{"width", image->image().width}, {"height", image->image().height}}};
}

}  // namespace velmora::shell::groups
