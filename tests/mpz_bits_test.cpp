// Bit operations on signed integers: the edge cases as tables, every
// aliasing form of the logic operations, and a sweep of shaped values
// (runs of ones at and across limb boundaries, zero low limbs, both signs)
// through every bit index against a plain two's complement bit-vector
// reference.  Random whole values are compared with Python by the oracle.

#include "support/int_expr.h"
#include "zrv-impl.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using testint::hex;
using testint::well_formed;
using testint::Z;

constexpr mp_bitcnt_t INF = ~mp_bitcnt_t(0);

// ---------------------------------------------------------------- tables

using Binary = void (*)(mpz_ptr, mpz_srcptr, mpz_srcptr);

struct BinaryCase {
  const char *name;
  Binary f;
  const char *a, *b, *want;
};

// Each row runs unaliased (sources must be left alone), then with the
// destination equal to a, to b, and with a and b one record where a = b.
void check_binary(const BinaryCase &c) {
  SCOPED_TRACE(std::string(c.name) + "(" + c.a + ", " + c.b + ")");
  Z a(c.a), b(c.b), want(c.want), a0(c.a), b0(c.b), r;
  c.f(r, a, b);
  EXPECT_EQ(mpz_cmp(r, want), 0) << hex(r);
  EXPECT_TRUE(well_formed(r));
  EXPECT_EQ(mpz_cmp(a, a0), 0);
  EXPECT_EQ(mpz_cmp(b, b0), 0);
  Z ra(c.a);
  c.f(ra, ra, b);
  EXPECT_EQ(mpz_cmp(ra, want), 0) << "r = a: " << hex(ra);
  Z rb(c.b);
  c.f(rb, a, rb);
  EXPECT_EQ(mpz_cmp(rb, want), 0) << "r = b: " << hex(rb);
}

TEST(MpzLogic, EdgeCases) {
  const BinaryCase cases[] = {
      {"and", mpz_and, "-1", "12345*2^70+9", "12345*2^70+9"},
      {"and", mpz_and, "-1", "-12345*2^70-9", "-12345*2^70-9"},
      {"and", mpz_and, "-2", "-3", "-4"},
      {"and", mpz_and, "6", "-3", "4"},
      {"and", mpz_and, "2^64", "2^64-1", "0"},
      {"and", mpz_and, "2^200+2^64", "-2^64", "2^200+2^64"},  // longer a keeps its high limbs
      {"and", mpz_and, "2^64+5", "-2^128+1", "1"},          // the result shrinks
      {"and", mpz_and, "2^129+7", "-2^130", "0"},            // b's ones are all above a
      {"and", mpz_and, "-2^64", "-2^64-1", "-2^65"},
      {"and", mpz_and, "-2^64+1", "-2^64", "-2^64"},         // the increment carries out
      {"and", mpz_and, "0", "-5", "0"},
      {"ior", mpz_ior, "6", "-3", "-1"},
      {"ior", mpz_ior, "-6", "-3", "-1"},
      {"ior", mpz_ior, "-8", "-8", "-8"},
      {"ior", mpz_ior, "2^64-1", "-2^64", "-1"},
      {"ior", mpz_ior, "0", "-2^64", "-2^64"},          // m(b) loses its top limb
      {"ior", mpz_ior, "2^128", "-2^192+1", "-2^192+2^128+1"},
      {"ior", mpz_ior, "-2^200-1", "-2^64", "-1"},       // only a's length counts
      {"ior", mpz_ior, "2^100", "0", "2^100"},
      {"xor", mpz_xor, "-1", "-1", "0"},
      {"xor", mpz_xor, "5", "-1", "-6"},
      {"xor", mpz_xor, "2^64+3", "2^64+3", "0"},
      {"xor", mpz_xor, "2^64-1", "-2^64", "-1"},
      {"xor", mpz_xor, "2^64-1", "-1", "-2^64"},         // the increment carries out
      {"xor", mpz_xor, "0", "-2^128", "-2^128"},
      {"xor", mpz_xor, "-2^128", "-2^128-2^64", "2^129-2^64"},
      {"xor", mpz_xor, "2^192", "2^192+2^3", "8"},       // high limbs cancel
  };
  for (const BinaryCase &c : cases) check_binary(c);
}

TEST(MpzLogic, SameRecordEverywhere) {
  // f(z, z, z): x AND x = x OR x = x, x XOR x = 0.
  for (const char *v : {"0", "5", "-5", "2^64", "-2^64", "-2^128+1", "2^190-1"}) {
    SCOPED_TRACE(v);
    Z x(v), want(v);
    mpz_and(x, x, x);
    EXPECT_EQ(mpz_cmp(x, want), 0);
    mpz_ior(x, x, x);
    EXPECT_EQ(mpz_cmp(x, want), 0);
    mpz_xor(x, x, x);
    EXPECT_EQ(mpz_sgn(x.z), 0);
  }
}

TEST(MpzLogic, Complement) {
  struct {
    const char *a, *want;
  } cases[] = {{"0", "-1"}, {"-1", "0"}, {"2^64-1", "-2^64"}, {"-2^64", "2^64-1"}, {"7", "-8"}, {"-2^128-5", "2^128+4"}};
  for (auto &c : cases) {
    SCOPED_TRACE(c.a);
    Z a(c.a), want(c.want), r;
    mpz_com(r, a);
    EXPECT_EQ(mpz_cmp(r, want), 0) << hex(r);
    EXPECT_TRUE(well_formed(r));
    mpz_com(a, a);
    EXPECT_EQ(mpz_cmp(a, want), 0);
  }
  // -1 into a fresh record: one limb, from the allocator only once.
  Z fresh, zero;
  mpz_com(fresh, zero);
  EXPECT_EQ(SIZ(fresh.z), -1);
  EXPECT_EQ(ALLOC(fresh.z), 1);
}

TEST(MpzLogic, DestinationGrowsOnlyToTheResult) {
  // Long operands whose bits mostly cancel: the result length is found
  // before the destination grows (one spare limb for a carry at most).
  Z a("2^6400+2^3"), b("2^3"), nb("-2^3"), d("-2^6400+1"), e("2^6400-1");
  Z r1, r2, r3;
  mpz_and(r1, a, b);
  EXPECT_EQ(mpz_cmp(r1, b), 0);
  EXPECT_EQ(ALLOC(r1.z), 1);
  mpz_ior(r2, a, nb);  // -((7 AND NOT a) + 1) = -8
  EXPECT_EQ(mpz_cmp(r2, nb), 0);
  EXPECT_LE(ALLOC(r2.z), 2);
  mpz_ior(r3, d, e);  // -1
  EXPECT_EQ(SIZ(r3.z), -1);
  EXPECT_EQ(ALLOC(r3.z), 1);
}

struct BitCase {
  const char *x;
  mp_bitcnt_t bit;
  const char *want;
  int want_size;  // expected signed limb count of the result
};

TEST(MpzBits, SetBit) {
  const BitCase cases[] = {
      {"-1", 0, "-1", -1},
      {"-1", 5000, "-1", -1},
      {"0", 100, "2^100", 2},
      {"-8", 0, "-7", -1},
      {"5", 1, "7", 1},
      {"5", 64, "2^64+5", 2},
      {"2^130", 3, "2^130+8", 3},
      {"-2^64", 0, "-2^64+1", -1},           // below the lowest limb: |x| shrinks a limb
      {"-2^128", 64, "-2^128+2^64", -2},
      {"-2^128", 127, "-2^127", -2},
      {"-2^64-2^63", 64, "-2^63", -1},     // above the lowest limb, top limb empties
      {"-3*2^64", 0, "-3*2^64+1", -2},
      {"-12", 3, "-4", -1},                  // at the lowest non-zero limb
      {"-2^64-12", 3, "-2^64-4", -2},
      {"-2^64-12", 64, "-12", -1},
      {"-2^64-12", 200, "-2^64-12", -2},     // beyond: a sign bit, already set
  };
  for (const BitCase &c : cases) {
    SCOPED_TRACE(std::string(c.x) + " bit " + std::to_string(c.bit));
    Z x(c.x), want(c.want);
    mpz_setbit(x, c.bit);
    EXPECT_EQ(mpz_cmp(x, want), 0) << hex(x);
    EXPECT_EQ(SIZ(x.z), c.want_size);
  }
}

TEST(MpzBits, ClrBit) {
  const BitCase cases[] = {
      {"-1", 0, "-2", -1},
      {"-1", 64, "-1-2^64", -2},
      {"-1", 640, "-1-2^640", -11},
      {"5", 2, "1", 1},
      {"5", 1, "5", 1},
      {"5", 200, "5", 1},
      {"2^64", 64, "0", 0},
      {"2^128+1", 128, "1", 1},
      {"-8", 2, "-8", -1},                   // below the lowest set bit: already clear
      {"-8", 3, "-16", -1},
      {"-2^64+2^5", 5, "-2^64", -2},         // the lowest limb wraps, carry into a new limb
      {"-2^128+2^5", 5, "-2^128", -3},       // and through an all-ones limb
      {"-2^128+2^64+2^5", 5, "-2^128+2^64", -2},
      {"-2^70-3", 66, "-2^70-2^66-3", -2},   // above the lowest limb
  };
  for (const BitCase &c : cases) {
    SCOPED_TRACE(std::string(c.x) + " bit " + std::to_string(c.bit));
    Z x(c.x), want(c.want);
    mpz_clrbit(x, c.bit);
    EXPECT_EQ(mpz_cmp(x, want), 0) << hex(x);
    EXPECT_EQ(SIZ(x.z), c.want_size);
  }
}

struct QueryCase {
  const char *x;
  mp_bitcnt_t arg;
  mp_bitcnt_t want;
};

TEST(MpzBits, TestBit) {
  const QueryCase cases[] = {
      {"-1", 1000, 1}, {"-2", 0, 0}, {"4", 2, 1}, {"4", 64, 0}, {"0", 0, 0},
      {"-2^64", 63, 0}, {"-2^64", 64, 1}, {"-2^64", 65, 1}, {"-2^64-1", 64, 0}, {"-2^64-1", 0, 1},
      {"-2^64-1", 1, 1}, {"2^64", 64, 1}, {"2^64", 0, 0},
  };
  for (auto &c : cases) {
    Z x(c.x);
    EXPECT_EQ(mpz_tstbit(x, c.arg), int(c.want)) << c.x << " bit " << c.arg;
  }
}

TEST(MpzBits, Scans) {
  const QueryCase scan0[] = {
      {"-1", 0, INF}, {"7", 0, 3}, {"2^64-1", 0, 64}, {"-8", 0, 0}, {"-8", 3, INF}, {"-8", 2, 2},
      {"0", 77, 77}, {"5", 700, 700}, {"2^128-1", 5, 128}, {"-2^64", 0, 0}, {"-2^64", 63, 63},
      {"-2^64", 64, INF}, {"-2^128-1", 1, 128}, {"-2^128-2^64", 64, 128}, {"-2^65", 64, 64},
  };
  for (auto &c : scan0) {
    Z x(c.x);
    EXPECT_EQ(mpz_scan0(x, c.arg), c.want) << "scan0 " << c.x << " from " << c.arg;
  }
  const QueryCase scan1[] = {
      {"0", 0, INF}, {"-8", 0, 3}, {"8", 4, INF}, {"-8", 70, 70}, {"8", 3, 3}, {"2^200", 0, 200},
      {"2^200+1", 1, 200}, {"-2^200", 0, 200}, {"-2^200", 64, 200}, {"-2^200", 201, 201},
      {"-2^64-1", 1, 1}, {"-2^64+1", 1, 64}, {"-2^128+1", 1, 128}, {"-2^64", 64, 64},
      {"-2^63", 10, 63}, {"2^128+2^3", 4, 128},
  };
  for (auto &c : scan1) {
    Z x(c.x);
    EXPECT_EQ(mpz_scan1(x, c.arg), c.want) << "scan1 " << c.x << " from " << c.arg;
  }
}

TEST(MpzBits, Counts) {
  const struct {
    const char *x;
    mp_bitcnt_t want;
  } pop[] = {{"-5", INF}, {"0", 0}, {"2^64-1", 64}, {"2^6400-1", 6400}, {"-1", INF}};
  for (auto &c : pop) {
    Z x(c.x);
    EXPECT_EQ(mpz_popcount(x), c.want) << c.x;
  }
  const struct {
    const char *a, *b;
    mp_bitcnt_t want;
  } ham[] = {
      {"5", "-5", INF}, {"-1", "-2", 1}, {"0", "255", 8}, {"0", "-1", INF}, {"2^640-1", "0", 640},
      {"-1", "-2^64", 64}, {"-2^64", "-1", 64},             // b's borrow runs through a zero limb
      {"-2^128", "-1", 128}, {"-2^128", "-2^64", 64}, {"-2^64", "-2^64", 0},
      {"-2^192-2^64", "-2^64", 1},                           // equal low limbs, a longer
      {"-7*2^128", "-5", 129},
  };
  for (auto &c : ham) {
    Z a(c.a), b(c.b);
    EXPECT_EQ(mpz_hamdist(a, b), c.want) << c.a << ", " << c.b;
    EXPECT_EQ(mpz_hamdist(b, a), c.want) << c.b << ", " << c.a;
  }
}

// --------------------------------------------- sweep against bit vectors

// A two's complement reference: W bits, the last one repeated forever.
constexpr int W = 1024;
using Bits = std::vector<int>;

Bits to_bits(mpz_srcptr x) {
  mp_size_t n = ABSIZ(x);
  std::vector<zrv::limb> m(W / 64, 0);
  for (mp_size_t i = 0; i < n; ++i) m[i] = PTR(x)[i];
  if (SIZ(x) < 0) {  // -|x| = ~(|x| - 1)
    mpn_sub_1(m.data(), m.data(), W / 64, 1);
    for (auto &l : m) l = ~l;
  }
  Bits b(W);
  for (int i = 0; i < W; ++i) b[i] = int((m[i / 64] >> (i % 64)) & 1);
  return b;
}

int bit_at(const Bits &b, mp_bitcnt_t i) { return b[i < W ? i : W - 1]; }

// Signs, lengths and offsets around limb boundaries: x = ±((2^len - 1) << off),
// ±(2^len << off) and ±((2^len + 1) << off).
std::vector<Z> shaped_values(std::initializer_list<int> lens, std::initializer_list<int> offs) {
  std::vector<Z> out;
  out.emplace_back("0");
  for (int len : lens)
    for (int off : offs)
      for (int kind = 0; kind < 3; ++kind)
        for (int sign : {1, -1}) {
          Z v;
          mpz_set_ui(v, 1);
          mpz_mul_2exp(v, v, len);
          if (kind == 0) mpz_sub_ui(v, v, 1);
          if (kind == 2) mpz_add_ui(v, v, 1);
          if (mpz_sgn(v.z) == 0) continue;
          mpz_mul_2exp(v, v, off);
          if (sign < 0) mpz_neg(v, v);
          out.push_back(v);
        }
  return out;
}

TEST(MpzBits, SweepEveryIndex) {
  auto values = shaped_values({1, 2, 63, 64, 65, 127, 128, 130}, {0, 1, 63, 64, 65, 128, 191});
  for (const Z &v : values) {
    Bits ref = to_bits(v);
    mp_bitcnt_t top = 64 * (mpz_size(v.z) + 2);
    for (mp_bitcnt_t i = 0; i <= top; ++i) {
      SCOPED_TRACE(hex(v) + " bit " + std::to_string(i));
      ASSERT_EQ(mpz_tstbit(v, i), bit_at(ref, i));

      mp_bitcnt_t s0 = INF, s1 = INF;
      for (mp_bitcnt_t j = i; j < W; ++j)
        if (ref[j] == 0) {
          s0 = j;
          break;
        }
      for (mp_bitcnt_t j = i; j < W; ++j)
        if (ref[j] == 1) {
          s1 = j;
          break;
        }
      ASSERT_EQ(mpz_scan0(v, i), s0);
      ASSERT_EQ(mpz_scan1(v, i), s1);

      Z s(v), c(v);
      mpz_setbit(s, i);
      mpz_clrbit(c, i);
      ASSERT_TRUE(well_formed(s) && well_formed(c));
      Bits bs = ref, bc = ref;
      if (i < W - 1) {
        bs[i] = 1;
        bc[i] = 0;
      }
      ASSERT_EQ(to_bits(s), bs) << hex(s);
      ASSERT_EQ(to_bits(c), bc) << hex(c);
    }
  }
}

TEST(MpzLogic, SweepShapedPairs) {
  auto values = shaped_values({1, 64, 65, 128}, {0, 1, 64, 128});
  for (const Z &a : values) {
    Bits ba = to_bits(a);
    for (const Z &b : values) {
      SCOPED_TRACE(hex(a) + ", " + hex(b));
      Bits bb = to_bits(b);
      Bits band(W), bior(W), bxor(W);
      mp_bitcnt_t dist = 0;
      for (int i = 0; i < W; ++i) {
        band[i] = ba[i] & bb[i];
        bior[i] = ba[i] | bb[i];
        bxor[i] = ba[i] ^ bb[i];
        dist += mp_bitcnt_t(bxor[i]);
      }
      Z r;
      mpz_and(r, a, b);
      ASSERT_TRUE(well_formed(r));
      ASSERT_EQ(to_bits(r), band) << "and " << hex(r);
      mpz_ior(r, a, b);
      ASSERT_TRUE(well_formed(r));
      ASSERT_EQ(to_bits(r), bior) << "ior " << hex(r);
      mpz_xor(r, a, b);
      ASSERT_TRUE(well_formed(r));
      ASSERT_EQ(to_bits(r), bxor) << "xor " << hex(r);
      ASSERT_EQ(mpz_hamdist(a, b), ba[W - 1] != bb[W - 1] ? INF : dist);
    }
    Z r;
    mpz_com(r, a);
    Bits bcom = ba;
    for (int &x : bcom) x ^= 1;
    ASSERT_EQ(to_bits(r), bcom);
    mp_bitcnt_t pop = 0;
    for (int x : ba) pop += mp_bitcnt_t(x);
    ASSERT_EQ(mpz_popcount(a), ba[W - 1] ? INF : pop);
  }
}

}  // namespace
