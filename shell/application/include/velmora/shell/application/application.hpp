#pragma once
// The built application: the runtime until the run takes it, the setup step
// until the ready event runs it, and the shared application manager.

#include <memory>
#include <mutex>
#include <thread>

#include "velmora/assets/front_end_asset_set.hpp"
#include "velmora/shell/application/application_builder.hpp"
#include "velmora/shell/application/application_manager.hpp"
#include "velmora/shell/groups/application_handle.hpp"
#include "velmora/shell/runtime/runtime.hpp"

namespace velmora::shell::application {

// The thread the event loop runs on. The build and the run record it, as the
// application's parts are to hold it; nothing in the shell reads it back.
class MainThreadRecord {
 public:
  void record(std::thread::id id) {
    std::lock_guard guard(lock_);
    id_ = id;
  }
  std::thread::id id() const {
    std::lock_guard guard(lock_);
    return id_;
  }

 private:
  mutable std::mutex lock_;
  std::thread::id id_;
};

class Application final : public assets::AssetHost {
 public:
  std::unique_ptr<runtime::Runtime> runtime;
  SetupStep setup;
  std::shared_ptr<ApplicationManager> manager;
  groups::ApplicationHandle handle;
  std::shared_ptr<MainThreadRecord> main_thread = std::make_shared<MainThreadRecord>();
  bool set_up = false;
};

}  // namespace velmora::shell::application
