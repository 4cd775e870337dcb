// Modular exponentiation modulo an odd modulus: Montgomery arithmetic and
// a sliding window over the exponent.
//
// Montgomery form
// ---------------
// With R = B^n (n the modulus length) every value x is kept as x R mod m;
// the product of two such values followed by REDC (mpn/powm_redc.cpp) is again
// in that form.  The base is converted once by a division (b B^n mod m),
// and the result converted back at the end by one more REDC of r alone
// (r B^0 R^-1).  The word-by-word REDC leaves values in [0, B^n), not
// necessarily below m; that is harmless for further products, and the
// final conversion is followed by one conditional subtraction.  The
// full-inverse REDC needs its input below m R and fully reduces, so where
// it is used every value stays below m.
//
// Sliding window
// --------------
// The exponent is scanned from the top in windows of k bits (k from the
// exponent length, see mpn/powm.h).  Only odd powers b, b^3, ..., b^(2^k-1)
// are tabulated: the trailing zero bits of a window are handed back to the
// scan (they become plain squarings after the multiplication), and runs of
// zero bits between windows cost one squaring each.  So each window costs
// one table product and every bit one squaring.
//
//   eb = bits left to scan; the value r equals b^(e >> eb) (in Montgomery
//   form) at the top of each pass.
//
// Products by size
// ----------------
//   n = 1                 two-limb product and the one-limb REDC (powm.h)
//   n < mul_general_min   schoolbook square / product
//   otherwise             mpn_sqr / mpn_mul_balanced
//   n < redc_full_min     word-by-word REDC
//   otherwise             full-inverse REDC
// The two switches belong to the kernel set in use (mpn/kernel_select.h):
// POWM_MUL_GENERAL_MIN and REDC_FULL_MIN for the portable kernels, the
// _X86 values for the x86-64 ones, whose rows are about twice as fast.

#include "mpn/powm.h"
#include "mpn/kernel_select.h"

using namespace zrv;

namespace {

// Montgomery arithmetic modulo {m, n}: products go to the 2n-limb area tp
// and are reduced into the destination, which may therefore equal either
// operand.
struct Montgomery {
  mp_srcptr m;
  mp_size_t n;
  mp_ptr tp;
  bool full;     // full-inverse REDC (else word-by-word)
  bool general;  // mpn_sqr / mpn_mul_balanced (else schoolbook)
  limb minv = 0;          // -1/m[0] mod B (word-by-word)
  mp_srcptr I = nullptr;  // m^-1 mod B^n (full inverse)

  Montgomery(mp_srcptr m_, mp_size_t n_, mp_ptr tp_, const powm_sizes &s)
      : m(m_), n(n_), tp(tp_), full(n_ >= s.redc_full_min), general(n_ >= s.mul_general_min) {}

  void reduce(mp_ptr r) const {
    if (full) {
      mpn_redc_full(r, tp, m, n, I);
    } else if (mpn_redc_single(r, tp, m, n, minv)) {
      mpn_sub_n(r, r, m, n);
    }
  }

  // {r, n} = a b R^-1 (mod m).
  void mul(mp_ptr r, mp_srcptr a, mp_srcptr b) const {
    if (n == 1) {
      limb t0;
      const limb t1 = umul_ppmm(t0, a[0], b[0]);
      r[0] = redc_limb(t1, t0, m[0], minv);
      return;
    }
    if (!general)
      mpn_mul_schoolbook(tp, a, n, b, n);
    else
      mpn_mul_balanced(tp, a, b, n);
    reduce(r);
  }

  // {r, n} = a^2 R^-1 (mod m).
  void sqr(mp_ptr r, mp_srcptr a) const {
    if (n == 1) {
      limb t0;
      const limb t1 = umul_ppmm(t0, a[0], a[0]);
      r[0] = redc_limb(t1, t0, m[0], minv);
      return;
    }
    if (!general)
      mpn_sqr_schoolbook(tp, a, n);
    else
      mpn_sqr(tp, a, n);
    reduce(r);
  }
};

}  // namespace

extern "C" {

// The w bits of {e, ...} ending just below bit bi, bits [bi - w, bi); when
// bi < w, the low bi bits.  1 <= w <= 64.
mp_limb_t mpn_getbits(mp_srcptr e, mp_bitcnt_t bi, unsigned int w) noexcept {
  ZRV_ASSERT(w >= 1 && w <= 64);
  if (bi < w) return bi == 0 ? 0 : e[0] & ((limb(1) << bi) - 1);
  const mp_bitcnt_t lo = bi - w;
  const mp_size_t i = static_cast<mp_size_t>(lo / LIMB_BITS);
  const unsigned s = static_cast<unsigned>(lo % LIMB_BITS);
  limb bits = e[i] >> s;
  if (s + w > LIMB_BITS) bits |= e[i + 1] << (LIMB_BITS - s);  // s > 0 here
  return w == LIMB_BITS ? bits : bits & ((limb(1) << w) - 1);
}

// Scratch limbs of mpn_powm_odd for an n-limb modulus: the double-length
// product, or the inverse's scratch where that is larger (from the lowest
// size at which any kernel set takes the full-inverse REDC).
mp_size_t mpn_powm_odd_scratch(mp_size_t n) noexcept {
  if (n < std::min(REDC_FULL_MIN, REDC_FULL_MIN_X86)) return 2 * n;
  return std::max(2 * n, mpn_inverse_mod_bpow_scratch(n));
}

// {r, n} = {b, bn}^{e, en} mod {m, n}, fully reduced; m odd with m[n-1] !=
// 0, e[en-1] != 0, bn >= 1; tp has mpn_powm_odd_scratch(n) limbs.  r may
// equal b; it must not overlap e, m or tp.
void mpn_powm_odd(mp_ptr r, mp_srcptr b, mp_size_t bn, mp_srcptr e, mp_size_t en, mp_srcptr m, mp_size_t n,
                     mp_ptr tp) noexcept {
  ZRV_ASSERT(n >= 1 && (m[0] & 1) && m[n - 1] != 0 && en >= 1 && e[en - 1] != 0 && bn >= 1);
  TmpScope tmp;

  // 1. Exponent length and window size.
  mp_bitcnt_t eb = exponent_bits(e, en);
  const unsigned k = powm_window_size(eb);

  // 2. The inverse for REDC.
  Montgomery mont(m, n, tp, active_kernels().powm);
  if (mont.full) {
    mp_ptr ip = ZRV_TMP_LIMBS(tmp, n);
    mpn_inverse_mod_bpow(ip, m, n, tp);
    mont.I = ip;
  } else {
    mont.minv = -mpn_limb_inverse(m[0]);
  }

  // 3. Table of odd powers T[i] = b^(2i+1), with r = b^2 as the step.
  const mp_size_t entries = mp_size_t(1) << (k - 1);
  mp_ptr table = ZRV_TMP_LIMBS(tmp, n * entries);
  mpn_to_montgomery(table, b, bn, m, n);
  mont.sqr(r, table);
  for (mp_size_t i = 1; i < entries; ++i) mont.mul(table + i * n, table + (i - 1) * n, r);

  // 4. The leading window; its trailing zeros go back to the scan.
  limb bits = mpn_getbits(e, eb, k);
  eb = eb > k ? eb - k : 0;
  int c = count_trailing_zeros(bits);
  eb += static_cast<mp_bitcnt_t>(c);
  bits >>= c;
  mpn_copyi(r, table + static_cast<mp_size_t>(bits >> 1) * n, n);

  // 5. Zero bits cost a squaring each; a window costs its squarings and
  //    one table product.
  while (eb > 0) {
    while (!exponent_bit(e, eb - 1)) {
      mont.sqr(r, r);
      if (--eb == 0) goto done;
    }
    bits = mpn_getbits(e, eb, k);
    unsigned w = static_cast<unsigned>(std::min<mp_bitcnt_t>(eb, k));
    eb -= w;
    c = count_trailing_zeros(bits);
    w -= static_cast<unsigned>(c);
    eb += static_cast<mp_bitcnt_t>(c);
    bits >>= c;
    while (w-- > 0) mont.sqr(r, r);
    mont.mul(r, r, table + static_cast<mp_size_t>(bits >> 1) * n);
  }
done:

  // 6. Out of Montgomery form: REDC of r alone, then one conditional
  //    subtraction (the word-by-word form may leave r = m).
  if (n == 1) {
    r[0] = redc_limb(0, r[0], m[0], mont.minv);
  } else {
    mpn_copyi(tp, r, n);
    mpn_zero(tp + n, n);
    mont.reduce(r);
  }
  if (mpn_cmp(r, m, n) >= 0) mpn_sub_n(r, r, m, n);
}

}  // extern "C"
