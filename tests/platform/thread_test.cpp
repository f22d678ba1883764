/*
 * Checks spawn_thread from start to join. look_around runs on each spawned thread and records what
 * the OS and the platform layer report there: the stack size, the kernel thread name, the reported
 * name and the main-thread flag. The tests compare those records with what was requested. Further
 * tests check four things: the work runs once and its move-only result comes back, the input
 * reaches the work only by moves, a fatal_stop on the thread comes back as the join error, and a
 * start the system refuses returns that error without running the work.
 */
#include <gtest/gtest.h>
#include <pthread.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <memory>
#include <string>

#include "velmora/platform/fatal_stop.hpp"
#include "velmora/platform/main_thread.hpp"
#include "velmora/platform/thread.hpp"

namespace velmora::platform {
namespace {

// 8 MiB, requested here and expected back unchanged from the spawned thread's own attributes.
constexpr std::size_t context_stack_size = 8'388'608;

struct SeenOnThread {
  std::size_t stack_size = 0;
  std::string os_name;
  std::string report_name;
  bool main_thread = true;
};

// Runs on the spawned thread. If pthread_getattr_np fails, stack_size stays 0, and the size check
// then fails.
SeenOnThread look_around() {
  SeenOnThread seen;
  pthread_attr_t attributes;
  if (pthread_getattr_np(pthread_self(), &attributes) == 0) {
    pthread_attr_getstacksize(&attributes, &seen.stack_size);
    pthread_attr_destroy(&attributes);
  }
  // The kernel keeps at most 15 bytes of a thread name plus the terminator, so a zeroed 64-byte
  // buffer holds any name it returns.
  char name[64] = {};
  pthread_getname_np(pthread_self(), name, sizeof name);
  seen.os_name = name;
  seen.report_name = platform::current_thread_name();
  seen.main_thread = is_main_thread();
  return seen;
}

TEST(SpawnThread, RunsWithTheStackSizeAndNamesAsked) {
  struct Case {
    std::string name;
    std::string os_name;
  };
  // The OS name is the requested name cut to at most 15 bytes, never inside a multi-byte
  // character. The first case keeps 15 bytes, and the last keeps only the 14 bytes before a
  // character that would not fit whole. The reported name always keeps the full text.
  const Case cases[] = {
      {"creates the generated app context", "creates the gen"},
      {"short", "short"},
      {"exactly fifteen", "exactly fifteen"},
      {"fourteen bytes\xc3\xa9 and more", "fourteen bytes"},  // é would straddle the cut
  };
  ASSERT_TRUE(is_main_thread());
  for (const Case& c : cases) {
    auto handle = spawn_thread({c.name, context_stack_size}, look_around);
    ASSERT_TRUE(handle) << handle.error().describe();
    EXPECT_EQ(handle->name(), c.name);
    auto seen = handle->join();
    ASSERT_TRUE(seen) << seen.error().message;
    EXPECT_EQ(seen->stack_size, context_stack_size) << c.name;
    EXPECT_EQ(seen->os_name, c.os_name);
    EXPECT_EQ(seen->report_name, c.name);
    EXPECT_FALSE(seen->main_thread);
  }
}

TEST(SpawnThread, HandsBackWhatTheWorkMadeOnce) {
  std::atomic<int> runs = 0;
  auto owned = std::make_unique<std::string>("moved into the thread");
  // The lambda owns a unique_ptr, so it can only be moved. This also shows that spawn_thread
  // accepts move-only work and that join hands back a move-only result.
  auto handle = spawn_thread({"worker", 1 << 20}, [&runs, owned = std::move(owned)]() mutable {
    ++runs;
    return std::move(owned);
  });
  ASSERT_TRUE(handle);
  auto result = handle->join();
  ASSERT_TRUE(result);
  EXPECT_EQ(**result, "moved into the thread");
  // runs is atomic because it is written on the worker and read here; exactly one call is
  // expected.
  EXPECT_EQ(runs, 1);
}

TEST(SpawnThread, TheInputReachesTheWorkByMovesAlone) {
  struct CopyCounted {
    explicit CopyCounted(int* copies) : copies(copies) {}
    // Only the copy constructor bumps the shared counter, so a count of zero afterwards means the
    // argument travelled from the call into the work by moves alone.
    CopyCounted(const CopyCounted& other) : copies(other.copies) { ++*copies; }
    CopyCounted(CopyCounted&&) = default;
    int* copies;
  };
  int copies = 0;
  auto handle = spawn_thread(
      {"worker", 1 << 20}, [](CopyCounted input) { return input.copies; }, CopyCounted(&copies));
  ASSERT_TRUE(handle);
  auto result = handle->join();
  ASSERT_TRUE(result);
  EXPECT_EQ(*result, &copies);
  EXPECT_EQ(copies, 0);
}

TEST(SpawnThread, AFatalStopOnTheThreadComesBackAsItsPayload) {
  auto handle =
      spawn_thread({"failing worker", 1 << 20}, []() -> int { platform::fatal_stop("the work could not be done"); });
  ASSERT_TRUE(handle);
  auto result = handle->join();
  // The worker's fatal_stop comes back as an error with its message and a nonzero source line,
  // instead of ending the process.
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().message, "the work could not be done");
  EXPECT_NE(result.error().line, 0u);
  // Still here: the stop ended only the thread.
}

TEST(SpawnThread, AStartTheSystemRefusesReturnsItsErrorAndRunsNothing) {
  struct Case {
    std::size_t stack_size;
    int code;
  };
  // No room for the stack; a stack below the system's minimum.
  for (const Case& c : {Case{SIZE_MAX / 2, EAGAIN}, Case{1, EINVAL}}) {
    std::atomic<bool> ran = false;
    // ran becomes true only if the work starts, so every refused start must leave it false.
    auto handle = spawn_thread({"never runs", c.stack_size}, [&ran] { return ran = true; });
    ASSERT_FALSE(handle) << c.stack_size;
    EXPECT_EQ(handle.error().code, c.code) << handle.error().describe_with_kind();
    // describe must match the text built straight from the expected errno, so the system's error
    // reaches the caller unchanged.
    EXPECT_EQ(handle.error().describe(), OsError::from_errno(c.code).describe());
    EXPECT_FALSE(ran);
  }
}

TEST(OsError, DescribesCodeKindAndSystemText) {
  // EAGAIN maps to WouldBlock. describe_with_kind adds the kind after the code inside the same
  // parentheses.
  const OsError error = OsError::from_errno(EAGAIN);
  EXPECT_EQ(error.kind, OsErrorKind::WouldBlock);
  EXPECT_EQ(error.describe(), "Resource temporarily unavailable (os error 11)");
  EXPECT_EQ(error.describe_with_kind(), "Resource temporarily unavailable (os error 11, WouldBlock)");
}

}  // namespace
}  // namespace velmora::platform
