// Perfect powers and their pieces: the prime iterator, the 2-adic square-
// and k-th-root inverses (with their scratch bounds pinned by canary
// limbs), mpn_pow_low's scratch bound, factor removal, mpn_pow_equals and
// mpn_is_perfect_power / mpz_perfect_power_p.
//
// The perfect-power reference tries every prime exponent k up to the bit
// length with mpz_root (the Newton k-th root), which shares nothing with
// the 2-adic method under test.  Cases sit at the size classes of the
// trial division (20/21 and 100/101 limbs) with roots just past each
// class's last trial prime, so the exponent bound is exercised where it is
// tightest.

#include "mpn/root.h"
#include "mpn/thresholds.h"
#include "support/emulator.h"
#include "support/int_expr.h"
#include "support/limbs.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

using testint::hex;
using testint::Z;

namespace {

using Vec = std::vector<mp_limb_t>;

// n uniform random limbs.
Vec random_vec(std::mt19937_64 &rng, mp_size_t n) { return zt::random_limbs(rng, n, zt::LimbShape::Uniform); }

using zt::Guarded;


// {x, n}^e mod B^n by left-to-right squaring and products (low halves).
Vec pow_mod_bn(const Vec &x, mp_limb_t e, mp_size_t n) {
  Vec r(static_cast<size_t>(n), 0), t(static_cast<size_t>(n));
  r[0] = 1;
  for (int i = 63; i >= 0; --i) {
    mpn_mul_low(t.data(), r.data(), r.data(), n);
    r = t;
    if ((e >> i) & 1) {
      mpn_mul_low(t.data(), r.data(), x.data(), n);
      r = t;
    }
  }
  return r;
}

bool is_one(const Vec &v, mp_size_t n) {
  if (v[0] != 1) return false;
  for (mp_size_t i = 1; i < n; ++i)
    if (v[static_cast<size_t>(i)] != 0) return false;
  return true;
}

// ------------------------------------------------------- prime iterator

TEST(PrimeSieve, FirstPrimesAcrossManyBlocks) {
  zrv_prime_sieve ps;
  __zrv_prime_sieve_init(&ps);
  mp_limb_t expect = 1;
  auto next_prime = [](mp_limb_t c) {
    for (++c;; ++c) {
      bool prime = c >= 2;
      for (mp_limb_t d = 2; d * d <= c && prime; ++d) prime = c % d != 0;
      if (prime) return c;
    }
  };
  for (int i = 0; i < 12000; ++i) {  // up to 128189: about 125 blocks
    expect = next_prime(expect);
    ASSERT_EQ(__zrv_prime_sieve_next(&ps), expect) << "prime number " << i + 1;
  }
}

// --------------------------------------------------- 2-adic inverses

TEST(RootInv2adic, RootsOfEveryOddResidueModulo16) {
  // The 4-bit start must be right for every odd y and k; the limb result
  // then satisfies r^k y = 1 mod B.
  for (mp_limb_t y = 1; y < 16; y += 2) {
    for (mp_limb_t k = 3; k < 35; k += 2) {
      const Vec yv = {y + 16 * 0x9e3779b97f4a7c15ull};
      Vec r(1);
      Guarded tmp(mpn_root_inv_2adic_scratch(1));
      mpn_root_inv_2adic(r.data(), yv.data(), 1, k, tmp.data());
      EXPECT_TRUE(is_one(Vec{r[0] * pow_mod_bn(r, k - 1, 1)[0] * yv[0]}, 1)) << y << " " << k;
    }
  }
}

// r^k y = 1 mod B^n at every size of the halving chain; the routine stays
// inside its stated scratch (at most 16 n + 64 limbs, the bound callers may
// rely on) and r's n limbs (both guarded).
TEST(RootInv2adic, ScratchBoundAndExactness) {
  std::mt19937_64 rng(41);
  const mp_limb_t ks[] = {3, 5, 7, 9, 97, 65537, (1ull << 63) + 1, ~0ull};
  for (mp_size_t n : {1, 2, 3, 4, 5, 7, 8, 9, 16, 17, 31, 33, 64, 100, 257}) {
    for (mp_limb_t k : ks) {
      Vec y = random_vec(rng, n);
      y[0] |= 1;
      ASSERT_LE(mpn_root_inv_2adic_scratch(n), 16 * n + 64);  // the documented bound
      Guarded r(n), tmp(mpn_root_inv_2adic_scratch(n));
      mpn_root_inv_2adic(r.data(), y.data(), n, k, tmp.data());
      ASSERT_TRUE(r.intact() && tmp.intact()) << n << " " << k;
      Vec rv = r.value(), t(static_cast<size_t>(n));
      const Vec p = pow_mod_bn(rv, k, n);
      mpn_mul_low(t.data(), p.data(), y.data(), n);
      ASSERT_TRUE(is_one(t, n)) << n << " " << k;
    }
  }
}

// r^2 y = 1 mod 2^(bits+1) for y = 1 mod 8; no root otherwise.  The
// routine stays inside its stated scratch (at most 8 (bits/64 + 1) + 64
// limbs, the bound callers may rely on) and r's 1 + (bits + 1)/64 limbs.
TEST(SqrtInv2adic, ScratchBoundExistenceAndExactness) {
  std::mt19937_64 rng(43);
  const mp_bitcnt_t all[] = {1, 2, 3, 4, 5, 62, 63, 64, 65, 126, 127, 128, 129, 191, 1000, 4095, 4096, 9999};
  for (mp_bitcnt_t bits : all) {
    const mp_size_t yl = static_cast<mp_size_t>((bits + 64) / 64);
    const mp_size_t rn = 1 + static_cast<mp_size_t>((bits + 1) / 64);
    for (int round = 0; round < 4; ++round) {
      Vec y = random_vec(rng, yl);
      y[0] = (y[0] & ~mp_limb_t(7)) | 1;
      // The documented bound callers size their scratch by.
      ASSERT_LE(mpn_sqrt_inv_2adic_scratch(bits), 8 * static_cast<mp_size_t>(bits / 64 + 1) + 64);
      Guarded r(rn), tmp(mpn_sqrt_inv_2adic_scratch(bits));
      ASSERT_EQ(mpn_sqrt_inv_2adic(r.data(), y.data(), bits, tmp.data()), 1);
      ASSERT_TRUE(r.intact() && tmp.intact()) << bits;
      // r^2 y mod B^rn, then the low bits + 1 bits must be 1.
      Vec rv = r.value(), yy(static_cast<size_t>(rn), 0), t(static_cast<size_t>(rn)),
          u(static_cast<size_t>(rn));
      std::copy(y.begin(), y.end(), yy.begin());
      mpn_mul_low(t.data(), rv.data(), rv.data(), rn);
      mpn_mul_low(u.data(), t.data(), yy.data(), rn);
      u[0] -= 1;
      const mp_bitcnt_t check = bits + 1;
      for (mp_bitcnt_t i = 0; i < check; ++i) ASSERT_EQ((u[i / 64] >> (i % 64)) & 1, 0u) << bits << " bit " << i;
    }
    for (mp_limb_t low : {3, 5, 7}) {
      Vec y = random_vec(rng, yl);
      y[0] = (y[0] & ~mp_limb_t(7)) | low;
      // The documented bound callers size their scratch by.
      ASSERT_LE(mpn_sqrt_inv_2adic_scratch(bits), 8 * static_cast<mp_size_t>(bits / 64 + 1) + 64);
      Guarded r(rn), tmp(mpn_sqrt_inv_2adic_scratch(bits));
      const int want = bits == 1 && low == 5;  // modulo 4 only
      EXPECT_EQ(mpn_sqrt_inv_2adic(r.data(), y.data(), bits, tmp.data()), want) << bits << " " << low;
    }
  }
}

// mpn_pow_low needs at most 2n limbs of scratch, whatever the window.
TEST(PowLow, ScratchBoundIsTwoN) {
  std::mt19937_64 rng(47);
  for (mp_size_t n : {1, 2, 5, 13, 14, 43, 100}) {
    for (mp_size_t en : {1, 2, 9}) {
      Vec b = random_vec(rng, n), e = random_vec(rng, en);
      e[static_cast<size_t>(en - 1)] |= 2;
      Guarded r(n), tmp(2 * n);
      ASSERT_EQ(mpn_pow_low_scratch(n), 2 * n);
      mpn_pow_low(r.data(), b.data(), e.data(), en, n, tmp.data());
      ASSERT_TRUE(r.intact() && tmp.intact()) << n << " " << en;
    }
  }
}

// ---------------------------------------------------- factor removal

TEST(RemoveFactor, MultiplicitiesCapsAndAliasing) {
  std::mt19937_64 rng(53);
  const mp_limb_t ds[] = {3, 5, 547, 65537, (1ull << 62) - 57, ~0ull};
  const unsigned long es[] = {0, 1, 2, 3, 7, 8, 31, 64, 65, 200};
  Z c, u, want, got;
  for (mp_limb_t d : ds) {
    for (unsigned long e : es) {
      // Cofactor not divisible by d.
      mpz_set_ui(c, rng() | 1);
      mpz_mul_2exp(c, c, 64);
      mpz_add_ui(c, c, rng());
      while (mpz_divisible_ui_p(c, d)) mpz_add_ui(c, c, 1);
      Z dz;
      mpz_set_ui(dz, d);
      mpz_pow_ui(u, dz, e);
      mpz_mul(u, u, c);
      const mp_size_t un = SIZ(u.z);
      for (mp_bitcnt_t cap : {mp_bitcnt_t(e), mp_bitcnt_t(e / 2), ~mp_bitcnt_t(0)}) {
        Vec w(static_cast<size_t>(un));
        mp_size_t wn = -1;
        const mp_bitcnt_t got_e = mpn_remove_factor(w.data(), &wn, PTR(u.z), un, d, cap);
        const unsigned long removed = std::min<unsigned long>(e, cap);
        ASSERT_EQ(got_e, removed) << d << " " << e << " cap " << cap;
        mpz_pow_ui(want, dz, e - removed);
        mpz_mul(want, want, c);
        mpz_set_ui(got, 0);
        mp_ptr gp = MPZ_ENSURE_ALLOC(got, wn);
        std::copy(w.begin(), w.begin() + wn, gp);
        got.z->_mp_size = static_cast<int>(wn);
        ASSERT_EQ(hex(got), hex(want)) << d << " " << e;
      }
      // In place.
      Z v(u);
      mp_size_t vn = 0;
      EXPECT_EQ(mpn_remove_factor(PTR(v.z), &vn, PTR(v.z), SIZ(v.z), d, ~mp_bitcnt_t(0)), e);
      v.z->_mp_size = static_cast<int>(vn);
      EXPECT_EQ(hex(v), hex(c));
    }
  }
}

// ------------------------------------------------------ perfect powers

// Reference: 0, +-1, and x^k for a prime k (odd for negative numbers).
int ref_perfect_power(mpz_srcptr a) {
  if (mpz_cmpabs_ui(a, 1) <= 0) return 1;
  Z m, r;
  mpz_abs(m, a);
  const mp_bitcnt_t bits = mpz_sizeinbase(m, 2);
  for (unsigned long k = 2; k <= bits; ++k) {
    bool prime = true;
    for (unsigned long d = 2; d * d <= k && prime; ++d) prime = k % d != 0;
    if (!prime || (SIZ(a) < 0 && k == 2)) continue;
    if (mpz_root(r, m, k)) return 1;
  }
  return 0;
}

void expect_perfect_power(mpz_srcptr a, const char *what) {
  ASSERT_EQ(mpz_perfect_power_p(a), ref_perfect_power(a)) << what << " " << hex(a);
}

TEST(PerfectPower, TableOfCases) {
  struct Row {
    const char *a;
    int want;
  };
  const Row rows[] = {{"0", 1},     {"1", 1},     {"-1", 1},    {"2", 0},      {"-2", 0},     {"4", 1},
                      {"-4", 0},    {"8", 1},     {"-8", 1},    {"16", 1},     {"-16", 0},    {"-32", 1},
                      {"-64", 1},   {"18", 0},    {"-27", 1},   {"36", 1},     {"-36", 0},    {"72", 0},
                      {"2^64", 1},  {"-2^64", 0}, {"2^63", 1},  {"-2^63", 1},  {"-2^96", 1},  {"2^65", 1},
                      {"3*2^64", 0}, {"2^128-1", 0}};
  for (const Row &row : rows) {
    Z a(row.a);
    EXPECT_EQ(mpz_perfect_power_p(a), row.want) << row.a;
  }
  Z three("3"), p;
  mpz_pow_ui(p, three, 40);
  EXPECT_EQ(mpz_perfect_power_p(p), 1);  // 3^40: trial division leaves 1
  mpz_neg(p, p);
  EXPECT_EQ(mpz_perfect_power_p(p), 1);  // -(3^40) = (-3^8)^5
  mpz_pow_ui(p, three, 32);
  mpz_neg(p, p);
  EXPECT_EQ(mpz_perfect_power_p(p), 0);  // -(3^32): only even exponents
  mpz_mul_ui(p, p, 4);
  EXPECT_EQ(mpz_perfect_power_p(p), 0);  // -(2^2 3^32): gcd of the exponents is 2
  mpz_mul_ui(p, p, 2);
  EXPECT_EQ(mpz_perfect_power_p(p), 0);  // -(2^3 3^32): gcd 1
  mpz_divexact_ui(p, p, 8);
  mpz_mul_ui(p, p, 9);
  EXPECT_EQ(mpz_perfect_power_p(p), 1);  // -(3^34) = (-9)^17
}

// Exact powers, their neighbours and products with small primes, for
// bases just past each size class's last trial prime and for random
// bases, prime and composite exponents, both signs.
TEST(PerfectPower, FamiliesAgainstRootReference) {
  std::mt19937_64 rng(59);
  Z x, p, a;
  // 557, 3583, 7933: the first primes the trial division of each class
  // does not try; 547 and 3581 are the last ones it does.
  const unsigned long bases[] = {557, 3583, 7933, 547, 3581, 7927, 65537, 1000003};
  for (unsigned long b : bases) {
    for (unsigned long k : {2ul, 3ul, 4ul, 5ul, 6ul, 7ul, 9ul, 11ul, 13ul, 15ul, 31ul, 97ul, 130ul, 131ul, 143ul}) {
      mpz_set_ui(x, b);
      mpz_pow_ui(p, x, k);
      for (int sign : {1, -1}) {
        mpz_set(a, p);
        if (sign < 0) mpz_neg(a, a);
        expect_perfect_power(a, "b^k");
        mpz_add_ui(a, a, 1);
        expect_perfect_power(a, "b^k+1");
        mpz_sub_ui(a, a, 2);
        expect_perfect_power(a, "b^k-1");
      }
    }
  }
  for (int round = 0; round < 60; ++round) {
    const unsigned long k = 2 + rng() % 40;
    const mp_size_t xn = 1 + static_cast<mp_size_t>(rng() % 3);
    mp_ptr xp = MPZ_ENSURE_ALLOC(x, xn);
    for (mp_size_t i = 0; i < xn; ++i) xp[i] = rng() >> (rng() % 64);
    xp[xn - 1] |= 1;
    x.z->_mp_size = static_cast<int>(xn);
    mpz_pow_ui(p, x, k);
    if (round % 3 == 1) mpz_mul_ui(p, p, 2 + rng() % 20);
    if (round % 5 == 2) mpz_mul_2exp(p, p, k * (rng() % 3));
    if (round & 1) mpz_neg(p, p);
    expect_perfect_power(p, "random");
    mpz_add_ui(a, p, 1);
    expect_perfect_power(a, "random+1");
  }
}

// Around the size classes: numbers of 20/21 and 100/101 limbs that are
// powers of primes beyond that class's trial limit, or not powers.
TEST(PerfectPower, SizeClassBoundaries) {
  Z x, p;
  for (mp_size_t limbs : {19, 20, 21, 22, 99, 100, 101, 102}) {
    for (unsigned long prime : {557ul, 3583ul, 7933ul}) {
      mpz_set_ui(x, prime);
      // The largest prime exponent k with prime^k at most `limbs` limbs.
      const unsigned long bits_per = mpz_sizeinbase(x, 2);
      unsigned long k = static_cast<unsigned long>(limbs) * 64 / bits_per;
      while (true) {
        bool isprime = k >= 2;
        for (unsigned long d = 2; d * d <= k && isprime; ++d) isprime = k % d != 0;
        if (isprime) break;
        --k;
      }
      mpz_pow_ui(p, x, k);
      EXPECT_EQ(mpz_perfect_power_p(p), 1) << prime << "^" << k;
      mpz_mul_ui(p, p, prime + 2);
      expect_perfect_power(p, "times");
    }
  }
}

// Powers of two with every sign and exponent shape.
// Roots whose top bits are all ones or a one followed by zeros put the
// fraction of log2 x next to 1 or 0, where a magnitude comparison of
// logarithms is most fragile: every such power must still be found, for
// small and large prime exponents and both signs, and its neighbour
// x^k + 2 must not.  The roots have no prime factor below 8000, so the
// test goes through the exponent search.
TEST(PerfectPower, RootsAtTheEdgesOfTheLogarithmFraction) {
  auto coprime_to_small_primes = [](mpz_srcptr v) {
    for (unsigned long d = 3; d < 8000; d += 2)
      if (mpz_divisible_ui_p(v, d)) return false;
    return true;
  };
  for (unsigned long bits : {64ul, 130ul, 1000ul, 4000ul})
    for (int side : {-1, +1}) {
      // x = 2^bits - d or 2^(bits-1) + d, the smallest odd d that leaves
      // no small factor.
      Z x, a;
      mpz_set_ui(x, 1);
      mpz_mul_2exp(x, x, side < 0 ? bits : bits - 1);
      side < 0 ? mpz_sub_ui(x, x, 1) : mpz_add_ui(x, x, 1);
      while (!coprime_to_small_primes(x)) side < 0 ? mpz_sub_ui(x, x, 2) : mpz_add_ui(x, x, 2);
      for (unsigned long k : {2ul, 3ul, 5ul, 7ul, 31ul, 61ul, 127ul}) {
        mpz_pow_ui(a, x, k);
        EXPECT_EQ(mpz_perfect_power_p(a), 1) << bits << " " << side << " k=" << k;
        if (k % 2 == 1) {
          mpz_neg(a, a);
          EXPECT_EQ(mpz_perfect_power_p(a), 1) << bits << " " << side << " -k=" << k;
          mpz_neg(a, a);
        }
        mpz_add_ui(a, a, 2);
        EXPECT_EQ(mpz_perfect_power_p(a), 0) << bits << " " << side << " k=" << k << " +2";
      }
    }
}

// Roots of at most 40 bits are screened by 2^(log2(a)/p) in floating
// point.  Roots next to a power of two (fraction of log2 x near 0 or 1),
// at 40 bits (the largest screened) and 41 (the first that is not), with
// exponents below and above the residue screen's limit: every power is
// found and its neighbour x^p + 2 is not.
TEST(PerfectPower, SmallRootsOfLargeExponents) {
  auto coprime_to_small_primes = [](mpz_srcptr v) {
    for (unsigned long d = 3; d < 8000; d += 2)
      if (mpz_divisible_ui_p(v, d)) return false;
    return true;
  };
  Z x, a;
  for (unsigned long bits : {14ul, 27ul, 40ul, 41ul})
    for (int side : {-1, +1}) {
      mpz_set_ui(x, 1);
      mpz_mul_2exp(x, x, side < 0 ? bits : bits - 1);
      side < 0 ? mpz_sub_ui(x, x, 1) : mpz_add_ui(x, x, 1);
      while (!coprime_to_small_primes(x)) side < 0 ? mpz_sub_ui(x, x, 2) : mpz_add_ui(x, x, 2);
      for (unsigned long p : {101ul, 997ul, 1009ul, 3001ul}) {
        mpz_pow_ui(a, x, p);
        EXPECT_EQ(mpz_perfect_power_p(a), 1) << bits << " " << side << " p=" << p;
        mpz_neg(a, a);
        EXPECT_EQ(mpz_perfect_power_p(a), 1) << bits << " " << side << " -p=" << p;
        mpz_neg(a, a);
        mpz_add_ui(a, a, 2);
        EXPECT_EQ(mpz_perfect_power_p(a), 0) << bits << " " << side << " p=" << p << " +2";
      }
    }
}

// The power-residue screen of the exponent search: it never removes the
// exponent of a true power, for every prime exponent it covers, also when
// the root is divisible by some of its moduli (a residue 0 tells nothing),
// and on random numbers it removes the small exponents that are costly to
// try.  Through mpz_perfect_power_p, powers at the screen's size switch
// and with exponents on both sides of its limit are all found.
TEST(PerfectPower, ResidueScreenKeepsTrueExponents) {
  using zrv::perfpow_exponent_set;
  using zrv::PERFPOW_FILTER_EXPONENTS;
  std::mt19937_64 rng(61);
  Z x, a;
  for (unsigned long p = 2; p < PERFPOW_FILTER_EXPONENTS; ++p) {
    bool prime = true;
    for (unsigned long d = 2; d * d <= p; ++d) prime = prime && p % d != 0;
    if (!prime) continue;
    // Odd roots: random, and a multiple of the moduli 11, 23, 31 and 43.
    for (int kind = 0; kind < 2; ++kind) {
      Vec r = random_vec(rng, 2);
      r[0] |= 1;
      mpz_import(x, 2, -1, sizeof(mp_limb_t), 0, 0, r.data());
      if (kind == 1) mpz_mul_ui(x, x, 11ul * 23 * 31 * 43);
      mpz_pow_ui(a, x, p);
      perfpow_exponent_set excluded;
      zrv::perfect_power_exponent_filter(mpz_limbs_read(a.z), static_cast<mp_size_t>(mpz_size(a.z)),
                                         PERFPOW_FILTER_EXPONENTS, excluded);
      ASSERT_FALSE(excluded[p]) << "p=" << p << " kind " << kind;
    }
  }
  int removed = 0;
  for (int round = 0; round < 20; ++round) {
    Vec r = random_vec(rng, 40);
    r[0] |= 1;
    perfpow_exponent_set excluded;
    zrv::perfect_power_exponent_filter(r.data(), 40, PERFPOW_FILTER_EXPONENTS, excluded);
    removed += excluded[2] && excluded[3] && excluded[5] && excluded[7];
  }
  EXPECT_EQ(removed, 20);
  // Whole test: sizes around the switch, exponents around the limit.
  for (mp_size_t limbs : {PERFPOW_FILTER_MIN - 1, PERFPOW_FILTER_MIN, PERFPOW_FILTER_MIN + 1, mp_size_t(200)})
    for (unsigned long p : {3ul, 997ul, 1009ul}) {
      // a root of about limbs / p limbs, odd, no small factor, with x^p of
      // about `limbs` limbs.
      const unsigned long root_bits = std::max<unsigned long>(14, static_cast<unsigned long>(limbs) * 64 / p);
      mpz_set_ui(x, 1);
      mpz_mul_2exp(x, x, root_bits - 1);
      mpz_add_ui(x, x, 1);
      for (bool small = true; small;) {
        small = false;
        for (unsigned long d = 3; d < 8000 && !small; d += 2) small = mpz_divisible_ui_p(x, d);
        if (small) mpz_add_ui(x, x, 2);
      }
      mpz_pow_ui(a, x, p);
      EXPECT_EQ(mpz_perfect_power_p(a), 1) << limbs << " " << p;
      mpz_add_ui(a, a, 2);
      EXPECT_EQ(mpz_perfect_power_p(a), 0) << limbs << " " << p << " +2";
    }
}

// The trial division removes each prime it finds and goes on with the
// quotient; a prime dividing only once ends the test early, and so does a
// set of multiplicities whose possible exponents the residue tests rule
// out.  Products of prime powers spread over neighbouring groups (the
// first few primes and the last ones of each size class), with every
// multiplicity pattern that makes the exponents' gcd 1, 2, 3 or 6, times a
// cofactor that is 1, a cube or a square of a number with no small factor,
// against the reference.  (A cofactor x^2 under multiplicities that are
// multiples of 3 leaves only the exponent 3, which the residue tests rule
// out before the trial division ends.)
TEST(PerfectPower, TrialFactorsAcrossGroups) {
  std::mt19937_64 rng(67);
  const unsigned long primes[] = {3, 43, 47, 53, 59, 61, 67, 71, 101, 157, 211, 263, 541, 547, 557, 3581, 7927};
  Z a, f, c, x;
  // x: about 600 bits, no prime factor below 8000, so that x^2 and x^3
  // are long enough for the residue tests that can end the trial
  // division once a factor has fixed the possible exponents.
  mpz_set_ui(x, 1);
  mpz_mul_2exp(x, x, 600);
  mpz_add_ui(x, x, 1);
  for (bool small = true; small;) {
    small = false;
    for (unsigned long d = 3; d < 8000 && !small; d += 2) small = mpz_divisible_ui_p(x, d);
    if (small) mpz_add_ui(x, x, 2);
  }
  for (int round = 0; round < 120; ++round) {
    const unsigned long k = (round % 4 == 0) ? 6 : (round % 4 == 1 ? 2 : 3);
    mpz_set_ui(a, 1);
    const int nf = 1 + static_cast<int>(rng() % 4);
    for (int i = 0; i < nf; ++i) {
      mpz_set_ui(f, primes[rng() % std::size(primes)]);
      mpz_pow_ui(f, f, k * (1 + rng() % 3));
      mpz_mul(a, a, f);
    }
    if (round % 5 == 1) mpz_mul_ui(a, a, primes[rng() % std::size(primes)]);  // one prime to the first power
    if (round % 5 == 2) {                                                       // or to the square
      const unsigned long q = primes[rng() % std::size(primes)];
      mpz_mul_ui(a, a, q * q);
    }
    switch (round % 3) {
      case 0: break;
      case 1: mpz_pow_ui(c, x, 3), mpz_mul(a, a, c); break;
      default: mpz_pow_ui(c, x, 2), mpz_mul(a, a, c); break;
    }
    if (round & 8) mpz_neg(a, a);
    expect_perfect_power(a, "trial factors");
  }
}

// Exponents below the residue screen's limit, each through the whole test
// on x^p and x^p + 2 with a root free of small factors: the screen by the
// trial primes' residues and the remainders it leaves to the power-residue
// screen must keep every true exponent.
TEST(PerfectPower, EveryScreenedExponentKeepsItsPowers) {
  using zrv::PERFPOW_FILTER_EXPONENTS;
  Z x, a;
  for (unsigned long p = 2; p < PERFPOW_FILTER_EXPONENTS; ++p) {
    bool prime = true;
    for (unsigned long d = 2; d * d <= p; ++d) prime = prime && p % d != 0;
    if (!prime) continue;
    // At least PERFPOW_FILTER_MIN + 1 limbs in x^p.
    const unsigned long root_bits = std::max<unsigned long>(66, (PERFPOW_FILTER_MIN + 1) * 64 / p + 1);
    mpz_set_ui(x, 1);
    mpz_mul_2exp(x, x, root_bits - 1);
    mpz_add_ui(x, x, 2 * p + 1);
    for (bool small = true; small;) {
      small = false;
      for (unsigned long d = 3; d < 8000 && !small; d += 2) small = mpz_divisible_ui_p(x, d);
      if (small) mpz_add_ui(x, x, 2);
    }
    mpz_pow_ui(a, x, p);
    EXPECT_EQ(mpz_perfect_power_p(a), 1) << "p=" << p;
    mpz_add_ui(a, a, 2);
    EXPECT_EQ(mpz_perfect_power_p(a), 0) << "p=" << p << " +2";
  }
}

TEST(PerfectPower, PowersOfTwoAndTheirOddMultiples) {
  Z a, nine("9");
  for (unsigned long t = 1; t < 200; t += (t < 70 ? 1 : 7)) {
    mpz_set_ui(a, 1);
    mpz_mul_2exp(a, a, t);
    const bool pow2 = (t & (t - 1)) == 0;
    EXPECT_EQ(mpz_perfect_power_p(a), t >= 2) << t;
    mpz_neg(a, a);
    EXPECT_EQ(mpz_perfect_power_p(a), t >= 2 && !pow2) << "-2^" << t;
    mpz_mul(a, a, nine);
    expect_perfect_power(a, "-9*2^t");
  }
}

// The fatal check of mpn_pow_equals: a bit count that wraps, reached with
// an exponent near 2^63 and a bit length that admits it.
TEST(PowEqualsDeathTest, SizeWrapIsFatal) {
  auto wrap = [] {
    const mp_limb_t a[1] = {9}, x[1] = {3};
    mpn_pow_equals(a, 1, ~mp_bitcnt_t(0), x, 1, (1ull << 63) + 1);
  };
  EXPECT_DEATH(wrap(), "^Zorvan assertion failed: size >= k\n" ZT_STDERR_END);
}

}  // namespace
