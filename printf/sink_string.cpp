// Formatted output to memory: zrv_snprintf, zrv_vsnprintf (a buffer of the
// caller's) and zrv_asprintf, zrv_vasprintf (a block from the allocation
// hooks).
//
// The buffer sink counts every character produced but stores only the
// first size - 1 of them, so the result is the length of the whole output
// (C99 snprintf); the terminator goes after the last stored character.
// The block sink grows its block (at least doubling) through the
// reallocation hook and shrinks it to strlen + 1 bytes at the end, the
// size the caller frees it with.

#include "printf/printf.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// ---------------------------------------------------------------- buffer
struct BufferSink {
  char *buf;
  size_t size;  // bytes at buf; the last one is kept for the terminator
  size_t pos;   // characters produced so far (may exceed size)

  // Room left for characters, not counting the terminator.
  size_t room() const { return pos + 1 < size ? size - 1 - pos : 0; }
};

int buffer_vformat(void *data, const char *format, va_list args) {
  auto *b = static_cast<BufferSink *>(data);
  // vsnprintf stores at most room characters and a terminator.
  const size_t room = b->room();
  const int r = std::vsnprintf(room != 0 ? b->buf + b->pos : nullptr, room != 0 ? room + 1 : 0, format, args);
  if (r >= 0) b->pos += size_t(r);
  return r;
}

int buffer_write(void *data, const char *text, size_t length) {
  auto *b = static_cast<BufferSink *>(data);
  if (const size_t room = b->room(); room != 0) std::memcpy(b->buf + b->pos, text, std::min(length, room));
  b->pos += length;
  return static_cast<int>(length);
}

int buffer_repeat(void *data, int character, size_t count) {
  auto *b = static_cast<BufferSink *>(data);
  if (const size_t room = b->room(); room != 0) std::memset(b->buf + b->pos, character, std::min(count, room));
  b->pos += count;
  return static_cast<int>(count);
}

const format_sink buffer_sink = {buffer_vformat, buffer_write, buffer_repeat, nullptr};

// ----------------------------------------------------------------- block
struct BlockSink {
  char *buf = nullptr;
  size_t alloc = 0;  // bytes of the block
  size_t len = 0;    // characters stored

  // Makes room for n more characters and a terminator.
  void reserve(size_t n) {
    const size_t need = len + n + 1;
    if (need <= alloc) return;
    const size_t grown = std::max(need, 2 * alloc);
    buf = static_cast<char *>(buf == nullptr ? __zrv_allocate_func(grown)
                                             : __zrv_reallocate_func(buf, alloc, grown));
    alloc = grown;
  }
};

int block_vformat(void *data, const char *format, va_list args) {
  auto *b = static_cast<BlockSink *>(data);
  va_list again;
  va_copy(again, args);
  int r = std::vsnprintf(b->buf + b->len, b->alloc - b->len, format, args);
  if (r >= 0 && size_t(r) >= b->alloc - b->len) {  // did not fit: grow and print again
    b->reserve(size_t(r));
    r = std::vsnprintf(b->buf + b->len, b->alloc - b->len, format, again);
  }
  va_end(again);
  if (r >= 0) b->len += size_t(r);
  return r;
}

int block_write(void *data, const char *text, size_t length) {
  auto *b = static_cast<BlockSink *>(data);
  b->reserve(length);
  std::memcpy(b->buf + b->len, text, length);
  b->len += length;
  return static_cast<int>(length);
}

int block_repeat(void *data, int character, size_t count) {
  auto *b = static_cast<BlockSink *>(data);
  b->reserve(count);
  std::memset(b->buf + b->len, character, count);
  b->len += count;
  return static_cast<int>(count);
}

const format_sink block_sink = {block_vformat, block_write, block_repeat, nullptr};

}  // namespace

extern "C" {

int zrv_vsnprintf(char *buffer, size_t size, const char *format, va_list args) noexcept {
  BufferSink b{buffer, size, 0};
  const int r = zrv_vformat(&buffer_sink, &b, format, args);
  if (size != 0) buffer[std::min(b.pos, size - 1)] = '\0';
  return r;
}

int zrv_snprintf(char *buffer, size_t size, const char *format, ...) noexcept {
  va_list args;
  va_start(args, format);
  const int r = zrv_vsnprintf(buffer, size, format, args);
  va_end(args);
  return r;
}

// The block holds the output up to its first NUL character (one produced
// by "%c" with 0 ends the string there), so the result is its strlen.
int zrv_vasprintf(char **result, const char *format, va_list args) noexcept {
  BlockSink b;
  b.reserve(std::strlen(format) + 32);
  const int r = zrv_vformat(&block_sink, &b, format, args);
  if (r < 0) {
    __zrv_free_func(b.buf, b.alloc);
    *result = nullptr;
    return -1;
  }
  b.buf[b.len] = '\0';
  const size_t used = std::strlen(b.buf) + 1;
  if (used != b.alloc) b.buf = static_cast<char *>(__zrv_reallocate_func(b.buf, b.alloc, used));
  *result = b.buf;
  return static_cast<int>(used - 1);
}

int zrv_asprintf(char **result, const char *format, ...) noexcept {
  va_list args;
  va_start(args, format);
  const int r = zrv_vasprintf(result, format, args);
  va_end(args);
  return r;
}

}  // extern "C"
