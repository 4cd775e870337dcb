// Signed integers divided by a limb and by powers of two: the three
// roundings and the returned remainder magnitudes as tables, in-place use,
// counts far beyond any record, exact division, divisibility and
// congruence by limbs and powers of two, and the zero-divisor rules.
// Random values of every sign and size are compared with Python by the
// oracle (ops_zdiv).

#include "support/int_expr.h"
#include "zrv-impl.h"

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <string>
#include <vector>

namespace {

using testint::hex;
using testint::well_formed;
using testint::Z;

// Each row holds the expected quotient and signed remainder under truncation (t), floor (f) and
// ceiling (c). Each of the four call forms of a family must return the remainder's magnitude. For
// example, -2^128+2 over d = 2^64-1 has a magnitude of 2^64*d plus 2^64-2, so truncation returns
// 2^64-2 while floor steps the quotient to -2^64-1 and returns 1.
TEST(MpzDivLimb, ThreeRoundings) {
  struct Case {
    const char *n;
    unsigned long d;
    const char *tq, *tr, *fq, *fr, *cq, *cr;
  } cases[] = {
      {"-7", 2, "-3", "-1", "-4", "1", "-3", "-1"},
      {"7", 2, "3", "1", "3", "1", "4", "-1"},
      {"0", 5, "0", "0", "0", "0", "0", "0"},
      {"-10", 5, "-2", "0", "-2", "0", "-2", "0"},
      {"2^128-1", ~0ul, "2^64+1", "0", "2^64+1", "0", "2^64+1", "0"},
      {"-2^128+2", ~0ul, "-2^64", "-2^64+2", "-2^64-1", "1", "-2^64", "-2^64+2"},
      {"2^64-1", 1, "2^64-1", "0", "2^64-1", "0", "2^64-1", "0"},
      {"3", 2, "1", "1", "1", "1", "2", "-1"},
      {"2^64+1", 2, "2^63", "1", "2^63", "1", "2^63+1", "-1"},
  };
  using Fq = unsigned long (*)(mpz_ptr, mpz_srcptr, unsigned long);
  using Fqr = unsigned long (*)(mpz_ptr, mpz_ptr, mpz_srcptr, unsigned long);
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.n) + " / " + std::to_string(c.d));
    // One row per rounding, pairing the quotient-only, remainder-only, both, and return-only
    // functions with that rounding's expected pair. The loop below then runs every call form
    // against the same expectations.
    const struct {
      Fq q, r;
      Fqr qr;
      unsigned long (*ret)(mpz_srcptr, unsigned long);
      const char *wq, *wr;
    } fams[] = {{mpz_tdiv_q_ui, mpz_tdiv_r_ui, mpz_tdiv_qr_ui, mpz_tdiv_ui, c.tq, c.tr},
                {mpz_fdiv_q_ui, mpz_fdiv_r_ui, mpz_fdiv_qr_ui, mpz_fdiv_ui, c.fq, c.fr},
                {mpz_cdiv_q_ui, mpz_cdiv_r_ui, mpz_cdiv_qr_ui, mpz_cdiv_ui, c.cq, c.cr}};
    for (auto &f : fams) {
      Z n(c.n), wq(f.wq), wr(f.wr), q, r, q2, r2;
      unsigned long absr = mpz_get_ui(wr);  // |r| < d fits a limb
      EXPECT_EQ(f.q(q, n, c.d), absr);
      EXPECT_EQ(f.r(r, n, c.d), absr);
      EXPECT_EQ(f.qr(q2, r2, n, c.d), absr);
      EXPECT_EQ(f.ret(n, c.d), absr);
      EXPECT_EQ(mpz_cmp(q, wq), 0) << hex(q);
      EXPECT_EQ(mpz_cmp(r, wr), 0) << hex(r);
      EXPECT_EQ(mpz_cmp(q2, wq), 0);
      EXPECT_EQ(mpz_cmp(r2, wr), 0);
      // Writing the quotient over the dividend must read n fully before overwriting it.
      Z inplace(c.n);
      f.q(inplace, inplace, c.d);
      EXPECT_EQ(mpz_cmp(inplace, wq), 0) << "q = n";
    }
  }
  // The tdiv return gives the remainder's magnitude, while mpz_mod_ui writes and returns a
  // non-negative residue: -7 = -3*3 + 2.
  Z m("-7"), r;
  EXPECT_EQ(mpz_tdiv_ui(m, 2), 1u);  // the magnitude of the truncating remainder
  EXPECT_EQ(mpz_mod_ui(r, m, 3), 2u);
  EXPECT_EQ(mpz_cmp_ui(r, 2), 0);
}

TEST(MpzDivLimb, ExactDivisionDivisibilityCongruence) {
  Z x("-2^130"), q;
  // 2^130 / 2^62 = 2^68, and the quotient keeps the dividend's negative sign.
  mpz_divexact_ui(q, x, 1ul << 62);
  EXPECT_EQ(mpz_cmp(q, Z("-2^68")), 0);
  // 3*2^128-3 is 3*(2^128-1), so the division is exact and fits the same record in place.
  Z y("3*2^128-3");
  mpz_divexact_ui(y, y, 3);  // in place
  EXPECT_EQ(mpz_cmp(y, Z("2^128-1")), 0);
  // A zero divisor counts only zero as divisible, so 0 by 0 gives 1 and 5 by 0 gives 0.
  const struct {
    const char *n;
    unsigned long d;
    int want;
  } divui[] = {{"0", 0, 1}, {"5", 0, 0}, {"-15", 5, 1}, {"2^128", 1ul << 63, 1}, {"2^128+1", 3, 0}, {"2^128-1", 3, 1}};
  for (auto &c : divui) {
    Z n(c.n);
    EXPECT_EQ(mpz_divisible_ui_p(n, c.d), c.want) << c.n << " by " << c.d;
  }
  Z a7("7"), a12("12"), am3("-3");
  // With modulus 0 congruence means equality, so 7 matches 7 but -3 does not match 3. Negative
  // values use the mathematical residue: -3 = -5 + 2 ≡ 2 mod 5.
  EXPECT_EQ(mpz_congruent_ui_p(a7, 7, 0), 1);
  EXPECT_EQ(mpz_congruent_ui_p(a7, 2, 5), 1);
  EXPECT_EQ(mpz_congruent_ui_p(am3, 2, 5), 1);
  EXPECT_EQ(mpz_congruent_ui_p(am3, 3, 0), 0);
  EXPECT_EQ(mpz_congruent_ui_p(a12, 7, 5), 1);
}

// One input, shift count and expected result for a power-of-two division function.
struct ExpCase {
  const char *n;
  mp_bitcnt_t cnt;
  const char *want;
};

// Runs each case into a fresh record, checks it is well formed, then repeats with the input as
// output to cover in-place use.
void check_2exp(const char *name, void (*f)(mpz_ptr, mpz_srcptr, mp_bitcnt_t), const std::vector<ExpCase> &cases) {
  for (const ExpCase &c : cases) {
    SCOPED_TRACE(std::string(name) + "(" + c.n + ", " + std::to_string(c.cnt) + ")");
    Z n(c.n), want(c.want), r;
    f(r, n, c.cnt);
    EXPECT_EQ(mpz_cmp(r, want), 0) << hex(r);
    EXPECT_TRUE(well_formed(r));
    f(n, n, c.cnt);
    EXPECT_EQ(mpz_cmp(n, want), 0) << "in place: " << hex(n);
  }
}

// A count with every bit set, far more bits than any value holds. It drives the "shifted past
// every bit" paths.
constexpr mp_bitcnt_t HUGE_CNT = ~mp_bitcnt_t(0);

// Truncation drops the low bits of the magnitude, floor rounds negatives down and ceiling rounds
// positives up. So once the count exceeds the value's bits, -5 floors to -1 and 5 ceils to 1.
TEST(MpzDiv2exp, Quotients) {
  check_2exp("tdiv_q_2exp", mpz_tdiv_q_2exp,
             {{"-7", 1, "-3"}, {"7", 1, "3"}, {"2^64", 64, "1"}, {"2^128-1", 64, "2^64-1"}, {"2^128", 1, "2^127"},
              {"-2^130-1", 65, "-2^65"}, {"2^64", 128, "0"}, {"-5", 64, "0"}, {"5", HUGE_CNT, "0"}, {"-9", 0, "-9"}});
  check_2exp("fdiv_q_2exp", mpz_fdiv_q_2exp,
             {{"-7", 1, "-4"}, {"7", 1, "3"}, {"-8", 2, "-2"}, {"-5", 64, "-1"}, {"-5", HUGE_CNT, "-1"},
              {"-2^128+1", 64, "-2^64"}, {"-2^128-2^64", 64, "-2^64-1"}, {"-2^128", 64, "-2^64"}, {"0", 3, "0"}});
  check_2exp("cdiv_q_2exp", mpz_cdiv_q_2exp,
             {{"7", 1, "4"}, {"-7", 1, "-3"}, {"8", 2, "2"}, {"5", 64, "1"}, {"5", HUGE_CNT, "1"},
              {"2^128-1", 64, "2^64"}, {"2^128-1", 1, "2^127"}, {"-5", HUGE_CNT, "0"}});
}

// The truncating remainder keeps n's sign, floor's is non-negative, and ceiling's is non-positive.
// For example, -3 floored mod 2^200 is 2^200-3, and any remainder mod 2^0 = 1 is 0.
TEST(MpzDiv2exp, Remainders) {
  check_2exp("tdiv_r_2exp", mpz_tdiv_r_2exp,
             {{"-7", 2, "-3"}, {"7", 2, "3"}, {"2^128+5", 128, "5"}, {"2^128+2^64", 64, "0"}, {"-2^64-1", 64, "-1"},
              {"-9", HUGE_CNT, "-9"}, {"2^130+2^70+1", 70, "1"}, {"5", 0, "0"}});
  check_2exp("fdiv_r_2exp", mpz_fdiv_r_2exp,
             {{"-7", 2, "1"}, {"7", 2, "3"}, {"-8", 2, "0"}, {"-1", 128, "2^128-1"}, {"-1", 1, "1"},
              {"-2^64", 64, "0"}, {"-2^64", 65, "2^64"}, {"-2^128-1", 64, "2^64-1"}, {"5", HUGE_CNT, "5"},
              {"-3", 200, "2^200-3"}, {"2^64+7", 2, "3"}, {"-5", 0, "0"}});
  check_2exp("cdiv_r_2exp", mpz_cdiv_r_2exp,
             {{"7", 2, "-1"}, {"-7", 2, "-3"}, {"8", 2, "0"}, {"1", 128, "-2^128+1"}, {"-9", HUGE_CNT, "-9"},
              {"2^64", 65, "-2^64"}, {"2^128+1", 64, "-2^64+1"}, {"3", 70, "-2^70+3"}, {"5", 0, "0"}});
}

TEST(MpzDiv2expDeath, RemainderOfHugeCountOverflowsTheRecord) {
  // -5 mod 2^(2^64-1) has about 2^64 bits: the record cannot hold it, and
  // says so instead of wrapping a size.
  auto call = [] {
    Z n("-5"), r;
    mpz_fdiv_r_2exp(r, n, HUGE_CNT);
  };
  // Only this negative floor case needs a huge result. The table above shows 5 at the same count
  // staying 5.
  EXPECT_DEATH(call(), "zrv: overflow in mpz type");
}

// 0 is divisible by every power of two and every value by 2^0 = 1, while 2^64 is not divisible by
// 2^HUGE_CNT.
TEST(MpzDiv2exp, DivisibilityAndCongruence) {
  const struct {
    const char *n;
    mp_bitcnt_t cnt;
    int want;
  } div2[] = {{"0", 1000, 1}, {"-8", 3, 1}, {"-8", 4, 0}, {"2^128", 128, 1}, {"2^128", 129, 0}, {"5", 0, 1},
              {"2^64", HUGE_CNT, 0}};
  for (auto &c : div2) {
    Z n(c.n);
    EXPECT_EQ(mpz_divisible_2exp_p(n, c.cnt), c.want) << c.n << " by 2^" << c.cnt;
  }

  // 2^64-1 and -1 differ by exactly 2^64, so they are congruent mod 2^64 but not mod 2^65. Mod 2^0
  // every pair is congruent.
  const struct {
    const char *a, *c;
    mp_bitcnt_t cnt;
    int want;
  } cong2[] = {{"2^64-1", "-1", 64, 1}, {"2^64-1", "-1", 65, 0}, {"-1", "2^128-1", 128, 1}, {"-1", "2^128-1", 129, 0},
               {"5", "-3", 3, 1},       {"5", "-3", 4, 0},       {"-2^64", "0", 64, 1},       {"-2^64", "2^64", 65, 1},
               {"-2^64", "2^64", 66, 0}, {"7", "7", HUGE_CNT, 1}, {"1", "-1", 0, 1}};
  for (auto &c : cong2) {
    Z a(c.a), cc(c.c);
    EXPECT_EQ(mpz_congruent_2exp_p(a, cc, c.cnt), c.want) << c.a << " = " << c.c << " mod 2^" << c.cnt;
    // Congruence is symmetric, so swapping the operands must give the same answer.
    EXPECT_EQ(mpz_congruent_2exp_p(cc, a, c.cnt), c.want) << "swapped";
  }
}

// Every limb form must raise SIGFPE on a zero divisor, including cdiv_ui with a zero dividend, so
// a zero n does not skip the check.
TEST(MpzDivLimbDeath, ZeroDivisorReachesTheErrorRoutine) {
  std::vector<std::pair<const char *, std::function<void()>>> calls = {
      {"tdiv_ui", [] { Z n("-7"); mpz_tdiv_ui(n, 0); }},
      {"fdiv_ui", [] { Z n("-7"); mpz_fdiv_ui(n, 0); }},
      {"cdiv_ui", [] { Z n("0"); mpz_cdiv_ui(n, 0); }},
      {"tdiv_q_ui", [] { Z n("7"), q; mpz_tdiv_q_ui(q, n, 0); }},
      {"tdiv_r_ui", [] { Z n("7"), r; mpz_tdiv_r_ui(r, n, 0); }},
      {"fdiv_q_ui", [] { Z n("7"), q; mpz_fdiv_q_ui(q, n, 0); }},
      {"fdiv_r_ui", [] { Z n("7"), r; mpz_fdiv_r_ui(r, n, 0); }},
      {"cdiv_q_ui", [] { Z n("7"), q; mpz_cdiv_q_ui(q, n, 0); }},
      {"cdiv_qr_ui", [] { Z n("7"), q, r; mpz_cdiv_qr_ui(q, r, n, 0); }},
      {"mod_ui", [] { Z n("7"), r; mpz_mod_ui(r, n, 0); }},
      {"divexact_ui", [] { Z n("7"), q; mpz_divexact_ui(q, n, 0); }},
  };
  for (auto &c : calls) EXPECT_EXIT(c.second(), testing::KilledBySignal(SIGFPE), "") << c.first;
}

// The combined functions assert that q and r are distinct records, and the assertion message names
// the failed condition.
TEST(MpzDivLimbDeath, QuotientAndRemainderMustBeDifferentRecords) {
  using F = unsigned long (*)(mpz_ptr, mpz_ptr, mpz_srcptr, unsigned long);
  auto same = [](F f) {
    Z n("7"), x;
    f(x, x, n, 2);
  };
  EXPECT_DEATH(same(mpz_tdiv_qr_ui), "Zorvan assertion failed: q != r");
  EXPECT_DEATH(same(mpz_fdiv_qr_ui), "Zorvan assertion failed: q != r");
  EXPECT_DEATH(same(mpz_cdiv_qr_ui), "Zorvan assertion failed: q != r");
}

}  // namespace
