// Division by one and two limbs, and the single-limb remainders.
//
// The limb steps are compared with the compiler's 128-bit division; the
// vector routines with q*d + r = u (reference product from mul_1) and
// r < d, or with a limb-by-limb remainder through 128-bit division.

#include "support/div_cases.h"
#include "mpn/div_limb.h"

#include <gtest/gtest.h>

using namespace divtest;
using zrv::u128;

namespace {

const limb EDGE_LIMBS[] = {0,
                           1,
                           2,
                           3,
                           0xffffffffULL,
                           0x100000000ULL,
                           0x7fffffffffffffffULL,
                           0x8000000000000000ULL,
                           0x8000000000000001ULL,
                           0xbfffffffffffffffULL,
                           0xfffffffeffffffffULL,
                           0xffffffff00000000ULL,
                           0xfffffffffffffffeULL,
                           0xffffffffffffffffULL};

// Normalized divisors worth trying: the extremes, values whose low half is
// all ones or zeros (where the 32-bit-half estimate is worst), random.
std::vector<limb> norm_divisors(Rng &r, int nrandom) {
  std::vector<limb> v = {0x8000000000000000ULL, 0x8000000000000001ULL, 0x80000000ffffffffULL,
                         0xffffffff00000000ULL, 0xffffffff00000001ULL, 0xfffffffffffffffeULL,
                         0xffffffffffffffffULL, 0xc000000000000000ULL, 0xaaaaaaaaaaaaaaabULL};
  for (int i = 0; i < nrandom; ++i) v.push_back(r() | zrv::LIMB_HIGHBIT);
  return v;
}

TEST(LimbReciprocal, MatchesDivision) {
  EXPECT_EQ(mpn_limb_reciprocal(0x8000000000000000ULL), 0xffffffffffffffffULL);
  EXPECT_EQ(mpn_limb_reciprocal(0xffffffffffffffffULL), 1u);
  Rng r(1);
  auto ds = norm_divisors(r, 200000);
  for (int top = 256; top < 512; ++top) ds.push_back((limb(top) << 55) | (r() >> 9));
  for (limb d : ds) {
    limb want = limb(((u128(~d) << 64) | ~limb(0)) / d);
    ASSERT_EQ(mpn_limb_reciprocal(d), want) << std::hex << d;
  }
}

// (B + v) D <= B^3 - 1 < (B + v + 1) D, checked with three-limb arithmetic.
TEST(LimbReciprocal, ThreeByTwo) {
  Rng r(2);
  auto hs = norm_divisors(r, 3000);
  std::vector<limb> lows = {0, 1, 0x8000000000000000ULL, ~limb(0), ~limb(0) - 1};
  for (limb d1 : hs) {
    for (int k = 0; k < 8; ++k) {
      limb d0 = k < 5 ? lows[k] : r();
      limb v = mpn_reciprocal_3by2(d1, d0);
      limb D[2] = {d0, d1};
      limb p[3], m[3] = {~limb(0), ~limb(0), ~limb(0)};
      p[2] = mpn_mul_1(p, D, 2, v);
      // p += D * B
      limb c = mpn_add_n(p + 1, p + 1, D, 2);
      ASSERT_EQ(c, 0u);
      ASSERT_LE(mpn_cmp(p, m, 3), 0) << std::hex << d1 << " " << d0;
      limb D3[3] = {d0, d1, 0};
      limb c2 = mpn_add_n(p, p, D3, 3);
      ASSERT_TRUE(c2 || mpn_cmp(p, m, 3) > 0) << std::hex << d1 << " " << d0;
    }
  }
}

TEST(LimbSteps, TwoByOne) {
  Rng r(3);
  auto ds = norm_divisors(r, 4000);
  for (limb d : ds) {
    limb v = zrv::limb_reciprocal(d);
    for (int k = 0; k < 40; ++k) {
      limb u1 = k < 14 ? EDGE_LIMBS[k] % d : r() % d;
      if (k == 14) u1 = d - 1;
      limb u0 = k % 3 == 0 ? ~limb(0) : k % 3 == 1 ? 0 : r();
      u128 u = (u128(u1) << 64) | u0;
      limb wq = limb(u / d), wr = limb(u % d);
      limb rr, q = zrv::div_2by1_preinv(rr, u1, u0, d, v);
      ASSERT_TRUE(q == wq && rr == wr) << std::hex << u1 << " " << u0 << " / " << d;
      q = zrv::div_2by1_plain(rr, u1, u0, d);
      ASSERT_TRUE(q == wq && rr == wr) << "plain " << std::hex << u1 << " " << u0 << " / " << d;
    }
  }
}

TEST(LimbSteps, ThreeByTwo) {
  Rng r(4);
  auto hs = norm_divisors(r, 3000);
  for (limb d1 : hs) {
    for (int k = 0; k < 20; ++k) {
      limb d0 = k < 3 ? (k == 0 ? 0 : k == 1 ? ~limb(0) : 1) : r();
      limb v = zrv::reciprocal_3by2(d1, d0);
      u128 D = (u128(d1) << 64) | d0;
      // (u2, u1) < (d1, d0): equal top limb exercises the q = B - 1 edge.
      limb u2 = k % 4 == 0 ? d1 : r() % d1;
      limb u1 = u2 == d1 ? (d0 ? r() % d0 : 0) : r();
      if (u2 == d1 && d0 == 0) u2 = d1 - 1;
      limb u0 = k % 5 == 0 ? ~limb(0) : r();
      limb r1, r0, q = zrv::div_3by2(r1, r0, u2, u1, u0, d1, d0, v);
      // q*D + (r1, r0) == (u2, u1, u0) and (r1, r0) < D
      limb Dl[2] = {d0, d1}, prod[3];
      prod[2] = mpn_mul_1(prod, Dl, 2, q);
      limb rem[3] = {r0, r1, 0};
      mpn_add_n(prod, prod, rem, 3);
      limb U[3] = {u0, u1, u2};
      ASSERT_EQ(mpn_cmp(prod, U, 3), 0) << std::hex << u2 << " " << u1 << " " << u0 << " / " << d1 << " " << d0;
      ASSERT_TRUE(((u128(r1) << 64) | r0) < D);
    }
  }
}

// q * d + r == u * B^qxn, r < d, over sizes on both sides of the plain /
// reciprocal switch and divisor shapes.
TEST(DivRem1, Identity) {
  Rng r(5);
  std::vector<limb> ds = {1, 2, 3, 7, 10, 0xffffffffULL, 0x100000001ULL, 0x7fffffffffffffffULL,
                          0x8000000000000000ULL, 0xffffffffffffffffULL, 0x3fffffffffffffffULL};
  for (int i = 0; i < 30; ++i) ds.push_back(r() >> r.below(64));
  for (int i = 0; i < 10; ++i) ds.push_back(r() | zrv::LIMB_HIGHBIT);
  for (limb d : ds) {
    if (d == 0) continue;
    for (mp_size_t un = 0; un <= 12; ++un) {
      for (mp_size_t qxn : {0, 1, 3}) {
        for (int rep = 0; rep < 3; ++rep) {
          Vec u = random_vec(r, un, rep == 0 ? 3 : -1);
          if (rep == 1 && un) u.back() = r() % d;  // top limb below d: the skip path
          mp_size_t n = un + qxn;
          Guarded q(static_cast<size_t>(n));
          limb rem = mpn_divrem_1(q.p(), qxn, u.data(), un, d);
          ASSERT_TRUE(q.intact());
          ASSERT_LT(rem, d);
          Vec back(static_cast<size_t>(n) + 1);
          if (n) back[static_cast<size_t>(n)] = mpn_mul_1(back.data(), q.p(), n, d);
          else back[0] = 0;
          Vec want(static_cast<size_t>(n) + 1, 0);
          for (mp_size_t i = 0; i < un; ++i) want[static_cast<size_t>(qxn + i)] = u[static_cast<size_t>(i)];
          Vec got = add_vals(back, Vec{rem});
          ASSERT_EQ(cmp_vals(got, want), 0) << "d=" << std::hex << d << " u=" << hex(u) << " qxn=" << qxn;
        }
      }
    }
  }
}

TEST(DivRem1, InPlace) {
  Rng r(6);
  for (limb d : {limb(3), limb(0x8000000000000001ULL), limb(12345678901ULL)}) {
    Vec u = random_top(r, 9);
    Vec q(9);
    limb r1 = mpn_divrem_1(q.data(), 0, u.data(), 9, d);
    Vec w = u;
    limb r2 = mpn_divrem_1(w.data(), 0, w.data(), 9, d);
    EXPECT_EQ(r1, r2);
    EXPECT_EQ(q, w);
  }
}

// q * d + r == n * B^qxn with r < d for a normalized two-limb d.
TEST(DivRemBy2, Identity) {
  Rng r(7);
  for (int t = 0; t < 400; ++t) {
    limb D[2] = {r(), r() | zrv::LIMB_HIGHBIT};
    if (t % 7 == 0) D[0] = D[1] = ~limb(0);
    if (t % 7 == 1) D[0] = 0, D[1] = zrv::LIMB_HIGHBIT;
    mp_size_t nn = 2 + static_cast<mp_size_t>(t % 12);
    mp_size_t qxn = t % 3;
    Vec n = random_vec(r, nn);
    if (t % 5 == 0) {  // top two limbs equal to the divisor: qh = 1, then q limbs B - 1
      n[static_cast<size_t>(nn - 1)] = D[1];
      n[static_cast<size_t>(nn - 2)] = D[0];
    }
    Vec orig = n;
    mp_size_t qn = nn - 2 + qxn;
    Guarded q(static_cast<size_t>(qn));
    limb qh = mpn_divrem_by2(q.p(), qxn, n.data(), nn, D);
    ASSERT_TRUE(q.intact());
    ASSERT_LE(qh, 1u);
    Vec qv = q.value();
    qv.push_back(qh);
    Vec prod = ref_mul(qv, Vec{D[0], D[1]});
    Vec got = add_vals(prod, Vec{n[0], n[1]});
    Vec want(static_cast<size_t>(qxn), 0);
    want.insert(want.end(), orig.begin(), orig.end());
    ASSERT_EQ(cmp_vals(got, want), 0) << hex(orig) << " / " << hex(D, 2);
    ASSERT_LT(cmp_vals(Vec{n[0], n[1]}, Vec{D[0], D[1]}), 0);
  }
}

limb ref_mod(const Vec &a, limb b) {
  u128 r = 0;
  for (size_t i = a.size(); i-- > 0;) r = ((r << 64) | a[i]) % b;
  return limb(r);
}

// Every form of mpn_mod_1: sizes at each switch (5/6, 7/8, 9/10, 19/20 and
// all residues modulo 4), divisors at the fold limits 2^62 and 2^63.
TEST(Mod1, AllForms) {
  Rng r(8);
  std::vector<limb> bs = {1, 2, 3, 5, 0xffffffffULL, (limb(1) << 62) - 1, limb(1) << 62, (limb(1) << 62) + 1,
                          (limb(1) << 63) - 1, limb(1) << 63, (limb(1) << 63) + 1, ~limb(0), ~limb(0) - 1};
  for (int i = 0; i < 40; ++i) bs.push_back(r() >> r.below(64));
  for (int i = 0; i < 10; ++i) bs.push_back((r() >> 2) | (limb(1) << 61));  // just below 2^62: large R_i
  std::vector<mp_size_t> ns;
  for (mp_size_t n = 0; n <= 26; ++n) ns.push_back(n);
  for (mp_size_t n : {31, 40, 41, 42, 43, 100, 257}) ns.push_back(n);
  for (limb b : bs) {
    if (b == 0) continue;
    for (mp_size_t n : ns) {
      for (int style : {0, 2, 3}) {
        Vec a = random_vec(r, n, style);
        ASSERT_EQ(mpn_mod_1(a.data(), n, b), ref_mod(a, b)) << "b=" << std::hex << b << " n=" << std::dec << n
                                                             << " a=" << hex(a);
      }
    }
  }
}

// The folding sums are largest when b is just above B/k (R_1 = B - k b is
// then as large as it gets) and every limb is all ones.
TEST(Mod1, LargestFoldSums) {
  Rng r(9);
  for (limb k : {1, 2, 3, 4, 5}) {
    for (int t = 0; t < 40; ++t) {
      limb b = ~limb(0) / k + 1 + (t < 20 ? limb(t) : r() >> 40);
      if (k == 1) b = zrv::LIMB_HIGHBIT + limb(t);
      for (mp_size_t n : {8, 9, 10, 15, 19, 20, 21, 22, 23, 64}) {
        Vec a(static_cast<size_t>(n), ~limb(0));
        ASSERT_EQ(mpn_mod_1(a.data(), n, b), ref_mod(a, b)) << std::hex << b << " n=" << std::dec << n;
        a = random_vec(r, n);
        ASSERT_EQ(mpn_mod_1(a.data(), n, b), ref_mod(a, b)) << std::hex << b << " n=" << std::dec << n;
      }
    }
  }
}

TEST(Mod1, Preinv) {
  Rng r(10);
  auto ds = norm_divisors(r, 30);
  for (limb b : ds) {
    limb v = mpn_limb_reciprocal(b);
    for (mp_size_t n = 1; n <= 9; ++n) {
      Vec a = random_vec(r, n);
      ASSERT_EQ(mpn_mod_1_preinv(a.data(), n, b, v), ref_mod(a, b));
    }
  }
}

TEST(Mod34lsub1, Congruent) {
  Rng r(11);
  const limb m = (limb(1) << 48) - 1;
  for (mp_size_t n = 1; n <= 40; ++n) {
    for (int style : {0, 2, 3, 4}) {
      Vec a = random_vec(r, n, style);
      if (style == 3) std::fill(a.begin(), a.end(), ~limb(0));
      limb got = mpn_mod_34lsub1(a.data(), n);
      ASSERT_EQ(got % m, ref_mod(a, m)) << n << " " << hex(a);
    }
  }
  limb one[1] = {~limb(0)};  // n = 1: (a mod 2^48) + (a >> 48)
  EXPECT_EQ(mpn_mod_34lsub1(one, 1), m + 0xffff);
}

}  // namespace
