#pragma once
// Shared application state: at most one record per record type, behind one
// lock. The first record of a type stays; records live as long as the store.
// A record type names itself with `static constexpr std::string_view
// record_name`, so that a missing record can be reported readably.

#include <memory>
#include <mutex>
#include <string_view>
#include <typeindex>
#include <unordered_map>

namespace velmora::shell::groups {

class SharedStateStore {
 public:
  // Reports whether the record was added. A record of a type already held
  // is discarded after the lock is released.
  template <class T>
  bool add(std::unique_ptr<T> record) {
    std::shared_ptr<void> held(std::move(record));  // outlives the lock: a refused record dies unlocked
    std::lock_guard guard(lock_);
    return records_.try_emplace(typeid(T), std::move(held)).second;
  }

  // The record of type T, or nullptr.
  template <class T>
  T* find() const {
    std::lock_guard guard(lock_);
    auto it = records_.find(typeid(T));
    return it == records_.end() ? nullptr : static_cast<T*>(it->second.get());
  }

  // The record of type T; a missing record is a fatal stop naming the type.
  template <class T>
  T& get() const {
    if (T* record = find<T>()) return *record;
    fail_missing_record(T::record_name);
  }

 private:
  [[noreturn]] static void fail_missing_record(std::string_view record_name);

  mutable std::mutex lock_;
  std::unordered_map<std::type_index, std::shared_ptr<void>> records_;
};

}  // namespace velmora::shell::groups
