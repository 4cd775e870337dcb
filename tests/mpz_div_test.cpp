// Integer division by integers: the three roundings and mpz_mod as
// tables, every aliasing form against the unaliased call, and division by
// zero (the error routine, reached before anything is written).  Random
// whole values, all sign combinations and sizes to thousands of limbs are
// compared with Python by the oracle (ops_zdiv); exact division and the
// divisibility tests are in mpz_divexact_test.cpp, the limb and
// power-of-two forms in mpz_div_limb_2exp_test.cpp.

#include "support/int_expr.h"
#include "zrv-impl.h"

#include <gtest/gtest.h>

#include <csetjmp>
#include <csignal>
#include <functional>
#include <string>
#include <vector>

namespace {

using testint::hex;
using testint::well_formed;
using testint::Z;

using Div = void (*)(mpz_ptr, mpz_srcptr, mpz_srcptr);
using DivQR = void (*)(mpz_ptr, mpz_ptr, mpz_srcptr, mpz_srcptr);

struct DivCase {
  const char *n, *d;
  const char *tq, *tr, *fq, *fr, *cq, *cr, *mod;
};

// The three roundings side by side; the remainder always satisfies
// n = q*d + r with |r| < |d|.
const DivCase kDivCases[] = {
    // n      d      tq    tr    fq    fr    cq    cr    mod
    {"-7", "2", "-3", "-1", "-4", "1", "-3", "-1", "1"},
    {"7", "-2", "-3", "1", "-4", "-1", "-3", "1", "1"},
    {"7", "2", "3", "1", "3", "1", "4", "-1", "1"},
    {"-7", "-2", "3", "-1", "3", "-1", "4", "1", "1"},
    {"5", "7", "0", "5", "0", "5", "1", "-2", "5"},
    {"-5", "7", "0", "-5", "-1", "2", "0", "-5", "2"},
    {"5", "-7", "0", "5", "-1", "-2", "0", "5", "5"},
    {"-7", "3", "-2", "-1", "-3", "2", "-2", "-1", "2"},
    {"-7", "-3", "2", "-1", "2", "-1", "3", "2", "2"},
    {"-6", "3", "-2", "0", "-2", "0", "-2", "0", "0"},  // exact: no adjustment
    {"0", "-9", "0", "0", "0", "0", "0", "0", "0"},
    // Quotient moves across a limb boundary when adjusted.
    {"-2^128+1", "2^64", "-2^64+1", "-2^64+1", "-2^64", "1", "-2^64+1", "-2^64+1", "1"},
    {"2^128-1", "2^64", "2^64-1", "2^64-1", "2^64-1", "2^64-1", "2^64", "-1", "2^64-1"},
    {"2^200+3", "-2^100", "-2^100", "3", "-2^100-1", "-2^100+3", "-2^100", "3", "3"},
    // |n| shorter than |d|.
    {"-3", "2^64", "0", "-3", "-1", "2^64-3", "0", "-3", "2^64-3"},
    {"3", "-2^70", "0", "3", "-1", "-2^70+3", "0", "3", "3"},
};

TEST(MpzDiv, RoundingTable) {
  for (const DivCase &c : kDivCases) {
    SCOPED_TRACE(std::string(c.n) + " / " + std::string(c.d));
    Z n(c.n), d(c.d);
    const struct {
      const char *name;
      Div f;
      const char *want;
    } single[] = {{"tdiv_q", mpz_tdiv_q, c.tq}, {"tdiv_r", mpz_tdiv_r, c.tr}, {"fdiv_q", mpz_fdiv_q, c.fq},
                  {"fdiv_r", mpz_fdiv_r, c.fr}, {"cdiv_q", mpz_cdiv_q, c.cq}, {"cdiv_r", mpz_cdiv_r, c.cr},
                  {"mod", mpz_mod, c.mod}};
    for (auto &s : single) {
      Z r, want(s.want);
      s.f(r, n, d);
      EXPECT_EQ(mpz_cmp(r, want), 0) << s.name << " gave " << hex(r);
      EXPECT_TRUE(well_formed(r)) << s.name;
    }
    const struct {
      const char *name;
      DivQR f;
      const char *q, *r;
    } pairs[] = {{"tdiv_qr", mpz_tdiv_qr, c.tq, c.tr}, {"fdiv_qr", mpz_fdiv_qr, c.fq, c.fr},
                 {"cdiv_qr", mpz_cdiv_qr, c.cq, c.cr}};
    for (auto &p : pairs) {
      Z q, r, wq(p.q), wr(p.r);
      p.f(q, r, n, d);
      EXPECT_EQ(mpz_cmp(q, wq), 0) << p.name << " q " << hex(q);
      EXPECT_EQ(mpz_cmp(r, wr), 0) << p.name << " r " << hex(r);
    }
  }
}

// f(r, n, d) must leave n and d alone, and f(n, n, d), f(d, n, d) and,
// for the pairs, every placement of q and r on n and d must agree with it.
TEST(MpzDiv, EveryAliasingForm) {
  const char *values[] = {"-7", "2", "2^64", "-2^64-5", "2^200+2^64+9", "-2^190+1", "3*2^128", "-12345"};
  const Div singles[] = {mpz_tdiv_q, mpz_tdiv_r, mpz_fdiv_q, mpz_fdiv_r, mpz_cdiv_q, mpz_cdiv_r, mpz_mod};
  const DivQR pairs[] = {mpz_tdiv_qr, mpz_fdiv_qr, mpz_cdiv_qr};
  for (const char *nv : values)
    for (const char *dv : values) {
      SCOPED_TRACE(std::string(nv) + " / " + dv);
      Z n0(nv), d0(dv);
      for (Div f : singles) {
        Z n(nv), d(dv), want;
        f(want, n, d);
        EXPECT_EQ(mpz_cmp(n, n0), 0);
        EXPECT_EQ(mpz_cmp(d, d0), 0);
        Z rn(nv), rd(dv);
        f(rn, rn, d);
        f(rd, n, rd);
        EXPECT_EQ(mpz_cmp(rn, want), 0) << "r = n: " << hex(rn);
        EXPECT_EQ(mpz_cmp(rd, want), 0) << "r = d: " << hex(rd);
      }
      for (DivQR f : pairs) {
        Z n(nv), d(dv), wq, wr;
        f(wq, wr, n, d);
        EXPECT_EQ(mpz_cmp(n, n0), 0);
        EXPECT_EQ(mpz_cmp(d, d0), 0);
        for (int form = 0; form < 4; ++form) {
          Z a(nv), b(dv), other;
          // q = n, q = d, r = n, r = d
          mpz_ptr q = form == 0 ? a.z : form == 1 ? b.z : other.z;
          mpz_ptr r = form == 2 ? a.z : form == 3 ? b.z : other.z;
          f(q, r, a, b);
          EXPECT_EQ(mpz_cmp(q, wq), 0) << "form " << form;
          EXPECT_EQ(mpz_cmp(r, wr), 0) << "form " << form;
        }
        Z a(nv), r;  // n, d and q one record
        f(a, r, a, a);
        EXPECT_EQ(mpz_cmp_ui(a, 1), 0);
        EXPECT_EQ(mpz_sgn(r.z), 0);
      }
    }
}

// ------------------------------------------------------------ zero divisor

TEST(MpzDivDeath, ZeroDivisorReachesTheErrorRoutine) {
  std::vector<std::pair<const char *, std::function<void()>>> calls = {
      {"tdiv_q", [] { Z n("5"), d, q; mpz_tdiv_q(q, n, d); }},
      {"tdiv_r", [] { Z n("5"), d, r; mpz_tdiv_r(r, n, d); }},
      {"tdiv_qr", [] { Z n("5"), d, q, r; mpz_tdiv_qr(q, r, n, d); }},
      {"fdiv_q", [] { Z n("-5"), d, q; mpz_fdiv_q(q, n, d); }},
      {"fdiv_r", [] { Z n("-5"), d, r; mpz_fdiv_r(r, n, d); }},
      {"fdiv_qr", [] { Z n("0"), d, q, r; mpz_fdiv_qr(q, r, n, d); }},
      {"cdiv_q", [] { Z n("5"), d, q; mpz_cdiv_q(q, n, d); }},
      {"cdiv_r", [] { Z n("5"), d, r; mpz_cdiv_r(r, n, d); }},
      {"cdiv_qr", [] { Z n("5"), d, q, r; mpz_cdiv_qr(q, r, n, d); }},
      {"mod", [] { Z n("5"), d, r; mpz_mod(r, n, d); }},
      {"mod self", [] { Z d; mpz_mod(d, d, d); }},
  };
  for (auto &c : calls) EXPECT_EXIT(c.second(), testing::KilledBySignal(SIGFPE), "") << c.first;
}

// A handler that jumps back out of the error routine shows what the
// operation had written by then: nothing.
sigjmp_buf g_escape;
void escape_handler(int) { siglongjmp(g_escape, 1); }

TEST(MpzDiv, ZeroDivisorWritesNothing) {
  auto old = std::signal(SIGFPE, escape_handler);
  Z n("2^100+3"), zero, q("-77"), r("88");
  const std::vector<std::function<void()>> calls = {
      [&] { mpz_tdiv_q(q, n, zero); },       [&] { mpz_tdiv_r(r, n, zero); },
      [&] { mpz_fdiv_qr(q, r, n, zero); },   [&] { mpz_cdiv_qr(q, r, n, zero); },
      [&] { mpz_mod(r, n, zero); },          [&] { mpz_fdiv_qr_ui(q, r, n, 0); },
  };
  for (size_t i = 0; i < calls.size(); ++i) {
    bool raised = false;
    if (sigsetjmp(g_escape, 1) == 0)
      calls[i]();
    else
      raised = true;
    EXPECT_TRUE(raised) << i;
    EXPECT_EQ(mpz_cmp(q, Z("-77")), 0) << i;
    EXPECT_EQ(mpz_cmp(r, Z("88")), 0) << i;
  }
  std::signal(SIGFPE, old);
  __zrv_error_flags = 0;
}

TEST(MpzDivDeath, QuotientAndRemainderMustBeDifferentRecords) {
  auto same = [](DivQR f) {
    Z n("7"), d("2"), x;
    f(x, x, n, d);
  };
  EXPECT_DEATH(same(mpz_tdiv_qr), "Zorvan assertion failed: q != r");
  EXPECT_DEATH(same(mpz_fdiv_qr), "Zorvan assertion failed: q != r");
  EXPECT_DEATH(same(mpz_cdiv_qr), "Zorvan assertion failed: q != r");
}

}  // namespace
