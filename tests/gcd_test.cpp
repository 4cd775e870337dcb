// The subtract-and-divide step and mpn_gcd in all three regimes, at and
// around each threshold, against known answers.

#include "support/gcd_cases.h"
#include "mpn/thresholds.h"

#include <cstdlib>

using namespace gcdtest;

namespace {

// Records what the step reports.
struct Record {
  Vec g;
  int gd = -2;
  std::vector<std::pair<Vec, int>> quotients;
};

void record_hook(void *ctx, mp_srcptr gp, mp_size_t gn, mp_srcptr qp, mp_size_t qn, int d) {
  auto *rec = static_cast<Record *>(ctx);
  if (gp) {
    rec->g.assign(gp, gp + gn);
    rec->gd = d;
  } else {
    rec->quotients.push_back({Vec(qp, qp + qn), d});
  }
}

TEST(SubtractDivideStep, FindsGcdWhenFloorIsZero) {
  // a = 0: the GCD is b, reported with d = 1 (b is the GCD).
  {
    Vec a{0, 0}, b{5, 1}, tp(2);
    Record rec;
    EXPECT_EQ(mpn_gcd_subtract_divide_step(a.data(), b.data(), 2, 0, record_hook, &rec, tp.data()), 0);
    EXPECT_EQ(ref_cmp(rec.g, Vec{5, 1}), 0);
    EXPECT_EQ(rec.gd, 1);
  }
  // Equal operands: d = -1.
  {
    Vec a{7, 3}, b{7, 3}, tp(2);
    Record rec;
    EXPECT_EQ(mpn_gcd_subtract_divide_step(a.data(), b.data(), 2, 0, record_hook, &rec, tp.data()), 0);
    EXPECT_EQ(ref_cmp(rec.g, Vec{7, 3}), 0);
    EXPECT_EQ(rec.gd, -1);
  }
  // b = 2a: after one subtraction they are equal, and a is the GCD.
  {
    Vec a{7, 3}, b{14, 6}, tp(2);
    Record rec;
    EXPECT_EQ(mpn_gcd_subtract_divide_step(a.data(), b.data(), 2, 0, record_hook, &rec, tp.data()), 0);
    EXPECT_EQ(ref_cmp(rec.g, Vec{7, 3}), 0);
    EXPECT_EQ(rec.gd, 0);
  }
  // b = 5a: subtraction (q = 1), then division with zero remainder.
  {
    Vec a{7, 3}, b{35, 15}, tp(2);
    Record rec;
    EXPECT_EQ(mpn_gcd_subtract_divide_step(a.data(), b.data(), 2, 0, record_hook, &rec, tp.data()), 0);
    EXPECT_EQ(ref_cmp(rec.g, Vec{7, 3}), 0);
    EXPECT_EQ(rec.gd, 0);
    ASSERT_EQ(rec.quotients.size(), 1u);
    EXPECT_EQ(rec.quotients[0].second, 0);
  }
}

TEST(SubtractDivideStep, RespectsTheFloor) {
  Rng r(12);
  for (int i = 0; i < 3000; ++i) {
    mp_size_t n = 3 + static_cast<mp_size_t>(r.below(8));
    mp_size_t s = 1 + static_cast<mp_size_t>(r.below(static_cast<uint64_t>(n - 1)));
    Vec a = random_vec(r, n), b = random_vec(r, n);
    if (r.coin()) {  // b a multiple of a plus a small remainder
      mp_size_t an = s + 1 + static_cast<mp_size_t>(r.below(static_cast<uint64_t>(n - s)));
      a = random_vec(r, an);
      Vec qv = random_vec(r, n - an > 0 ? n - an : 1);
      b = ref_add(ref_mul_norm(a, qv), random_vec(r, 1 + static_cast<mp_size_t>(r.below(static_cast<uint64_t>(s)))));
      if (norm(b) > n) continue;
    }
    if (r.below(4) == 0) std::swap(a, b);
    a.resize(static_cast<size_t>(n + 1), 0);
    b.resize(static_cast<size_t>(n + 1), 0);
    if ((a[n - 1] | b[n - 1]) == 0) continue;  // n is the larger size
    Vec A = a, B = b, tp(static_cast<size_t>(n));
    Record rec;
    mp_size_t nn = mpn_gcd_subtract_divide_step(a.data(), b.data(), n, s, record_hook, &rec, tp.data());
    EXPECT_TRUE(rec.g.empty());
    if (nn == 0) {
      // No reduction: the operands are as they were.
      EXPECT_EQ(ref_cmp(a, A), 0);
      EXPECT_EQ(ref_cmp(b, B), 0);
      EXPECT_TRUE(rec.quotients.empty());
      continue;
    }
    // The results are {a, nn} and {b, nn} (limbs above may hold what the
    // division left).  Both stay above s limbs, and replaying the quotients
    // on the reduced pair gives the inputs back.
    a.resize(static_cast<size_t>(nn));
    b.resize(static_cast<size_t>(nn));
    ASSERT_GT(norm(a), s);
    ASSERT_GT(norm(b), s);
    ASSERT_EQ(nn, std::max(norm(a), norm(b)));
    Vec x = a, y = b;
    for (auto it = rec.quotients.rbegin(); it != rec.quotients.rend(); ++it) {
      if (it->second == 0)
        y = ref_add(y, ref_mul_norm(it->first, x));
      else
        x = ref_add(x, ref_mul_norm(it->first, y));
    }
    ASSERT_EQ(ref_cmp(x, A), 0) << hex(A) << " " << hex(B) << " s=" << s;
    ASSERT_EQ(ref_cmp(y, B), 0) << hex(A) << " " << hex(B) << " s=" << s;
  }
}

TEST(SubtractDivideStep, DoubleOperandIsAReductionWithFloor) {
  // b = 2a with s > 0: b - a = a is a valid reduction of its own.  It is
  // reported with a non-zero size, since the operands have changed.
  Vec a{1, 2, 3}, b{2, 4, 6}, tp(3);
  Record rec;
  mp_size_t nn = mpn_gcd_subtract_divide_step(a.data(), b.data(), 3, 2, record_hook, &rec, tp.data());
  EXPECT_EQ(nn, 3);
  EXPECT_EQ(ref_cmp(b, a), 0);
  ASSERT_EQ(rec.quotients.size(), 1u);
  EXPECT_EQ(rec.quotients[0].second, 0);
}

// mpn_gcd on G p and G q (p, q coprime, G odd) of about n limbs, with
// guarded copies; checks the result and that gp may be vp.
void check_gcd(Rng &r, mp_size_t n, mp_size_t gl, int style, bool into_v) {
  Vec p, q;
  coprime_pair(r, std::max<mp_size_t>(1, n - gl), style, p, q);
  Vec G = random_vec(r, gl);
  G[0] |= 1;
  Vec A = ref_mul_norm(G, p), B = q.empty() ? Vec{} : ref_mul_norm(G, q);
  if (B.empty()) return;
  if (r.coin()) std::swap(A, B);
  // mpn_gcd wants the longer operand first.
  if (norm(A) < norm(B)) std::swap(A, B);
  mp_size_t an = norm(A), bn = norm(B);
  Guarded u(an), v(bn), g(bn);
  std::copy(A.begin(), A.end(), u.p());
  std::copy(B.begin(), B.end(), v.p());
  mp_ptr gp = into_v ? v.p() : g.p();
  mp_size_t gn = mpn_gcd(gp, u.p(), an, v.p(), bn);
  ASSERT_TRUE(u.intact() && v.intact() && g.intact());
  ASSERT_EQ(ref_cmp(Vec(gp, gp + gn), G), 0) << "n=" << n << " style=" << style << "\n" << hex(A) << "\n" << hex(B);
  ASSERT_NE(gp[gn - 1], 0u);
}

TEST(MpnGcd, LehmerAndTail) {
  Rng r(13);
  for (mp_size_t n = 1; n <= 40; ++n)
    for (int style = 0; style < 3; ++style)
      for (int i = 0; i < 6; ++i) {
        check_gcd(r, n, 1 + static_cast<mp_size_t>(r.below(static_cast<uint64_t>(n))), style, i & 1);
        if (HasFatalFailure()) return;
      }
}

TEST(MpnGcd, TwoLimbResults) {
  Rng r(14);
  for (int i = 0; i < 300; ++i) {
    check_gcd(r, 2 + static_cast<mp_size_t>(r.below(6)), 2, static_cast<int>(r.below(3)), i & 1);
    if (HasFatalFailure()) return;
  }
}

TEST(MpnGcd, AroundTheHalfGcdThreshold) {
  Rng r(15);
  for (mp_size_t n : {GCD_HALFGCD_MIN - 1, GCD_HALFGCD_MIN, GCD_HALFGCD_MIN + 1, 2 * GCD_HALFGCD_MIN + 7}) {
    for (int style = 0; style < 3; ++style) {
      check_gcd(r, n, 1 + static_cast<mp_size_t>(r.below(4)), style, false);
      check_gcd(r, n, n / 3, style, true);
      if (HasFatalFailure()) return;
    }
  }
}

TEST(MpnGcd, UnbalancedAndDivisible) {
  Rng r(16);
  for (mp_size_t vn : std::initializer_list<mp_size_t>{1, 2, 5, 40, GCD_HALFGCD_MIN + 3}) {
    for (mp_size_t extra : {1, 3, 50}) {
      // v divides u: v comes back unchanged.
      Vec v = random_vec(r, vn);
      v[0] |= 1;
      Vec u = ref_mul_norm(v, random_vec(r, extra));
      Vec uc = u, vc = v, g(static_cast<size_t>(vn));
      mp_size_t gn = mpn_gcd(g.data(), uc.data(), norm(u), vc.data(), vn);
      ASSERT_EQ(gn, vn);
      ASSERT_EQ(ref_cmp(g, v), 0);
      // u = v * k + small: the first division leaves a short remainder.
      u = ref_add(ref_mul_norm(v, random_vec(r, extra)), Vec{2 * r.below(1000) + 1});
      uc = u;
      vc = v;
      gn = mpn_gcd(g.data(), uc.data(), norm(u), vc.data(), vn);
      ASSERT_EQ(ref_cmp(Vec(g.data(), g.data() + gn), ref_gcd(u, v)), 0) << hex(u) << " " << hex(v);
    }
  }
}

TEST(MpnGcd, TinyDifferences) {
  // a and b differ in a few low bits: every regime falls back on the
  // subtract-and-divide step at once.
  Rng r(17);
  for (mp_size_t n : std::initializer_list<mp_size_t>{3, 10, GCD_HALFGCD_MIN, GCD_HALFGCD_MIN + 50}) {
    for (int i = 0; i < 4; ++i) {
      Vec a = random_vec(r, n);
      a[0] |= 1;
      Vec b = ref_add(a, Vec{r.next() >> r.below(64)});
      if (norm(b) > n) continue;
      b.resize(static_cast<size_t>(n), 0);
      Vec ac = a, bc = b, g(static_cast<size_t>(n));
      if (ref_cmp(a, b) > 0) std::swap(ac, bc);
      mp_size_t gn = mpn_gcd(g.data(), ac.data(), n, bc.data(), n);
      ASSERT_EQ(ref_cmp(Vec(g.data(), g.data() + gn), ref_gcd(a, b)), 0) << hex(a) << " " << hex(b);
    }
  }
}

TEST(MpnGcd, LargeSizesAndApproximateReduction) {
  // The half-GCD of 1/3 of the operand switches to the approximate form and
  // the modular matrix application from about 5040 limbs.
  if (!long_tests()) GTEST_SKIP() << "set ZRV_LONG_TESTS=1";
  Rng r(18);
  for (mp_size_t n : std::initializer_list<mp_size_t>{1000, 3 * HALFGCD_REDUCE_APPR_MIN - 2, 3 * HALFGCD_REDUCE_APPR_MIN + 100, 12000}) {
    check_gcd(r, n, 1 + static_cast<mp_size_t>(r.below(4)), 0, false);
    check_gcd(r, n, n / 5, 2, true);
    if (HasFatalFailure()) return;
  }
}

}  // namespace
