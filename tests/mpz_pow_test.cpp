// Integer powers, modular powers and roots: mpz_pow_ui, mpz_pow_limbs_ui,
// mpz_powm, mpz_powm_ui, mpz_sqrt, mpz_root, mpz_perfect_square_p.
//
// The table rows are the sign rules and special cases; the sweeps compare
// with references built from other routines (repeated mpz_mul, mpz_mod,
// and mpz_powm's Montgomery method for mpz_powm_ui's plain one) at the
// sizes where the methods switch, taken from the threshold constants.  The
// errors are death tests: SIGFPE from the library's error routine, and the
// integer-overflow report for powers whose size no record can hold.  The
// Python oracle (ops_mpzpow) covers random operands and aliasing widely.

#include "mpn/thresholds.h"
#include "support/emulator.h"
#include "support/int_expr.h"

#include <gtest/gtest.h>

#include <csignal>
#include <random>

using testint::hex;
using testint::Z;

namespace {

// b^e by e - 1 products.
void ref_pow(mpz_ptr r, mpz_srcptr b, unsigned long e) {
  Z acc("1");
  for (unsigned long i = 0; i < e; ++i) mpz_mul(acc, acc, b);
  mpz_set(r, acc);
}

// b^e mod |m| for e >= 0 from ref_pow and mpz_mod.
void ref_powm(mpz_ptr r, mpz_srcptr b, unsigned long e, mpz_srcptr m) {
  ref_pow(r, b, e);
  mpz_mod(r, r, m);
}

// A random integer of n limbs with the given sign; shape 0 uniform, 1 long
// runs of ones and zeros, 2 all ones.
void random_int(mpz_ptr z, mp_size_t n, int sign, std::mt19937_64 &rng, int shape) {
  mp_ptr p = MPZ_ENSURE_ALLOC(z, n);
  if (shape == 2) {
    for (mp_size_t i = 0; i < n; ++i) p[i] = ~mp_limb_t(0);
  } else if (shape == 1) {
    for (mp_size_t i = 0; i < n; ++i) {
      const unsigned cut = static_cast<unsigned>(rng() % 64);
      p[i] = (rng() & 1) ? (~mp_limb_t(0) << cut) : (~mp_limb_t(0) >> cut);
    }
  } else {
    for (mp_size_t i = 0; i < n; ++i) p[i] = rng();
  }
  if (p[n - 1] == 0) p[n - 1] = 1;
  z->_mp_size = static_cast<int>(sign < 0 ? -n : n);
}

// ------------------------------------------------------------ mpz_pow_ui

TEST(MpzPowUi, SignsShiftsAndSmallBases) {
  struct Row {
    const char *b;
    unsigned long e;
    const char *want;
  };
  const Row rows[] = {
      {"0", 0, "1"},           {"0", 5, "0"},          {"-2", 3, "-8"},         {"-2", 4, "16"},
      {"2", 64, "2^64"},       {"2", 65, "2^65"},      {"2^64", 3, "2^192"},    {"-2^64", 3, "-2^192"},
      {"12", 3, "1728"},       {"-1", 7, "-1"},        {"-1", 8, "1"},          {"1", 1000000, "1"},
      {"2^63", 2, "2^126"},    {"3*2^70", 3, "27*2^210"},
      {"2^32-1", 3, "2^96-3*2^64+3*2^32-1"},  // base above 2^32 - 1 squared stays in a limb
  };
  for (const Row &row : rows) {
    Z b(row.b), want(row.want), r;
    mpz_pow_ui(r, b, row.e);
    EXPECT_EQ(hex(r), hex(want)) << row.b << " ^ " << row.e;
  }
}

// Bases of every shape against repeated multiplication: whole zero limbs,
// trailing bits (t e crossing limb boundaries), a one-limb odd part below
// and above 2^32, two-limb bases whose top limb vanishes after the shift,
// and long bases.
TEST(MpzPowUi, AgainstRepeatedProducts) {
  std::mt19937_64 rng(11);
  Z b, r, want, odd;
  const unsigned long exps[] = {3, 4, 5, 7, 8, 15, 16, 17, 31, 32, 33, 63, 64, 65};
  for (int round = 0; round < 60; ++round) {
    const int kind = round % 6;
    switch (kind) {
      case 0: mpz_set_ui(b, rng() >> (rng() % 64)); break;                            // one limb
      case 1: mpz_set_ui(b, (rng() >> 33) | 1); break;                                 // below 2^32
      case 2: mpz_set_ui(b, (rng() >> 40) | 1); mpz_mul_2exp(b, b, rng() % 200); break;  // odd x 2^t
      case 3: mpz_set_ui(b, rng() | 1); mpz_mul_2exp(b, b, 64 - rng() % 8); break;   // two limbs, top vanishes
      case 4: random_int(b, 1 + static_cast<mp_size_t>(rng() % 6), 1, rng, round % 3); break;
      default: random_int(odd, 1 + static_cast<mp_size_t>(rng() % 3), 1, rng, 0);
               mpz_mul_2exp(b, odd, 64 * (1 + rng() % 3) + rng() % 64);
    }
    if (rng() & 1) mpz_neg(b, b);
    for (unsigned long e : exps) {
      ref_pow(want, b, e);
      mpz_pow_ui(r, b, e);
      ASSERT_EQ(hex(r), hex(want)) << hex(b) << " ^ " << e;
    }
  }
}

// The destination may be the base; the power lands in the record however
// its block grows.
TEST(MpzPowUi, DestinationIsTheBase) {
  const char *bases[] = {"3", "-5*2^64", "2^64-1", "7*2^130+2^65+1"};
  for (const char *text : bases) {
    for (unsigned long e : {2ul, 3ul, 10ul, 33ul}) {
      Z b(text), want;
      ref_pow(want, b, e);
      mpz_pow_ui(b, b, e);
      EXPECT_EQ(hex(b), hex(want)) << text << " ^ " << e;
    }
  }
  // Through the engine with the record's own limbs.
  Z b("-2^65+3"), want;
  ref_pow(want, b, 9);
  mpz_pow_limbs_ui(b, PTR(b.z), SIZ(b.z), 9);
  EXPECT_EQ(hex(b), hex(want));
}

TEST(MpzPowUi, EngineZeroAndOneExponents) {
  Z r("5");
  mpz_pow_limbs_ui(r, nullptr, 0, 0);  // 0^0
  EXPECT_EQ(hex(r), "0x1");
  const mp_limb_t limbs[2] = {0, 6};
  mpz_pow_limbs_ui(r, limbs, -2, 1);
  EXPECT_EQ(hex(r), hex(Z("-3*2^65")));
  mpz_pow_limbs_ui(r, limbs, 2, 0);
  EXPECT_EQ(hex(r), "0x1");
}

// Every count that could wrap 64 bits ends in the overflow report: the
// zero-limb count of (B^4)^(2^62), (B^2)^(2^62), the shift count e t of
// (2^63)^(2^62), the bit count of a multi-limb odd base, and a power of two
// too large for any record.
TEST(MpzPowUiDeathTest, CountsThatCannotBeRepresented) {
  struct Row {
    const char *b;
    unsigned long e;
  };
  const Row rows[] = {{"2^256", 1ul << 62}, {"2^128", 1ul << 62}, {"2^63", 1ul << 62},
                      {"2^127+1", 1ul << 58}, {"2", 1ul << 40},   {"3", ~0ul}};
  for (const Row &row : rows) {
    auto power = [&row] {
      Z b(row.b), r;
      mpz_pow_ui(r, b, row.e);
    };
    EXPECT_DEATH(power(), "^zrv: overflow in mpz type\n" ZT_STDERR_END) << row.b << " ^ " << row.e;
  }
}

// --------------------------------------------------------------- mpz_powm

TEST(MpzPowm, SpecialCasesAndSigns) {
  struct Row {
    const char *b, *e, *m, *want;
  };
  const Row rows[] = {
      {"5", "0", "1", "0"},       {"5", "0", "-1", "0"},     {"0", "0", "7", "1"},    {"0", "3", "7", "0"},
      {"-5", "1", "7", "2"},      {"-14", "1", "7", "0"},    {"-5", "1", "-7", "2"},  {"3", "-1", "7", "5"},
      {"-2", "-1", "7", "3"},     {"-2", "-3", "7", "6"},    {"3", "5", "8", "3"},    {"3", "5", "-8", "3"},
      {"-3", "5", "8", "5"},      {"-3", "4", "8", "1"},     {"-2", "3", "8", "0"},   {"2", "-1", "1", "0"},
      {"0", "-1", "1", "0"},      {"2^64+1", "2", "2^64", "1"}, {"-2^64", "3", "2^64+1", "1"},
      {"2", "2^64", "2^192", "0"},  {"-1", "2^64+1", "2^192", "2^192-1"},
  };
  for (const Row &row : rows) {
    Z b(row.b), e(row.e), m(row.m), want(row.want), r;
    mpz_powm(r, b, e, m);
    EXPECT_EQ(hex(r), hex(want)) << row.b << " ^ " << row.e << " mod " << row.m;
  }
}

// A negative exponent inverts first: b^-e = (b^-1)^e, and b b^-1 = 1.
TEST(MpzPowm, NegativeExponentsAreInversePowers) {
  std::mt19937_64 rng(5);
  Z b, m, e, ne, r, inv, prod;
  for (int i = 0; i < 40; ++i) {
    random_int(m, 1 + static_cast<mp_size_t>(rng() % 4), (rng() & 1) ? 1 : -1, rng, 0);
    if (i % 2) mpz_setbit(m, 0);
    do {
      random_int(b, 1 + static_cast<mp_size_t>(rng() % 5), (rng() & 1) ? 1 : -1, rng, 0);
    } while (!mpz_invert(inv, b, m));
    mpz_set_ui(e, 1 + rng() % 50);
    mpz_neg(ne, e);
    mpz_powm(r, b, ne, m);
    mpz_powm(prod, b, e, m);
    mpz_mul(prod, prod, r);
    mpz_mod(prod, prod, m);
    Z one("1");
    if (mpz_cmpabs_ui(m, 1) == 0) mpz_set_ui(one, 0);
    ASSERT_EQ(hex(prod), hex(one)) << hex(b) << " mod " << hex(m);
  }
}

// Small exponents against the reference for odd and even moduli of the
// sizes where the kernel's reduction changes, with bases longer than the
// modulus and multiples of it.
TEST(MpzPowm, AgainstReferenceAcrossModulusSizes) {
  std::mt19937_64 rng(9);
  Z b, m, e, r, want;
  const mp_size_t sizes[] = {1, 2, POWM_MUL_GENERAL_MIN - 1, POWM_MUL_GENERAL_MIN,
                             REDC_FULL_MIN - 1, REDC_FULL_MIN, POWM_MUL_GENERAL_MIN_X86 - 1,
                             POWM_MUL_GENERAL_MIN_X86, REDC_FULL_MIN_X86 - 1, REDC_FULL_MIN_X86};
  for (mp_size_t n : sizes) {
    for (int k = 0; k < 6; ++k) {
      random_int(m, n, (k & 1) ? -1 : 1, rng, k % 3);
      if (k < 3) mpz_setbit(m, 0); else mpz_mul_2exp(m, m, 1 + rng() % 130);
      random_int(b, 1 + static_cast<mp_size_t>(rng() % (2 * n)), (k & 2) ? -1 : 1, rng, 0);
      if (k == 5) mpz_mul_ui(b, m, 3);
      const unsigned long ev = 2 + rng() % 12;
      mpz_set_ui(e, ev);
      ref_powm(want, b, ev, m);
      mpz_powm(r, b, e, m);
      ASSERT_EQ(hex(r), hex(want)) << "n=" << n << " k=" << k;
    }
  }
}

TEST(MpzPowm, DestinationAliasesEveryOperand) {
  const Z b("-3*2^70+5"), e("77"), m("2^100+2^64+1");
  Z want;
  ref_powm(want, b, 77, m);
  Z r1(b), r2(e), r3(m);
  mpz_powm(r1, r1, e, m);
  mpz_powm(r2, b, r2, m);
  mpz_powm(r3, b, e, r3);
  EXPECT_EQ(hex(r1), hex(want));
  EXPECT_EQ(hex(r2), hex(want));
  EXPECT_EQ(hex(r3), hex(want));
}

// ------------------------------------------------------------ mpz_powm_ui

// Below the switch the plain binary method runs; from it the general
// routine.  Both sides of the switch, every reduction path (one and two
// limbs, schoolbook, divide-and-conquer, Newton) and bases longer than the
// modulus, against the general routine.
TEST(MpzPowmUi, PlainMethodAgainstGeneralRoutine) {
  std::mt19937_64 rng(3);
  Z b, m, e, r, want;
  const mp_size_t sizes[] = {1, 2, 3, DIV_QR_DC_MIN - 1, DIV_QR_DC_MIN, DIV_QR_NEWTON_PREINV_MIN - 1,
                             DIV_QR_NEWTON_PREINV_MIN, DIV_QR_NEWTON_MIN - 1, DIV_QR_NEWTON_MIN};
  const unsigned long exps[] = {2, 3, POWM_UI_GENERAL_MIN - 1, POWM_UI_GENERAL_MIN, POWM_UI_GENERAL_MIN + 1};
  for (mp_size_t n : sizes) {
    for (int k = 0; k < 4; ++k) {
      random_int(m, n, (k & 1) ? -1 : 1, rng, k % 3);
      if (k == 2) mpz_clrbit(m, 0), mpz_setbit(m, 1);
      if (k == 3) mpz_tdiv_q_2exp(m, m, rng() % 64);  // leading zeros in the top limb
      const mp_size_t bn = k == 1 ? 2 * n + 3 : 1 + static_cast<mp_size_t>(rng() % static_cast<uint64_t>(n));
      random_int(b, bn, (k & 2) ? -1 : 1, rng, 0);
      for (unsigned long ev : exps) {
        if (n >= DIV_QR_NEWTON_PREINV_MIN && ev > 3 && ev < POWM_UI_GENERAL_MIN - 1) continue;
        mpz_set_ui(e, ev);
        mpz_powm(want, b, e, m);
        mpz_powm_ui(r, b, ev, m);
        ASSERT_EQ(hex(r), hex(want)) << "n=" << n << " k=" << k << " e=" << ev;
      }
    }
  }
}

TEST(MpzPowmUi, SpecialCases) {
  struct Row {
    const char *b;
    unsigned long e;
    const char *m, *want;
  };
  const Row rows[] = {{"5", 0, "1", "0"},   {"5", 0, "-1", "0"},     {"0", 0, "9", "1"},   {"-5", 1, "7", "2"},
                      {"-3", 3, "7", "1"},  {"-3", 19, "7", "4"},    {"-3", 20, "7", "2"}, {"0", 7, "9", "0"},
                      {"9", 5, "9", "0"},   {"-9", 5, "-9", "0"},    {"2^64-1", 19, "2^63", "2^63-1"},
                      {"3", 19, "2^64", "1162261467"}};
  for (const Row &row : rows) {
    Z b(row.b), m(row.m), want(row.want), r;
    mpz_powm_ui(r, b, row.e, m);
    EXPECT_EQ(hex(r), hex(want)) << row.b << " ^ " << row.e << " mod " << row.m;
  }
  Z b("-123456789*2^64+5"), m("2^65+3"), want;
  ref_powm(want, b, 7, m);
  mpz_powm_ui(b, b, 7, m);
  EXPECT_EQ(hex(b), hex(want));
  Z b2("-123456789*2^64+5"), m2("2^65+3");
  mpz_powm_ui(m2, b2, 7, m2);
  EXPECT_EQ(hex(m2), hex(want));
}

// ------------------------------------------------------------- roots

TEST(MpzRoot, TableOfCases) {
  struct Row {
    const char *u;
    unsigned long n;
    const char *root;
    int exact;
  };
  const Row rows[] = {{"-27", 3, "-3", 1}, {"80", 4, "2", 0},      {"81", 4, "3", 1},    {"-5", 1, "-5", 1},
                      {"0", 7, "0", 1},    {"1", 1000, "1", 1},     {"2^64", 64, "2", 1}, {"2^64-1", 64, "1", 0},
                      {"-2^63", 63, "-2", 1}, {"2^128", 2, "2^64", 1}, {"2^128-1", 2, "2^64-1", 0},
                      {"7", ~0ul, "1", 0}};
  for (const Row &row : rows) {
    Z u(row.u), want(row.root), r("99");
    EXPECT_EQ(mpz_root(r, u, row.n), row.exact) << row.u << " " << row.n;
    EXPECT_EQ(hex(r), hex(want)) << row.u << " " << row.n;
    EXPECT_EQ(mpz_root(nullptr, u, row.n), row.exact);
    mpz_root(u, u, row.n);
    EXPECT_EQ(hex(u), hex(want));
  }
}

// Roots of x^n - 1, x^n, x^n + 1 for multi-limb x.
TEST(MpzRoot, NeighboursOfExactPowers) {
  std::mt19937_64 rng(21);
  Z x, p, u, r;
  for (unsigned long n : {2ul, 3ul, 5ul, 8ul, 17ul}) {
    for (int i = 0; i < 6; ++i) {
      random_int(x, 1 + static_cast<mp_size_t>(rng() % 5), 1, rng, i % 3);
      ref_pow(p, x, n);
      for (int d = -1; d <= 1; ++d) {
        if (d < 0) mpz_sub_ui(u, p, 1); else mpz_add_ui(u, p, static_cast<unsigned long>(d));
        Z want(x);
        if (d < 0) mpz_sub_ui(want, want, 1);
        EXPECT_EQ(mpz_root(r, u, n), d == 0) << n;
        ASSERT_EQ(hex(r), hex(want)) << n << " d=" << d;
        if (n == 2) {
          mpz_sqrt(r, u);
          ASSERT_EQ(hex(r), hex(want));
          EXPECT_EQ(mpz_perfect_square_p(u), d == 0);
        }
      }
    }
  }
}

TEST(MpzSqrt, ZeroOneAndAliasing) {
  Z u("0"), r("5");
  mpz_sqrt(r, u);
  EXPECT_EQ(hex(r), "0");
  Z v("2^200+12345");
  mpz_sqrt(v, v);
  EXPECT_EQ(hex(v), hex(Z("2^100")));
  EXPECT_EQ(mpz_perfect_square_p(Z("0")), 1);
  EXPECT_EQ(mpz_perfect_square_p(Z("-4")), 0);
  EXPECT_EQ(mpz_perfect_square_p(Z("2^64")), 1);
  EXPECT_EQ(mpz_perfect_square_p(Z("2^65")), 0);
}

// ------------------------------------------------------------- errors

void powm_zero_modulus() {
  Z b("3"), e("5"), m("0"), r;
  mpz_powm(r, b, e, m);
}
void powm_zero_modulus_zero_exponent() {
  Z b("3"), e("0"), m("0"), r;
  mpz_powm(r, b, e, m);
}
void powm_not_invertible() {
  Z b("6"), e("-1"), m("9"), r;
  mpz_powm(r, b, e, m);
}
void powm_zero_base_negative_exponent() {
  Z b("0"), e("-2"), m("9"), r;
  mpz_powm(r, b, e, m);
}
void powm_ui_zero_modulus(unsigned long e) {
  Z b("3"), m("0"), r;
  mpz_powm_ui(r, b, e, m);
}
void sqrt_negative() {
  Z u("-1"), r;
  mpz_sqrt(r, u);
}
void root_even_of_negative() {
  Z u("-16"), r;
  mpz_root(r, u, 4);
}
void root_zero_index() {
  Z u("16"), r;
  mpz_root(r, u, 0);
}

TEST(MpzPowErrorsDeathTest, RaiseSigfpeAndPrintNothing) {
  const auto fpe = testing::KilledBySignal(SIGFPE);
  EXPECT_EXIT(powm_zero_modulus(), fpe, "^" ZT_STDERR_END);
  EXPECT_EXIT(powm_zero_modulus_zero_exponent(), fpe, "^" ZT_STDERR_END);
  EXPECT_EXIT(powm_not_invertible(), fpe, "^" ZT_STDERR_END);
  EXPECT_EXIT(powm_zero_base_negative_exponent(), fpe, "^" ZT_STDERR_END);
  EXPECT_EXIT(powm_ui_zero_modulus(0), fpe, "^" ZT_STDERR_END);
  EXPECT_EXIT(powm_ui_zero_modulus(5), fpe, "^" ZT_STDERR_END);
  EXPECT_EXIT(powm_ui_zero_modulus(POWM_UI_GENERAL_MIN), fpe, "^" ZT_STDERR_END);
  EXPECT_EXIT(sqrt_negative(), fpe, "^" ZT_STDERR_END);
  EXPECT_EXIT(root_even_of_negative(), fpe, "^" ZT_STDERR_END);
  EXPECT_EXIT(root_zero_index(), fpe, "^" ZT_STDERR_END);
}

}  // namespace
