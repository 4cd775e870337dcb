// Random limb vectors with long runs of ones and zeros (mpn_random2), the
// operands that find carry and borrow faults which uniform limbs hardly
// ever reach.
//
// The bits are laid out from the top down in alternating runs, starting
// with ones (so the top limb is non-zero).  Each call picks a largest run
// length between 1 and 64 n (a power of two, so that short and long runs
// are both common across calls), and each run's length is uniform up to
// it.  The random bits come from the global random state.

#include "rand/rand.h"

using namespace zrv;

namespace {

limb draw_word(zrv_randstate *s) {
  limb w;
  s->ops->get(s, &w, 64);
  return w;
}

// Sets bits [lo, hi) of {rp, ...} to one.
void set_bit_range(mp_ptr rp, mp_bitcnt_t lo, mp_bitcnt_t hi) {
  while (lo < hi) {
    const mp_size_t i = static_cast<mp_size_t>(lo / 64);
    const unsigned b = static_cast<unsigned>(lo % 64);
    const mp_bitcnt_t span = hi - lo < 64 - b ? hi - lo : 64 - b;
    const limb mask = span == 64 ? LIMB_MAX : ((limb(1) << span) - 1) << b;
    rp[i] |= mask;
    lo += span;
  }
}

}  // namespace

extern "C" {

void mpn_random2(mp_ptr rp, mp_size_t n) noexcept {
  zrv_randstate *s = global_rands();
  mpn_zero(rp, n);
  const mp_bitcnt_t total = static_cast<mp_bitcnt_t>(n) * 64;
  const int max_log = 63 - count_leading_zeros(total);  // 2^max_log <= total
  const mp_bitcnt_t max_run = mp_bitcnt_t(1) << (draw_word(s) % (max_log + 1));
  mp_bitcnt_t pos = total;  // bits at and above pos are laid out
  bool ones = true;
  while (pos > 0) {
    mp_bitcnt_t run = draw_word(s) % max_run + 1;
    if (run > pos) run = pos;
    if (ones) set_bit_range(rp, pos - run, pos);
    pos -= run;
    ones = !ones;
  }
}

}  // extern "C"
