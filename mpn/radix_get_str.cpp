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
// limb gives every digit.  The division by bb uses the stored reciprocal of
// the normalized bb (preinv_divrem_1 below), so no division instruction runs.
//
// Base 10 (decimal_digits):
//
//  * Several divisions in one sweep.  Each step of a division by
//    bb = 10^19 waits for the remainder of the step before it, so a single
//    division runs at the latency of one 2/1 step per limb while most of
//    the processor idles.  DECIMAL_CHAINS divisions run in one sweep from
//    the top limb down instead: the first divides the number, the second
//    divides the first one's quotient limbs as they appear, and so on; the
//    remainder chains are independent and overlap.  A sweep leaves the
//    number divided by bb^K and yields K remainders, the lowest first.
//    bb = 10^19 has its top bit set, so nothing is shifted, and every step
//    starts from a remainder below bb, so the top limb is no special case.
//    While the number has more than K limbs it is at least B^K > bb^K, so
//    all K remainders are full chunks of 19 digits.
//
//  * A remainder R < 10^19 becomes 19 digits with no division instruction:
//    its top three digits and two words of eight spread by multiplications
//    (radix_decimal.h).  The top limb is written eight digits per step the
//    same way while more remain, then two per step from a table of the
//    pairs 00..99.
//
//  * decimal_text writes characters instead of digit values, for the
//    integer layer, so the text needs no translation afterwards.
//
// Other bases than 10: R is never divided again.  The division also
// produces one fraction limb f = floor(R * 2^64 / bb), and the c digits of R
// are the leading base-b digits of the fraction x / 2^64 with x = f + 1:
// each digit is the high limb of x * b and x becomes its low limb.  Why
// x = f + 1 is exact: R * 2^64 / bb lies in [f, f + 1), so x / 2^64 lies in
// (R / bb, R / bb + 2^-64], hence x * bb / 2^64 lies in (R, R + bb / 2^64]
// and bb < 2^64 keeps that below R + 1.  Its integer part is R, and the
// first c base-b digits of x / 2^64 are exactly the digits of R.
//
// Other bases, from GET_STR_PRECOMPUTE_MIN limbs: divide and conquer on a
// table of powers of the base, in radix_dc.cpp.

#include "mpn/div_limb.h"
#include "mpn/radix.h"
#include "mpn/radix_decimal.h"
#include "mpn/thresholds.h"

#include <array>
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
// written forward at s.
inline void fraction_digits(unsigned char *s, limb x, limb b, int c) {
  for (int i = 0; i < c; ++i) {
    limb hi = umul_ppmm(x, x, b);
    s[i] = static_cast<unsigned char>(hi);
  }
}

// The schoolbook conversion on caller-provided work areas: w has un + 1
// limbs (the number goes to w + 1, w[0] takes the fraction limb), the digits
// are produced backwards ending at buf_end.  Returns the first digit.
unsigned char *schoolbook_digits(unsigned char *buf_end, mp_ptr w, mp_srcptr up, mp_size_t un, int base) {
  const radix_row &row = __zrvn_bases[base];
  const int c = row.digits_per_limb;
  const limb bb = row.big_base;
  const limb bbi = row.big_base_inverted;
  const int shift = count_leading_zeros(bb);
  const limb b = static_cast<limb>(base);
  un = normalize(up, un);
  unsigned char *s = buf_end;
  if (un == 0) return s;
  mpn_copyi(w + 1, up, un);
  while (un > 1) {
    preinv_divrem_1(w, 1, w + 1, un, bb, bbi, shift);
    un -= w[un] == 0;
    s -= c;
    fraction_digits(s, w[0] + 1, b, c);
  }
  for (limb l = w[1]; l != 0; l /= b) *--s = static_cast<unsigned char>(l % b);
  return s;
}

// ---- base 10 (the method is at the top of this file)

// {w, n} = floor({w, n} / bb^K); r[k] = the k-th base-10^19 digit (from the
// bottom) of the number, k < K.
template <int K>
inline void divrem_bb_chains(mp_ptr w, mp_size_t n, limb *r) {
  constexpr limb bb = 10000000000000000000ULL;
  const limb bbi = __zrvn_bases[10].big_base_inverted;
  limb rr[K] = {};
  for (mp_size_t i = n - 1; i >= 0; --i) {
    limb a = w[i];
    for (int k = 0; k < K; ++k) a = div_2by1_preinv(rr[k], rr[k], a, bb, bbi);
    w[i] = a;
  }
  for (int k = 0; k < K; ++k) r[k] = rr[k];
}

// Chains per sweep: enough to hide the latency of a 2/1 step.
constexpr int DECIMAL_CHAINS = 4;

// Decimal digits of v >= 1: the bit length puts log10 v within one of
// floor(bits * 1233 / 4096); one comparison with a power of ten settles it.
inline size_t decimal_length(limb v) {
  static constexpr auto pow10 = [] {
    std::array<limb, 20> t{};
    limb p = 1;
    for (auto &x : t) {
      x = p;
      p *= 10;
    }
    return t;
  }();
  const unsigned t = (64 - static_cast<unsigned>(count_leading_zeros(v))) * 1233 >> 12;
  return t + (v >= pow10[t]);
}

// Digit values (Z = 0) or characters (Z = '0').
template <unsigned char Z>
struct DecimalDigits {
  // The pairs 00..99, two digits each.
  static constexpr auto pairs = [] {
    std::array<unsigned char, 200> t{};
    for (int i = 0; i < 100; ++i) {
      t[2 * i] = static_cast<unsigned char>(Z + i / 10);
      t[2 * i + 1] = static_cast<unsigned char>(Z + i % 10);
    }
    return t;
  }();

  // The 19 digits of R < 10^19 (leading zeros kept) at s.
  static void chunk(unsigned char *s, limb R) {
    const limb u = R / 100000000;  // below 10^11
    const limb a = u / 100000000;  // below 1000
    s[0] = static_cast<unsigned char>(Z + a / 100);
    std::memcpy(s + 1, &pairs[2 * (a % 100)], 2);
    constexpr limb z8 = Z * SWAR_ONES;
    store8(s + 3, spread8(u - a * 100000000) + z8);
    store8(s + 11, spread8(R - u * 100000000) + z8);
  }

  // The digits of v without leading zeros ("0" for 0), ending at s;
  // returns the first.
  static unsigned char *limb_digits(unsigned char *s, limb v) {
    // Eight digits at a time while more remain, which keeps the chain of
    // dependent divisions short; pairs for the rest.
    while (v >= 100000000) {
      limb q = v / 100000000;
      store8(s -= 8, spread8(v - q * 100000000) + Z * SWAR_ONES);
      v = q;
    }
    while (v >= 100) {
      limb q = v / 100;
      s -= 2;
      std::memcpy(s, &pairs[2 * (v - q * 100)], 2);
      v = q;
    }
    if (v >= 10) {
      s -= 2;
      std::memcpy(s, &pairs[2 * v], 2);
    } else {
      *--s = static_cast<unsigned char>(Z + v);
    }
    return s;
  }

  // The digits of {up, un} (un >= 1, top limb non-zero) ending at buf_end,
  // with w (un limbs) as the work area; returns the first.
  static unsigned char *digits(unsigned char *buf_end, mp_ptr w, mp_srcptr up, mp_size_t un) {
    unsigned char *s = buf_end;
    mpn_copyi(w, up, un);
    limb r[DECIMAL_CHAINS];
    while (un > DECIMAL_CHAINS) {
      divrem_bb_chains<DECIMAL_CHAINS>(w, un, r);
      for (int k = 0; k < DECIMAL_CHAINS; ++k) chunk(s -= 19, r[k]);
      un = normalize(w, un);
    }
    while (un > 1) {
      divrem_bb_chains<1>(w, un, r);
      chunk(s -= 19, r[0]);
      un -= w[un - 1] == 0;
    }
    return limb_digits(s, w[0]);
  }
};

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
  un = normalize(up, un);
  unsigned char *s = end;
  if (un != 0) s = base == 10 ? DecimalDigits<0>::digits(end, w, up, un) : schoolbook_digits(end, w, up, un, base);
  size_t nd = static_cast<size_t>(end - s);
  if (len > nd) {
    std::memset(str, 0, len - nd);
    str += len - nd;
  }
  std::memcpy(str, s, nd);
  return str + nd;
}

size_t get_str_decimal_text(char *str, mp_srcptr up, mp_size_t un) noexcept {
  ZRV_ASSERT(un <= GET_STR_PRECOMPUTE_MIN - 1);
  using Text = DecimalDigits<'0'>;
  auto *out = reinterpret_cast<unsigned char *>(str);
  un = normalize(up, un);
  if (un <= 1) {
    // One limb: its length first, then the digits straight into place.
    const limb v = un == 0 ? 0 : up[0];
    const size_t nd = v == 0 ? 1 : decimal_length(v);
    Text::limb_digits(out + nd, v);
    return nd;
  }
  limb w[GET_STR_PRECOMPUTE_MIN];
  unsigned char buf[SCHOOLBOOK_DIGITS_MAX];
  unsigned char *end = buf + SCHOOLBOOK_DIGITS_MAX;
  unsigned char *s = Text::digits(end, w, up, un);
  const size_t nd = static_cast<size_t>(end - s);
  std::memcpy(out, s, nd);
  return nd;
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
