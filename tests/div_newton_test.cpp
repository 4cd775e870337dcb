// Approximate reciprocal and Newton (block) division.
//
// The reciprocal is checked against its defining inequalities with a
// reference product; the Newton divisions by the identity q d + r = n (or
// the exact quotient, or Q <= Q'' <= Q + 1 for the approximate form), with
// scratch areas sized by the library's own scratch functions and guarded
// by canaries, at the block-size, wrap and skew boundaries.

#include "support/div_cases.h"
#include "mpn/div.h"

#include <gtest/gtest.h>

using namespace divtest;

namespace {

using Sizes = std::vector<mp_size_t>;

// Normalized divisors, including the shapes where the reciprocal is at its
// extremes: B^n - 1 (I = 1), B^n / 2 (I = B^n - 1), top limbs 2^63, 0, ...
// with nonzero low limbs (an exact power at the inner precisions), and
// top limbs all ones.
Vec norm_divisor(Rng &r, mp_size_t n, int shape) {
  Vec d;
  switch (shape) {
    case 0:
      d = random_vec(r, n, 0);
      break;
    case 1:
      d.assign(static_cast<size_t>(n), ~limb(0));
      break;
    case 2:
      d.assign(static_cast<size_t>(n), 0);
      break;
    case 3:
      d = random_vec(r, n, 0);
      for (mp_size_t i = n / 3; i < n; ++i) d[static_cast<size_t>(i)] = 0;
      break;
    case 4:
      d = random_vec(r, n, 0);
      for (mp_size_t i = n / 2; i < n; ++i) d[static_cast<size_t>(i)] = ~limb(0);
      break;
    default:
      d = random_vec(r, n, 2);
      break;
  }
  d.back() |= zrv::LIMB_HIGHBIT;
  return d;
}

// D (B^n + I) < B^(2n) <= D (B^n + I + 1 + e).
void check_reciprocal(const Vec &d, const Vec &i, limb e) {
  const size_t n = d.size();
  Vec x = i;
  x.push_back(1);  // B^n + I
  Vec p = ref_mul(d, x);
  Vec b2n(2 * n + 1, 0);
  b2n[2 * n] = 1;
  ASSERT_LT(cmp_vals(p, b2n), 0) << "reciprocal too large, n=" << n << " e=" << e;
  p = add_vals(p, d);
  if (e) p = add_vals(p, d);
  ASSERT_GE(cmp_vals(p, b2n), 0) << "reciprocal too small, n=" << n << " e=" << e;
}

TEST(ReciprocalApprox, Contract) {
  Rng r(401);
  // Schoolbook at 1, 2, >2; Newton from R = RECIPROCAL_NEWTON_MIN; one
  // step up to 2R - 3, two from 2R - 2 (precisions R/2 + 1, R, 2R - 2).
  const mp_size_t R = RECIPROCAL_NEWTON_MIN;
  for (mp_size_t n : Sizes{1, 2, 3, 4, 17, 100, R - 2, R - 1, R, R + 1, 200, 2 * R - 4, 2 * R - 3, 2 * R - 2, 2 * R - 1,
                           2 * R, 4 * R - 1, 700}) {
    for (int shape = 0; shape < 6; ++shape) {
      Vec d = norm_divisor(r, n, shape);
      Guarded ip(static_cast<size_t>(n));
      Guarded scratch(static_cast<size_t>(mpn_reciprocal_approx_scratch(n)));
      limb e = mpn_reciprocal_approx(ip.p(), d.data(), n, scratch.p());
      ASSERT_TRUE(ip.intact() && scratch.intact()) << n;
      ASSERT_LE(e, 1u);
      ASSERT_NO_FATAL_FAILURE(check_reciprocal(d, ip.value(), e)) << "shape " << shape;
    }
  }
}

TEST(ReciprocalApprox, ExtremeValues) {
  Rng r(402);
  for (mp_size_t n : Sizes{1, 5, 170, 400}) {
    Vec scratch(static_cast<size_t>(mpn_reciprocal_approx_scratch(n)));
    Vec i(static_cast<size_t>(n));
    Vec half(static_cast<size_t>(n), 0);  // B^n / 2: I = B^n - 1 (or one less, e = 1)
    half.back() = zrv::LIMB_HIGHBIT;
    limb e = mpn_reciprocal_approx(i.data(), half.data(), n, scratch.data());
    Vec top(static_cast<size_t>(n), ~limb(0));
    if (e) top[0]--;
    EXPECT_TRUE(i == top || i == Vec(static_cast<size_t>(n), ~limb(0))) << n;
    Vec ones(static_cast<size_t>(n), ~limb(0));  // B^n - 1: I = 1, or 0 with e = 1
    e = mpn_reciprocal_approx(i.data(), ones.data(), n, scratch.data());
    ASSERT_NO_FATAL_FAILURE(check_reciprocal(ones, i, e));
  }
}

// The blocks cover the quotient evenly (sizes differ by at most one limb
// from the first), none longer than the divisor, in as many blocks as the
// method asks for: ceil(qn/dn) for qn > dn, two for 3 qn > dn, else one;
// with k, about k even blocks of the shorter of qn and dn.
TEST(NewtonBlockSize, CoversTheQuotientEvenly) {
  for (mp_size_t dn : Sizes{1, 2, 7, 100, 1000})
    for (mp_size_t qn = 1; qn <= 4 * dn + 3; qn += 1 + qn / 7) {
      const mp_size_t b = mpn_newton_block_size(qn, dn, 0);
      const mp_size_t blocks = (qn + b - 1) / b;
      const mp_size_t want = qn > dn ? (qn + dn - 1) / dn : 3 * qn > dn ? 2 : 1;
      ASSERT_GE(b, 1);
      ASSERT_LE(b, dn) << qn << " by " << dn;
      ASSERT_EQ(blocks, std::min(want, qn)) << qn << " by " << dn;
      ASSERT_LE(b * blocks - qn, blocks - 1) << qn << " by " << dn;  // even: the last block is at most blocks - 1 short
      for (int k = 1; k <= 3; ++k) {
        const mp_size_t m = std::min(qn, dn), bk = mpn_newton_block_size(qn, dn, k);
        ASSERT_TRUE(bk * k >= m && bk * (k - 1) < m + k) << qn << " by " << dn << " k=" << k;  // k near-even blocks
      }
    }
}

struct NewtonCase {
  Vec n, d;
};

NewtonCase newton_case(Rng &r, mp_size_t nn, mp_size_t dn, int kind) {
  static const DShape shapes[] = {DShape::Norm, DShape::AllOnes, DShape::HighBit, DShape::Runs};
  Vec d = make_divisor(r, dn, shapes[r.below(4)]);
  d.back() |= zrv::LIMB_HIGHBIT;
  Vec n = make_dividend(r, nn, d, kind);
  if (kind == 6) std::copy(d.begin(), d.end(), n.end() - dn);  // quotient limbs of B - 1
  return {n, d};
}

// (nn, dn) pairs: blocks below WRAP_PRODUCT_MIN limbs (plain products) and
// from it (wrapped), one, two and several blocks, the skew rule
// qn + DIV_QR_NEWTON_SKEW >= dn on both sides.
std::vector<std::pair<mp_size_t, mp_size_t>> newton_sizes() {
  std::vector<std::pair<mp_size_t, mp_size_t>> v;
  const mp_size_t W = WRAP_PRODUCT_MIN, S = DIV_QR_NEWTON_SKEW;
  for (mp_size_t dn : Sizes{2, 3, 5, W - 1, W, W + 1, 2 * W, 2 * W + 1, 40, 4 * W + 1, 150})
    for (mp_size_t qn : Sizes{1, 2, 3, dn / 3, dn / 3 + 1, dn - 1, dn, dn + 1, 3 * dn + 2})
      if (qn >= 1) v.push_back({dn + qn, dn});
  const mp_size_t dn = S + 150;
  for (mp_size_t qn : Sizes{1, W - 1, W, W + 1, 2 * W + 1, S - 1, S, S + 1, dn - S - 1, dn - S})
    v.push_back({dn + qn, dn});
  for (mp_size_t qn : Sizes{1000, 1001, 2999}) v.push_back({1000 + qn, 1000});
  return v;
}

TEST(DivQrNewton, Identity) {
  Rng r(403);
  for (auto [nn, dn] : newton_sizes()) {
    for (int kind : {0, 1, 2, 3, 4, 5, 6}) {
      NewtonCase t = newton_case(r, nn, dn, kind);
      Guarded q(static_cast<size_t>(nn - dn)), rem(static_cast<size_t>(dn));
      Guarded scratch(static_cast<size_t>(mpn_div_qr_newton_scratch(nn, dn, 0)));
      limb qh = mpn_div_qr_newton(q.p(), rem.p(), t.n.data(), nn, t.d.data(), dn, scratch.p());
      ASSERT_TRUE(q.intact() && rem.intact() && scratch.intact()) << describe(t.n, t.d);
      Vec qv = q.value();
      qv.push_back(qh);
      ASSERT_EQ(check_qr(t.n, t.d, qv, rem.value()), "") << describe(t.n, t.d) << " kind " << kind;
    }
  }
}

TEST(DivQNewton, ExactAndApproximate) {
  Rng r(404);
  for (auto [nn, dn] : newton_sizes()) {
    for (int kind : {0, 1, 2, 5, 6}) {
      NewtonCase t = newton_case(r, nn, dn, kind);
      Vec qx, rx;
      ASSERT_NO_FATAL_FAILURE(exact_qr(t.n, t.d, qx, rx));
      Vec qx1 = add_vals(qx, Vec{1});

      Guarded q(static_cast<size_t>(nn - dn));
      Guarded scratch(static_cast<size_t>(mpn_div_q_newton_scratch(nn, dn)));
      limb qh = mpn_div_q_newton(q.p(), t.n.data(), nn, t.d.data(), dn, scratch.p());
      ASSERT_TRUE(q.intact() && scratch.intact()) << describe(t.n, t.d);
      Vec qv = q.value();
      qv.push_back(qh);
      ASSERT_EQ(cmp_vals(qv, qx), 0) << "div_q " << describe(t.n, t.d) << " kind " << kind;

      Vec w = t.n;
      Guarded qa(static_cast<size_t>(nn - dn));
      Guarded sa(static_cast<size_t>(mpn_divappr_q_newton_scratch(nn, dn)));
      qh = mpn_divappr_q_newton(qa.p(), w.data(), nn, t.d.data(), dn, sa.p());
      ASSERT_TRUE(qa.intact() && sa.intact()) << describe(t.n, t.d);
      Vec qav = qa.value();
      qav.push_back(qh);
      ASSERT_TRUE(cmp_vals(qav, qx) == 0 || cmp_vals(qav, qx1) == 0)
          << "divappr " << describe(t.n, t.d) << " kind " << kind << " got " << hex(qav) << " want " << hex(qx);
    }
  }
}

// Newton through the entry points: mpn_tdiv_qr with a large quotient past
// the DIV_QR_NEWTON_BALANCE dn + DIV_QR_NEWTON_PREINV_MIN nn rule and with
// a small quotient of DIV_QR_NEWTON_MIN limbs and more; mpn_div_q past the
// same rule and with a short quotient of DIVAPPR_Q_NEWTON_MIN - 1 limbs.
TEST(DivNewton, EntryPoints) {
  Rng r(405);
  const std::pair<mp_size_t, mp_size_t> sizes[] = {{4000, 1000}, {4100, 2000}, {2003, 1005}, {2005, 1005},
                                                   {2 * DIV_QR_NEWTON_MIN, DIV_QR_NEWTON_MIN},  {3000, 1500}};
  for (auto [nn, dn] : sizes) {
    for (DShape s : {DShape::Norm, DShape::Unnorm, DShape::AllOnes}) {
      Vec d = make_divisor(r, dn, s);
      for (int kind : {0, 1, 5}) {
        Vec n = make_dividend(r, nn, d, kind);
        Vec qx(static_cast<size_t>(nn - dn + 1)), rx(static_cast<size_t>(dn));
        mpn_tdiv_qr(qx.data(), rx.data(), 0, n.data(), nn, d.data(), dn);
        ASSERT_EQ(check_qr(n, d, qx, rx), "") << describe(n, d);
        Vec q(static_cast<size_t>(nn - dn + 1)), scratch(static_cast<size_t>(nn + 1));
        mpn_div_q(q.data(), n.data(), nn, d.data(), dn, scratch.data());
        ASSERT_EQ(q, qx) << "div_q " << describe(n, d);
      }
    }
  }
  // Short quotients around DIVAPPR_Q_NEWTON_MIN through mpn_div_q
  // (qn + DIV_Q_FUDGE < dn).
  for (mp_size_t qn : Sizes{DIVAPPR_Q_NEWTON_MIN - 2, DIVAPPR_Q_NEWTON_MIN - 1, DIVAPPR_Q_NEWTON_MIN}) {
    mp_size_t dn = qn + 30, nn = dn + qn - 1;
    Vec d = make_divisor(r, dn, DShape::Unnorm);
    for (int kind : {0, 1, 5}) {
      Vec n = make_dividend(r, nn, d, kind);
      Vec qx, rx;
      ASSERT_NO_FATAL_FAILURE(exact_qr(n, d, qx, rx));
      Vec q(static_cast<size_t>(nn - dn + 1)), scratch(static_cast<size_t>(nn + 1));
      mpn_div_q(q.data(), n.data(), nn, d.data(), dn, scratch.data());
      ASSERT_EQ(q, qx) << "div_q short " << describe(n, d);
    }
  }
}

// The wrapped remainder of a Newton block: R' - P from P modulo B^m - 1.
// The cases where the end-around carry wins over the borrow, or where the
// residue comes out as all ones, need R''s low m limbs (nearly) all ones,
// which random divisions practically never produce; they are built here.
TEST(NewtonWrappedRemainder, EndAround) {
  Rng r(406);
  struct Shape {
    mp_size_t dn, s, m;
  };
  for (Shape sh : {Shape{40, 20, 44}, Shape{30, 18, 32}, Shape{100, 60, 104}, Shape{19, 18, 20}}) {
    const mp_size_t dn = sh.dn, s = sh.s, m = sh.m, rn = dn + s;
    for (int t = 0; t < 60; ++t) {
      // R' = {nb, s} + {r, dn} B^s; difference R'' small; P = R' - R''.
      Vec rp = random_vec(r, rn, 0);
      if (t % 3 != 0) {  // low m limbs all ones, high limbs small and nonzero
        for (mp_size_t i = 0; i < m; ++i) rp[static_cast<size_t>(i)] = ~limb(0);
        for (mp_size_t i = m; i < rn; ++i) rp[static_cast<size_t>(i)] = r.below(4);
        rp[static_cast<size_t>(m)] |= 1;
      }
      Vec diff(static_cast<size_t>(dn + 1), 0);
      if (t % 4 == 1) diff[0] = 1;
      if (t % 4 == 2) diff[0] = r.below(1000);
      if (t % 4 == 3) {
        diff = random_vec(r, dn + 1, 0);
        diff[static_cast<size_t>(dn)] &= 7;
      }
      Vec p(static_cast<size_t>(rn));
      ASSERT_EQ(mpn_sub(p.data(), rp.data(), rn, diff.data(), dn + 1), 0u);
      // P modulo B^m - 1, canonical, or all ones for 0 on odd t.
      Vec w(p.begin(), p.begin() + m);
      limb c = mpn_add(w.data(), w.data(), m, p.data() + m, rn - m);
      while (c) c = mpn_add_1(w.data(), w.data(), m, 1);
      bool all_ones = std::all_of(w.begin(), w.end(), [](limb x) { return x == ~limb(0); });
      if (all_ones) w.assign(static_cast<size_t>(m), 0);
      if ((t & 1) && mpn_zero_p(w.data(), m)) w.assign(static_cast<size_t>(m), ~limb(0));
      zrv::newton_wrapped_remainder(w.data(), m, rp.data() + s, rp.data(), dn, s);
      ASSERT_EQ(Vec(w.begin(), w.begin() + dn + 1), diff) << "dn=" << dn << " t=" << t;
      ASSERT_TRUE(mpn_zero_p(w.data() + dn + 1, m - dn - 1)) << "dn=" << dn << " t=" << t;
    }
  }
}

}  // namespace
