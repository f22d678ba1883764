#pragma once
// The application context is built on a thread of its own with an 8 MiB
// stack, never on the main thread.

#include <cstddef>
#include <string_view>

#include "velmora/assets/front_end_asset_set.hpp"
#include "velmora/definition/app_context.hpp"

namespace velmora::src::app {

inline constexpr std::size_t context_thread_stack_size = 8'388'608;
// 32 characters: what the thread is for.
inline constexpr std::string_view context_thread_name = "casement:generated-context-build";

using ContextBuilder = definition::AppContext (*)(assets::FrontEndAssetSet);

// Runs `build` once on the context thread with the set and waits for it.
// A thread that cannot start is a fatal stop; a build that fails on it ends
// the process with one more line and exit code 101, without unwinding.
definition::AppContext create_app_context_on_thread(assets::FrontEndAssetSet set,
                                                    ContextBuilder build = &definition::build_app_context,
                                                    std::size_t stack_size = context_thread_stack_size);

}  // namespace velmora::src::app
