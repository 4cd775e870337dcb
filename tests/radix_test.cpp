// Radix conversion in the kernel: the tables, the single-limb division with
// a stored reciprocal, and mpn_get_str / mpn_set_str against slow reference
// conversions, in every base, across the thresholds, with exact-size output
// areas guarded by canaries.

#include "mpn/radix.h"
#include "mpn/thresholds.h"
#include "support/radix_ref.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

using namespace radix_ref;
using zt::long_tests;
using zrv::radix_power;
using zrv::u128;

namespace {

constexpr unsigned char CANARY = 0xa5;
constexpr limb CANARY_LIMB = 0x5a5a5a5a5a5a5a5aUL;

// mpn_get_str into an area of exactly the documented size (plus canaries).
Digits kernel_get_str(const Limbs &n, int base) {
  Limbs work = n;
  trim(work);
  mp_size_t un = static_cast<mp_size_t>(work.size());
  size_t cap = zrv::radix_digits_floor(base, mp_bitcnt_t(64) * un) + 2;
  Digits out(cap + 8, CANARY);
  if (work.empty()) work.push_back(0);  // a valid pointer
  size_t len = __zrvn_get_str(out.data(), base, work.data(), un);
  EXPECT_LE(len, cap) << "base " << base;
  for (size_t i = cap; i < cap + 8; ++i) EXPECT_EQ(out[i], CANARY) << "digit area overrun, base " << base;
  out.resize(len);
  return out;
}

// mpn_set_str into an area of exactly the documented size (plus canaries).
Limbs kernel_set_str(const Digits &d, int base) {
  mp_size_t cap = zrv::radix_limbs_for_digits(base, d.size());
  Limbs out(static_cast<size_t>(cap) + 4, CANARY_LIMB);
  mp_size_t n = __zrvn_set_str(out.data(), d.data(), d.size(), base);
  EXPECT_LE(n, cap);
  for (size_t i = static_cast<size_t>(cap); i < out.size(); ++i)
    EXPECT_EQ(out[i], CANARY_LIMB) << "limb area overrun, base " << base << " len " << d.size();
  out.resize(static_cast<size_t>(n));
  if (!zrv::radix_is_pow2(base)) {
    EXPECT_TRUE(out.empty() || out.back() != 0) << "not normalized";
  }
  trim(out);
  return out;
}

// ---------------------------------------------------------------- tables

TEST(RadixTable, SampleRows) {
  struct Row {
    int b, dpl;
    limb logb2, log2b, big_base, inv;
  };
  const Row rows[] = {
      {2, 64, 0xffffffffffffffffUL, 0x1fffffffffffffffUL, 1, 0},
      {10, 19, 0x4d104d427de7fbccUL, 0x6a4d3c25e68dc57fUL, 0x8ac7230489e80000UL, 0xd83c94fb6d2ac34aUL},
      {16, 16, 0x3fffffffffffffffUL, 0x7fffffffffffffffUL, 4, 0},
      {36, 12, 0x3184648db8153e7aUL, 0xa570068e7ef5a1e7UL, 0x41c21cb8e1000000UL, 0xf24f62335024a295UL},
      {62, 10, 0x2afeb0f1060c7e41UL, 0xbe88c6b3626a72aaUL, 0x0ba5ca5392cb0400UL, 0x5fa8ed2f450272a5UL},
      {135, 9, 0x242ca99203ea8c18UL, 0xe27545fba4fe385aUL, 0xceb1363f396d23c7UL, 0x3d12091fc9fb4914UL},
      {256, 8, 0x1fffffffffffffffUL, 0xffffffffffffffffUL, 8, 0},
  };
  for (const Row &r : rows) {
    const radix_row &t = __zrvn_bases[r.b];
    EXPECT_EQ(t.digits_per_limb, r.dpl) << r.b;
    EXPECT_EQ(t.logb2, r.logb2) << r.b;
    EXPECT_EQ(t.log2b, r.log2b) << r.b;
    EXPECT_EQ(t.big_base, r.big_base) << r.b;
    EXPECT_EQ(t.big_base_inverted, r.inv) << r.b;
  }
  for (int b = 0; b < 2; ++b) {
    const radix_row &t = __zrvn_bases[b];
    EXPECT_EQ(t.digits_per_limb | t.logb2 | t.log2b | t.big_base | t.big_base_inverted, 0u);
  }
}

// Every row against its definition.  The logarithm fields are checked by
// what they promise (their exact values are compared with Python's integers
// by the oracle): for every bit length B, floor((logb2 + 1) B / 2^64) + 1 is
// the digit count of 2^B - 1 and at most one more than that of 2^(B-1), and
// the limb estimate from log2b holds n digits of value b - 1.
TEST(RadixTable, EveryRowMatchesItsDefinition) {
  for (int b = 2; b <= 256; ++b) {
    const radix_row &t = __zrvn_bases[b];
    u128 p = 1;
    int d = 0;
    while (p * unsigned(b) <= (u128(1) << 64)) p *= unsigned(b), ++d;
    EXPECT_EQ(t.digits_per_limb, d) << b;
    if (zrv::radix_is_pow2(b)) {
      limb k = static_cast<limb>(std::countr_zero(unsigned(b)));
      EXPECT_EQ(t.big_base, k);
      EXPECT_EQ(t.big_base_inverted, 0u);
      EXPECT_EQ(t.log2b, (k << 61) - 1);
      continue;
    }
    EXPECT_EQ(t.big_base, limb(p)) << b;
    limb dn = limb(p) << std::countl_zero(limb(p));
    EXPECT_EQ(t.big_base_inverted, limb(~u128(0) / dn)) << b;  // floor((B^2-1)/dn) - B
    for (mp_bitcnt_t bits = 1; bits <= 4096; bits += bits < 200 ? 1 : 97) {
      Limbs low((bits + 63) / 64, 0), high((bits + 63) / 64, ~limb(0));
      low.back() = limb(1) << ((bits - 1) % 64);
      high.back() >>= (64 - bits % 64) % 64;
      limb lo;
      size_t estimate = zrv::umul_ppmm(lo, t.logb2 + 1, bits) + 1;
      ASSERT_EQ(estimate, to_digits(high, b).size()) << "base " << b << " bits " << bits;
      ASSERT_LE(estimate, to_digits(low, b).size() + 1) << "base " << b << " bits " << bits;
    }
    // log2b / 2^61 below log2 b: n digits never need more limbs than predicted.
    for (size_t n : {1u, 2u, 19u, 100u, 1000u, 5000u}) {
      Digits all_max(n, static_cast<unsigned char>(b - 1));
      EXPECT_LE(static_cast<mp_size_t>(from_digits(all_max, b).size()) + 1, zrv::radix_limbs_for_digits(b, n))
          << "base " << b << " digits " << n;
    }
  }
}

TEST(RadixTable, DigitValueTable) {
  const unsigned char *a = __zrv_digit_value_tab;
  const unsigned char *bt = __zrv_digit_value_tab + zrv::DIGIT_TAB_UPPER_OFFSET;
  for (int c = 0; c < 256; ++c) {
    int want_a = 0xff, want_b = 0xff;
    if (c >= '0' && c <= '9') want_a = want_b = c - '0';
    if (c >= 'A' && c <= 'Z') want_a = want_b = c - 'A' + 10;
    if (c >= 'a' && c <= 'z') want_a = c - 'a' + 10, want_b = c - 'a' + 36;
    EXPECT_EQ(a[c], want_a) << c;
    EXPECT_EQ(bt[c], want_b) << c;
  }
  for (int i = 416; i < 464; ++i) EXPECT_EQ(__zrv_digit_value_tab[i], 0xff);
  static_assert(sizeof(__zrv_digit_value_tab) == 464);
}

// ------------------------------------------------- division by big_base

// Reference: {n, xn fraction zeros} / d by 128-bit division.
Limbs ref_divrem(const Limbs &a, mp_size_t xn, limb d, limb &rem) {
  Limbs num(static_cast<size_t>(xn), 0);
  num.insert(num.end(), a.begin(), a.end());
  Limbs q(num.size());
  u128 r = 0;
  for (size_t i = num.size(); i-- > 0;) {
    u128 cur = (r << 64) | num[i];
    q[i] = limb(cur / d);
    r = cur % d;
  }
  rem = limb(r);
  return q;
}

TEST(PreinvDivrem1, AgreesWithDivisionInEveryShape) {
  std::mt19937_64 rng(7);
  std::vector<limb> divisors = {1, 3, 10, 0x8ac7230489e80000UL, ~limb(0), limb(1) << 63, (limb(1) << 63) + 1,
                                0x0ba5ca5392cb0400UL, 12345};
  for (int b = 3; b <= 255; ++b)
    if (!zrv::radix_is_pow2(b)) divisors.push_back(__zrvn_bases[b].big_base);
  for (limb d : divisors) {
    int shift = std::countl_zero(d);
    limb dinv = limb(~u128(0) / (d << shift));
    for (mp_size_t n = 1; n <= 6; ++n) {
      for (mp_size_t xn = 0; xn <= 2; ++xn) {
        for (int style = 0; style < 6; ++style) {
          Limbs a = shaped(rng, static_cast<size_t>(n), style);
          if (style == 4) a.back() = d - 1;  // top limb just below d
          if (style == 5) a.back() = d;      // top limb equal to d
          limb want_r;
          Limbs want = ref_divrem(a, xn, d, want_r);
          Limbs q(static_cast<size_t>(n + xn), CANARY_LIMB);
          limb r = zrv::preinv_divrem_1(q.data(), xn, a.data(), n, d, dinv, shift);
          ASSERT_EQ(r, want_r) << "d " << d << " n " << n << " xn " << xn << " a " << hex(a);
          ASSERT_EQ(q, want) << "d " << d << " n " << n << " xn " << xn;
          // In place: the quotient over the dividend, fraction limbs below.
          Limbs w(static_cast<size_t>(xn), 0);
          w.insert(w.end(), a.begin(), a.end());
          r = zrv::preinv_divrem_1(w.data(), xn, w.data() + xn, n, d, dinv, shift);
          ASSERT_EQ(r, want_r);
          ASSERT_EQ(w, want);
        }
      }
    }
  }
}

// --------------------------------------------------------- conversions

TEST(GetStr, EdgeCases) {
  // Zero: one 0 digit.
  EXPECT_EQ(kernel_get_str({}, 10), Digits{0});
  EXPECT_EQ(kernel_get_str({}, 16), Digits{0});
  // 2^64 - 1.
  Digits d = kernel_get_str({~limb(0)}, 10);
  std::string s;
  for (auto c : d) s += char('0' + c);
  EXPECT_EQ(s, "18446744073709551615");
  EXPECT_EQ(kernel_get_str({~limb(0)}, 16), Digits(16, 15));
  // 10^38: an inner all-zero chunk keeps its zeros.
  Digits ten38(39, 0);
  ten38[0] = 1;
  EXPECT_EQ(kernel_get_str(from_digits(ten38, 10), 10), ten38);
  // Power-of-two bases whose digits straddle limbs: base 8 of 2^64 is 1
  // followed by 21 zeros plus a leading 1-bit field.
  Digits oct = kernel_get_str({0, 1}, 8);
  EXPECT_EQ(oct.size(), 22u);
  EXPECT_EQ(oct[0], 2);
  EXPECT_EQ(kernel_get_str({0, 1}, 32), to_digits({0, 1}, 32));
}

TEST(SetStr, EdgeCases) {
  // Base 16: sixteen zeros then sixteen ones give 2 limbs, the top zero.
  Digits d(32, 0);
  std::fill(d.begin() + 16, d.end(), 1);
  Limbs rp(4, CANARY_LIMB);
  EXPECT_EQ(__zrvn_set_str(rp.data(), d.data(), d.size(), 16), 2);
  EXPECT_EQ(rp[0], 0x1111111111111111UL);
  EXPECT_EQ(rp[1], 0u);
  Digits d17(d.begin() + 15, d.end());
  EXPECT_EQ(__zrvn_set_str(rp.data(), d17.data(), d17.size(), 16), 1);
  // Base 10, exactly 19 digits: one limb through the last-group step.
  Digits nines(19, 9);
  EXPECT_EQ(__zrvn_set_str(rp.data(), nines.data(), 19, 10), 1);
  EXPECT_EQ(rp[0], 9999999999999999999UL);
  // Leading zeros in a base that is not a power of two are not limbs.
  Digits z(40, 0);
  z.back() = 7;
  EXPECT_EQ(__zrvn_set_str(rp.data(), z.data(), z.size(), 10), 1);
  EXPECT_EQ(rp[0], 7u);
  Digits allzero(25, 0);
  EXPECT_EQ(__zrvn_set_str(rp.data(), allzero.data(), allzero.size(), 3), 0);
}

// Every base of the kernel, 2 to 256, at every small size: both directions
// against the reference, and the round trip.
TEST(Conversion, EveryBaseSmallSizes) {
  std::mt19937_64 rng(11);
  for (int base = 2; base <= 256; ++base) {
    for (size_t n = 0; n <= 6; ++n) {
      for (int style = 0; style < 4; ++style) {
        Limbs v = shaped(rng, n, style);
        Digits want = to_digits(v, base);
        Digits got = kernel_get_str(v, base);
        ASSERT_EQ(got, want) << "base " << base << " value " << hex(v);
        ASSERT_EQ(kernel_set_str(want, base), (trim(v), v)) << "base " << base;
      }
    }
  }
}

// Sizes across the output thresholds and a spread above them, bases 2..62.
TEST(Conversion, OutputSizesAgreeWithReference) {
  std::mt19937_64 rng(12);
  std::vector<size_t> sizes = {1,  2,  13, 14, 15, 16, size_t(GET_STR_PRECOMPUTE_MIN) - 1,
                               size_t(GET_STR_PRECOMPUTE_MIN), 30, 31, 57, 58, 59, 100, 227};
  for (int base = 2; base <= 62; ++base) {
    for (size_t n : sizes) {
      int style = static_cast<int>(rng() % 4);
      Limbs v = shaped(rng, n, style);
      Digits want = to_digits(v, base);
      ASSERT_EQ(kernel_get_str(v, base), want) << "base " << base << " limbs " << n << " style " << style;
      ASSERT_EQ(kernel_set_str(want, base), (trim(v), v)) << "base " << base << " limbs " << n;
    }
  }
}

// Digit counts across the input thresholds, bases 2..62, with leading zeros
// and runs of zero and maximal digits.
TEST(Conversion, InputLengthsAgreeWithReference) {
  std::mt19937_64 rng(13);
  std::vector<size_t> lens = {1,   18,  19,  20,   38,   39,   SET_STR_DC_MIN - 1, SET_STR_DC_MIN,
                              SET_STR_DC_MIN + 1, SET_STR_PRECOMPUTE_MIN - 1, SET_STR_PRECOMPUTE_MIN,
                              SET_STR_PRECOMPUTE_MIN + 1, 2 * SET_STR_DC_MIN, 3000};
  for (int base = 2; base <= 62; ++base) {
    for (size_t len : lens) {
      int style = static_cast<int>(rng() % 3);
      bool lz = rng() % 4 == 0;
      Digits d = random_digits(rng, len, base, style, lz);
      Limbs want = from_digits(d, base);
      ASSERT_EQ(kernel_set_str(d, base), want) << "base " << base << " len " << len << " style " << style;
      Digits back = kernel_get_str(want, base);
      size_t first = 0;
      while (first + 1 < d.size() && d[first] == 0) ++first;
      ASSERT_EQ(back, Digits(d.begin() + static_cast<long>(first), d.end())) << "base " << base << " len " << len;
    }
  }
}

// Values next to powers of the base: all digits b - 1, a 1 and zeros, and
// a 1, zeros and a final 1 -- at lengths around the chunk sizes.
TEST(Conversion, PowersOfTheBaseAndNeighbours) {
  for (int base : {3, 7, 10, 36, 62}) {
    const size_t c = static_cast<size_t>(__zrvn_bases[base].digits_per_limb);
    for (size_t len : {c - 1, c, c + 1, 2 * c, 2 * c + 1, 15 * c, 29 * c, 29 * c + 1, 60 * c, 100 * c + 3}) {
      Digits top(len, static_cast<unsigned char>(base - 1));
      Digits pow(len + 1, 0);
      pow[0] = 1;
      Digits pow1 = pow;
      pow1.back() = 1;
      for (const Digits &d : {top, pow, pow1}) {
        Limbs v = from_digits(d, base);
        ASSERT_EQ(kernel_get_str(v, base), d) << "base " << base << " len " << d.size();
        ASSERT_EQ(kernel_set_str(d, base), v) << "base " << base << " len " << d.size();
      }
    }
  }
}

// ------------------------------------------------------- decimal text

// Digit values as the characters '0'..'9'.
std::string decimal(const Digits &d) {
  std::string s;
  for (unsigned char c : d) s += static_cast<char>('0' + c);
  return s;
}

// Values whose digits sit on the 19-digit chunk and 8-digit word edges:
// 10^k - 1 (all nines), 10^k and 10^k + 1 for every k up to what the
// schoolbook output takes, and shaped limbs at every limb count (all-ones
// limbs, zero and one runs, a lone top bit).  get_str_decimal_text writes
// exactly the digits into an area guarded by canaries; get_str_schoolbook
// (digit values, padded) and mpn_get_str agree with it.
TEST(DecimalText, OutputAgreesWithReference) {
  std::mt19937_64 rng(51);
  const size_t max_limbs = size_t(GET_STR_PRECOMPUTE_MIN) - 1;
  // Also zero, a zero limb and zero top limbs (the entry points accept them).
  std::vector<Limbs> values = {{}, {0}, {1}, {9}, {10}, {~limb(0)}, {5, 0, 0}};
  for (size_t k = 1; double(k + 1) * 3.33 < 64.0 * double(max_limbs); ++k) {
    Digits pow(k + 1, 0), pow1(k + 1, 0);
    pow[0] = pow1[0] = pow1[k] = 1;
    values.insert(values.end(), {from_digits(pow, 10), from_digits(pow1, 10), from_digits(Digits(k, 9), 10)});
  }
  for (size_t n = 1; n <= max_limbs; ++n)
    for (int style = 0; style < 4; ++style) values.push_back(shaped(rng, n, style));
  for (const Limbs &v : values) {
    Digits want = to_digits(v, 10);
    const std::string text = decimal(want);
    std::string out(text.size() + 8, '#');
    const mp_size_t un = static_cast<mp_size_t>(v.size());
    const limb *up = v.empty() ? nullptr : v.data();
    ASSERT_EQ(zrv::get_str_decimal_text(out.data(), up, un), text.size()) << hex(v);
    ASSERT_EQ(out.substr(0, text.size()), text) << hex(v);
    ASSERT_EQ(out.substr(text.size()), std::string(8, '#')) << "overrun, " << hex(v);
    const size_t pad = want.size() + rng() % 25;
    Digits padded(pad - want.size(), 0);
    padded.insert(padded.end(), want.begin(), want.end());
    Digits sb(pad + 8, CANARY);
    unsigned char *end = zrv::get_str_schoolbook(sb.data(), pad, up, un, 10);
    ASSERT_EQ(Digits(sb.data(), end), padded) << hex(v);
    ASSERT_EQ(sb[pad], CANARY);
    ASSERT_EQ(kernel_get_str(v, 10), want) << hex(v);
  }
}

// set_str_decimal_text at every length 1 to 60 and around every multiple
// of 19 up to the divide-and-conquer length: random digits, all nines, a
// 1 then zeros, sparse digits, and leading zeros; the result area is
// exactly the documented size plus canaries.
TEST(DecimalText, InputAgreesWithReference) {
  std::mt19937_64 rng(52);
  std::vector<size_t> lens;
  for (size_t len = 1; len <= 60; ++len) lens.push_back(len);
  for (size_t m = 76; m + 1 < SET_STR_PRECOMPUTE_MIN; m += 19) lens.insert(lens.end(), {m - 1, m, m + 1});
  lens.insert(lens.end(), {SET_STR_PRECOMPUTE_MIN - 1, SET_STR_PRECOMPUTE_MIN, SET_STR_PRECOMPUTE_MIN + 1});
  for (size_t len : lens) {
    Digits nines(len, 9), pow(len, 0);
    pow[0] = 1;
    std::vector<Digits> inputs = {random_digits(rng, len, 10, 0), random_digits(rng, len, 10, 2), nines, pow,
                                  random_digits(rng, len, 10, static_cast<int>(len % 3), true)};
    for (Digits &d : inputs) {
      if (&d == &inputs.back()) std::fill(d.begin(), d.begin() + static_cast<long>(rng() % len), 0);
      const std::string text = decimal(d);
      const mp_size_t cap = zrv::radix_limbs_for_digits(10, len);
      Limbs rp(static_cast<size_t>(cap) + 3, CANARY_LIMB);
      const mp_size_t n = zrv::set_str_decimal_text(rp.data(), text.data(), len);
      ASSERT_LE(n, cap);
      for (size_t i = static_cast<size_t>(cap); i < rp.size(); ++i) ASSERT_EQ(rp[i], CANARY_LIMB) << len;
      rp.resize(static_cast<size_t>(n));
      ASSERT_TRUE(rp.empty() || rp.back() != 0) << "not normalized, len " << len;
      ASSERT_EQ(rp, from_digits(d, 10)) << text;
    }
  }
}

// Large operands: a few bases up to a few thousand limbs (all bases 2..62
// with ZRV_LONG_TESTS).
TEST(Conversion, LargeRoundTrips) {
  std::mt19937_64 rng(14);
  std::vector<int> bases = {3, 10, 16, 36, 62};
  std::vector<size_t> sizes = {500, 1200, 3000};
  if (long_tests()) {
    bases.clear();
    for (int b = 2; b <= 62; ++b) bases.push_back(b);
    sizes = {400, 1000, 2047, 2048, 2049, 4000};
  }
  for (int base : bases) {
    for (size_t n : sizes) {
      Limbs v = shaped(rng, n, static_cast<int>(rng() % 4));
      Digits want = to_digits(v, base);
      ASSERT_EQ(kernel_get_str(v, base), want) << "base " << base << " limbs " << n;
      ASSERT_EQ(kernel_set_str(want, base), v) << "base " << base << " limbs " << n;
    }
  }
}

}  // namespace

// ------------------------------------------------- divide and conquer

namespace dc {

// b^e by repeated products, as limbs.
Limbs power(int base, size_t e) {
  Limbs v{1};
  for (size_t i = 0; i < e; ++i) {
    limb c = __zrvn_mul_1(v.data(), v.data(), static_cast<mp_size_t>(v.size()), static_cast<limb>(base));
    if (c) v.push_back(c);
  }
  return v;
}

Limbs value_of(const radix_power &p) {
  Limbs v(static_cast<size_t>(p.shift), 0);
  v.insert(v.end(), p.limbs, p.limbs + p.size);
  trim(v);
  return v;
}

// A power table in an exactly sized heap block (followed by canaries).
struct Table {
  std::vector<limb> mem;
  radix_power pw[zrv::POWTAB_MAX_LEVELS];
  int top = 0;
  Table(mp_size_t un, int base, int method) {
    size_t n = static_cast<size_t>(zrv::powtab_alloc_limbs(un));
    mem.assign(n + 4, CANARY_LIMB);
    if (method == 0) top = zrv::compute_powtab(pw, mem.data(), un, base);
    if (method == 1) top = zrv::compute_powtab_mul(pw, mem.data(), un, base);
    if (method == 2) top = zrv::compute_powtab_div(pw, mem.data(), un, base);
    for (size_t i = n; i < n + 4; ++i) EXPECT_EQ(mem[i], CANARY_LIMB) << "power table overran its block";
  }
};

}  // namespace dc

// Both ways of building a table give exactly b^e[j] at every level, with
// e[j] = c * ceil(ceil(un / 2) / 2^j), and stay inside their block.
TEST(PowerTable, BothMethodsGiveTheTargetPowers) {
  std::vector<mp_size_t> sizes;
  for (mp_size_t un = 1; un <= 70; ++un) sizes.push_back(un);
  for (mp_size_t un : {127, 128, 129, 255, 256, 257, 1000, 1023, 1025, 4097}) sizes.push_back(un);
  for (int base : {3, 6, 10, 12, 60, 62, 100, 192, 255}) {
    const size_t c = static_cast<size_t>(__zrvn_bases[base].digits_per_limb);
    for (mp_size_t un : sizes) {
      std::vector<size_t> e;
      for (mp_size_t p = (un + 1) / 2; p != 1; p = (p + 1) / 2) e.push_back(c * static_cast<size_t>(p));
      e.push_back(c);
      for (int method : {1, 2}) {
        dc::Table t(un, base, method);
        ASSERT_EQ(static_cast<size_t>(t.top) + 1, e.size()) << "base " << base << " un " << un;
        for (int i = 0; i <= t.top; ++i) {
          const radix_power &p = t.pw[i];
          ASSERT_EQ(p.digits, e[e.size() - 1 - static_cast<size_t>(i)])
              << "base " << base << " un " << un << " level " << i << " method " << method;
          ASSERT_EQ(p.base, base);
          ASSERT_NE(p.limbs[p.size - 1], 0u);
          ASSERT_EQ(dc::value_of(p), dc::power(base, p.digits))
              << "base " << base << " un " << un << " level " << i << " method " << method;
        }
      }
    }
  }
}

// The chooser picks each method for some sizes (both are live code).
TEST(PowerTable, ChoiceUsesBothMethods) {
  int division = 0;
  for (mp_size_t un = 2; un < 3000; ++un) division += zrv::powtab_prefers_division(un);
  EXPECT_GT(division, 0);
  EXPECT_LT(division, 2998);
}

// get_str_dc against the schoolbook method where both apply (up to 28
// limbs), and against the reference beyond, with the minimum length that
// inner pieces use; scratch of exactly un + 64 limbs.
TEST(GetStrDc, AgreesWithSchoolbookAndReference) {
  std::mt19937_64 rng(41);
  for (int base : {3, 7, 10, 36, 62, 255}) {
    for (size_t n = 1; n <= 64; n += n < 32 ? 1 : 7) {
      for (int style = 0; style < 4; ++style) {
        Limbs v = shaped(rng, n, style);
        Digits want = to_digits(v, base);
        size_t pad = (rng() & 1) ? want.size() + rng() % 40 : 0;
        Digits padded(pad > want.size() ? pad - want.size() : 0, 0);
        padded.insert(padded.end(), want.begin(), want.end());
        if (n <= 28) {
          Digits sb(padded.size() + 8, CANARY);
          unsigned char *end = zrv::get_str_schoolbook(sb.data(), pad, v.data(), static_cast<mp_size_t>(n), base);
          ASSERT_EQ(Digits(sb.data(), end), padded) << "schoolbook, base " << base << " limbs " << n;
        }
        size_t nd = zrv::radix_digits_floor(base, 64 * n);
        mp_size_t xn = static_cast<mp_size_t>(nd / size_t(__zrvn_bases[base].digits_per_limb)) + 1;
        dc::Table t(xn, base, 0);
        Limbs work = v;
        std::vector<limb> tmp(n + 64 + 2, CANARY_LIMB);
        Digits out(padded.size() + 8, CANARY);
        unsigned char *end = zrv::get_str_dc(out.data(), pad, work.data(), static_cast<mp_size_t>(n), t.pw + t.top,
                                                 tmp.data());
        ASSERT_EQ(Digits(out.data(), end), padded) << "dc, base " << base << " limbs " << n << " pad " << pad;
        EXPECT_EQ(out[padded.size()], CANARY);
        EXPECT_EQ(tmp[n + 64], CANARY_LIMB);
      }
    }
  }
}

// set_str_dc against the schoolbook method at lengths across both
// input thresholds, with leading zeros of every extent (the high part may
// be all zeros); results normalized by the entry point.
TEST(SetStrDc, AgreesWithSchoolbook) {
  std::mt19937_64 rng(42);
  std::vector<size_t> lens = {SET_STR_DC_MIN - 1, SET_STR_DC_MIN, SET_STR_DC_MIN + 1, 1000,
                              SET_STR_PRECOMPUTE_MIN - 1, SET_STR_PRECOMPUTE_MIN, SET_STR_PRECOMPUTE_MIN + 1, 2500,
                              4000, 7001};
  for (int base : {3, 7, 10, 36, 62, 255}) {
    for (size_t len : lens) {
      for (int variant = 0; variant < 4; ++variant) {
        Digits d = random_digits(rng, len, base, variant % 3);
        if (variant == 3) std::fill(d.begin(), d.begin() + static_cast<long>(rng() % len), 0);
        mp_size_t cap = zrv::radix_limbs_for_digits(base, len);
        Limbs sb(static_cast<size_t>(cap));
        sb.resize(static_cast<size_t>(zrv::set_str_schoolbook(sb.data(), d.data(), len, base)));
        mp_size_t xn = static_cast<mp_size_t>(len / size_t(__zrvn_bases[base].digits_per_limb)) + 1;
        dc::Table t(xn, base, 0);
        Limbs rp(static_cast<size_t>(cap) + 2, CANARY_LIMB);
        std::vector<limb> tp(static_cast<size_t>(xn) + 64 + 2, CANARY_LIMB);
        mp_size_t n = zrv::set_str_dc(rp.data(), d.data(), len, t.pw + t.top, tp.data());
        ASSERT_LE(n, cap);
        EXPECT_EQ(rp[static_cast<size_t>(cap)], CANARY_LIMB) << "base " << base << " len " << len;
        EXPECT_EQ(tp[static_cast<size_t>(xn) + 64], CANARY_LIMB);
        rp.resize(static_cast<size_t>(n));
        trim(rp);
        ASSERT_EQ(rp, sb) << "base " << base << " len " << len << " variant " << variant;
        // Through the entry point: normalized, in an exact-size area.
        ASSERT_EQ(kernel_set_str(d, base), sb);
      }
    }
  }
}

// Every input length over a stretch past the threshold, base 10: the limb
// estimate must cover what the products write at every length.
TEST(SetStrDc, LimbEstimateHoldsAtEveryLength) {
  std::mt19937_64 rng(43);
  size_t last = long_tests() ? 12000 : SET_STR_PRECOMPUTE_MIN + 300;
  for (int base : {10, 3, 62}) {
    for (size_t len = SET_STR_PRECOMPUTE_MIN - 2; len <= last; ++len) {
      Digits d = random_digits(rng, len, base, len % 2 ? 0 : 1);
      if (len % 5 == 0) std::fill(d.begin(), d.end(), static_cast<unsigned char>(base - 1));
      Limbs got = kernel_set_str(d, base);
      if (len % 97 == 0) {
        ASSERT_EQ(got, from_digits(d, base)) << "base " << base << " len " << len;
      }
    }
  }
}
