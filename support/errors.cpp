// Error signalling and the internal-check report.
//
// Arithmetic has no error returns: division by zero and the square root of
// a negative number record their bit in __zrv_error_flags and raise SIGFPE;
// should a handler return, the process aborts.  Control never comes back to
// the operation that failed.

#include "zrv-impl.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>

extern "C" {

int __zrv_error_flags = 0;

void __zrv_signal_error(int bits) noexcept {
  __zrv_error_flags |= bits;
  std::raise(SIGFPE);
  std::abort();
}

void __zrv_divide_by_zero() noexcept { __zrv_signal_error(ZRV_ERR_DIVIDE_BY_ZERO); }

void __zrv_sqrt_of_negative() noexcept { __zrv_signal_error(ZRV_ERR_SQRT_OF_NEGATIVE); }

// A NaN or an infinity handed to the float layer.  It ends the process the
// same way as its two siblings (SIGFPE, then abort) without setting a bit.
void __zrv_invalid_operation() noexcept {
  std::raise(SIGFPE);
  std::abort();
}

void __zrv_overflow(const char *what) noexcept {
  std::fprintf(stderr, "zrv: overflow in %s\n", what);
  std::abort();
}

void __zrv_assert_header(const char *file, int line) noexcept {
  if (file != nullptr && file[0] != '\0') {
    std::fprintf(stderr, "%s:", file);
    if (line != -1) std::fprintf(stderr, "%d: ", line);
  }
}

void __zrv_assert_fail(const char *file, int line, const char *expr) noexcept {
  __zrv_assert_header(file, line);
  std::fprintf(stderr, "Zorvan assertion failed: %s\n", expr);
  std::abort();
}

}  // extern "C"
