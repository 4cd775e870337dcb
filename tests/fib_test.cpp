// Fibonacci and Lucas numbers: mpz_fib_ui, mpz_lucnum_ui and the kernel
// pair mpn_fib_pair_ui.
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

#include "div_helpers.h"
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

}  // namespace
