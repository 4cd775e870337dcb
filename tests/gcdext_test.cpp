// Extended GCD kernel: Lehmer form, half-GCD form around the switch, the
// cofactor normalisation, and the internal check.

#include "support/gcd_cases.h"
#include "mpn/thresholds.h"

#include <cstdlib>

using namespace gcdtest;

namespace {

// r = x mod m (m normalised, non-empty).
Vec ref_mod(const Vec &x, const Vec &m) {
  mp_size_t xn = norm(x), mn = norm(m);
  if (xn < mn) return Vec(x.begin(), x.begin() + xn);
  Vec q(static_cast<size_t>(xn - mn + 1)), r(static_cast<size_t>(mn));
  mpn_tdiv_qr(q.data(), r.data(), 0, x.data(), xn, m.data(), mn);
  r.resize(static_cast<size_t>(norm(r)));
  return r;
}

// Runs mpn_gcdext on copies of A (an limbs) and B (n limbs) with guarded
// outputs and checks G, G = S A (mod B), and the least-magnitude cofactor
// |S| <= B / (2G) (S = 0 exactly when B divides A).
void check_gcdext(const Vec &A, const Vec &B, const Vec *expect_g = nullptr) {
  mp_size_t an = norm(A), n = norm(B);
  ASSERT_GE(an, n);
  Guarded a(an), b(n), g(n), u(n + 1);
  std::copy(A.begin(), A.begin() + an, a.p());
  std::copy(B.begin(), B.begin() + n, b.p());
  mp_size_t us = 12345;
  mp_size_t gn = mpn_gcdext(g.p(), u.p(), &us, a.p(), an, b.p(), n);
  ASSERT_TRUE(a.intact() && b.intact() && g.intact() && u.intact()) << "an=" << an << " n=" << n;
  Vec G(g.p(), g.p() + gn);
  ASSERT_NE(G.back(), 0u);
  Vec ref = expect_g ? *expect_g : ref_gcd(A, B);
  ASSERT_EQ(ref_cmp(G, ref), 0) << "an=" << an << " n=" << n;
  mp_size_t sn = us < 0 ? -us : us;
  ASSERT_LE(sn, n + 1);
  Vec S(u.p(), u.p() + sn);
  ASSERT_TRUE(sn == 0 || S.back() != 0);
  // S A = G (mod B), with the sign of S.
  Vec SA = ref_mod(ref_mul_norm(S, ref_mod(A, B)), B), Gm = ref_mod(G, B);
  if (us < 0 && !is_zero(SA)) SA = ref_sub(B, SA);
  ASSERT_EQ(ref_cmp(SA, Gm), 0) << "an=" << an << " n=" << n << " usize=" << us;
  // |S| <= B / (2G), and S = 0 only when G = B.
  Vec twoSG = ref_mul_norm(ref_mul_norm(S, G), Vec{2});
  ASSERT_LE(ref_cmp(twoSG, B), 0) << "an=" << an << " n=" << n;
  ASSERT_EQ(sn == 0, ref_cmp(G, B) == 0);
}

// G p, G q with p, q coprime of about n limbs.
void known_pair(Rng &r, mp_size_t n, mp_size_t gl, int style, Vec &A, Vec &B, Vec &G) {
  Vec p, q;
  coprime_pair(r, std::max<mp_size_t>(1, n - gl), style, p, q);
  G = random_vec(r, gl);
  A = ref_mul_norm(G, p);
  B = is_zero(q) ? G : ref_mul_norm(G, q);
  if (r.coin() && norm(A) == norm(B)) std::swap(A, B);
}

TEST(GcdextLehmer, SmallSizes) {
  Rng r(31);
  for (mp_size_t n = 1; n <= 24; ++n)
    for (int i = 0; i < 30; ++i) {
      Vec A = random_vec(r, n), B = random_vec(r, n);
      if (i % 3 == 1) {
        Vec G;
        known_pair(r, n, 1 + static_cast<mp_size_t>(r.below(static_cast<uint64_t>(n))), i % 2 + 1, A, B, G);
      }
      if (norm(A) < norm(B)) std::swap(A, B);
      check_gcdext(A, B);
      if (HasFatalFailure()) return;
    }
}

TEST(Gcdext, SpecialOperands) {
  Rng r(32);
  for (mp_size_t n : std::initializer_list<mp_size_t>{1, 2, 7, GCDEXT_HALFGCD_MIN, GCDEXT_HALFGCD_MIN + 40}) {
    Vec B = random_vec(r, n);
    // A = B: G = B and S = 0.
    check_gcdext(B, B);
    // B divides A, A longer: G = B, S = 0.
    check_gcdext(ref_mul_norm(B, random_vec(r, 3)), B);
    // A = k B + 1 (one division, then a one-limb operand).
    check_gcdext(ref_add(ref_mul_norm(B, random_vec(r, 2)), Vec{1}), B);
    // A = B + small, same size: the half-GCD fails at once.
    Vec A = ref_add(B, Vec{r.next() >> 8});
    if (norm(A) == n) check_gcdext(A, B);
    if (HasFatalFailure()) return;
  }
  // Single limbs, both orders.
  for (limb x : {limb(2), limb(3), limb(12), ~limb(0)})
    for (limb y : {limb(2), limb(3), limb(18), ~limb(0) - 1}) {
      check_gcdext(Vec{std::max(x, y)}, Vec{std::min(x, y)});
      check_gcdext(Vec{x}, Vec{y});
    }
}

TEST(Gcdext, AroundTheHalfGcdSwitch) {
  Rng r(33);
  for (mp_size_t n : std::initializer_list<mp_size_t>{GCDEXT_HALFGCD_MIN - 1, GCDEXT_HALFGCD_MIN,
                                                      GCDEXT_HALFGCD_MIN + 1, 2 * GCDEXT_HALFGCD_MIN + 5}) {
    for (int style = 0; style < 3; ++style) {
      Vec A, B, G;
      known_pair(r, n, 1 + static_cast<mp_size_t>(r.below(3)), style, A, B, G);
      if (norm(A) < norm(B)) std::swap(A, B);
      check_gcdext(A, B, &G);
      known_pair(r, n, n / 3, style, A, B, G);
      if (norm(A) < norm(B)) std::swap(A, B);
      check_gcdext(A, B, &G);
      if (HasFatalFailure()) return;
    }
    Vec A = random_vec(r, n + 5), B = random_vec(r, n);
    check_gcdext(A, B);
    if (HasFatalFailure()) return;
  }
}

TEST(Gcdext, LargeSizes) {
  if (!long_tests()) GTEST_SKIP() << "set ZRV_LONG_TESTS=1";
  Rng r(34);
  for (mp_size_t n : std::initializer_list<mp_size_t>{1000, 3500, 8000}) {
    Vec A, B, G;
    known_pair(r, n, 3, 0, A, B, G);
    if (norm(A) < norm(B)) std::swap(A, B);
    check_gcdext(A, B, &G);
    known_pair(r, n, n / 4, 2, A, B, G);
    if (norm(A) < norm(B)) std::swap(A, B);
    check_gcdext(A, B, &G);
    if (HasFatalFailure()) return;
  }
}

TEST(GcdextLehmerDeathTest, ZeroOperandFailsTheInternalCheck) {
  // A zero operand breaks the precondition; the final limb check catches it.
  Vec a{0}, b{5}, g(1), u(2), tp(8);
  mp_size_t us;
  EXPECT_DEATH(mpn_gcdext_lehmer(g.data(), u.data(), &us, a.data(), b.data(), 1, tp.data()),
               "^Zorvan assertion failed: ap\\[0\\] > 0\n");
  Vec c{5}, d{0};
  EXPECT_DEATH(mpn_gcdext_lehmer(g.data(), u.data(), &us, c.data(), d.data(), 1, tp.data()),
               "^Zorvan assertion failed: bp\\[0\\] > 0\n");
}

}  // namespace
