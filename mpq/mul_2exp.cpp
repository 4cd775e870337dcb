// Rational multiplication and division by powers of two.
//
// For a*2^n the factor 2^n first cancels against the powers of two in the
// denominator; only what is left multiplies the numerator.  Division is
// the same with the parts' roles exchanged.  Calling the part that loses
// twos the right part and the other the left part:
//
//   1. whole zero limbs at the bottom of the right part go while n >= 64
//      (64 bits each);
//   2. the remaining limbs shift right by s = min(trailing zeros, n) bits
//      (s = n when the lowest remaining limb is zero, which happens only
//      for n < 64), and n -= s;
//   3. the left part is multiplied by 2^n for whatever n remains.
//
// Canonical input stays canonical: the twos removed from the right part
// are exactly those the left part could have shared with it, and the left
// part gains twos only when the right part has none left.  The right part
// keeps its sign, so for division a negative numerator stays negative.

#include "zrv-impl.h"

using namespace zrv;

namespace {

// r = a * 2^n (div = false) or a / 2^n (div = true).
void mul_or_div_2exp(mpq_ptr r, mpq_srcptr a, mp_bitcnt_t n, bool div) {
  mpz_srcptr lsrc = div ? mpq_denref(a) : mpq_numref(a);
  mpz_srcptr rsrc = div ? mpq_numref(a) : mpq_denref(a);
  mpz_ptr ldst = div ? mpq_denref(r) : mpq_numref(r);
  mpz_ptr rdst = div ? mpq_numref(r) : mpq_denref(r);

  if (div && a->_mp_num._mp_size == 0) {
    mpq_set_ui(r, 0, 1);
    return;
  }

  // 1. Whole zero limbs of the right part.
  mp_size_t rsize = rsrc->_mp_size;
  mp_size_t rn = rsize < 0 ? -rsize : rsize;
  mp_size_t skip = 0;
  mp_srcptr rp = rsrc->_mp_d;
  while (n >= 64 && rp[skip] == 0) {
    ++skip;
    n -= 64;
  }
  rn -= skip;
  ZRV_ASSERT(rn >= 1);

  // 2. The remaining limbs, shifted right by the twos that cancel.
  mp_ptr dp = MPZ_ENSURE_ALLOC(rdst, rn);
  rp = rsrc->_mp_d + skip;
  limb low = rp[0];
  if ((low & 1) != 0 || n == 0) {
    if (dp != rp) mpn_copyi(dp, rp, rn);
  } else {
    unsigned s = low == 0 ? static_cast<unsigned>(n)
                          : static_cast<unsigned>(std::min<mp_bitcnt_t>(count_trailing_zeros(low), n));
    mpn_rshift(dp, rp, rn, s);
    rn -= dp[rn - 1] == 0;
    n -= s;
  }
  rdst->_mp_size = static_cast<int>(rsize < 0 ? -rn : rn);

  // 3. What is left of the power goes to the left part.
  if (n != 0)
    mpz_mul_2exp(ldst, lsrc, n);
  else
    mpz_set(ldst, lsrc);
}

}  // namespace

extern "C" {

void mpq_mul_2exp(mpq_ptr r, mpq_srcptr a, mp_bitcnt_t n) noexcept { mul_or_div_2exp(r, a, n, false); }

void mpq_div_2exp(mpq_ptr r, mpq_srcptr a, mp_bitcnt_t n) noexcept { mul_or_div_2exp(r, a, n, true); }

}  // extern "C"
