#pragma once
// The "image" group: images the page makes from RGBA pixels and later hands
// to other commands by resource id.
//
//   new  {rgba: [0..255, ...], width, height} -> resource id
//        The pixels are a JSON array of byte values, 8-bit RGBA, rows top to
//        bottom; its length must be width * height * 4, both sides at least 1.
//        (A page holding a Uint8Array sends Array.from(bytes).)
//   rgba {rid} -> the pixels as a raw byte reply
//   size {rid} -> {width, height}
//   from_bytes, from_path -> always an error: this build decodes no
//        encoded image formats.

#include "velmora/shell/groups/host_operation_group.hpp"
#include "velmora/shell/groups/resource_table.hpp"

namespace velmora::shell::groups {

class ImageGroup final : public TableGroup<ImageGroup> {
 public:
  explicit ImageGroup(ResourceTables& tables);

 private:
  friend TableGroup<ImageGroup>;
  static std::span<const GroupCommand<ImageGroup>> commands();
  bridge::CommandOutcome make_image(const bridge::CommandCall& call);
  bridge::CommandOutcome describe_image(const bridge::CommandCall& call);

  ResourceTables* tables_;
};

}  // namespace velmora::shell::groups
