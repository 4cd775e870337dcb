// Internal pieces of the formatted-output family: the sinks the library
// provides and the engine's helpers for adding up sink results.

#ifndef ZRV_PRINTF_H
#define ZRV_PRINTF_H

#include "zrv-impl.h"

#include <climits>

namespace zrv {

// The standard-stream sink: data is a FILE *.  Text goes out with fwrite
// and stretches of C-library conversions with vfprintf; a short write is an
// error (-1), also in the middle of a long run of padding.
extern const format_sink stdio_sink;

// Running total of a call: the sum of the sink results, failing at the
// first -1 or when the sum no longer fits an int (the C printf functions
// report such output as an error too).
struct FormatTotal {
  long long total = 0;
  bool ok = true;
  bool add(int r) {
    if (r < 0 || total + r > INT_MAX) ok = false;
    else total += r;
    return ok;
  }
  int result() const { return ok ? static_cast<int>(total) : -1; }
};

}  // namespace zrv

#endif  // ZRV_PRINTF_H
