// Integer GCD, LCM, extended GCD and inverse: the sign rules and special
// cases as tables, aliasing of outputs with inputs, and a few shapes the
// random oracle rarely produces.

#include "zrv-impl.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Z {
  mpz_t z;
  Z() { mpz_init(z); }
  explicit Z(long v) { mpz_init_set_si(z, v); }
  ~Z() { mpz_clear(z); }
  Z(const Z &) = delete;
  Z &operator=(const Z &) = delete;
  operator mpz_ptr() { return z; }
};

long get(mpz_srcptr z) {
  ZRV_ASSERT_ALWAYS(ABSIZ(z) <= 1);
  long v = SIZ(z) == 0 ? 0 : static_cast<long>(PTR(z)[0]);
  return SIZ(z) < 0 ? -v : v;
}

// 2^(64 k) * m
void set_shifted(mpz_ptr z, long m, mp_bitcnt_t bits) {
  mpz_set_si(z, m);
  mpz_mul_2exp(z, z, bits);
}

TEST(MpzGcd, Table) {
  struct {
    long u, v, g;
  } t[] = {{0, -7, 7}, {-12, 18, 6}, {0, 0, 0}, {7, 0, 7}, {-7, 0, 7}, {1, -1, 1}, {-6, -4, 2}, {17, 5, 1}};
  for (auto &c : t) {
    Z u(c.u), v(c.v), g;
    mpz_gcd(g, u, v);
    EXPECT_EQ(get(g.z), c.g) << c.u << " " << c.v;
  }
  // Zero limbs and bits both count: gcd(2^64 3, 2^65 5) = 2^64.
  Z u, v, g, want;
  set_shifted(u, 3, 64);
  set_shifted(v, 5, 65);
  set_shifted(want, 1, 64);
  mpz_gcd(g, u, v);
  EXPECT_EQ(mpz_cmp(g, want), 0);
  // Unequal zero limbs: gcd(2^130 3, 2^64 9) = 2^64 3, and the bit count of
  // the first non-zero limb decides within one limb.
  set_shifted(u, 3, 130);
  set_shifted(v, 9, 64);
  set_shifted(want, 3, 64);
  mpz_gcd(g, u, v);
  EXPECT_EQ(mpz_cmp(g, want), 0);
  set_shifted(u, 3 << 5, 128);
  set_shifted(v, 9 << 3, 128);
  set_shifted(want, 3 << 3, 128);
  mpz_gcd(g, u, v);
  EXPECT_EQ(mpz_cmp(g, want), 0);
}

TEST(MpzGcd, SingleLimbOperandWithLongOne) {
  Z u, v(10), g;
  set_shifted(u, 35, 640);  // 35 * 2^640: gcd with 10 is 10
  mpz_gcd(g, u, v);
  EXPECT_EQ(get(g.z), 10);
  mpz_gcd(g, v, u);
  EXPECT_EQ(get(g.z), 10);
  mpz_neg(v, v);
  mpz_gcd(v, v, u);  // destination aliases the single-limb operand
  EXPECT_EQ(get(v.z), 10);
}

TEST(MpzGcd, ZeroOperandCopiesTheOther) {
  Z u, zero, g;
  set_shifted(u, -12345, 300);
  mpz_gcd(g, zero, u);
  mpz_neg(u, u);
  EXPECT_EQ(mpz_cmp(g, u), 0);
  mpz_neg(u, u);
  mpz_gcd(u, u, zero);  // g is u itself: only the sign is cleared
  EXPECT_GT(mpz_sgn(u.z), 0);
  EXPECT_EQ(mpz_cmp(g, u), 0);
}

TEST(MpzLcm, Table) {
  struct {
    long u, v, l;
  } t[] = {{-4, 6, 12}, {0, 5, 0}, {5, 0, 0}, {0, 0, 0}, {7, 7, 7}, {-3, -5, 15}, {1, -1, 1}};
  for (auto &c : t) {
    Z u(c.u), v(c.v), r;
    mpz_lcm(r, u, v);
    EXPECT_EQ(get(r.z), c.l) << c.u << " " << c.v;
    mpz_lcm(u, u, v);
    EXPECT_EQ(get(u.z), c.l) << c.u << " " << c.v;
  }
  // A long operand and a limb sharing a factor, with a carry limb.
  Z u, v(6), r, want;
  set_shifted(u, 9, 127);  // 9 * 2^127
  mpz_lcm(r, u, v);         // lcm = 9 * 2^127 (6 divides it)
  EXPECT_EQ(mpz_cmp(r, u), 0);
  mpz_set_si(v, 5);
  mpz_lcm(r, v, u);
  set_shifted(want, 45, 127);
  EXPECT_EQ(mpz_cmp(r, want), 0);
}

struct ExtCase {
  long a, b, g, s, t;
};

TEST(MpzGcdext, Table) {
  ExtCase t[] = {
      {0, 0, 0, 0, 0},   {-5, 0, 5, -1, 0}, {0, 5, 5, 0, 1},   {5, 5, 5, 0, 1},    {5, -5, 5, 0, -1},
      {3, 2, 1, 1, -1},  {2, 3, 1, -1, 1},  {-3, 2, 1, -1, -1}, {12, 18, 6, -1, 1}, {0, -5, 5, 0, -1},
      {7, 0, 7, 1, 0},   {240, 46, 2, -9, 47},
  };
  for (auto &c : t) {
    Z a(c.a), b(c.b), g, s, tt;
    mpz_gcdext(g, s, tt, a, b);
    EXPECT_EQ(get(g.z), c.g) << c.a << " " << c.b;
    EXPECT_EQ(get(s.z), c.s) << c.a << " " << c.b;
    EXPECT_EQ(get(tt.z), c.t) << c.a << " " << c.b;
  }
}

TEST(MpzGcdext, CallerOrderAndAliasing) {
  // |a| shorter than |b|: cofactors still in the caller's order.
  Z a(11), b, g, s, t, x, y;
  set_shifted(b, 3, 64);  // 3 * 2^64
  mpz_gcdext(g, s, t, a, b);
  // g = s a + t b, with t the small cofactor: |t| < |a| / 2.
  mpz_mul(x, s, a);
  mpz_mul(y, t, b);
  mpz_add(x, x, y);
  EXPECT_EQ(mpz_cmp(x, g), 0);
  EXPECT_EQ(get(g.z), 1);
  EXPECT_LE(mpz_cmpabs_ui(t, 5), 0);
  // Every output aliased to an input gives the same values.
  Z a2(240), b2(46);
  mpz_gcdext(a2, b2, nullptr, a2, b2);  // g -> a, s -> b
  EXPECT_EQ(get(a2.z), 2);
  EXPECT_EQ(get(b2.z), -9);
  Z a3(240), b3(46), g3;
  mpz_gcdext(g3, b3, a3, a3, b3);  // s -> b, t -> a
  EXPECT_EQ(get(g3.z), 2);
  EXPECT_EQ(get(b3.z), -9);
  EXPECT_EQ(get(a3.z), 47);
  Z a4(-5), b4(0);
  mpz_gcdext(b4, a4, nullptr, a4, b4);
  EXPECT_EQ(get(b4.z), 5);
  EXPECT_EQ(get(a4.z), -1);
}

TEST(MpzInvert, Table) {
  struct {
    long x, n;
    int ok;
    long inv;
  } t[] = {{3, 7, 1, 5},  {-3, 7, 1, 2}, {4, 8, 0, 0},  {3, -7, 1, 5}, {-3, -7, 1, 2}, {1, 0, 1, 1},
           {-1, 0, 1, -1}, {2, 0, 0, 0}, {0, 0, 0, 0},  {5, 1, 1, 0},  {5, -1, 1, 0},  {0, 1, 1, 0},
           {0, 7, 0, 0},  {7, 7, 0, 0},  {1, 2, 1, 1},  {-1, 2, 1, 1}, {6, 35, 1, 6}};
  for (auto &c : t) {
    Z x(c.x), n(c.n), inv(999);
    int ok = mpz_invert(inv, x, n);
    EXPECT_EQ(ok, c.ok) << c.x << " " << c.n;
    EXPECT_EQ(get(inv.z), c.ok ? c.inv : 999) << c.x << " " << c.n;
    if (c.ok) {
      mpz_invert(x, x, n);  // destination aliases x
      EXPECT_EQ(get(x.z), c.inv) << c.x << " " << c.n;
    }
  }
}

}  // namespace
