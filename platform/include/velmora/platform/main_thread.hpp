#pragma once

namespace velmora::platform {

// Records the calling thread as the main thread. The process entry calls it
// first; a static initializer of this library records it before that.
void record_main_thread();

// Whether the calling thread is the recorded main thread.
bool is_main_thread();

}  // namespace velmora::platform
