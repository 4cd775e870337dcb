// Fibonacci and Lucas numbers: mpz_fib_ui, mpz_lucnum_ui, the kernel pair
// mpn_fib_pair_ui, Fibonacci numbers modulo m (mpn_fib2m) and the strong
// Lucas test with P = 1, Q = -1 built on them (mpn_strongfibo).
//
// References: for every index up to a few thousand the running sums
// F(n + 1) = F(n) + F(n - 1); beyond that an independent doubling on
// integer records (F(2k) = F(k)(2F(k + 1) - F(k)), F(2k + 1) = F(k + 1)^2 +
// F(k)^2, general products only), and L(n) = F(n - 1) + F(n + 1).  The
// switches crossed: the table limits (F(93) and L(92) are the last table
// values), the first doubling steps (94, 186, 187), and for the Lucas
// numbers each path to the base: an odd index above 92 after some halvings,
// or a table value reached by halving (with the +2 of an odd base).  The
// pair routine writes exactly FIB_PAIR_LIMBS(n) limbs at most: its areas
// have canary limbs right after that many.
//
// mpn_fib2m is checked against the doubling reduced modulo m (residues up
// to the sign it reports), for moduli of one to four limbs and indices on
// both sides of its switch to the exact pair (92 limbs' worth of index per
// limb of m).  mpn_strongfibo is checked against the definition of the
// strong test (U(d) = 0 or V(2^r d) = 0 for some r < s, m + 1 = 2^s d)
// evaluated with integer records, for every odd m up to 20000 and for
// random multi-limb m; the primes whose only zero is the last term,
// V((m + 1)/2), are pinned.

#include "support/div_cases.h"
#include "mpn/fib.h"
#include "support/int_expr.h"

#include <gtest/gtest.h>

#include <vector>

using divtest::Guarded;
using divtest::Rng;
using testint::hex;
using testint::well_formed;
using testint::Z;
using zrv::limb;

namespace {

// (F(n), F(n + 1)) by doubling over integer records.
void ref_fib2(mpz_ptr f, mpz_ptr f1, unsigned long n) {
  mpz_set_ui(f, 0);
  mpz_set_ui(f1, 1);
  Z a, b;
  for (int bit = 63; bit >= 0; --bit) {
    // (F(k), F(k+1)) -> (F(2k), F(2k+1))
    mpz_mul_2exp(a, f1, 1);
    mpz_sub(a, a, f);
    mpz_mul(a, a, f);  // F(2k)
    mpz_mul(b, f, f);
    mpz_mul(f1, f1, f1);
    mpz_add(b, b, f1);  // F(2k+1)
    if ((n >> bit) & 1) {
      mpz_add(f1, a, b);  // F(2k+2)
      mpz_set(f, b);
    } else {
      mpz_set(f, a);
      mpz_set(f1, b);
    }
  }
}

// (F(k) mod m, F(k + 1) mod m) by the same doubling, k an integer.
void ref_fib2_mod(mpz_ptr f, mpz_ptr f1, mpz_srcptr k, mpz_srcptr m) {
  mpz_set_ui(f, 0);
  mpz_set_ui(f1, 1);
  Z a, b;
  const long bits = static_cast<long>(mpz_sgn(k) == 0 ? 0 : mpz_sizeinbase(k, 2));
  for (long bit = bits - 1; bit >= 0; --bit) {
    mpz_mul_2exp(a, f1, 1);
    mpz_sub(a, a, f);
    mpz_mul(a, a, f);
    mpz_mul(b, f, f);
    mpz_mul(f1, f1, f1);
    mpz_add(b, b, f1);
    if (mpz_tstbit(k, static_cast<mp_bitcnt_t>(bit))) {
      mpz_add(f1, a, b);
      mpz_set(f, b);
    } else {
      mpz_set(f, a);
      mpz_set(f1, b);
    }
    mpz_mod(f, f, m);
    mpz_mod(f1, f1, m);
  }
}

void ref_lucas(mpz_ptr l, unsigned long n) {
  Z f, f1, fm1;
  ref_fib2(f, f1, n);
  mpz_sub(fm1, f1, f);  // F(n - 1)
  mpz_add(l, fm1, f1);
}

// Indices around every table limit and doubling step, plus scattered larger
// ones (powers of two and their neighbours, where the bit loops start and
// end).
std::vector<unsigned long> scattered_indices() {
  std::vector<unsigned long> v;
  for (int e = 7; e <= 17; ++e)
    for (long d : {-1, 0, 1}) v.push_back((1ul << e) + static_cast<unsigned long>(d));
  for (unsigned long base : {92ul, 93ul, 94ul, 95ul})
    for (int e = 1; e <= 10; ++e) v.push_back(base << e);
  Rng rng(5);
  for (int i = 0; i < 20; ++i) v.push_back(94 + rng.below(200000));
  return v;
}

TEST(FibUi, EdgeValues) {
  struct Case {
    unsigned long n;
    const char *value;
    int size;
  };
  const Case cases[] = {
      {0, "0", 0},
      {1, "1", 1},
      {2, "1", 1},
      {93, "12200160415121876738", 1},
      {94, "19740274219868223167", 2},
  };
  for (const Case &c : cases) {
    Z r, want;
    mpz_fib_ui(r, c.n);
    mpz_set_str(want, c.value, 10);
    EXPECT_EQ(mpz_cmp(r, want), 0) << "n=" << c.n;
    EXPECT_EQ(r.z->_mp_size, c.size) << "n=" << c.n;
  }
}

TEST(FibUi, EveryIndexAgainstRunningSums) {
  Z a, b, r;  // a = F(n), b = F(n + 1)
  mpz_set_ui(a, 0);
  mpz_set_ui(b, 1);
  for (unsigned long n = 0; n <= 3000; ++n) {
    mpz_fib_ui(r, n);
    ASSERT_EQ(mpz_cmp(r, a), 0) << "n=" << n;
    ASSERT_TRUE(well_formed(r)) << "n=" << n;
    mpz_add(a, a, b);
    mpz_swap(a, b);
  }
}

TEST(FibUi, ScatteredIndicesAgainstDoubling) {
  Z r, f, f1;
  for (unsigned long n : scattered_indices()) {
    ref_fib2(f, f1, n);
    mpz_fib_ui(r, n);
    ASSERT_EQ(mpz_cmp(r, f), 0) << "n=" << n;
    ASSERT_TRUE(well_formed(r));
  }
}

// The pair for every index up to 3000 and the scattered ones, in areas of
// exactly FIB_PAIR_LIMBS(n) limbs with canaries after them.
TEST(FibPair, ValuesAndRoom) {
  std::vector<unsigned long> ns = scattered_indices();
  for (unsigned long n = 0; n <= 3000; ++n) ns.push_back(n);
  Z f, f1, got;
  for (unsigned long n : ns) {
    const size_t room = static_cast<size_t>(zrv::FIB_PAIR_LIMBS(n));
    Guarded fp(room), f1p(room);
    const mp_size_t size = mpn_fib_pair_ui(fp.p(), f1p.p(), n);
    ASSERT_TRUE(fp.intact() && f1p.intact()) << "n=" << n;
    ASSERT_GE(size, 1);
    if (n == 0) {
      ASSERT_EQ(size, 1);
      ASSERT_EQ(fp.p()[0], 0u);
      ASSERT_EQ(f1p.p()[0], 1u);  // F(-1) = 1
      continue;
    }
    ASSERT_NE(fp.p()[size - 1], 0u) << "F(n) not normalised, n=" << n;
    ref_fib2(f, f1, n - 1);  // f = F(n-1), f1 = F(n)
    mpz_roinit_n(got, fp.p(), size);
    ASSERT_EQ(mpz_cmp(got, f1), 0) << "F(n), n=" << n;
    mpz_roinit_n(got, f1p.p(), size);
    ASSERT_EQ(mpz_cmp(got, f), 0) << "F(n-1), n=" << n;
    if (n <= zrv::FIB_TABLE_LIMIT) {
      ASSERT_EQ(size, 1);
    }
  }
}

TEST(LucnumUi, EdgeValues) {
  Z r, want;
  mpz_lucnum_ui(r, 0);
  EXPECT_EQ(mpz_cmp_ui(r, 2), 0);
  mpz_lucnum_ui(r, 1);
  EXPECT_EQ(mpz_cmp_ui(r, 1), 0);
  mpz_lucnum_ui(r, 92);  // the largest one-limb Lucas number
  mpz_set_str(want, "16860207025497407047", 10);
  EXPECT_EQ(mpz_cmp(r, want), 0) << hex(r);
  EXPECT_EQ(r.z->_mp_size, 1);
  mpz_lucnum_ui(r, 184);  // L(92)^2 - 2
  mpz_mul(want, want, want);
  mpz_sub_ui(want, want, 2);
  EXPECT_EQ(mpz_cmp(r, want), 0);
}

TEST(LucnumUi, EveryIndexAndEachPathToTheBase) {
  Z a, b, r, want;  // a = L(n), b = L(n + 1)
  mpz_set_ui(a, 2);
  mpz_set_ui(b, 1);
  for (unsigned long n = 0; n <= 3000; ++n) {
    mpz_lucnum_ui(r, n);
    ASSERT_EQ(mpz_cmp(r, a), 0) << "n=" << n;
    ASSERT_TRUE(well_formed(r)) << "n=" << n;
    mpz_add(a, a, b);
    mpz_swap(a, b);
  }
  // Odd bases above 92 (93, 95, 187) and table bases (odd 91, even 92, 46)
  // under up to twelve doublings, and the scattered indices.
  std::vector<unsigned long> ns = scattered_indices();
  for (unsigned long base : {46ul, 91ul, 92ul, 93ul, 95ul, 187ul})
    for (int e = 0; e <= 12; ++e) ns.push_back(base << e);
  for (unsigned long n : ns) {
    ref_lucas(want, n);
    mpz_lucnum_ui(r, n);
    ASSERT_EQ(mpz_cmp(r, want), 0) << "n=" << n;
    ASSERT_TRUE(well_formed(r));
  }
}

// ------------------------------------------------- Fibonacci numbers mod m

// The two stored residues against F(k), F(k - 1) mod m: equal, or exactly
// one of them the negative, as the returned flag says.
void check_fib2m(mpz_srcptr k, mpz_srcptr m) {
  const mp_size_t mn = static_cast<mp_size_t>(mpz_size(m));
  Guarded fp(static_cast<size_t>(2 * mn + 1)), f1p(static_cast<size_t>(2 * mn + 1));
  const int negated = mpn_fib2m(fp.p(), f1p.p(), PTR(k), static_cast<mp_size_t>(mpz_size(k)), PTR(m), mn);
  ASSERT_TRUE(fp.intact() && f1p.intact()) << "k=" << hex(k) << " m=" << hex(m);
  Z km1, f, f1, fm1, got0, got1, t;
  if (mpz_sgn(k) == 0) {
    mpz_set_ui(fm1, 1);  // F(-1)
    mpz_mod(fm1, fm1, m);
    mpz_set_ui(f, 0);
  } else {
    mpz_sub_ui(km1, k, 1);
    ref_fib2_mod(fm1, f, km1, m);  // F(k-1), F(k)
  }
  mpz_roinit_n(got0, fp.p(), mn);
  mpz_roinit_n(got1, f1p.p(), mn);
  ASSERT_LT(mpz_cmp(got0, m), 0);
  ASSERT_LT(mpz_cmp(got1, m), 0);
  auto congruent = [&](mpz_srcptr x, mpz_srcptr y, bool neg) {
    if (neg)
      mpz_add(t, x, y);
    else
      mpz_sub(t, x, y);
    return mpz_divisible_p(t, m) != 0;
  };
  if (!negated) {
    EXPECT_TRUE(congruent(got0, f, false) && congruent(got1, fm1, false)) << "k=" << hex(k) << " m=" << hex(m);
  } else {
    EXPECT_TRUE((congruent(got0, f, true) && congruent(got1, fm1, false)) ||
                (congruent(got0, f, false) && congruent(got1, fm1, true)))
        << "k=" << hex(k) << " m=" << hex(m);
  }
}

TEST(Fib2m, ResiduesUpToTheReportedSign) {
  Rng rng(41);
  Z k, m;
  mpz_t view;  // read-only record over a guarded limb block
  for (mp_size_t mn = 1; mn <= 4; ++mn) {
    for (int i = 0; i < 30; ++i) {
      Guarded ml(static_cast<size_t>(mn));
      for (mp_size_t l = 0; l < mn; ++l) ml.p()[l] = rng();
      ml.p()[mn - 1] |= 1;
      if (i % 3 == 0) ml.p()[0] |= 1;
      mpz_set(m, mpz_roinit_n(view, ml.p(), mn));  // own copy of the limbs
      // Indices: small, at the exact-pair limit 92 mn and past it, and
      // random of one to three limbs.
      const unsigned long lim = 92 * static_cast<unsigned long>(mn);
      for (unsigned long kv : {0ul, 1ul, 2ul, lim - 1, lim, lim + 1, 2 * lim + 1}) {
        mpz_set_ui(k, kv);
        check_fib2m(k, m);
      }
      Guarded kl(3);
      for (int l = 0; l < 3; ++l) kl.p()[l] = rng();
      mpz_set(k, mpz_roinit_n(view, kl.p(), 1 + static_cast<mp_size_t>(rng.below(3))));  // own copy of the limbs
      check_fib2m(k, m);
    }
  }
}

// ------------------------------------------------------ strong Lucas test

// The strong test with P = 1, Q = -1 by its definition on integer records.
bool ref_strong_fibonacci(mpz_srcptr m) {
  Z d, f, f1, v, t;
  mpz_add_ui(d, m, 1);
  const mp_bitcnt_t s = mpz_scan1(d, 0);
  mpz_tdiv_q_2exp(d, d, s);
  ref_fib2_mod(f, f1, d, m);  // F(d), F(d+1)
  if (mpz_sgn(f.z) == 0) return true;
  mpz_mul_2exp(v, f1, 1);
  mpz_sub(v, v, f);  // L(d) = 2F(d+1) - F(d)
  mpz_mod(v, v, m);
  for (mp_bitcnt_t r = 0; r < s; ++r) {
    if (mpz_sgn(v.z) == 0) return true;
    mpz_mul(v, v, v);
    if (r == 0)
      mpz_add_ui(v, v, 2);  // Q^d = -1
    else
      mpz_sub_ui(v, v, 2);
    mpz_mod(v, v, m);
  }
  return false;
}

int strongfibo(mpz_srcptr m) {
  const mp_size_t mn = static_cast<mp_size_t>(mpz_size(m));
  Guarded scratch(static_cast<size_t>(mn));
  const int r = mpn_strongfibo(PTR(m), mn, scratch.p());
  EXPECT_TRUE(scratch.intact());
  return r;
}

// Primes congruent to 2 or 3 mod 5 (the test's domain) whose strong sequence
// has its only zero at the last index, V((m + 1)/2): m + 1 = 2^s with d = 1
// (7, 127, 2^31 - 1, 2^107 - 1, 2^127 - 1, 2^607 - 1) or with a larger d (23,
// 47).
TEST(StrongFibo, PrimesWhoseOnlyZeroIsTheLastTerm) {
  for (const char *p : {"7", "23", "47", "127", "2^31-1", "2^107-1", "2^127-1", "2^607-1"}) {
    Z m(p);
    EXPECT_EQ(strongfibo(m), 1) << p;
    EXPECT_TRUE(ref_strong_fibonacci(m)) << p;
  }
}

TEST(StrongFibo, MatchesTheDefinition) {
  Z m;
  mpz_t view;  // read-only record over a guarded limb block
  for (unsigned long v = 5; v <= 20000; v += 2) {
    mpz_set_ui(m, v);
    ASSERT_EQ(strongfibo(m) != 0, ref_strong_fibonacci(m)) << "m=" << v;
  }
  Rng rng(43);
  for (int i = 0; i < 60; ++i) {
    const mp_size_t mn = 1 + static_cast<mp_size_t>(rng.below(4));
    Guarded ml(static_cast<size_t>(mn));
    for (mp_size_t l = 0; l < mn; ++l) ml.p()[l] = rng();
    ml.p()[0] |= 1;
    ml.p()[mn - 1] |= limb(1) << 40;
    if (i % 4 == 0) ml.p()[0] |= 0xffff;  // many trailing ones
    mpz_set(m, mpz_roinit_n(view, ml.p(), mn));  // own copy of the limbs
    ASSERT_EQ(strongfibo(m) != 0, ref_strong_fibonacci(m)) << hex(m);
  }
}

}  // namespace
