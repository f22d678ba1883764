#pragma once
// An image a page made, held in its web view's resource table until closed.

#include "velmora/shell/groups/resource_table.hpp"
#include "velmora/shell/runtime/runtime_window_spec.hpp"

namespace velmora::shell::groups {

class ImageResource final : public Resource {
 public:
  explicit ImageResource(runtime::RgbaImage image) : image_(std::move(image)) {}
  // Never changes after creation, so readers need no lock.
  const runtime::RgbaImage& image() const { return image_; }

 private:
  runtime::RgbaImage image_;
};

}  // namespace velmora::shell::groups
