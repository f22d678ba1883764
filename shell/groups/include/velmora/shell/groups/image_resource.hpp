#pragma once
// An image a page made, held in its web view's resource table until closed.

#include "velmora/shell/groups/resource_table.hpp"
#include "velmora/shell/runtime_window_spec.hpp"

namespace velmora::shell {

class ImageResource final : public Resource {
 public:
  explicit ImageResource(RgbaImage image) : image_(std::move(image)) {}
  // Never changes after creation, so readers need no lock.
  const RgbaImage& image() const { return image_; }

 private:
  RgbaImage image_;
};

}  // namespace velmora::shell
