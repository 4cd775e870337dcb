// Allocation hooks and their defaults.  Nothing else in the library calls
// the system allocator: every block is obtained, resized and released
// through the three hooks, always with the exact byte size it was last given.

#include "zrv-impl.h"

#include <cstdio>
#include <cstdlib>

extern "C" {

void *__zrv_default_allocate(size_t size) noexcept {
  void *p = std::malloc(size);
  if (p == nullptr) {
    std::fprintf(stderr, "Zorvan: Cannot allocate memory (size=%lu)\n", static_cast<unsigned long>(size));
    std::abort();
  }
  return p;
}

void *__zrv_default_reallocate(void *block, size_t old_size, size_t new_size) noexcept {
  void *p = std::realloc(block, new_size);
  if (p == nullptr) {
    std::fprintf(stderr, "Zorvan: Cannot reallocate memory (old_size=%lu new_size=%lu)\n",
                 static_cast<unsigned long>(old_size), static_cast<unsigned long>(new_size));
    std::abort();
  }
  return p;
}

void __zrv_default_free(void *block, size_t) noexcept { std::free(block); }

zrv_alloc_fn __zrv_allocate_func = __zrv_default_allocate;
zrv_realloc_fn __zrv_reallocate_func = __zrv_default_reallocate;
zrv_free_fn __zrv_free_func = __zrv_default_free;

void zrv_set_memory_functions(zrv_alloc_fn alloc_func, zrv_realloc_fn realloc_func,
                              zrv_free_fn free_func) noexcept {
  __zrv_allocate_func = alloc_func ? alloc_func : __zrv_default_allocate;
  __zrv_reallocate_func = realloc_func ? realloc_func : __zrv_default_reallocate;
  __zrv_free_func = free_func ? free_func : __zrv_default_free;
}

void zrv_get_memory_functions(zrv_alloc_fn *alloc_func, zrv_realloc_fn *realloc_func,
                              zrv_free_fn *free_func) noexcept {
  if (alloc_func) *alloc_func = __zrv_allocate_func;
  if (realloc_func) *realloc_func = __zrv_reallocate_func;
  if (free_func) *free_func = __zrv_free_func;
}

}  // extern "C"
