// Half-GCD matrices, the 2x2 matrix product, the exact and approximate
// half-GCD and the reduction driver, at and around each threshold, with
// canary-guarded scratch of exactly the advertised size.

#include "support/gcd_cases.h"
#include "mpn/gcd.h"
#include "mpn/thresholds.h"

#include <cstdlib>

using namespace gcdtest;

namespace {

// A matrix with its own storage for an n-limb reduction.
struct OwnedMatrix {
  Vec store;
  halfgcd_matrix M;
  explicit OwnedMatrix(mp_size_t n) : store(static_cast<size_t>(zrv::halfgcd_matrix_itch(n))) {
    mpn_halfgcd_matrix_init(&M, n, store.data());
  }
  Vec entry(int i, int j) const {
    mp_srcptr p = zrv::hgm_entry(&M, i, j);
    return Vec(p, p + M.size);
  }
};

// Checks det M = 1, zero limbs above size, size < alloc, and
// M (a'; b') = (A; B).
void check_matrix(const halfgcd_matrix &M, const Vec &A, const Vec &B, const Vec &a, const Vec &b) {
  ASSERT_LT(M.size, M.alloc);
  Vec e[2][2];
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 2; ++j) {
      mp_srcptr p = zrv::hgm_entry(&M, i, j);
      for (mp_size_t k = M.size; k < M.alloc; ++k) ASSERT_EQ(p[k], 0u) << "entry " << i << j << " limb " << k;
      e[i][j] = Vec(p, p + M.size);
    }
  ASSERT_TRUE(zrv::normalize(M.p00, M.size) + zrv::normalize(M.p01, M.size) > 0);
  ASSERT_TRUE(norm(e[0][0]) == M.size || norm(e[0][1]) == M.size || norm(e[1][0]) == M.size ||
              norm(e[1][1]) == M.size);
  Vec det0 = ref_mul_norm(e[0][0], e[1][1]), det1 = ref_mul_norm(e[0][1], e[1][0]);
  ASSERT_EQ(ref_cmp(det0, ref_add(det1, Vec{1})), 0);
  ASSERT_EQ(ref_cmp(ref_add(ref_mul_norm(e[0][0], a), ref_mul_norm(e[0][1], b)), A), 0);
  ASSERT_EQ(ref_cmp(ref_add(ref_mul_norm(e[1][0], a), ref_mul_norm(e[1][1], b)), B), 0);
}

// Random operand pairs for the half-GCD: independent, Fibonacci-like
// (coprime pairs with small quotients), with a large common factor, close
// to each other, and of different lengths.
void operand_pair(Rng &r, mp_size_t n, int kind, Vec &A, Vec &B) {
  switch (kind) {
    case 0:
      A = random_vec(r, n);
      B = random_vec(r, n);
      break;
    case 1: {
      Vec p, q;
      coprime_pair(r, n, 1, p, q);
      A = p;
      B = q;
      break;
    }
    case 2: {
      Vec p, q;
      coprime_pair(r, n / 2 + 1, 2, p, q);
      Vec f = random_vec(r, n / 2);
      A = ref_mul_norm(f, p);
      B = ref_mul_norm(f, q);
      break;
    }
    case 3:
      A = random_vec(r, n);
      B = ref_add(A, Vec{r.next()});
      break;
    case 5:
    case 6: {
      // A = Q B + R with R short: the high parts give a single quotient
      // (one less than Q, the remainder being too small), so the matrix is
      // (1, q; 0, 1).
      B = random_vec(r, n - n / 5);
      Vec Q = random_vec(r, n / 5);
      B.back() |= limb(1) << 63;  // Q B has exactly n limbs
      Q.back() |= limb(1) << 63;
      A = ref_add(ref_mul_norm(Q, B), random_vec(r, n / 2 + n / 16));
      if (kind == 6) std::swap(A, B);  // the matrix (1, 0; q, 1)
      break;
    }
    default:
      A = random_vec(r, n);
      B = random_vec(r, std::max<mp_size_t>(1, n - 1 - static_cast<mp_size_t>(r.below(static_cast<uint64_t>(n)))));
  }
  A.resize(static_cast<size_t>(n), 0);
  B.resize(static_cast<size_t>(n), 0);
  if (norm(A) > n || norm(B) > n || (A[n - 1] | B[n - 1]) == 0) {
    A = random_vec(r, n);
    B = random_vec(r, n);
  }
  if (kind < 5 && r.coin()) std::swap(A, B);
}

void check_halfgcd(Rng &r, mp_size_t n, int kind) {
  Vec A, B;
  operand_pair(r, n, kind, A, B);
  OwnedMatrix om(n);
  Guarded a(n + 1), b(n + 1), tp(mpn_halfgcd_itch(n));
  std::copy(A.begin(), A.end(), a.p());
  std::copy(B.begin(), B.end(), b.p());
  mp_size_t nn = mpn_halfgcd(a.p(), b.p(), n, &om.M, tp.p());
  ASSERT_TRUE(tp.intact()) << "scratch overrun at n=" << n;
  ASSERT_TRUE(a.intact() && b.intact());
  mp_size_t s = n / 2 + 1;
  if (nn == 0) {
    // Identity, operands untouched.
    ASSERT_EQ(om.M.size, 1);
    ASSERT_EQ(ref_cmp(om.entry(0, 0), Vec{1}), 0);
    ASSERT_EQ(ref_cmp(om.entry(1, 1), Vec{1}), 0);
    ASSERT_TRUE(is_zero(om.entry(0, 1)) && is_zero(om.entry(1, 0)));
    ASSERT_EQ(ref_cmp(Vec(a.p(), a.p() + n), A), 0);
    ASSERT_EQ(ref_cmp(Vec(b.p(), b.p() + n), B), 0);
    return;
  }
  Vec ra(a.p(), a.p() + nn), rb(b.p(), b.p() + nn);
  // Both reduced operands keep more than s limbs, and no further step is
  // possible: they differ by less than B^s.
  ASSERT_GT(norm(ra), s) << "n=" << n << " kind=" << kind;
  ASSERT_GT(norm(rb), s) << "n=" << n << " kind=" << kind;
  ASSERT_EQ(nn, std::max(norm(ra), norm(rb)));
  Vec diff = ref_cmp(ra, rb) >= 0 ? ref_sub(ra, rb) : ref_sub(rb, ra);
  ASSERT_LE(norm(diff), s) << "n=" << n << " kind=" << kind;
  check_matrix(om.M, A, B, ra, rb);
}

TEST(Matrix2x2Mul, SevenProductsAgreeWithClassical) {
  Rng r(21);
  const mp_size_t T = MATRIX2X2_STRASSEN_MIN;
  std::pair<mp_size_t, mp_size_t> sizes[] = {{T - 1, 50}, {50, T - 1}, {T, T},     {T, T + 1},
                                             {T + 1, T}, {37, 64},     {120, 15}, {15, 120}};
  for (auto [rn, mn] : sizes) {
    for (int rep = 0; rep < 6; ++rep) {
      Vec R[4], Mv[4];
      for (auto &x : R) {
        x = random_vec(r, rn);
        if (rep == 0) std::fill(x.begin(), x.end(), ~limb(0));
        if (rep == 1) x[rn - 1] = 0;  // entries below the common size
      }
      for (auto &x : Mv) {
        x = random_vec(r, mn);
        if (rep == 0) std::fill(x.begin(), x.end(), ~limb(0));
        if (rep == 2) x.assign(static_cast<size_t>(mn), 0);
      }
      if (rep == 2) Mv[0][0] = Mv[3][0] = 1;  // the identity
      Guarded e0(rn + mn + 1), e1(rn + mn + 1), e2(rn + mn + 1), e3(rn + mn + 1);
      mp_ptr rp[4] = {e0.p(), e1.p(), e2.p(), e3.p()};
      for (int i = 0; i < 4; ++i) std::copy(R[i].begin(), R[i].end(), rp[i]);
      Guarded tp(mpn_matrix2x2_mul_itch(rn, mn));
      mpn_matrix2x2_mul(rp[0], rp[1], rp[2], rp[3], rn, Mv[0].data(), Mv[1].data(), Mv[2].data(), Mv[3].data(),
                        mn, tp.p());
      ASSERT_TRUE(tp.intact() && e0.intact() && e1.intact() && e2.intact() && e3.intact()) << rn << " " << mn;
      Vec want[4] = {ref_add(ref_mul_norm(R[0], Mv[0]), ref_mul_norm(R[1], Mv[2])),
                     ref_add(ref_mul_norm(R[0], Mv[1]), ref_mul_norm(R[1], Mv[3])),
                     ref_add(ref_mul_norm(R[2], Mv[0]), ref_mul_norm(R[3], Mv[2])),
                     ref_add(ref_mul_norm(R[2], Mv[1]), ref_mul_norm(R[3], Mv[3]))};
      for (int i = 0; i < 4; ++i)
        ASSERT_EQ(ref_cmp(Vec(rp[i], rp[i] + rn + mn + 1), want[i]), 0) << "entry " << i << " " << rn << "x" << mn;
    }
  }
}

TEST(MatrixUpdates, QuotientsProductsAndAdjustment) {
  // Random sequences of quotient updates (one and several limbs, both
  // columns) and single-limb products keep det 1 and track the reduction.
  Rng r(22);
  for (int rep = 0; rep < 200; ++rep) {
    mp_size_t n = 40;
    OwnedMatrix om(n);
    Vec tp(static_cast<size_t>(n + 10));
    for (int k = 0; k < 12; ++k) {
      if (om.M.size + 4 >= om.M.alloc) break;
      Vec q = r.below(3) == 0 ? random_vec(r, 2) : Vec{r.next() >> r.below(64) | 1};
      mpn_halfgcd_matrix_update_q(&om.M, q.data(), norm(q), static_cast<unsigned>(r.below(2)), tp.data());
    }
    // det 1, the zero padding, and M (a; b) for a random pair.
    Vec a = random_vec(r, 2), b = random_vec(r, 2);
    Vec e00 = om.entry(0, 0), e01 = om.entry(0, 1), e10 = om.entry(1, 0), e11 = om.entry(1, 1);
    Vec A = ref_add(ref_mul_norm(e00, a), ref_mul_norm(e01, b));
    Vec B = ref_add(ref_mul_norm(e10, a), ref_mul_norm(e11, b));
    check_matrix(om.M, A, B, a, b);
    if (HasFatalFailure()) return;
    // A single-limb factor and a vector factor multiply in.
    halfgcd_matrix1 M1{3, 2, 1, 1};  // det 1
    Vec before[2][2] = {{e00, e01}, {e10, e11}};
    mpn_halfgcd_matrix_mul_1(&om.M, &M1, tp.data());
    Vec want00 = ref_add(ref_mul_norm(before[0][0], Vec{3}), ref_mul_norm(before[0][1], Vec{1}));
    ASSERT_EQ(ref_cmp(om.entry(0, 0), want00), 0);
    OwnedMatrix m2(n / 2);
    Vec q2 = random_vec(r, 1);
    mpn_halfgcd_matrix_update_q(&m2.M, q2.data(), 1, 1, tp.data());
    Vec x00 = om.entry(0, 0), x01 = om.entry(0, 1), x10 = om.entry(1, 0), x11 = om.entry(1, 1);
    if (om.M.size + m2.M.size >= om.M.alloc) continue;
    Vec mtp(static_cast<size_t>(mpn_matrix2x2_mul_itch(om.M.size, m2.M.size)));
    mpn_halfgcd_matrix_mul(&om.M, &m2.M, mtp.data());
    // M (1, q; 0, 1): column 1 gains q times column 0.
    ASSERT_EQ(ref_cmp(om.entry(0, 0), x00), 0);
    ASSERT_EQ(ref_cmp(om.entry(0, 1), ref_add(x01, ref_mul_norm(x00, q2))), 0);
    ASSERT_EQ(ref_cmp(om.entry(1, 1), ref_add(x11, ref_mul_norm(x10, q2))), 0);
    ASSERT_NE(om.entry(0, 0)[om.M.size - 1] | om.entry(0, 1)[om.M.size - 1] | om.entry(1, 0)[om.M.size - 1] |
                  om.entry(1, 1)[om.M.size - 1],
              0u);
  }
}

TEST(Halfgcd, SmallSizesReturnZero) {
  for (mp_size_t n : {1, 2}) {
    OwnedMatrix om(n);
    Vec a(static_cast<size_t>(n + 1), 7), b(static_cast<size_t>(n + 1), 5), tp(8);
    EXPECT_EQ(mpn_halfgcd(a.data(), b.data(), n, &om.M, tp.data()), 0);
    EXPECT_EQ(om.M.size, 1);
    EXPECT_EQ(mpn_halfgcd_appr(a.data(), b.data(), n, &om.M, tp.data()), 0);
  }
}

TEST(Halfgcd, EqualAndTinyOperands) {
  Rng r(23);
  for (mp_size_t n : {3, 4, 10, 101}) {
    Vec A = random_vec(r, n);
    // a = b: nothing to do.
    {
      OwnedMatrix om(n);
      Guarded a(n + 1), b(n + 1), tp(mpn_halfgcd_itch(n));
      std::copy(A.begin(), A.end(), a.p());
      std::copy(A.begin(), A.end(), b.p());
      EXPECT_EQ(mpn_halfgcd(a.p(), b.p(), n, &om.M, tp.p()), 0);
      EXPECT_EQ(om.M.size, 1);
    }
    // b = 2a with tiny top limbs at n = 3, 4 (the step goes straight to
    // subtract-and-divide) and b tiny: reductions, if any, are consistent.
    for (int k = 0; k < 2; ++k) {
      Vec a0 = A, b0;
      if (k == 0) {
        a0[n - 1] = 1;
        b0 = ref_add(a0, a0);
      } else {
        b0 = Vec{r.next()};
      }
      a0.resize(static_cast<size_t>(n), 0);
      b0.resize(static_cast<size_t>(n), 0);
      OwnedMatrix om(n);
      Guarded a(n + 1), b(n + 1), tp(mpn_halfgcd_itch(n));
      std::copy(a0.begin(), a0.end(), a.p());
      std::copy(b0.begin(), b0.end(), b.p());
      mp_size_t nn = mpn_halfgcd(a.p(), b.p(), n, &om.M, tp.p());
      ASSERT_TRUE(tp.intact());
      if (nn == 0) {
        ASSERT_EQ(ref_cmp(Vec(a.p(), a.p() + n), a0), 0);
        ASSERT_EQ(ref_cmp(Vec(b.p(), b.p() + n), b0), 0);
        ASSERT_EQ(om.M.size, 1);
      } else {
        check_matrix(om.M, a0, b0, Vec(a.p(), a.p() + nn), Vec(b.p(), b.p() + nn));
      }
    }
  }
}

TEST(Halfgcd, AroundTheRecursionThreshold) {
  Rng r(24);
  for (mp_size_t n = 3; n <= 24; ++n)
    for (int kind = 0; kind < 5; ++kind) {
      check_halfgcd(r, n, kind);
      if (HasFatalFailure()) return;
    }
  for (mp_size_t n : {HALFGCD_RECURSE_MIN - 2, HALFGCD_RECURSE_MIN - 1, HALFGCD_RECURSE_MIN,
                      HALFGCD_RECURSE_MIN + 1, 2 * HALFGCD_RECURSE_MIN, 4 * HALFGCD_RECURSE_MIN + 3})
    for (int kind = 0; kind < 5; ++kind) {
      check_halfgcd(r, n, kind);
      if (HasFatalFailure()) return;
    }
}

// The approximate half-GCD: M must be a valid reduction of the full
// operands (M^-1 (A; B) non-negative), and a real one (both results keep
// more than s limbs) whenever it reports success.
void check_appr(Rng &r, mp_size_t n, int kind) {
  Vec A, B;
  operand_pair(r, n, kind, A, B);
  OwnedMatrix om(n);
  Guarded a(n + 1), b(n + 1), tp(mpn_halfgcd_appr_itch(n));
  std::copy(A.begin(), A.end(), a.p());
  std::copy(B.begin(), B.end(), b.p());
  int ok = mpn_halfgcd_appr(a.p(), b.p(), n, &om.M, tp.p());
  ASSERT_TRUE(tp.intact()) << "scratch overrun at n=" << n;
  ASSERT_TRUE(a.intact() && b.intact());
  if (!ok) {
    ASSERT_EQ(om.M.size, 1);
    return;
  }
  // a' = p11 A - p01 B, b' = p00 B - p10 A.
  Vec e00 = om.entry(0, 0), e01 = om.entry(0, 1), e10 = om.entry(1, 0), e11 = om.entry(1, 1);
  Vec x = ref_mul_norm(e11, A), y = ref_mul_norm(e01, B), z = ref_mul_norm(e00, B), w = ref_mul_norm(e10, A);
  ASSERT_GE(ref_cmp(x, y), 0) << "n=" << n << " kind=" << kind;
  ASSERT_GE(ref_cmp(z, w), 0) << "n=" << n << " kind=" << kind;
  Vec ra = ref_sub(x, y), rb = ref_sub(z, w);
  mp_size_t s = n / 2 + 1;
  ASSERT_GT(norm(ra), s - 1) << "n=" << n << " kind=" << kind;
  ASSERT_GT(norm(rb), s - 1) << "n=" << n << " kind=" << kind;
  check_matrix(om.M, A, B, ra, rb);
}

TEST(HalfgcdAppr, AroundTheRecursionThreshold) {
  Rng r(25);
  for (mp_size_t n = 3; n <= 30; ++n)
    for (int kind = 0; kind < 5; ++kind) {
      check_appr(r, n, kind);
      if (HasFatalFailure()) return;
    }
  for (mp_size_t n : {HALFGCD_APPR_RECURSE_MIN - 1, HALFGCD_APPR_RECURSE_MIN, HALFGCD_APPR_RECURSE_MIN + 1,
                      3 * HALFGCD_APPR_RECURSE_MIN + 1})
    for (int kind = 0; kind < 5; ++kind) {
      check_appr(r, n, kind);
      if (HasFatalFailure()) return;
    }
}

// The reduction driver on n limbs split at p = n/2, both branches.
void check_reduce(Rng &r, mp_size_t n, int kind) {
  Vec A, B;
  operand_pair(r, n, kind, A, B);
  mp_size_t p = n / 2;
  OwnedMatrix om(n - p);
  Guarded a(n + 1), b(n + 1), tp(mpn_halfgcd_reduce_itch(n, p));
  std::copy(A.begin(), A.end(), a.p());
  std::copy(B.begin(), B.end(), b.p());
  mp_size_t nn = mpn_halfgcd_reduce(&om.M, a.p(), b.p(), n, p, tp.p());
  ASSERT_TRUE(tp.intact()) << "scratch overrun at n=" << n;
  ASSERT_TRUE(a.intact() && b.intact());
  if (nn == 0) return;
  Vec ra(a.p(), a.p() + nn), rb(b.p(), b.p() + nn);
  ASSERT_EQ(nn, std::max(norm(ra), norm(rb)));
  check_matrix(om.M, A, B, ra, rb);
  // The reduction removes about a quarter of the limbs.
  ASSERT_LT(nn, n - n / 8) << "n=" << n << " kind=" << kind;
}

TEST(HalfgcdReduce, BothBranches) {
  Rng r(26);
  std::vector<mp_size_t> sizes = {200, HALFGCD_REDUCE_APPR_MIN - 1, HALFGCD_REDUCE_APPR_MIN};
  if (long_tests()) sizes.push_back(HALFGCD_REDUCE_APPR_MIN + 1), sizes.push_back(3 * HALFGCD_REDUCE_APPR_MIN);
  for (mp_size_t n : sizes)
    for (int kind : {0, 2, 4, 5, 6}) {
      check_reduce(r, n, kind);
      if (HasFatalFailure()) return;
    }
}

}  // namespace
