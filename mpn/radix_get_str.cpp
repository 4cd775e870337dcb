// Limb vector -> digit values in any base from 2 to 256, most significant
// digit first.
//
// Power-of-two bases.  A digit is a k-bit field (k = log2 b), so the digits
// are read straight off the bits: from the top field, whose width is
// whatever is left after rounding the bit length up to a multiple of k, down
// to bit 0.  A field straddling two limbs takes its high bits from the upper
// limb.  The input is only read.
//
// Other bases, schoolbook (fewer than GET_STR_PRECOMPUTE_MIN limbs).  Write
// c = digits_per_limb and bb = b^c, the largest power of b below 2^64.  One
// division of the number by bb peels off its lowest c digits as a remainder
// R < bb; repeating it until a single limb remains and then converting that
// limb by plain division by b gives every digit.  Two things make this fast:
//
//  * The division by bb uses the stored reciprocal of the normalized bb
//    (preinv_divrem_1 below), so no division instruction runs.
//
//  * R is never divided again.  The division also produces one fraction
//    limb f = floor(R * 2^64 / bb), and the c digits of R are the leading
//    base-b digits of the fraction x / 2^64 with x = f + 1: each digit is
//    the high limb of x * b and x becomes its low limb.  Why x = f + 1 is
//    exact: R * 2^64 / bb lies in [f, f + 1), so x / 2^64 lies in
//    (R / bb, R / bb + 2^-64], hence x * bb / 2^64 lies in (R, R + bb / 2^64]
//    and bb < 2^64 keeps that below R + 1.  Its integer part is R, and the
//    first c base-b digits of x / 2^64 are exactly the digits of R.
//    Base 10 goes further: after four digits x is rounded up to a multiple
//    of 16 and scaled to 60 bits, and each remaining digit is bits 60..63 of
//    the 64-bit product 10 * x -- a single-word multiply.  The rounding adds
//    under 2^-60 to the fraction, which moves x * bb / 2^64 by less than
//    10^15 * 2^-60 < 0.001; before it that value was below R + 0.543
//    (bb / 2^64 < 0.543 for bb = 10^19), so it stays below R + 1 and the
//    digits stay exact.
//
// Other bases, from GET_STR_PRECOMPUTE_MIN limbs: divide and conquer on a
// table of powers of the base, in radix_dc.cpp.

#include "mpn/div_limb.h"
#include "mpn/radix.h"
#include "mpn/thresholds.h"

#include <cstring>

using namespace zrv;

namespace {

// Power-of-two base, k bits per digit: the digits of {up, un}, un >= 1 with
// a non-zero top limb.
size_t get_str_pow2(unsigned char *str, int k, mp_srcptr up, mp_size_t un) {
  mp_bitcnt_t bits = mp_bitcnt_t(un) * 64 - count_leading_zeros(up[un - 1]);
  bits += (k - bits % k) % k;
  const limb mask = (limb(1) << k) - 1;
  unsigned char *s = str;
  for (mp_bitcnt_t pos = bits; pos != 0;) {
    pos -= k;
    mp_size_t i = static_cast<mp_size_t>(pos / 64);
    unsigned bit = pos % 64;
    limb v = up[i] >> bit;
    if (bit + k > 64 && i + 1 < un) v |= up[i + 1] << (64 - bit);
    *s++ = static_cast<unsigned char>(v & mask);
  }
  return static_cast<size_t>(s - str);
}

// The digits_per_limb digits of a remainder R from x = fraction limb + 1,
// written forward at s.  Base 10 is instantiated on its own.
template <int BASE>
inline void fraction_digits(unsigned char *s, limb x, int base, int c) {
  if constexpr (BASE == 10) {
    (void)base;
    (void)c;
    for (int i = 0; i < 4; ++i) {
      limb hi = umul_ppmm(x, x, 10);
      s[i] = static_cast<unsigned char>(hi);
    }
    x = (x + 15) >> 4;  // 60-bit fraction, rounded up
    for (int i = 4; i < 19; ++i) {
      x *= 10;
      s[i] = static_cast<unsigned char>(x >> 60);
      x &= (limb(1) << 60) - 1;
    }
  } else {
    for (int i = 0; i < c; ++i) {
      limb hi = umul_ppmm(x, x, static_cast<limb>(base));
      s[i] = static_cast<unsigned char>(hi);
    }
  }
}

// The schoolbook conversion on caller-provided work areas: w has un + 1
// limbs (the number goes to w + 1, w[0] takes the fraction limb), the digits
// are produced backwards ending at buf_end.  Returns the first digit.
template <int BASE>
unsigned char *schoolbook_digits(unsigned char *buf_end, mp_ptr w, mp_srcptr up, mp_size_t un, int base) {
  const radix_row &row = __zrvn_bases[base];
  const int c = row.digits_per_limb;
  const limb bb = row.big_base;
  const limb bbi = row.big_base_inverted;
  const int shift = count_leading_zeros(bb);
  un = normalize(up, un);
  unsigned char *s = buf_end;
  if (un == 0) return s;
  mpn_copyi(w + 1, up, un);
  while (un > 1) {
    preinv_divrem_1(w, 1, w + 1, un, bb, bbi, shift);
    un -= w[un] == 0;
    s -= c;
    fraction_digits<BASE>(s, w[0] + 1, base, c);
  }
  const limb b = static_cast<limb>(BASE != 0 ? BASE : base);
  for (limb l = w[1]; l != 0; l /= b) *--s = static_cast<unsigned char>(l % b);
  return s;
}

// Digits of 28 limbs in base 3 (the most digits per bit of any base that
// is not a power of two): 28 * 64 * log_3 2 < 1131.
constexpr size_t SCHOOLBOOK_DIGITS_MAX = 1136;

}  // namespace

namespace zrv {

// Contract in radix.h.  With shift = 0 d is normalized and the top quotient
// limb is 0 or 1; otherwise the dividend is fed shifted left by `shift`, so
// each step divides by the normalized d << shift, and the remainder is
// shifted back at the end.  The quotient is written from the top down, one
// limb after the dividend limb above it was read, so qp + xn == ap works.
mp_limb_t preinv_divrem_1(mp_ptr qp, mp_size_t xn, mp_srcptr ap, mp_size_t n, mp_limb_t d, mp_limb_t dinv,
                              int shift) noexcept {
  ZRV_ASSERT(n >= 1 && d != 0 && shift == count_leading_zeros(d));
  mp_ptr qi = qp + xn;  // integer quotient limbs
  limb r;
  const limb dn = d << shift;
  limb ahigh = ap[n - 1];
  if (shift == 0) {
    limb qhigh = ahigh >= d;
    r = qhigh ? ahigh - d : ahigh;
    qi[n - 1] = qhigh;
    for (mp_size_t i = n - 2; i >= 0; --i) qi[i] = div_2by1_preinv(r, r, ap[i], d, dinv);
  } else {
    mp_size_t i = n - 1;
    limb n1;
    if (ahigh < d) {
      // The top quotient limb is 0 and the top limb is the remainder so far.
      qi[n - 1] = 0;
      r = ahigh << shift;
      if (n == 1) goto fraction;
      n1 = ap[n - 2];
      i = n - 2;
    } else {
      r = 0;
      n1 = ahigh;
    }
    r |= n1 >> (64 - shift);
    for (; i > 0; --i) {
      limb n0 = ap[i - 1];
      qi[i] = div_2by1_preinv(r, r, (n1 << shift) | (n0 >> (64 - shift)), dn, dinv);
      n1 = n0;
    }
    qi[0] = div_2by1_preinv(r, r, n1 << shift, dn, dinv);
  }
fraction:
  for (mp_size_t i = xn - 1; i >= 0; --i) qp[i] = div_2by1_preinv(r, r, 0, dn, dinv);
  return r >> shift;
}

unsigned char *get_str_schoolbook(unsigned char *str, size_t len, mp_srcptr up, mp_size_t un,
                                      int base) noexcept {
  ZRV_ASSERT(un <= GET_STR_PRECOMPUTE_MIN - 1);
  limb w[GET_STR_PRECOMPUTE_MIN];
  unsigned char buf[SCHOOLBOOK_DIGITS_MAX];
  unsigned char *end = buf + SCHOOLBOOK_DIGITS_MAX;
  unsigned char *s = base == 10 ? schoolbook_digits<10>(end, w, up, un, base)
                                : schoolbook_digits<0>(end, w, up, un, base);
  size_t nd = static_cast<size_t>(end - s);
  if (len > nd) {
    std::memset(str, 0, len - nd);
    str += len - nd;
  }
  std::memcpy(str, s, nd);
  return str + nd;
}

}  // namespace zrv

extern "C" {

// Writes the digits of {up, un} at str as values 0..base-1, most significant
// first, no leading zeros (one 0 digit for un = 0); returns their count.
// un > 0 needs a non-zero top limb.  Destroys {up, un} unless base is a
// power of two.  str has room for radix_digits_floor(base, 64 un) + 2 digits.
size_t mpn_get_str(unsigned char *str, int base, mp_ptr up, mp_size_t un) noexcept {
  ZRV_ASSERT(base >= 2 && base <= 256 && un >= 0 && (un == 0 || up[un - 1] != 0));
  if (un == 0) {
    str[0] = 0;
    return 1;
  }
  if (radix_is_pow2(base)) return get_str_pow2(str, static_cast<int>(__zrvn_bases[base].big_base), up, un);

  // Decision list:
  //   un < GET_STR_PRECOMPUTE_MIN   schoolbook, one reciprocal division per limb of digits
  //   otherwise                     divide and conquer on a power table
  if (un < GET_STR_PRECOMPUTE_MIN) return static_cast<size_t>(get_str_schoolbook(str, 0, up, un, base) - str);

  TmpScope tmp;
  size_t nd = radix_digits_floor(base, mp_bitcnt_t(64) * un);
  mp_size_t xn = static_cast<mp_size_t>(nd / static_cast<size_t>(__zrvn_bases[base].digits_per_limb)) + 1;
  radix_power powtab[POWTAB_MAX_LEVELS];
  // The powers add up to about as many limbs as the number has.
  mp_ptr powtab_mem = ZRV_TMP_HEAP_LIMBS(tmp, powtab_alloc_limbs(un));
  int t = compute_powtab(powtab, powtab_mem, xn, base);
  mp_ptr scratch = ZRV_TMP_HEAP_LIMBS(tmp, un + 64);
  return static_cast<size_t>(get_str_dc(str, 0, up, un, powtab + t, scratch) - str);
}

}  // extern "C"
