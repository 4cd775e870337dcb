// A counting allocator for tests: installed through the allocation hooks,
// it records every live block with its size, checks that every resize and
// release passes exactly the size the block was last given, and counts
// calls per hook.  Use through the CountingAllocTest fixture or the
// CountingAllocScope guard.

#ifndef ZRV_TEST_COUNTING_ALLOC_H
#define ZRV_TEST_COUNTING_ALLOC_H

#include "zrv-impl.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace testalloc {

struct Event {
  char kind;  // 'a' allocate, 'r' reallocate, 'f' free
  size_t size;      // allocate/free: the size; reallocate: the new size
  size_t old_size;  // reallocate: the old size
  void *block;
};

struct State {
  std::map<void *, size_t> live;
  std::vector<Event> events;
  std::vector<std::string> errors;
  size_t allocs = 0, reallocs = 0, frees = 0;
};

inline State &state() {
  static State s;
  return s;
}

inline void *alloc(size_t n) {
  State &s = state();
  void *p = std::malloc(n ? n : 1);
  s.live[p] = n;
  s.events.push_back({'a', n, 0, p});
  ++s.allocs;
  return p;
}

inline void *realloc_(void *p, size_t old_size, size_t new_size) {
  State &s = state();
  auto it = s.live.find(p);
  if (it == s.live.end())
    s.errors.push_back("reallocate of an unknown block");
  else if (it->second != old_size)
    s.errors.push_back("reallocate with old_size " + std::to_string(old_size) + " of a block of " +
                       std::to_string(it->second));
  if (it != s.live.end()) s.live.erase(it);
  void *q = std::realloc(p, new_size ? new_size : 1);
  s.live[q] = new_size;
  s.events.push_back({'r', new_size, old_size, q});
  ++s.reallocs;
  return q;
}

inline void free_(void *p, size_t n) {
  State &s = state();
  auto it = s.live.find(p);
  if (it == s.live.end())
    s.errors.push_back("free of an unknown block");
  else if (it->second != n)
    s.errors.push_back("free with size " + std::to_string(n) + " of a block of " + std::to_string(it->second));
  if (it != s.live.end()) s.live.erase(it);
  s.events.push_back({'f', n, 0, p});
  ++s.frees;
  std::free(p);
}

// Installs the counting hooks for its lifetime; on destruction restores the
// defaults and reports leaks and size mismatches as test failures.
struct Scope {
  Scope() {
    state() = State{};
    zrv_set_memory_functions(alloc, realloc_, free_);
  }
  ~Scope() {
    zrv_set_memory_functions(nullptr, nullptr, nullptr);
    State &s = state();
    for (auto &e : s.errors) ADD_FAILURE() << "allocator: " << e;
    EXPECT_TRUE(s.live.empty()) << s.live.size() << " block(s) still allocated";
  }
  Scope(const Scope &) = delete;
  Scope &operator=(const Scope &) = delete;
};

}  // namespace testalloc

#endif
