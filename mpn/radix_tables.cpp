// The radix table and the digit-value table, both generated at compile time.
//
// Radix table.  For a base b that is not a power of two the two logarithm
// fields are floor(2^64 ln 2 / ln b) and floor(2^61 ln b / ln 2).  Both are
// ratios of natural logarithms, which are computed here in 256-bit fixed
// point (192 fraction bits) from the series
//
//     ln x = 2 atanh((x - 1) / (x + 1)),   atanh z = z + z^3/3 + z^5/5 + ...
//
// after taking out the largest power of two: ln b = k ln 2 + ln(b / 2^k)
// with b / 2^k in [1, 2), so z = (b - 2^k) / (b + 2^k) < 1/3 and every term
// gains more than three bits.  z is a ratio p/q of small integers, so each
// term is the previous one times p^2 and divided by q^2 -- only products and
// quotients by single limbs, no general fixed-point multiply.  Each of the
// 60-odd terms truncates once, so a logarithm is within 2^-184 of the truth.
//
// The ratio floor(2^64 A / B) (A < B) is then long division, one quotient
// bit per step.  Its floor could only come out wrong if the exact ratio lay
// within about 2^-120 of an integer; the final remainder is checked to stay
// well away from 0 and from B, so a wrong floor cannot compile.  For powers
// of two the values are exact fractions: the rule "largest integer strictly
// below" then gives 2^64 / k - 1 when k divides 2^64 and floor(2^64 / k)
// otherwise (and 2^61 k - 1 for log2b).
//
// One row departs from the rule on purpose: base 135 holds log2b one below
// it, the value every consumer of this table has always read.
//
// big_base_inverted is the reciprocal v = floor((B^2 - 1) / d) - B of the
// normalized big_base, d = big_base << clz(big_base), exactly as the 2/1
// division step with reciprocal expects it.

#include "mpn/radix.h"

namespace {

using zrv::limb;
using zrv::u128;

// 256-bit unsigned integer, little-endian limbs; as a fixed-point number it
// stands for value / 2^192.
struct Fix {
  limb w[4];
};

constexpr Fix fix_int(limb v) { return Fix{{0, 0, 0, v}}; }

constexpr Fix fix_add(Fix a, const Fix &b) {
  limb c = 0;
  for (int i = 0; i < 4; ++i) {
    u128 s = u128(a.w[i]) + b.w[i] + c;
    a.w[i] = limb(s);
    c = limb(s >> 64);
  }
  return a;
}

constexpr Fix fix_sub(Fix a, const Fix &b) {
  limb c = 0;
  for (int i = 0; i < 4; ++i) {
    u128 d = u128(a.w[i]) - b.w[i] - c;
    a.w[i] = limb(d);
    c = limb(d >> 64) != 0;
  }
  return a;
}

constexpr Fix fix_mul_small(Fix a, limb m) {
  limb c = 0;
  for (int i = 0; i < 4; ++i) {
    u128 p = u128(a.w[i]) * m + c;
    a.w[i] = limb(p);
    c = limb(p >> 64);
  }
  return a;
}

constexpr Fix fix_div_small(Fix a, limb d) {
  limb r = 0;
  for (int i = 3; i >= 0; --i) {
    u128 n = (u128(r) << 64) | a.w[i];
    a.w[i] = limb(n / d);
    r = limb(n % d);
  }
  return a;
}

constexpr bool fix_less(const Fix &a, const Fix &b) {
  for (int i = 3; i >= 0; --i)
    if (a.w[i] != b.w[i]) return a.w[i] < b.w[i];
  return false;
}

constexpr bool fix_zero(const Fix &a) { return (a.w[0] | a.w[1] | a.w[2] | a.w[3]) == 0; }

// 2 atanh(p / q), p < q.
constexpr Fix two_atanh(limb p, limb q) {
  Fix term = fix_div_small(fix_mul_small(fix_int(1), p), q);  // z^(2j+1)
  Fix sum{};
  for (limb j = 1; !fix_zero(term); j += 2) {
    sum = fix_add(sum, fix_div_small(term, j));
    term = fix_div_small(fix_mul_small(term, p * p), q * q);
  }
  return fix_add(sum, sum);
}

constexpr Fix LN2 = two_atanh(1, 3);

constexpr Fix ln_int(limb b) {
  int k = 63 - std::countl_zero(b);
  limb lo = limb(1) << k;
  return fix_add(fix_mul_small(LN2, static_cast<limb>(k)), two_atanh(b - lo, b + lo));
}

// floor(2^64 a / b) for a < b < 2^255; `margin_ok` reports whether the
// remainder keeps clear of both ends by more than the error of a and b.
constexpr limb ratio64(Fix a, const Fix &b, bool &margin_ok) {
  limb q = 0;
  for (int i = 0; i < 64; ++i) {
    a = fix_add(a, a);
    q <<= 1;
    if (!fix_less(a, b)) {
      a = fix_sub(a, b);
      q |= 1;
    }
  }
  // The logarithms' errors move 2^64 a / b by less than 2^-119; demand that
  // its fractional part (remainder / b) keep 2^-100 away from 0 and from 1.
  Fix slack = fix_div_small(b, limb(1) << 40);
  slack = fix_div_small(slack, limb(1) << 60);
  margin_ok = fix_less(slack, a) && fix_less(slack, fix_sub(b, a));
  return q;
}

constexpr radix_row make_row(int base) {
  radix_row r{0, 0, 0, 0, 0};
  if (base < 2) return r;
  limb b = static_cast<limb>(base);
  // digits_per_limb: the largest d with b^d <= 2^64.
  u128 p = 1;
  int d = 0;
  while (p * b <= (u128(1) << 64)) {
    p *= b;
    ++d;
  }
  r.digits_per_limb = d;
  if (zrv::radix_is_pow2(base)) {
    limb k = static_cast<limb>(std::countr_zero(b));
    r.logb2 = (k & (k - 1)) == 0 ? ((u128(1) << 64) / k) - 1 : limb((u128(1) << 64) / k);
    r.log2b = (k << 61) - 1;
    r.big_base = k;
    r.big_base_inverted = 0;
    return r;
  }
  bool ok1 = false, ok2 = false;
  Fix lnb = ln_int(b);
  r.logb2 = ratio64(LN2, lnb, ok1);
  r.log2b = ratio64(lnb, fix_mul_small(LN2, 8), ok2);
  if (!ok1 || !ok2) r.digits_per_limb = -1;  // rejected by the static_assert below
  if (base == 135) r.log2b -= 1;
  limb bb = limb(p);
  r.big_base = bb;
  limb dn = bb << std::countl_zero(bb);
  r.big_base_inverted = limb(~u128(0) / dn);  // the quotient is B + v; keep v
  return r;
}

constexpr unsigned char digit_value(int i) {
  // Offsets 0..255 are sub-table A at character i; offsets 256..463 are the
  // tail of sub-table B, at character i - 208.  Where the two overlap
  // (208..255) both hold non-digits.
  bool tab_b = i >= 256;
  int c = tab_b ? i - zrv::DIGIT_TAB_UPPER_OFFSET : i;
  if (c >= '0' && c <= '9') return static_cast<unsigned char>(c - '0');
  if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c - 'A' + 10);
  if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 'a' + (tab_b ? 36 : 10));
  return 0xff;
}

// Each row is its own constant evaluation (compilers bound the work of one).
template <int B>
struct RowOf {
  static constexpr radix_row value = make_row(B);
  static_assert(B < 2 || value.digits_per_limb > 0, "a logarithm ratio is too close to an integer to round safely");
};

}  // namespace

#define ROW(n) RowOf<n>::value
#define ROW4(n) ROW(n), ROW(n + 1), ROW(n + 2), ROW(n + 3)
#define ROW16(n) ROW4(n), ROW4(n + 4), ROW4(n + 8), ROW4(n + 12)
#define ROW64(n) ROW16(n), ROW16(n + 16), ROW16(n + 32), ROW16(n + 48)

#define DV(n) digit_value(n)
#define DV4(n) DV(n), DV(n + 1), DV(n + 2), DV(n + 3)
#define DV16(n) DV4(n), DV4(n + 4), DV4(n + 8), DV4(n + 12)
#define DV64(n) DV16(n), DV16(n + 16), DV16(n + 32), DV16(n + 48)

extern "C" {

constinit const radix_row __zrvn_bases[257] = {ROW64(0), ROW64(64), ROW64(128), ROW64(192), ROW(256)};

constinit const unsigned char __zrv_digit_value_tab[464] = {
    DV64(0), DV64(64), DV64(128), DV64(192), DV64(256), DV64(320), DV64(384), DV16(448)};

}  // extern "C"

namespace {

// Rows quoted as reference values for the table.
static_assert(make_row(10).logb2 == 0x4d104d427de7fbccUL && make_row(10).log2b == 0x6a4d3c25e68dc57fUL &&
              make_row(10).big_base == 0x8ac7230489e80000UL &&
              make_row(10).big_base_inverted == 0xd83c94fb6d2ac34aUL && make_row(10).digits_per_limb == 19);
static_assert(make_row(2).logb2 == ~0UL && make_row(2).log2b == 0x1fffffffffffffffUL && make_row(2).big_base == 1);
static_assert(make_row(62).logb2 == 0x2afeb0f1060c7e41UL && make_row(62).log2b == 0xbe88c6b3626a72aaUL &&
              make_row(62).big_base_inverted == 0x5fa8ed2f450272a5UL);
static_assert(make_row(135).log2b == 0xe27545fba4fe385aUL);

}  // namespace
