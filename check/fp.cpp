// Floating-point helpers of the check harness: the double's mantissa
// width, infinities, the rounding mode (not supported) and the trap of the
// floating-point exception signal.

#include "check/tests.h"

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>

extern "C" {

jmp_buf tests_fpe_target;

// Doubles x = 2, 4, 8, ... until x + 1 no longer differs from x by 1: the
// count of doublings is the mantissa width.  volatile keeps every sum in
// double precision.
int tests_dbl_mant_bits(void) noexcept {
  static int bits = -1;
  if (bits != -1) return bits;
  int n = 1;
  volatile double x = 2.0;
  for (;;) {
    volatile double sum = x + 1.0;
    volatile double diff = sum - x;
    if (diff != 1.0) break;
    x = x + x;
    if (++n > 1000) {
      std::printf("Oops, tests_dbl_mant_bits can't determine mantissa size\n");
      n = 0;
      break;
    }
  }
  bits = n;
  return bits;
}

double tests_double_inf(void) noexcept {
  const uint64_t bits = 0x7FF0000000000000ull;
  double d;
  std::memcpy(&d, &bits, sizeof d);
  return d;
}

int tests_double_is_inf(double d) noexcept {
  uint64_t bits;
  std::memcpy(&bits, &d, sizeof bits);
  return (bits & 0x7FFFFFFFFFFFFFFFull) == 0x7FF0000000000000ull;
}

int tests_set_fp_rounding(int) noexcept { return 0; }

int tests_get_fp_rounding(void) noexcept { return -1; }

// Leaving the handler by a long jump skips the return that would unblock
// the signal, so it is unblocked here: a second trap must reach the
// handler too.
void tests_fpe_jump(int sig) {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, sig);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  longjmp(tests_fpe_target, 1);
}

void tests_fpe_restore(void) noexcept { std::signal(SIGFPE, SIG_DFL); }

}  // extern "C"
