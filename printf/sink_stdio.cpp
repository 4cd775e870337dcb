// Formatted output to standard streams: the standard-stream sink and
// zrv_printf, zrv_vprintf, zrv_fprintf, zrv_vfprintf.
//
// Every write is checked: a stream that takes fewer bytes than it was
// given makes the call fail (-1), whether the bytes were text, digits or
// padding.  Buffered streams may of course report an error only when
// their buffer is written out, after the call.

#include "printf/printf.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

int stdio_vformat(void *data, const char *format, va_list args) {
  return std::vfprintf(static_cast<FILE *>(data), format, args);
}

int stdio_write(void *data, const char *text, size_t length) {
  return std::fwrite(text, 1, length, static_cast<FILE *>(data)) == length ? static_cast<int>(length) : -1;
}

// Padding goes out from a 256-byte buffer, in pieces of at most 256 bytes.
int stdio_repeat(void *data, int character, size_t count) {
  char buf[256];
  std::memset(buf, character, std::min(count, sizeof buf));
  for (size_t left = count; left != 0;) {
    const size_t piece = std::min(left, sizeof buf);
    if (std::fwrite(buf, 1, piece, static_cast<FILE *>(data)) != piece) return -1;
    left -= piece;
  }
  return static_cast<int>(count);
}

}  // namespace

namespace zrv {
const format_sink stdio_sink = {stdio_vformat, stdio_write, stdio_repeat, nullptr};
}

extern "C" {

int zrv_vfprintf(FILE *stream, const char *format, va_list args) noexcept {
  return zrv_vformat(&zrv::stdio_sink, stream, format, args);
}

int zrv_fprintf(FILE *stream, const char *format, ...) noexcept {
  va_list args;
  va_start(args, format);
  const int r = zrv_vfprintf(stream, format, args);
  va_end(args);
  return r;
}

int zrv_vprintf(const char *format, va_list args) noexcept { return zrv_vfprintf(stdout, format, args); }

int zrv_printf(const char *format, ...) noexcept {
  va_list args;
  va_start(args, format);
  const int r = zrv_vfprintf(stdout, format, args);
  va_end(args);
  return r;
}

}  // extern "C"
