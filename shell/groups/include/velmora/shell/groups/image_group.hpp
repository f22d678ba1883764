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

#include "velmora/shell/groups/resource_table.hpp"
#include "velmora/shell/host_operation_group.hpp"

namespace velmora::shell {

class ImageGroup final : public HostOperationGroup {
 public:
  explicit ImageGroup(ResourceTables& tables);
  CommandOutcome handle_command(const CommandCall& call) override;

 private:
  CommandOutcome make_image(const CommandCall& call);
  CommandOutcome describe_image(const CommandCall& call);

  ResourceTables* tables_;
};

}  // namespace velmora::shell
