// Float square roots and random floats: the root's shape (exactly p limbs,
// exponent the ceiling of half), the negative radicand, and the random
// floats against the integer draws of the same generator.

#include "rand/rand.h"
#include "support/float.h"

#include <gtest/gtest.h>

#include <climits>
#include <csignal>

namespace {

using testf::Flt;
using zrv::limb;
constexpr limb TOP = limb(1) << 63;

TEST(MpfSqrt, ExactlyPLimbs) {
  Flt r(2);
  mpf_sqrt(r, Flt(2, 1, {4}));
  EXPECT_EQ(r.str(), "1/2/0.2");  // 2, with a zero low limb
  mpf_sqrt(r, Flt(2, -1, {4}));   // sqrt(4 B^-2) = 2 B^-1: exponent 0
  EXPECT_EQ(r.str(), "0/2/0.2");
  mpf_sqrt(r, Flt(2, -2, {TOP}));  // sqrt(2^-129)
  EXPECT_EQ(r.f->_mp_exp, -1);
  mpf_sqrt(r, Flt(2));
  EXPECT_EQ(r.str(), "0/0/");
  Flt x(3, 1, {0, 0, 9});
  mpf_sqrt(x, x);  // in place
  EXPECT_EQ(x.str(), "1/3/0.0.3");
  mpf_sqrt_ui(r, 0);
  EXPECT_EQ(r.str(), "0/0/");
  mpf_sqrt_ui(r, 1);
  EXPECT_EQ(r.str(), "1/1/1");
  mpf_sqrt_ui(r, 2);
  EXPECT_EQ(r.str(), "1/2/6a09e667f3bcc908.1");
  EXPECT_EXIT(mpf_sqrt(r, Flt(2, 1, {1}, -1)), testing::KilledBySignal(SIGFPE), "");
}

// mpf_urandomb(bits) is the integer draw of the same bits, over 2^bits:
// two states seeded alike give the same value.
TEST(MpfUrandomb, SameBitsAsTheIntegerDraw) {
  for (mp_bitcnt_t bits : {mp_bitcnt_t(1), mp_bitcnt_t(63), mp_bitcnt_t(64), mp_bitcnt_t(65),
                           mp_bitcnt_t(190), mp_bitcnt_t(192)}) {
    zrv_randstate a, b;
    zrv_randinit_mt(&a);
    zrv_randinit_mt(&b);
    zrv_randseed_ui(&a, 12345 + bits);
    zrv_randseed_ui(&b, 12345 + bits);
    for (int i = 0; i < 20; ++i) {
      Flt f(3);  // room for 192 bits
      mpf_urandomb(f, &a, bits);
      mpz_t z;
      mpz_init(z);
      mpz_urandomb(z, &b, bits);
      Flt want(3);
      mpf_set_z(want, z);
      mpf_div_2exp(want, want, bits);
      EXPECT_EQ(mpf_cmp(f, want), 0) << bits << ": " << f.str() << " vs " << want.str();
      EXPECT_LT(mpf_cmp_ui(f, 1), 0);
      mpz_clear(z);
    }
    zrv_randclear(&a);
    zrv_randclear(&b);
  }
}

TEST(MpfUrandomb, ZeroAndTooManyBitsFillTheWholeBlock) {
  zrv_randstate s;
  zrv_randinit_mt(&s);
  Flt f(3);  // P = 4 limbs
  int full = 0;
  for (int i = 0; i < 8; ++i) {
    mpf_urandomb(f, &s, 0);
    EXPECT_LE(f.f->_mp_size, 4);
    full += f.f->_mp_size == 4 && f.f->_mp_exp == 0;
    mpf_urandomb(f, &s, 10000);
    EXPECT_LE(f.f->_mp_size, 4);
  }
  EXPECT_GT(full, 4);  // a zero top limb has chance 2^-64
  zrv_randclear(&s);
  // A generator that only draws zeros: size 0, the exponent -L.
  mpz_t a;
  mpz_init_set_ui(a, 0);
  zrv_randinit_lc_2exp(&s, a, 0, 64);
  mpf_urandomb(f, &s, 130);
  EXPECT_EQ(f.str(), "-3/0/");
  EXPECT_EQ(mpf_cmp_ui(f, 0), 0);
  mpz_clear(a);
  zrv_randclear(&s);
}

TEST(MpfRandom2, SizeSignAndExponentBound) {
  Flt f(4);  // P = 5
  for (int i = 0; i < 200; ++i) {
    const mp_size_t want = (i % 13) - 6;
    const long bound = (i % 7) * 3 - 9;
    mpf_random2(f, want, bound);
    const mp_size_t n = want < 0 ? -want : want;
    ASSERT_EQ(f.f->_mp_size, n > 5 ? (want < 0 ? -5 : 5) : want);
    if (n == 0) {
      EXPECT_EQ(f.f->_mp_exp, 0);
      continue;
    }
    EXPECT_NE(f.f->_mp_d[std::abs(f.f->_mp_size) - 1], 0u);
    EXPECT_LE(std::labs(f.f->_mp_exp), std::labs(bound));
  }
  mpf_random2(f, LONG_MIN, LONG_MIN);  // magnitudes of the extremes
  EXPECT_EQ(f.f->_mp_size, -5);
}

// Limb vectors with long runs: the top limb is non-zero, and over many
// draws both long runs of ones and long runs of zeros appear.
TEST(MpnRandom2, LongRunsAndANonZeroTop) {
  bool long_ones = false, long_zeros = false;
  for (mp_size_t n : {1, 2, 3, 7, 40}) {
    std::vector<limb> v(n + 1, 0x5a5a5a5a5a5a5a5a);
    for (int i = 0; i < 50; ++i) {
      mpn_random2(v.data(), n);
      EXPECT_NE(v[n - 1], 0u);
      EXPECT_EQ(v[n], 0x5a5a5a5a5a5a5a5au);  // nothing past n
      for (mp_size_t k = 0; k < n; ++k) {
        long_ones |= v[k] == ~limb(0);
        long_zeros |= v[k] == 0;
      }
    }
  }
  EXPECT_TRUE(long_ones);
  EXPECT_TRUE(long_zeros);
}

}  // namespace
