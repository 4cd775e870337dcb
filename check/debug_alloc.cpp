// The debugging allocator of the check harness.
//
// Every block of n bytes is one raw area of n + 16 bytes from the
// library's default allocation function:
//
//   raw            raw + 8 = p                    p + n          raw + n + 16
//   | 0xCAFEBABEDEADBEEF - p | the caller's n bytes | 0xABACADABAEDEEDAB - p |
//
// The red-zone words depend on the block's address, so a word copied from
// another block does not pass for an intact one; the trailing word sits at
// an address of any alignment and is stored and compared byte-exact.  A
// record {ptr, nbytes, next} for each live block (also from the default
// allocation function) sits on the list tests_blocks, newest first.
// Reallocation and release look the record up (walking the whole list),
// insist on the size the caller passes, and check both red zones before
// they touch the block.  Every error prints one line to standard error
// and aborts.

#include "check/tests.h"
#include "zrv-impl.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

extern "C" {
tests_block *tests_blocks = nullptr;
}

namespace {

constexpr uint64_t LEADING_MARK = 0xCAFEBABEDEADBEEFull;
constexpr uint64_t TRAILING_MARK = 0xABACADABAEDEEDABull;
constexpr size_t RED_ZONES = 16;

[[noreturn]] void fail(const char *message) {
  std::fputs(message, stderr);
  std::abort();
}

uint64_t address(const void *p) { return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(p)); }

void write_zones(char *p, size_t n) {
  const uint64_t lead = LEADING_MARK - address(p), trail = TRAILING_MARK - address(p);
  std::memcpy(p - 8, &lead, 8);
  std::memcpy(p + n, &trail, 8);
}

// Aborts with "in <where>: redzone clobbered ..." when a zone is damaged.
void check_zones(const char *p, size_t n, bool in_free) {
  uint64_t lead, trail;
  std::memcpy(&lead, p - 8, 8);
  std::memcpy(&trail, p + n, 8);
  if (lead != LEADING_MARK - address(p))
    fail(in_free ? "in free: redzone clobbered before block\n" : "in realloc: redzone clobbered before block\n");
  if (trail != TRAILING_MARK - address(p))
    fail(in_free ? "in free: redzone clobbered after block\n" : "in realloc: redzone clobbered after block\n");
}

// The record of ptr, or an abort with "tests_free(): attempt to free bad pointer".
tests_block **find_for_free(void *ptr) {
  tests_block **link = tests_find_block(ptr);
  if (link == nullptr) {
    std::fprintf(stderr, "tests_free(): attempt to free bad pointer %p\n", ptr);
    std::abort();
  }
  return link;
}

}  // namespace

extern "C" {

tests_block **tests_find_block(void *ptr) noexcept {
  for (tests_block **link = &tests_blocks; *link != nullptr; link = &(*link)->next)
    if ((*link)->ptr == ptr) return link;
  return nullptr;
}

int tests_block_known(void *ptr) noexcept { return tests_find_block(ptr) != nullptr; }

void *tests_allocate(size_t size) noexcept {
  if (size == 0) fail("tests_allocate(): attempt to allocate 0 bytes\n");
  auto *block = static_cast<tests_block *>(__zrv_default_allocate(sizeof(tests_block)));
  block->next = tests_blocks;
  tests_blocks = block;
  char *p = static_cast<char *>(__zrv_default_allocate(size + RED_ZONES)) + 8;
  write_zones(p, size);
  block->nbytes = size;
  block->ptr = p;
  return p;
}

void *tests_reallocate(void *ptr, size_t old_size, size_t new_size) noexcept {
  if (new_size == 0) {
    std::fprintf(stderr, "tests_reallocate(): attempt to reallocate %p to 0 bytes\n", ptr);
    std::abort();
  }
  tests_block **link = tests_find_block(ptr);
  if (link == nullptr) {
    std::fprintf(stderr, "tests_reallocate(): attempt to reallocate bad pointer %p\n", ptr);
    std::abort();
  }
  tests_block *block = *link;
  if (block->nbytes != old_size) {
    std::fprintf(stderr, "tests_reallocate(): bad old size %lu, should be %lu\n", static_cast<unsigned long>(old_size),
                 static_cast<unsigned long>(block->nbytes));
    std::abort();
  }
  check_zones(static_cast<char *>(ptr), old_size, false);
  char *raw = static_cast<char *>(
      __zrv_default_reallocate(static_cast<char *>(ptr) - 8, old_size + RED_ZONES, new_size + RED_ZONES));
  char *p = raw + 8;
  write_zones(p, new_size);
  block->ptr = p;
  block->nbytes = new_size;
  return p;
}

void tests_free(void *ptr, size_t size) noexcept {
  tests_block *block = *find_for_free(ptr);
  if (block->nbytes != size) {
    std::fprintf(stderr, "tests_free(): bad size %lu, should be %lu\n", static_cast<unsigned long>(size),
                 static_cast<unsigned long>(block->nbytes));
    std::abort();
  }
  tests_free_unsized(ptr);
}

void tests_free_unsized(void *ptr) noexcept {
  tests_block **link = find_for_free(ptr);
  tests_block *block = *link;
  *link = block->next;
  check_zones(static_cast<char *>(ptr), block->nbytes, true);
  __zrv_default_free(static_cast<char *>(ptr) - 8, block->nbytes + RED_ZONES);
  __zrv_default_free(block, sizeof(tests_block));
}

void tests_install_allocator(void) noexcept { zrv_set_memory_functions(tests_allocate, tests_reallocate, tests_free); }

void tests_memory_end(void) noexcept {
  if (tests_blocks == nullptr) return;
  unsigned count = 0;
  for (const tests_block *b = tests_blocks; b != nullptr; b = b->next) ++count;
  std::fprintf(stderr, "tests_memory_end(): not all memory freed\n");
  std::fprintf(stderr, "    %u blocks remaining\n", count);
  std::abort();
}

}  // extern "C"
