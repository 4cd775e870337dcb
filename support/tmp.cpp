// Temporary space: the heap chain behind an operation's marker.
//
// Small areas come from the caller's stack frame (see TmpScope in
// zrv-impl.h); an area above ZRV_TMP_STACK_MAX bytes is a heap block of
// size + 16 bytes whose 16-byte header links it to the block allocated
// before it and records its total size.  The marker always points at the
// newest block, so releasing walks the chain newest first, one free per
// block, with no searching.

#include "zrv-impl.h"

static_assert(sizeof(tmp_block) == 16, "temporary block header is 16 bytes");

extern "C" {

void *__zrv_tmp_reentrant_alloc(tmp_marker *marker, size_t size) noexcept {
  size_t total = size + sizeof(tmp_block);
  auto *block = static_cast<tmp_block *>(__zrv_allocate_func(total));
  block->size = total;
  block->next = *marker;
  *marker = block;
  return block + 1;
}

void __zrv_tmp_reentrant_free(tmp_marker marker) noexcept {
  while (marker != nullptr) {
    tmp_block *next = marker->next;
    __zrv_free_func(marker, marker->size);
    marker = next;
  }
}

}  // extern "C"
