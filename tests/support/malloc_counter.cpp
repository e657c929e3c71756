/*
 * Defines malloc, calloc, realloc, the aligned allocators and free with C linkage, so they stand
 * in for the C library's own for the whole process. Each allocating call adds one to a single
 * atomic counter. Each free of a non-null block adds one to a second counter. Every call is then
 * handed on to the matching __libc_ entry. allocation_count and free_count only read the two
 * totals.
 */
#include "malloc_counter.h"

#include <atomic>
#include <cstddef>

// glibc's own allocator entries, which the counting malloc family forwards to.
// NOLINTBEGIN(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp)
extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* block, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
void __libc_free(void* block);
}
// NOLINTEND(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp)

namespace {
std::atomic<uint64_t> g_allocations{0};
std::atomic<uint64_t> g_frees{0};
// Relaxed ordering is enough because the counter is only summed and orders no other memory, so any
// thread may call this at once.
void count() { g_allocations.fetch_add(1, std::memory_order_relaxed); }
}  // namespace

extern "C" {

void* malloc(size_t size) {
  count();
  return __libc_malloc(size);
}

void* calloc(size_t count_, size_t size) {
  count();
  return __libc_calloc(count_, size);
}

void* realloc(void* block, size_t size) {
  count();
  return __libc_realloc(block, size);
}

void* aligned_alloc(size_t alignment, size_t size) {
  count();
  return __libc_memalign(alignment, size);
}

void* memalign(size_t alignment, size_t size) {
  count();
  return __libc_memalign(alignment, size);
}

int posix_memalign(void** out, size_t alignment, size_t size) {
  count();
  *out = __libc_memalign(alignment, size);
  return *out != nullptr ? 0 : 12;  // ENOMEM
}

void free(void* block) {
  // A null free is passed on but not counted, as free_count promises.
  if (block != nullptr) g_frees.fetch_add(1, std::memory_order_relaxed);
  __libc_free(block);
}

}  // extern "C"

namespace vox_test {
uint64_t allocation_count() { return g_allocations.load(std::memory_order_relaxed); }
uint64_t free_count() { return g_frees.load(std::memory_order_relaxed); }
}  // namespace vox_test
