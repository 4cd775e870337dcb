// Multi-limb division: schoolbook, divide-and-conquer, Newton, and the
// entry points mpn_tdiv_qr, mpn_div_q and mpn_divrem.
//
// Every quotient is checked by q * d + r = n with 0 <= r < d, the product
// formed by a schoolbook reference built from mul_1/addmul_1 only, over a
// table of (dividend, divisor) sizes at and around every threshold, with
// divisor shapes that stress the estimates (top bit set or not, B^k - 1,
// 2^(64k-1), runs of ones, top limb 1) and dividends next to multiples of
// the divisor.  Output areas are guarded by canary limbs.

#include "support/div_cases.h"
#include "mpn/div_limb.h"
#include "mpn/thresholds.h"

#include <gtest/gtest.h>

#include <csignal>

using namespace divtest;

using Sizes = std::vector<mp_size_t>;

namespace {

const DShape ALL_SHAPES[] = {DShape::Norm, DShape::Unnorm, DShape::AllOnes, DShape::HighBit,
                             DShape::Runs, DShape::TopOne};

// mpn_tdiv_qr with guarded outputs; checks the identity.
void run_tdiv(const Vec &n, const Vec &d) {
  const mp_size_t nn = static_cast<mp_size_t>(n.size()), dn = static_cast<mp_size_t>(d.size());
  Guarded q(static_cast<size_t>(nn - dn + 1)), r(static_cast<size_t>(dn));
  Vec nc = n, dc = d;
  mpn_tdiv_qr(q.p(), r.p(), 0, nc.data(), nn, dc.data(), dn);
  ASSERT_TRUE(q.intact() && r.intact()) << describe(n, d);
  ASSERT_EQ(nc, n) << "dividend changed " << describe(n, d);
  ASSERT_EQ(dc, d) << "divisor changed " << describe(n, d);
  ASSERT_EQ(check_qr(n, d, q.value(), r.value()), "") << describe(n, d);
}

// mpn_div_q with guarded quotient and scratch (or n itself as scratch);
// the quotient must equal mpn_tdiv_qr's.
void run_div_q(const Vec &n, const Vec &d, bool scratch_is_n) {
  const mp_size_t nn = static_cast<mp_size_t>(n.size()), dn = static_cast<mp_size_t>(d.size());
  Vec qx, rx;
  ASSERT_NO_FATAL_FAILURE(exact_qr(n, d, qx, rx));
  Guarded q(static_cast<size_t>(nn - dn + 1));
  Vec w = n;
  w.push_back(0x1234);  // room for the scratch use
  Guarded scratch(static_cast<size_t>(nn + 1));
  mpn_div_q(q.p(), w.data(), nn, d.data(), dn, scratch_is_n ? w.data() : scratch.p());
  ASSERT_TRUE(q.intact() && scratch.intact()) << describe(n, d);
  ASSERT_EQ(q.value(), qx) << describe(n, d);
  if (!scratch_is_n) {
    ASSERT_TRUE(std::equal(n.begin(), n.end(), w.begin())) << "dividend changed";
  }
}

struct SizePair {
  mp_size_t nn, dn;
};

// (nn, dn) pairs around every switch of mpn_tdiv_qr.
std::vector<SizePair> tdiv_sizes(bool big) {
  std::vector<SizePair> v;
  for (mp_size_t dn = 1; dn <= 6; ++dn)
    for (mp_size_t nn = dn; nn <= 14; ++nn) v.push_back({nn, dn});
  const mp_size_t DC = DIV_QR_DC_MIN, NP = DIV_QR_NEWTON_PREINV_MIN, NW = DIV_QR_NEWTON_MIN;
  // Schoolbook / divide-and-conquer on the divisor size (and on each half
  // of a balanced recursion), large quotients.
  for (mp_size_t dn : Sizes{DC - 2, DC - 1, DC, DC + 1, 2 * DC - 1, 2 * DC, NP - 1, NP, NP + 1})
    for (mp_size_t nn : Sizes{2 * dn - 1, 2 * dn, 2 * dn + 1, 3 * dn - 5, 5 * dn + 3}) v.push_back({nn, dn});
  // Small quotients (qn < dn), qn at the window division's switches.
  for (mp_size_t qn : Sizes{1, 2, 3, DC - 2, DC - 1, DC, DC + 1})
    for (mp_size_t dn : Sizes{qn + 1, qn + 2, 2 * qn + 7, qn + 200}) v.push_back({dn + qn, dn});
  if (big) {
    // Large quotient with dn around DIV_QR_NEWTON_PREINV_MIN and nn around
    // 2 DIV_QR_NEWTON_MIN (divide-and-conquer against Newton), and around
    // the rule DIV_QR_NEWTON_BALANCE dn + DIV_QR_NEWTON_PREINV_MIN nn <= dn nn.
    for (mp_size_t dn : Sizes{NP - 1, NP, 120})
      for (mp_size_t nn : Sizes{2 * NW - 1, 2 * NW, 2 * NW + 1, 4000}) v.push_back({nn, dn});
    const mp_size_t d200 = 200, nb = (DIV_QR_NEWTON_BALANCE * d200 + d200 - NP - 1) / (d200 - NP);  // least nn
    for (mp_size_t nn : Sizes{nb - 2, nb - 1, nb, nb + 1}) v.push_back({nn, d200});
    for (mp_size_t nn : Sizes{2100, 2101, 2500}) v.push_back({nn, 1000});
    // Small quotient with qn at the Newton switch of the window division.
    for (mp_size_t qn : Sizes{NW - 1, NW, NW + 1}) v.push_back({qn + 1005, 1005});
  }
  return v;
}

TEST(TdivQr, SizeTable) {
  Rng r(101);
  for (SizePair sp : tdiv_sizes(false)) {
    for (DShape s : ALL_SHAPES) {
      Vec d = make_divisor(r, sp.dn, s);
      for (int kind = 0; kind < 6; ++kind) {
        Vec n = make_dividend(r, sp.nn, d, kind);
        ASSERT_NO_FATAL_FAILURE(run_tdiv(n, d));
      }
    }
  }
}

// The large pairs through both entry points: mpn_div_q makes the same
// divide-and-conquer / Newton choice (dn 98, nn 1996, 1800 dn + 98 nn).
TEST(TdivQr, LargeSizes) {
  Rng r(102);
  for (SizePair sp : tdiv_sizes(true)) {
    if (sp.nn < 1000 && sp.dn < 997) continue;  // covered above
    for (DShape s : {DShape::Norm, DShape::Unnorm, DShape::AllOnes, DShape::HighBit}) {
      Vec d = make_divisor(r, sp.dn, s);
      for (int kind : {0, 1, 5}) {
        Vec n = make_dividend(r, sp.nn, d, kind);
        ASSERT_NO_FATAL_FAILURE(run_tdiv(n, d));
        ASSERT_NO_FATAL_FAILURE(run_div_q(n, d, kind == 5));
      }
    }
  }
}

// The small-quotient path: top dividend limb equal to, just above and just
// below the top divisor limb (the adjust limb), for every shift.
TEST(TdivQr, AdjustEdge) {
  Rng r(103);
  for (mp_size_t dn : Sizes{3, 5, 17, 60}) {
    for (mp_size_t nn : Sizes{dn, dn + 1, dn + 2, 2 * dn - 2, 2 * dn - 1}) {
      for (int shift : {0, 1, 31, 63}) {
        for (int rel = -1; rel <= 1; ++rel) {
          Vec d = random_top(r, dn, 0);
          d.back() = (d.back() | zrv::LIMB_HIGHBIT) >> shift;
          Vec n = random_vec(r, nn, 0);
          n.back() = d.back() + static_cast<limb>(rel);
          if (n.back() == 0) n.back() = 1;
          ASSERT_NO_FATAL_FAILURE(run_tdiv(n, d));
        }
      }
    }
  }
}

TEST(TdivQr, RemainderInPlace) {
  Rng r(104);
  for (SizePair sp : {SizePair{10, 1}, SizePair{10, 2}, SizePair{10, 7}, SizePair{90, 45}, SizePair{100, 60}}) {
    for (DShape s : {DShape::Norm, DShape::Unnorm}) {
      Vec d = make_divisor(r, sp.dn, s);
      Vec n = random_top(r, sp.nn);
      Vec q(static_cast<size_t>(sp.nn - sp.dn + 1));
      Vec w = n;
      mpn_tdiv_qr(q.data(), w.data(), 0, w.data(), sp.nn, d.data(), sp.dn);
      Vec rr(w.begin(), w.begin() + sp.dn);
      ASSERT_EQ(check_qr(n, d, q, rr), "") << describe(n, d);
    }
  }
}

TEST(TdivQrDeathTest, Errors) {
  limb n[3] = {1, 2, 3}, d[2] = {5, 0}, q[3], r[2];
  EXPECT_DEATH(mpn_tdiv_qr(q, r, 1, n, 3, d, 1), "^Zorvan assertion failed: qxn == 0\n");
  EXPECT_EXIT(mpn_tdiv_qr(q, r, 0, n, 3, d, 0), testing::KilledBySignal(SIGFPE), "");
}

// ---------------------------------------------------------------------------
// The algorithms directly, on normalized divisors.

struct Normalized {
  Vec n, d;
  limb inv;
};

Normalized make_normalized(Rng &r, mp_size_t nn, mp_size_t dn, int kind) {
  static const DShape shapes[] = {DShape::Norm, DShape::AllOnes, DShape::HighBit, DShape::Runs};
  Vec d = make_divisor(r, dn, shapes[r.below(4)]);
  d.back() |= zrv::LIMB_HIGHBIT;
  Vec n = make_dividend(r, nn, d, kind);
  if (kind == 6) {  // top dn limbs equal to d: quotient limbs of B - 1
    std::copy(d.begin(), d.end(), n.end() - dn);
  }
  return {n, d, mpn_reciprocal_3by2(d[static_cast<size_t>(dn - 1)], d[static_cast<size_t>(dn - 2)])};
}

using QrFn = limb (*)(mp_ptr, mp_ptr, mp_size_t, mp_srcptr, mp_size_t, const Normalized &);

// Runs fn on a copy of n; fn returns the top quotient limb.  Checks the
// identity with the remainder left in the low dn limbs.
void check_qr_fn(QrFn fn, const Normalized &t) {
  const mp_size_t nn = static_cast<mp_size_t>(t.n.size()), dn = static_cast<mp_size_t>(t.d.size());
  Guarded q(static_cast<size_t>(nn - dn));
  Vec w = t.n;
  limb qh = fn(q.p(), w.data(), nn, t.d.data(), dn, t);
  ASSERT_TRUE(q.intact()) << describe(t.n, t.d);
  Vec qv = q.value();
  qv.push_back(qh);
  Vec rem(w.begin(), w.begin() + dn);
  ASSERT_EQ(check_qr(t.n, t.d, qv, rem), "") << describe(t.n, t.d);
}

// Runs fn (quotient only, exact when exact is set, else Q or Q + 1).
void check_q_fn(QrFn fn, const Normalized &t, bool exact) {
  const mp_size_t nn = static_cast<mp_size_t>(t.n.size()), dn = static_cast<mp_size_t>(t.d.size());
  Vec qx, rx;
  ASSERT_NO_FATAL_FAILURE(exact_qr(t.n, t.d, qx, rx));
  Guarded q(static_cast<size_t>(nn - dn));
  Vec w = t.n;
  limb qh = fn(q.p(), w.data(), nn, t.d.data(), dn, t);
  ASSERT_TRUE(q.intact()) << describe(t.n, t.d);
  Vec qv = q.value();
  qv.push_back(qh);
  if (exact) {
    ASSERT_EQ(cmp_vals(qv, qx), 0) << describe(t.n, t.d) << " q=" << hex(qv) << " want " << hex(qx);
  } else {
    Vec qx1 = add_vals(qx, Vec{1});
    bool ok = cmp_vals(qv, qx) == 0 || cmp_vals(qv, qx1) == 0;
    ASSERT_TRUE(ok) << describe(t.n, t.d) << " q=" << hex(qv) << " want " << hex(qx) << " (+1)";
  }
}

limb sb_qr(mp_ptr q, mp_ptr n, mp_size_t nn, mp_srcptr d, mp_size_t dn, const Normalized &t) {
  return mpn_div_qr_schoolbook(q, n, nn, d, dn, t.inv);
}
limb sb_q(mp_ptr q, mp_ptr n, mp_size_t nn, mp_srcptr d, mp_size_t dn, const Normalized &t) {
  return mpn_div_q_schoolbook(q, n, nn, d, dn, t.inv);
}
limb sb_appr(mp_ptr q, mp_ptr n, mp_size_t nn, mp_srcptr d, mp_size_t dn, const Normalized &t) {
  return mpn_divappr_q_schoolbook(q, n, nn, d, dn, t.inv);
}
limb dc_qr(mp_ptr q, mp_ptr n, mp_size_t nn, mp_srcptr d, mp_size_t dn, const Normalized &t) {
  mpn_div_inverse inv{t.inv};
  return mpn_div_qr_dc(q, n, nn, d, dn, &inv);
}
limb dc_q(mp_ptr q, mp_ptr n, mp_size_t nn, mp_srcptr d, mp_size_t dn, const Normalized &t) {
  mpn_div_inverse inv{t.inv};
  return mpn_div_q_dc(q, n, nn, d, dn, &inv);
}
limb dc_appr(mp_ptr q, mp_ptr n, mp_size_t nn, mp_srcptr d, mp_size_t dn, const Normalized &t) {
  mpn_div_inverse inv{t.inv};
  return mpn_divappr_q_dc(q, n, nn, d, dn, &inv);
}

TEST(Schoolbook, QuotientAndRemainder) {
  Rng r(201);
  for (mp_size_t dn : Sizes{2, 3, 4, 7, 20, 41}) {
    for (mp_size_t qn : Sizes{0, 1, 2, 3, 5, 40}) {
      for (int kind = 0; kind < 7; ++kind) {
        Normalized t = make_normalized(r, dn + qn, dn, kind);
        ASSERT_NO_FATAL_FAILURE(check_qr_fn(sb_qr, t));
        ASSERT_NO_FATAL_FAILURE(check_q_fn(sb_q, t, true));
        ASSERT_NO_FATAL_FAILURE(check_q_fn(sb_appr, t, false));
      }
    }
  }
}

// Quotient-only and approximate forms with the divisor truncated (qn + 1
// < dn) and around it, where the ignored limbs decide.
TEST(Schoolbook, TruncatedDivisor) {
  Rng r(202);
  for (mp_size_t dn : Sizes{3, 6, 30, 151}) {
    for (mp_size_t qn = 0; qn <= dn + 1; qn += (qn < 4 ? 1 : dn / 5 + 1)) {
      for (int kind = 0; kind < 7; ++kind) {
        Normalized t = make_normalized(r, dn + qn, dn, kind);
        ASSERT_NO_FATAL_FAILURE(check_q_fn(sb_q, t, true));
        ASSERT_NO_FATAL_FAILURE(check_q_fn(sb_appr, t, false));
      }
    }
  }
}

TEST(DivideAndConquer, QuotientAndRemainder) {
  Rng r(203);
  // Balanced recursion switches at DIV_QR_DC_MIN on each half, blocks of
  // every size below dn (1, 2, below and from DIV_QR_DC_MIN) for the first
  // block.
  const mp_size_t DC = DIV_QR_DC_MIN;
  for (mp_size_t dn : Sizes{DC, DC + 1, 2 * DC - 1, 2 * DC, 130}) {
    for (mp_size_t qn : Sizes{1, 2, 3, DC - 1, DC, dn - 1, dn, dn + 1, 2 * dn, 2 * dn + 45}) {
      for (int kind : {0, 1, 3, 5, 6}) {
        Normalized t = make_normalized(r, dn + qn, dn, kind);
        ASSERT_NO_FATAL_FAILURE(check_qr_fn(dc_qr, t));
      }
    }
  }
}

TEST(DivideAndConquer, QuotientOnly) {
  Rng r(204);
  // Approximate forms switch to schoolbook below DIVAPPR_Q_DC_MIN limbs at
  // every level.
  const mp_size_t A = DIVAPPR_Q_DC_MIN;
  for (mp_size_t dn : Sizes{DIV_QR_DC_MIN, A - 1, A, A + 1, 2 * A + 16}) {
    for (mp_size_t qn : Sizes{1, 5, A - 2, A - 1, A, A + 1, dn - 1, dn, dn + 1, 2 * dn + 7}) {
      for (int kind : {0, 1, 2, 5, 6}) {
        Normalized t = make_normalized(r, dn + qn, dn, kind);
        ASSERT_NO_FATAL_FAILURE(check_q_fn(dc_q, t, true));
        ASSERT_NO_FATAL_FAILURE(check_q_fn(dc_appr, t, false));
      }
    }
  }
}

TEST(DivideAndConquer, Balanced) {
  Rng r(205);
  for (mp_size_t dn : Sizes{DIV_QR_DC_MIN, 2 * DIV_QR_DC_MIN, DIVAPPR_Q_DC_MIN, DIVAPPR_Q_DC_MIN + 1,
                            2 * DIVAPPR_Q_DC_MIN + 1}) {
    for (int kind : {0, 1, 4, 5, 6}) {
      Normalized t = make_normalized(r, 2 * dn, dn, kind);
      mpn_div_inverse inv{t.inv};
      Guarded tmp(static_cast<size_t>(dn));
      auto bal = [&](mp_ptr q, mp_ptr n, mp_size_t, mp_srcptr d, mp_size_t dn2, const Normalized &) {
        return mpn_div_qr_dc_balanced(q, n, d, dn2, &inv, tmp.p());
      };
      Guarded q(static_cast<size_t>(dn));
      Vec w = t.n;
      limb qh = bal(q.p(), w.data(), 2 * dn, t.d.data(), dn, t);
      Vec qv = q.value();
      qv.push_back(qh);
      ASSERT_EQ(check_qr(t.n, t.d, qv, Vec(w.begin(), w.begin() + dn)), "") << describe(t.n, t.d);
      w = t.n;
      Guarded qa(static_cast<size_t>(dn));
      qh = mpn_divappr_q_dc_balanced(qa.p(), w.data(), t.d.data(), dn, &inv, tmp.p());
      Vec qav = qa.value();
      qav.push_back(qh);
      Vec qv1 = add_vals(qv, Vec{1});
      ASSERT_TRUE(q.intact() && qa.intact() && tmp.intact());
      ASSERT_TRUE(cmp_vals(qav, qv) == 0 || cmp_vals(qav, qv1) == 0) << describe(t.n, t.d);
    }
  }
}

// ---------------------------------------------------------------------------
// mpn_div_q and mpn_divrem.

TEST(DivQ, SizeTable) {
  Rng r(301);
  std::vector<SizePair> sizes;
  for (mp_size_t dn = 1; dn <= 5; ++dn)
    for (mp_size_t nn = dn; nn <= 12; ++nn) sizes.push_back({nn, dn});
  // qn + DIV_Q_FUDGE = dn exactly and around (qn = nn - dn + 1), the
  // short-quotient window at qn + 1 = 2 and around DIVAPPR_Q_DC_MIN; the
  // full path around DIV_Q_DC_MIN.
  const mp_size_t F = DIV_Q_FUDGE, A = DIVAPPR_Q_DC_MIN, Q = DIV_Q_DC_MIN;
  for (mp_size_t dn : Sizes{8, 40, 60, Q - 1, Q, Q + 1, 200}) {
    for (mp_size_t qn : Sizes{1, 2, 3, dn - F - 1, dn - F, dn - F + 1, dn, dn + Q}) {
      if (qn >= 1) sizes.push_back({dn + qn - 1, dn});
    }
  }
  for (mp_size_t qn : Sizes{A - 2, A - 1, A}) sizes.push_back({qn + 400 - 1, 400});
  for (SizePair sp : sizes) {
    for (DShape s : ALL_SHAPES) {
      Vec d = make_divisor(r, sp.dn, s);
      for (int kind = 0; kind < 6; ++kind) {
        Vec n = make_dividend(r, sp.nn, d, kind);
        ASSERT_NO_FATAL_FAILURE(run_div_q(n, d, kind == 2));
      }
    }
  }
}

// Short quotients whose approximation lands with a guard limb of 4 or 5:
// dividends q*d + e for small e and q*d - 1 make the guard limb small.
TEST(DivQ, GuardLimb) {
  Rng r(302);
  for (int t = 0; t < 300; ++t) {
    mp_size_t dn = 8 + static_cast<mp_size_t>(r.below(40));
    mp_size_t qn = 1 + static_cast<mp_size_t>(r.below(static_cast<limb>(dn - 6)));
    Vec d = make_divisor(r, dn, t % 2 ? DShape::Norm : DShape::Unnorm);
    Vec n = make_dividend(r, dn + qn - 1, d, 1 + t % 5);
    ASSERT_NO_FATAL_FAILURE(run_div_q(n, d, false));
  }
}

TEST(DivRem, FractionLimbs) {
  Rng r(303);
  for (mp_size_t dn : Sizes{1, 2, 3, 7, 50}) {
    for (mp_size_t nn : Sizes{dn, dn + 1, dn + 9}) {
      for (mp_size_t qxn : Sizes{0, 1, 4}) {
        for (DShape s : {DShape::Norm, DShape::Unnorm, DShape::AllOnes}) {
          Vec d = make_divisor(r, dn, s);
          Vec n = random_top(r, nn);
          Vec w = n;
          mp_size_t qn = nn - dn + qxn;
          Guarded q(static_cast<size_t>(qn));
          limb qh = mpn_divrem(q.p(), qxn, w.data(), nn, d.data(), dn);
          ASSERT_TRUE(q.intact());
          Vec qv = q.value();
          qv.push_back(qh);
          Vec shifted(static_cast<size_t>(qxn), 0);
          shifted.insert(shifted.end(), n.begin(), n.end());
          ASSERT_EQ(check_qr(shifted, d, qv, Vec(w.begin(), w.begin() + dn)), "")
              << describe(n, d) << " qxn=" << qxn;
        }
      }
    }
  }
}

}  // namespace
