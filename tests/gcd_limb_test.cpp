// Single- and double-limb GCDs, the vector-by-limb GCD, the single-limb
// extended Euclid, the Lehmer step and the single-limb matrix products.

#include "support/gcd_cases.h"
#include "mpn/thresholds.h"

#include <numeric>

using namespace gcdtest;
using u128 = unsigned __int128;

namespace {

u128 gcd128(u128 a, u128 b) {
  while (b) {
    u128 t = a % b;
    a = b;
    b = t;
  }
  return a;
}

limb odd_limb(Rng &r) {
  limb x = r.next() >> r.below(64);
  return x | 1;
}

TEST(GcdOdd1, TableAndRandom) {
  struct {
    limb u, v, g;
  } table[] = {
      {1, 1, 1},
      {7, 7, 7},
      {1, 0xffffffffffffffffULL, 1},
      {0xffffffffffffffffULL, 1, 1},
      {0xffffffffffffffffULL, 0xffffffffffffffffULL, 0xffffffffffffffffULL},
      {0xffffffffffffffffULL, 3 * 5 * 17, 3 * 5 * 17},
      {3 * 7 * 11, 7 * 11 * 13, 77},
      {0x8000000000000001ULL, 3, 3},
  };
  for (auto &t : table) EXPECT_EQ(mpn_gcd_odd_1(t.u, t.v), t.g) << std::hex << t.u << " " << t.v;
  Rng r(1);
  for (int i = 0; i < 20000; ++i) {
    limb f = odd_limb(r) >> r.below(64) | 1;
    limb u = odd_limb(r) * f | 1, v = odd_limb(r) * f | 1;
    ASSERT_EQ(mpn_gcd_odd_1(u, v), std::gcd(u, v)) << std::hex << u << " " << v;
  }
}

TEST(GcdOdd2, TableAndRandom) {
  // Equal low limbs with different high limbs, equal inputs, one-limb values.
  struct {
    limb u1, u0, v1, v0;
  } table[] = {
      {5, 0x1234567, 3, 0x1234567},
      {3, 0x1234567, 5, 0x1234567},
      {0xffffffffffffffffULL, 1, 1, 1},
      {9, 0xfffffffffffffff1ULL, 9, 0xfffffffffffffff1ULL},
      {0, 15, 0, 25},
      {0, 1, 0xffffffffffffffffULL, 0xffffffffffffffffULL},
      {0x8000000000000000ULL, 1, 0, 1},
  };
  auto check = [](limb u1, limb u0, limb v1, limb v0) {
    u128 u = (u128(u1) << 64) | u0, v = (u128(v1) << 64) | v0;
    u128 g = gcd128(u, v);
    mp_double_limb_t d = mpn_gcd_odd_2(u1, u0, v1, v0);
    ASSERT_EQ(d.d0, limb(g)) << std::hex << u1 << ":" << u0 << " " << v1 << ":" << v0;
    ASSERT_EQ(d.d1, limb(g >> 64)) << std::hex << u1 << ":" << u0 << " " << v1 << ":" << v0;
  };
  for (auto &t : table) check(t.u1, t.u0, t.v1, t.v0);
  Rng r(2);
  for (int i = 0; i < 20000; ++i) {
    // A shared factor of up to 64 bits, then products cut to 128 bits.
    u128 f = (u128(r.next() >> r.below(64)) | 1);
    u128 u = (((u128(r.next()) << 64) | r.next()) >> r.below(128)) * f | 1;
    u128 v = (((u128(r.next()) << 64) | r.next()) >> r.below(128)) * f | 1;
    if (r.below(8) == 0) v = u + (u128(r.next()) << 64);  // equal low limbs
    check(limb(u >> 64), limb(u), limb(v >> 64), limb(v | 1));
  }
}

limb ref_gcd_1(const Vec &u, limb v) {
  Vec g = ref_gcd(u, Vec{v});
  return g.empty() ? 0 : g[0];
}

TEST(Gcd1, AroundTheRemainderSwitch) {
  Rng r(11);
  for (mp_size_t n = 1; n <= GCD_1_MOD_1_MIN + 3; ++n) {
    for (int i = 0; i < 40; ++i) {
      Vec u = random_vec(r, n);
      limb v = r.next() >> r.below(64);
      if (v == 0) v = 3;
      switch (i % 5) {
        case 0:  // v divides u
          u = ref_mul_norm(random_vec(r, std::max<mp_size_t>(1, n - 1)), Vec{v});
          break;
        case 1:  // v a power of two: the common power of two only
          v = limb(1) << r.below(64);
          break;
        case 2:  // low zero limb in u
          u[0] = 0;
          if (norm(u) == 0) u[0] = 2;
          break;
        case 3:  // shared odd factor and shared twos
        {
          limb f = (r.next() >> 40) | 1;
          u = ref_mul_norm(u, Vec{f << 3});
          v = (v | 1) * f << 2;
          if (v == 0) v = f;
          break;
        }
        default:
          break;
      }
      mp_size_t un = norm(u);
      if (un == 0) continue;
      ASSERT_EQ(mpn_gcd_1(u.data(), un, v), ref_gcd_1(u, v)) << hex(u) << " " << std::hex << v;
    }
  }
}

TEST(Gcd1, MultiplesOnBothSidesOfTheSwitch) {
  // Below GCD_1_MOD_1_MIN limbs a multiple of the odd part of v must leave
  // a Hensel residue that reads as "v divides" (0, or v itself, which the
  // binary loop turns into v); from the switch up the remainder is 0.  The
  // multiples are given both normalised and with a zero top limb (the
  // residue's short last step then sees a zero limb), each v with extra
  // twos on either side so the common power of two is checked too, and a
  // neighbour that is not a multiple.
  Rng r(12);
  for (mp_size_t n : {GCD_1_MOD_1_MIN - 2, GCD_1_MOD_1_MIN - 1, GCD_1_MOD_1_MIN, GCD_1_MOD_1_MIN + 1}) {
    for (int i = 0; i < 300; ++i) {
      limb vodd = (r.next() >> r.below(62)) | 1;
      if (vodd == 1) vodd = 3;
      // An odd (n - 1)-limb cofactor times vodd, as an n-limb vector
      // whose top limb may be zero.
      Vec k = random_vec(r, n - 1);
      k[0] |= 1;
      Vec u = ref_mul_norm(k, Vec{vodd});
      u.resize(static_cast<size_t>(n), 0);
      int tu = static_cast<int>(r.below(5)), tv = static_cast<int>(r.below(5));
      limb v = vodd << tv;
      if (v >> tv != vodd) continue;  // twos pushed bits out of the limb
      Vec us = ref_mul_norm(u, Vec{limb(1) << tu});
      if (norm(us) > n) {  // the shift needs a limb more
        us = u;
        tu = 0;
      }
      us.resize(static_cast<size_t>(n), 0);
      limb expect = vodd << std::min(tu, tv);
      ASSERT_EQ(mpn_gcd_1(us.data(), n, v), expect) << hex(us) << " " << std::hex << v;
      // A neighbour that is not a multiple: the GCD drops below vodd.
      Vec w = ref_add(u, Vec{2});
      w.resize(static_cast<size_t>(n), 0);
      ASSERT_EQ(mpn_gcd_1(w.data(), n, vodd), ref_gcd_1(w, vodd)) << hex(w) << " " << std::hex << vodd;
    }
  }
}

TEST(Gcd1, SingleLimbPreDivision) {
  // u >> 16 > v takes one division first; the results must not depend on it.
  struct {
    limb u, v;
  } table[] = {{~limb(0), 3},           {0x10000ULL * 7 + 1, 7},      {0x10000ULL * 7, 7},
               {3, ~limb(0)},           {limb(1) << 63, limb(1) << 62}, {0xfffffffffffffffeULL, 6},
               {0x8000000000000001ULL, 1}, {12, 18}};
  for (auto &t : table) {
    limb u = t.u;
    EXPECT_EQ(mpn_gcd_1(&u, 1, t.v), std::gcd(t.u, t.v)) << std::hex << t.u << " " << t.v;
  }
}

TEST(GcdextLimb, CofactorsAndOrder) {
  mp_limb_signed_t s, t;
  EXPECT_EQ(mpn_gcdext_limb(&s, &t, 3, 2), 1u);
  EXPECT_EQ(s, 1);
  EXPECT_EQ(t, -1);
  EXPECT_EQ(mpn_gcdext_limb(&s, &t, 2, 3), 1u);
  EXPECT_EQ(s, -1);
  EXPECT_EQ(t, 1);
  EXPECT_EQ(mpn_gcdext_limb(&s, &t, 12, 12), 12u);
  EXPECT_EQ(s, 0);
  EXPECT_EQ(t, 1);
  Rng r(3);
  const limb MAXL = ~limb(0);
  std::vector<std::pair<limb, limb>> cases = {{MAXL, MAXL - 1}, {MAXL - 1, MAXL}, {1, MAXL}, {MAXL, 1},
                                               {0x8000000000000000ULL, 0x7fffffffffffffffULL}};
  // Consecutive Fibonacci numbers: the longest quotient chain in a limb.
  limb f0 = 1, f1 = 1;
  while (f1 <= MAXL - f0) {
    limb f2 = f0 + f1;
    f0 = f1;
    f1 = f2;
  }
  cases.push_back({f1, f0});
  cases.push_back({f0, f1});
  for (int i = 0; i < 20000; ++i) cases.push_back({r.next() >> r.below(64) | 1, r.next() >> r.below(64) | 1});
  for (auto [u, v] : cases) {
    limb g = mpn_gcdext_limb(&s, &t, u, v);
    ASSERT_EQ(g, std::gcd(u, v));
    __int128 lhs = __int128(s) * __int128(u) + __int128(t) * __int128(v);
    ASSERT_EQ(lhs, __int128(g)) << std::hex << u << " " << v;
    // Euclid's cofactors are the small ones.
    ASSERT_LE(static_cast<limb>(s < 0 ? -s : s), std::max<limb>(v / g / 2, 1)) << std::hex << u << " " << v;
    ASSERT_LE(static_cast<limb>(t < 0 ? -t : t), std::max<limb>(u / g / 2, 1)) << std::hex << u << " " << v;
  }
}

// Applies the Lehmer step to full operands of n limbs the way the GCD loop
// does and checks that M^-1 (A; B) is non-negative (the wrapped top limb
// stays zero) and that M (a'; b') gives back (A; B) with det M = 1.
void check_lehmer_on(const Vec &A, const Vec &B, mp_size_t n) {
  limb ah, al, bh, bl;
  zrv::limb mask = A[n - 1] | B[n - 1];
  int c = zrv::count_leading_zeros(mask);
  auto top = [&](const Vec &x, limb &h, limb &l) {
    if (c == 0) {
      h = x[n - 1];
      l = x[n - 2];
    } else {
      h = (x[n - 1] << c) | (x[n - 2] >> (64 - c));
      l = (x[n - 2] << c) | (n >= 3 ? x[n - 3] >> (64 - c) : 0);
    }
  };
  top(A, ah, al);
  top(B, bh, bl);
  halfgcd_matrix1 M;
  if (!mpn_halfgcd_2limb(ah, al, bh, bl, &M)) return;
  u128 det = u128(M.u00) * M.u11 - u128(M.u01) * M.u10;
  ASSERT_EQ(det, u128(1));
  // One spare zero limb on top: a negative result would wrap into it.
  Vec a(A), b(B), r(static_cast<size_t>(n + 2), 0);
  a.push_back(0);
  b.push_back(0);
  b.push_back(0);
  mp_size_t rn = mpn_matrix1_inverse_mul_vector(&M, r.data(), a.data(), b.data(), n + 1);
  ASSERT_EQ(r[n], 0u) << hex(A) << " " << hex(B);
  ASSERT_EQ(b[n], 0u) << hex(A) << " " << hex(B);
  ASSERT_LE(rn, n);
  ASSERT_FALSE(is_zero(r) || is_zero(b)) << hex(A) << " " << hex(B);
  // Back again: the product is a row vector times the matrix, so
  // M (a'; b') is formed with the transpose.
  halfgcd_matrix1 T{M.u00, M.u10, M.u01, M.u11};
  Vec back(static_cast<size_t>(n + 2), 0);
  mp_size_t bn = mpn_matrix1_mul_vector(&T, back.data(), r.data(), b.data(), n);
  ASSERT_EQ(ref_cmp(back, A), 0) << hex(A) << " " << hex(B);
  ASSERT_EQ(ref_cmp(b, B), 0) << hex(A) << " " << hex(B);
  ASSERT_LE(bn, n + 1);
}

TEST(Halfgcd2Limb, RefusesSmallHighLimbs) {
  halfgcd_matrix1 M;
  EXPECT_EQ(mpn_halfgcd_2limb(1, ~limb(0), 5, 0, &M), 0);
  EXPECT_EQ(mpn_halfgcd_2limb(5, 0, 1, ~limb(0), &M), 0);
  // The first subtraction leaves a high limb below 2.
  EXPECT_EQ(mpn_halfgcd_2limb(6, 0, 5, 0, &M), 0);
  EXPECT_EQ(mpn_halfgcd_2limb(5, 0, 6, 0, &M), 0);
  EXPECT_EQ(mpn_halfgcd_2limb(7, 7, 7, 7, &M), 0);
}

TEST(Halfgcd2Limb, LastQuotientIsRecordedOneShort) {
  halfgcd_matrix1 M;
  // (9, 8) 2^124: a - b = 2^124, then b = 7 (a - b) + 2^124 exactly; the
  // full quotient 8 would leave b = 0, so 7 is recorded:
  // (9; 8) = (8, 1; 7, 1) (1; 1).
  ASSERT_EQ(mpn_halfgcd_2limb(0x9000000000000000ULL, 0, 0x8000000000000000ULL, 0, &M), 1);
  EXPECT_EQ(M.u00, 8u);
  EXPECT_EQ(M.u01, 1u);
  EXPECT_EQ(M.u10, 7u);
  EXPECT_EQ(M.u11, 1u);
}

TEST(Halfgcd2Limb, ReducesFullOperandsSafely) {
  Rng r(4);
  for (int i = 0; i < 20000; ++i) {
    mp_size_t n = 2 + static_cast<mp_size_t>(r.below(4));
    Vec A = random_vec(r, n), B = random_vec(r, n);
    if (r.below(4) == 0) {
      // Close operands and operands of different bit lengths.
      B = A;
      B[r.below(static_cast<uint64_t>(n))] ^= r.next() >> r.below(64);
    }
    if (r.below(4) == 0) B[n - 1] >>= r.below(64);
    if (r.below(8) == 0) A[n - 1] >>= r.below(64);
    if ((A[n - 1] | B[n - 1]) == 0) continue;
    check_lehmer_on(A, B, n);
    if (HasFatalFailure()) return;
  }
}

TEST(Halfgcd2Limb, FibonacciOperandsTakeLongChains) {
  // (F(k+1), F(k)) have all quotients 1: the step should reduce by many
  // quotients while keeping the remainders above the bound.
  Vec a{1, 0, 0}, b{1, 0, 0};
  for (int i = 0; i < 270; ++i) {
    Vec c = ref_add(a, b);
    c.resize(3, 0);
    a = b;
    b = c;
  }
  ASSERT_NE(b[2], 0u);
  halfgcd_matrix1 M;
  limb mask = b[2];
  int c = zrv::count_leading_zeros(mask);
  limb ah = (b[2] << c) | (b[1] >> (64 - c)), al = (b[1] << c) | (b[0] >> (64 - c));
  limb bh = (a[2] << c) | (a[1] >> (64 - c)), bl = (a[1] << c) | (a[0] >> (64 - c));
  ASSERT_EQ(mpn_halfgcd_2limb(ah, al, bh, bl, &M), 1);
  // Fibonacci entries well beyond 2^30 show many steps were recorded.
  EXPECT_GT(std::max(M.u00, M.u01), limb(1) << 30);
  check_lehmer_on(b, a, 3);
}

TEST(Matrix1Products, CarriesAndSizes) {
  // All-ones vectors with the largest entries a det-1 matrix can have.
  const limb X = ~limb(0);
  halfgcd_matrix1 M{X, X - 1, 1, 1};  // det = X - (X - 1) = 1
  for (mp_size_t n : {1, 2, 5}) {
    Vec a(static_cast<size_t>(n), X), b(static_cast<size_t>(n + 1), X), r(static_cast<size_t>(n + 1), 0);
    b[n] = 0;
    mp_size_t rn = mpn_matrix1_mul_vector(&M, r.data(), a.data(), b.data(), n);
    EXPECT_EQ(rn, n + 1);
    // r = X a + b, b' = (X - 1) a + b.
    Vec ea = ref_add(ref_mul_norm(Vec(a), Vec{X}), Vec(static_cast<size_t>(n), X));
    Vec eb = ref_add(ref_mul_norm(Vec(a), Vec{X - 1}), Vec(static_cast<size_t>(n), X));
    EXPECT_EQ(ref_cmp(r, ea), 0);
    EXPECT_EQ(ref_cmp(b, eb), 0);
    // (r; b') = M^T (a; b), so the inverse of the transpose gives the
    // inputs back, at size n.
    halfgcd_matrix1 T{M.u00, M.u10, M.u01, M.u11};
    Vec back(static_cast<size_t>(n + 1), 0);
    mp_size_t bn = mpn_matrix1_inverse_mul_vector(&T, back.data(), r.data(), b.data(), n + 1);
    EXPECT_EQ(bn, n);
    EXPECT_EQ(ref_cmp(back, a), 0);
    EXPECT_EQ(ref_cmp(b, Vec(static_cast<size_t>(n), X)), 0);
  }
  // The inverse keeps n while one top limb is non-zero and returns n - 1
  // when both become zero.  K = (1, 1; 0, 1): a' = A - B, b' = B.
  halfgcd_matrix1 K{1, 1, 0, 1};
  Vec a{5, 7}, b{3, 7}, r(2, 0);
  EXPECT_EQ(mpn_matrix1_inverse_mul_vector(&K, r.data(), a.data(), b.data(), 2), 2);
  EXPECT_EQ(r[0], 2u);
  EXPECT_EQ(r[1], 0u);
  Vec c{9, 0}, d{4, 0}, r2(2, 0);
  EXPECT_EQ(mpn_matrix1_inverse_mul_vector(&K, r2.data(), c.data(), d.data(), 2), 1);
  EXPECT_EQ(r2[0], 5u);
  EXPECT_EQ(d[0], 4u);
}

}  // namespace
