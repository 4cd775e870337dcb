// Jacobi and Kronecker symbols: the integer entry points against the
// textbook definition on every small pair, the one- and two-limb binary
// routines against plain reciprocity, the Lehmer step against the GCD's,
// and the n-limb routine and the Jacobi half-GCD at and around their
// thresholds against a reference built on integer division, with
// canary-guarded operands and scratch.

#include "support/gcd_cases.h"
#include "mpn/gcd.h"
#include "mpn/jacobi.h"
#include "mpn/thresholds.h"

#include <cstdlib>

using namespace gcdtest;
using zrv::jacobi_init;

namespace {

struct Z {
  mpz_t z;
  Z() { mpz_init(z); }
  explicit Z(long v) { mpz_init(z); mpz_set_si(z, v); }
  Z(const Vec &v) {  // NOLINT: convenient in tables
    mpz_init(z);
    mpz_import(z, v.size(), -1, sizeof(limb), 0, 0, v.data());
  }
  ~Z() { mpz_clear(z); }
  Z(const Z &) = delete;
  Z &operator=(const Z &) = delete;
};

// ---------------------------------------------------------- references

// Legendre symbol by Euler's criterion, p an odd prime.
int euler(long a, long p) {
  long e = (p - 1) / 2, base = ((a % p) + p) % p, r = 1;
  while (e) {
    if (e & 1) r = r * base % p;
    base = base * base % p;
    e >>= 1;
  }
  return r == 0 ? 0 : r == 1 ? 1 : -1;
}

// Kronecker symbol of small integers straight from the definition: the
// sign of b, its factors 2 ((a/2) from a mod 8) and the Legendre symbols
// of its odd prime factors.
int kronecker_small(long a, long b) {
  if (b == 0) return a == 1 || a == -1;
  int s = 1;
  if (b < 0) {
    b = -b;
    if (a < 0) s = -s;
  }
  while (b % 2 == 0) {
    long m = ((a % 8) + 8) % 8;
    if (m % 2 == 0) return 0;
    if (m == 3 || m == 5) s = -s;
    b /= 2;
  }
  for (long p = 3; b > 1; p += 2)
    while (b % p == 0) {
      s *= euler(a, p);
      b /= p;
    }
  return s;
}

// Jacobi symbol (a/b), b odd and positive, by reciprocity on 128 bits.
int jacobi_u128(zrv::u128 a, zrv::u128 b) {
  int s = 1;
  a %= b;
  while (a != 0) {
    while ((a & 1) == 0) {
      a >>= 1;
      if ((b & 7) == 3 || (b & 7) == 5) s = -s;
    }
    if ((a & 3) == 3 && (b & 3) == 3) s = -s;
    zrv::u128 r = b % a;
    b = a;
    a = r;
  }
  return b == 1 ? s : 0;
}

// Jacobi symbol (a/b) of integers, a >= 0, b odd and positive, by
// reciprocity with integer division.
int jacobi_ref(mpz_srcptr a0, mpz_srcptr b0) {
  Z a, b, r;
  mpz_set(b.z, b0);
  mpz_tdiv_r(a.z, a0, b.z);
  int s = 1;
  while (mpz_sgn(a.z) != 0) {
    mp_bitcnt_t t = mpz_scan1(a.z, 0);
    mpz_tdiv_q_2exp(a.z, a.z, t);
    limb b8 = mpz_get_ui(b.z) & 7;
    if ((t & 1) && (b8 == 3 || b8 == 5)) s = -s;
    if ((mpz_get_ui(a.z) & 3) == 3 && (b8 & 3) == 3) s = -s;
    mpz_tdiv_r(r.z, b.z, a.z);
    mpz_swap(b.z, a.z);
    mpz_swap(a.z, r.z);
  }
  return mpz_cmp_ui(b.z, 1) == 0 ? s : 0;
}

// The three integer entry points are one routine; check all of them.
int all_names(mpz_srcptr a, mpz_srcptr b) {
  int j = mpz_jacobi(a, b);
  EXPECT_EQ(j, mpz_legendre(a, b));
  EXPECT_EQ(j, mpz_kronecker(a, b));
  return j;
}

// ---------------------------------------------------------- integer layer

TEST(MpzJacobi, KnownValues) {
  struct Case {
    long a, b;
    int want;
  };
  const Case cases[] = {
      {1, 0, 1},   {-1, 0, 1},  {2, 0, 0},    {0, 1, 1},   {0, -1, 1},  {0, 3, 0},    {0, 0, 0},
      {2, 7, 1},   {2, 3, -1},  {3, 7, -1},   {-1, 7, -1}, {-1, 5, 1},  {3, 2, -1},   {5, 2, -1},
      {7, 2, 1},   {4, 6, 0},   {3, -7, -1},  {-3, -7, -1}, {-3, 7, 1}, {1, -1, 1},   {-1, -1, -1},
      {6, 9, 0},   {1001, 9907, -1}, {19, 45, 1}, {8, 21, -1}, {5, 21, 1}, {-3, 8, -1}, {3, 8, -1},
  };
  for (const Case &c : cases) {
    Z a(c.a), b(c.b);
    EXPECT_EQ(all_names(a.z, b.z), c.want) << "(" << c.a << "/" << c.b << ")";
    if (c.b >= 0) {
      EXPECT_EQ(mpz_kronecker_ui(a.z, static_cast<unsigned long>(c.b)), c.want);
    }
  }
}

// Every pair of small integers, signs and zero included.
TEST(MpzJacobi, EverySmallPairMatchesDefinition) {
  for (long a = -70; a <= 70; ++a)
    for (long b = -70; b <= 70; ++b) {
      Z za(a), zb(b);
      int want = kronecker_small(a, b);
      ASSERT_EQ(mpz_jacobi(za.z, zb.z), want) << "(" << a << "/" << b << ")";
      if (b >= 0) {
        ASSERT_EQ(mpz_kronecker_ui(za.z, static_cast<unsigned long>(b)), want);
      }
    }
}

// Large a against one-limb b on both sides of the switch between the
// Hensel residue and the plain remainder, and mpz_kronecker_ui against
// mpz_jacobi with the same b (odd, even, with the sign of a both ways).
TEST(MpzJacobi, OneLimbDenominator) {
  Rng r(29);
  const mp_size_t sizes[] = {1, 2, 3, JACOBI_MOD_1_MIN - 2, JACOBI_MOD_1_MIN - 1, JACOBI_MOD_1_MIN,
                             JACOBI_MOD_1_MIN + 1, 100};
  for (mp_size_t n : sizes)
    for (int i = 0; i < 40; ++i) {
      Z a(random_vec(r, n));
      if (r.coin()) mpz_neg(a.z, a.z);
      limb bl = i == 0 ? 11 : i == 1 ? (limb(1) << 63) : i == 2 ? ~limb(0) : r.next() >> r.below(64);
      if (i == 3) bl = 0;
      Z b(Vec{bl});
      int j = mpz_jacobi(a.z, b.z);
      ASSERT_EQ(mpz_kronecker_ui(a.z, bl), j) << "n=" << n << " b=" << bl;
      if (bl & 1 && bl > 1) {
        Z aa;
        mpz_abs(aa.z, a.z);
        int want = jacobi_ref(aa.z, b.z);
        if (mpz_sgn(a.z) < 0 && (bl & 3) == 3) want = -want;
        ASSERT_EQ(j, want) << "n=" << n << " b=" << bl;
      }
    }
}

// A common factor of hundreds of limbs, on both sides of the half-GCD
// switch, gives 0; the coprime cofactors alone give +-1.
TEST(MpzJacobi, LargeCommonFactor) {
  Rng r(31);
  for (mp_size_t gn : {150, 300, 450}) {
    Vec p, q;
    coprime_pair(r, gn / 2 + 5, 2, p, q);
    Vec g = random_vec(r, gn);
    g[0] |= 1;
    Z zp(p), zq(q), zg(g), a, b;
    mpz_mul(a.z, zp.z, zg.z);
    mpz_mul(b.z, zq.z, zg.z);
    if (mpz_get_ui(b.z) % 2 == 0) mpz_swap(a.z, b.z);
    EXPECT_EQ(mpz_jacobi(a.z, b.z), 0) << gn;
    EXPECT_EQ(mpz_jacobi(b.z, a.z), 0) << gn;
    if (mpz_get_ui(zq.z) & 1) {
      EXPECT_EQ(mpz_jacobi(zp.z, zq.z), jacobi_ref(zp.z, zq.z)) << gn;
    }
  }
}

// ---------------------------------------------------------- kernel

limb shaped_limb(Rng &r) {
  switch (r.below(5)) {
    case 0: return r.next() >> r.below(64);
    case 1: return ~limb(0) - r.below(5);
    case 2: return (limb(1) << r.below(64)) + r.below(3) - 1;
    default: return r.next();
  }
}

TEST(JacobiBase, OneLimbAgainstReciprocity) {
  Rng r(37);
  for (int i = 0; i < 200000; ++i) {
    limb a = shaped_limb(r), b = shaped_limb(r) | 1;
    if (b == 1) b = 3;
    int bit = r.coin() ? 2 : 0;
    int want = jacobi_u128(a, b) * (bit ? -1 : 1);
    ASSERT_EQ(mpn_jacobi_base(a, b, bit | static_cast<int>(r.below(2) << 2)), want) << a << " " << b;
  }
}

TEST(JacobiBase, TwoLimbsAgainstReciprocity) {
  Rng r(41);
  for (int i = 0; i < 100000; ++i) {
    limb a[2] = {shaped_limb(r), shaped_limb(r)}, b[2] = {shaped_limb(r) | 1, shaped_limb(r)};
    switch (r.below(6)) {
      case 0: a[0] = 0; break;                   // a whole zero low limb
      case 1: b[1] = 0; break;                   // b of one limb
      case 2: a[1] = 0; break;
      case 3: a[1] = b[1]; break;                // equal high limbs
      case 4: a[0] = b[0]; a[1] = b[1]; break;   // equal operands
      default: break;
    }
    if (r.below(50) == 0) a[0] = a[1] = 0;
    if (r.below(50) == 0) b[0] = 1, b[1] = 0;
    unsigned bit = static_cast<unsigned>(r.below(2));
    zrv::u128 av = (zrv::u128(a[1]) << 64) | a[0], bv = (zrv::u128(b[1]) << 64) | b[0];
    int want = jacobi_u128(av, bv) * (bit ? -1 : 1);
    ASSERT_EQ(mpn_jacobi_2(a, b, bit), want) << hex(a, 2) << " / " << hex(b, 2);
  }
}

// The Jacobi Lehmer step takes exactly the GCD's Lehmer step, and leaves
// the state alone when it declines.
TEST(HalfgcdJacobi, LehmerStepMatchesGcdStep) {
  Rng r(43);
  for (int i = 0; i < 100000; ++i) {
    limb ah = shaped_limb(r), al = r.next(), bh, bl = r.next();
    switch (r.below(4)) {
      case 0: bh = ah - r.below(3); break;
      case 1: bh = ah >> r.below(64); break;
      case 2: bh = r.next() >> 60; break;
      default: bh = shaped_limb(r); break;
    }
    if (r.coin()) std::swap(ah, bh);
    halfgcd_matrix1 M{}, MJ{};
    unsigned bits = static_cast<unsigned>(r.below(26)), bits0 = bits;
    int ok = mpn_halfgcd_2limb(ah, al, bh, bl, &M);
    ASSERT_EQ(mpn_halfgcd_2limb_jacobi(ah, al, bh, bl, &MJ, &bits), ok);
    if (ok) {
      EXPECT_TRUE(M.u00 == MJ.u00 && M.u01 == MJ.u01 && M.u10 == MJ.u10 && M.u11 == MJ.u11);
      EXPECT_LT(bits, 26u);
    } else {
      EXPECT_EQ(bits, bits0);
    }
  }
}

// n-limb operands, b odd: {ap, n} and {bp, n} from a shape.
void jacobi_operands(Rng &r, mp_size_t n, int shape, Vec &a, Vec &b) {
  if (shape == 0) {  // Fibonacci-like: the longest runs of small quotients
    coprime_pair(r, n, 1, a, b);
  } else if (shape == 1) {  // quotients of all sizes
    coprime_pair(r, n, 2, a, b);
  } else {
    a = random_vec(r, n);
    b = random_vec(r, std::max<mp_size_t>(1, n - static_cast<mp_size_t>(r.below(2))));
  }
  a.resize(std::max(a.size(), b.size()));
  b.resize(a.size());
  if ((b[0] & 1) == 0) std::swap(a, b);
  if ((b[0] & 1) == 0) b[0] |= 1;
  if (r.coin()) std::swap(a, b);  // the odd one may be either
}

// mpn_jacobi_n at and around the Lehmer/half-GCD switch and the Jacobi
// half-GCD's recursion, operands guarded by canaries.
TEST(JacobiN, AroundThresholds) {
  Rng r(47);
  std::vector<mp_size_t> sizes = {1, 2, 3, 4, 5, 17, HALFGCD_JACOBI_RECURSE_MIN, JACOBI_HALFGCD_MIN - 1,
                                  JACOBI_HALFGCD_MIN, JACOBI_HALFGCD_MIN + 1, 2 * HALFGCD_JACOBI_RECURSE_MIN + 130,
                                  700};
  if (long_tests())
    for (mp_size_t n : {1200, 2500, 5000}) sizes.push_back(n);
  for (mp_size_t n : sizes)
    for (int shape = 0; shape < 3; ++shape)
      for (int rep = 0; rep < 2; ++rep) {
        Vec a, b;
        jacobi_operands(r, n, shape, a, b);
        mp_size_t m = static_cast<mp_size_t>(a.size());
        Z za(a), zb(b);
        bool b_odd = b[0] & 1;
        int want = b_odd ? jacobi_ref(za.z, zb.z) : jacobi_ref(zb.z, za.z);
        Guarded ga(m), gb(m);
        std::copy(a.begin(), a.end(), ga.p());
        std::copy(b.begin(), b.end(), gb.p());
        unsigned bits = jacobi_init(a[0], b[0], 0);
        int got = b_odd ? mpn_jacobi_n(ga.p(), gb.p(), m, bits)
                        : mpn_jacobi_n(gb.p(), ga.p(), m, jacobi_init(b[0], a[0], 0));
        ASSERT_EQ(got, want) << "n=" << m << " shape " << shape << " a=" << hex(a) << " b=" << hex(b);
        ASSERT_TRUE(ga.intact() && gb.intact()) << "n=" << m;
        // Through the integer layer, with a sign on a: (-a/b) = (-1/b)(a/b).
        if (b_odd) {
          mpz_neg(za.z, za.z);
          ASSERT_EQ(mpz_jacobi(za.z, zb.z), (b[0] & 3) == 3 ? -want : want) << "n=" << m;
        }
      }
}

// The state the Jacobi half-GCD hands back, with the operands it reduced,
// finishes to the symbol of the original operands; M is a valid reduction
// matrix, and the scratch stays within mpn_halfgcd_itch.
TEST(HalfgcdJacobi, ReductionKeepsTheSymbol) {
  Rng r(53);
  int reduced = 0;
  for (mp_size_t n : {mp_size_t(8), mp_size_t(40), HALFGCD_JACOBI_RECURSE_MIN - 1, HALFGCD_JACOBI_RECURSE_MIN,
                      HALFGCD_JACOBI_RECURSE_MIN + 1, mp_size_t(250), mp_size_t(420)})
    for (int shape = 0; shape < 3; ++shape) {
      Vec a, b;
      jacobi_operands(r, n, shape, a, b);
      if ((b[0] & 1) == 0) std::swap(a, b);
      mp_size_t m = static_cast<mp_size_t>(a.size());
      Z za(a), zb(b);
      int want = jacobi_ref(za.z, zb.z);
      Guarded ga(m + 1), gb(m + 1), mstore(zrv::halfgcd_matrix_itch(m)), scratch(mpn_halfgcd_itch(m));
      std::copy(a.begin(), a.end(), ga.p());
      std::copy(b.begin(), b.end(), gb.p());
      halfgcd_matrix M;
      mpn_halfgcd_matrix_init(&M, m, mstore.p());
      unsigned bits = jacobi_init(a[0], b[0], 0);
      mp_size_t nn = mpn_halfgcd_jacobi(ga.p(), gb.p(), m, &M, &bits, scratch.p());
      ASSERT_TRUE(ga.intact() && gb.intact() && mstore.intact() && scratch.intact()) << "n=" << m;
      if (nn == 0) continue;
      ++reduced;
      ASSERT_GT(nn, m / 2 + 1);
      // (A; B) = M (a'; b').
      Z a1(Vec(ga.p(), ga.p() + nn)), b1(Vec(gb.p(), gb.p() + nn)), t, u;
      Z m00(Vec(M.p00, M.p00 + M.size)), m01(Vec(M.p01, M.p01 + M.size)), m10(Vec(M.p10, M.p10 + M.size)),
          m11(Vec(M.p11, M.p11 + M.size));
      mpz_mul(t.z, m00.z, a1.z);
      mpz_mul(u.z, m01.z, b1.z);
      mpz_add(t.z, t.z, u.z);
      ASSERT_EQ(mpz_cmp(t.z, za.z), 0) << "n=" << m;
      mpz_mul(t.z, m10.z, a1.z);
      mpz_mul(u.z, m11.z, b1.z);
      mpz_add(t.z, t.z, u.z);
      ASSERT_EQ(mpz_cmp(t.z, zb.z), 0) << "n=" << m;
      ASSERT_EQ(mpn_jacobi_n(ga.p(), gb.p(), nn, bits), want) << "n=" << m << " shape " << shape;
    }
  EXPECT_GE(reduced, 15);  // the check above is not vacuous
}

}  // namespace
