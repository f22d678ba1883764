#pragma once
// Objects a page creates through host operations (images, menus) and then
// names by id. Each web view has its own table, so one page can neither see
// nor close another page's objects.

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace velmora::shell::groups {

using ResourceId = std::uint32_t;

class Resource {
 public:
  virtual ~Resource() = default;
};

class ResourceTable {
 public:
  // Ids come from the table's counter, starting at 1; after a wrap the
  // counter skips ids that are still held.
  ResourceId add(std::shared_ptr<Resource> resource);

  std::shared_ptr<Resource> find(ResourceId id) const;

  // The resource if it exists and is a T.
  template <class T>
  std::shared_ptr<T> find_as(ResourceId id) const {
    return std::dynamic_pointer_cast<T>(find(id));
  }

  // Reports whether the id was held. The resource itself dies once the
  // last call using it lets go.
  bool remove(ResourceId id);

  std::size_t size() const;

 private:
  mutable std::mutex lock_;
  ResourceId next_ = 1;
  std::unordered_map<ResourceId, std::shared_ptr<Resource>> resources_;
};

// Resource `id` of `table` when there is a table and it holds a T there;
// nullptr otherwise.
template <class T>
std::shared_ptr<T> find_resource(const ResourceTable* table, ResourceId id) {
  return table != nullptr ? table->find_as<T>(id) : nullptr;
}

// Every web view's table, keyed by web view label. Owned by the application
// manager and handed to the groups by reference.
class ResourceTables {
 public:
  // The web view's table, made empty on first use.
  std::shared_ptr<ResourceTable> table_for(std::string_view webview_label);

  // The web view's table, or nullptr when it never made a resource.
  std::shared_ptr<ResourceTable> find(std::string_view webview_label) const;

  // The web view's resource `id` when it exists and is a T; nullptr otherwise.
  template <class T>
  std::shared_ptr<T> find_as(std::string_view webview_label, ResourceId id) const {
    return find_resource<T>(find(webview_label).get(), id);
  }

  // Drops a closed web view's table with everything in it.
  void remove(std::string_view webview_label);

 private:
  mutable std::mutex lock_;
  std::map<std::string, std::shared_ptr<ResourceTable>, std::less<>> tables_;
};

}  // namespace velmora::shell::groups
