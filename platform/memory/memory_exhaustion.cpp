// Replacement of every global allocation function. A block that cannot be
// obtained ends the process at once: one line on standard error, then abort.
// Nothing unwinds, no destructor runs. The nothrow forms keep their promise
// and give nullptr, since their callers handle the failure themselves.
//
// Under the sanitizers this file is empty: they own operator new and report
// exhausted memory themselves.

#ifndef VELMORA_SANITIZE

#include <cstddef>
#include <cstdlib>
#include <new>
#include <string_view>

#include "velmora/platform/standard_error.hpp"

namespace {

// Formats into a stack buffer: the heap is what just failed.
[[noreturn]] void report_exhausted_memory(std::size_t size) noexcept {
  constexpr char head[] = "memory allocation of ";
  constexpr char tail[] = " bytes failed\n";
  char line[sizeof head + 20 + sizeof tail];
  std::size_t length = 0;
  for (const char c : head)
    if (c != '\0') line[length++] = c;
  char digits[20];
  std::size_t count = 0;
  do {
    digits[count++] = static_cast<char>('0' + size % 10);
    size /= 10;
  } while (size != 0);
  while (count != 0) line[length++] = digits[--count];
  for (const char c : tail)
    if (c != '\0') line[length++] = c;

  velmora::platform::write_standard_error(std::string_view(line, length));
  std::abort();
}

void* try_allocate(std::size_t size, std::size_t alignment) noexcept {
  if (size == 0) size = 1;
  if (alignment <= alignof(std::max_align_t)) return std::malloc(size);
  void* block = nullptr;
  return ::posix_memalign(&block, alignment, size) == 0 ? block : nullptr;
}

// As the standard asks, an installed new-handler gets its chance first.
void* allocate_or_stop(std::size_t size, std::size_t alignment) {
  for (;;) {
    if (void* block = try_allocate(size, alignment)) return block;
    const std::new_handler handler = std::get_new_handler();
    if (handler == nullptr) report_exhausted_memory(size);
    handler();
  }
}

void* allocate_or_null(std::size_t size, std::size_t alignment) noexcept {
  for (;;) {
    if (void* block = try_allocate(size, alignment)) return block;
    const std::new_handler handler = std::get_new_handler();
    if (handler == nullptr) return nullptr;
    try {
      handler();
    } catch (const std::bad_alloc&) {
      return nullptr;
    }
  }
}

constexpr std::size_t plain = alignof(std::max_align_t);

std::size_t to_size(std::align_val_t alignment) { return static_cast<std::size_t>(alignment); }

}  // namespace

void* operator new(std::size_t size) { return allocate_or_stop(size, plain); }
void* operator new[](std::size_t size) { return allocate_or_stop(size, plain); }
void* operator new(std::size_t size, std::align_val_t alignment) { return allocate_or_stop(size, to_size(alignment)); }
void* operator new[](std::size_t size, std::align_val_t alignment) {
  return allocate_or_stop(size, to_size(alignment));
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return allocate_or_null(size, plain); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return allocate_or_null(size, plain); }
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return allocate_or_null(size, to_size(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return allocate_or_null(size, to_size(alignment));
}

void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
void operator delete(void* block, std::align_val_t) noexcept { std::free(block); }
void operator delete[](void* block, std::align_val_t) noexcept { std::free(block); }
void operator delete(void* block, std::size_t, std::align_val_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept { std::free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete(void* block, std::align_val_t, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete[](void* block, std::align_val_t, const std::nothrow_t&) noexcept { std::free(block); }

#endif  // VELMORA_SANITIZE
