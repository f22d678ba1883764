/*
 * Keeps resources per web view. Each ResourceTable maps numeric ids to shared resources under its
 * own mutex. ResourceTables maps web view labels to tables, making an empty table the first time a
 * label is asked for through table_for. Tables are handed out as shared pointers, so a caller
 * holding one keeps it alive after its label is removed. find only looks a table up and never
 * makes one.
 */
#include "velmora/shell/groups/resource_table.hpp"

namespace velmora::shell::groups {

ResourceId ResourceTable::add(std::shared_ptr<Resource> resource) {
  std::lock_guard guard(lock_);
  // Id 0 is never handed out, so a page's unset id is never some resource.
  while (next_ == 0 || resources_.contains(next_)) ++next_;
  const ResourceId id = next_++;
  resources_.emplace(id, std::move(resource));
  return id;
}

std::shared_ptr<Resource> ResourceTable::find(ResourceId id) const {
  std::lock_guard guard(lock_);
  auto it = resources_.find(id);
  return it == resources_.end() ? nullptr : it->second;
}

bool ResourceTable::remove(ResourceId id) {
  std::shared_ptr<Resource> removed;  // released after the lock
  std::lock_guard guard(lock_);
  auto it = resources_.find(id);
  if (it == resources_.end()) return false;
  removed = std::move(it->second);
  resources_.erase(it);
  return true;
}

std::size_t ResourceTable::size() const {
  std::lock_guard guard(lock_);
  return resources_.size();
}

std::shared_ptr<ResourceTable> ResourceTables::table_for(std::string_view webview_label) {
  std::lock_guard guard(lock_);
  auto it = tables_.find(webview_label);
  // A label seen for the first time gets a new empty table, so this call never returns null.
  if (it == tables_.end()) it = tables_.emplace(std::string(webview_label), std::make_shared<ResourceTable>()).first;
  return it->second;
}

std::shared_ptr<ResourceTable> ResourceTables::find(std::string_view webview_label) const {
  std::lock_guard guard(lock_);
  auto it = tables_.find(webview_label);
  return it == tables_.end() ? nullptr : it->second;
}

void ResourceTables::remove(std::string_view webview_label) {
  std::shared_ptr<ResourceTable> removed;  // released after the lock
  std::lock_guard guard(lock_);
  auto it = tables_.find(webview_label);
  if (it == tables_.end()) return;
  removed = std::move(it->second);
  tables_.erase(it);
}

}  // namespace velmora::shell::groups
