// Products, squares, low halves, Toom-Cook routines and exact division by
// one limb, checked against a plain quadratic reference at and around every
// algorithm boundary, with random operands, operands made of long runs of
// one- and zero-bits, and all-ones operands (maximal carries).  Destinations
// and scratch areas are followed by canary limbs that must survive.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "mpn/mul.h"
#include "support/limbs.h"

using zrv::limb;
using Vec = std::vector<limb>;

namespace {

using zt::Guarded;
using zt::ref_mul;

std::mt19937_64 &rng() {
  static std::mt19937_64 g(20240611);
  return g;
}

enum Kind { RANDOM, RUNS, ONES, SPARSE };
constexpr zt::LimbShape SHAPE_OF[] = {zt::LimbShape::Uniform, zt::LimbShape::Runs, zt::LimbShape::Ones, zt::LimbShape::Sparse};
const char *kind_name(Kind k) { return zt::limb_shape_name(SHAPE_OF[k]); }

// n limbs of the kind; the top limb is non-zero.
Vec operand(mp_size_t n, Kind kind) { return zt::random_top(rng(), n, SHAPE_OF[kind]); }

// The top six limbs in hex, for failure messages.
std::string hex(const Vec &v) { return zt::hex(v, 6); }

void check_mul(mp_size_t un, mp_size_t vn, Kind ku, Kind kv) {
  Vec u = operand(un, ku), v = operand(vn, kv);
  Vec u0 = u, v0 = v;
  Guarded r(un + vn);
  limb top = mpn_mul(r.p(), u.data(), un, v.data(), vn);
  Vec want = ref_mul(u, v);
  ASSERT_EQ(r.value(), want) << "mpn_mul " << un << "x" << vn << " " << kind_name(ku) << "/" << kind_name(kv)
                             << "\n u=" << hex(u) << "\n v=" << hex(v);
  EXPECT_EQ(top, want.back());
  EXPECT_TRUE(r.intact()) << un << "x" << vn;
  EXPECT_EQ(u, u0);
  EXPECT_EQ(v, v0);
}

void check_sqr(mp_size_t n, Kind k) {
  Vec u = operand(n, k);
  Guarded r(2 * n);
  mpn_sqr(r.p(), u.data(), n);
  ASSERT_EQ(r.value(), ref_mul(u, u)) << "mpn_sqr " << n << " " << kind_name(k) << "\n u=" << hex(u);
  EXPECT_TRUE(r.intact()) << n;
}

const Kind ALL_KINDS[] = {RANDOM, RUNS, ONES, SPARSE};

}  // namespace

// ---------------------------------------------------------------- exact division

TEST(DivExact, LimbInverse) {
  EXPECT_EQ(mpn_limb_inverse(1), 1u);
  EXPECT_EQ(mpn_limb_inverse(3), 0xAAAAAAAAAAAAAAABull);
  EXPECT_EQ(mpn_limb_inverse(~limb(0)), ~limb(0));
  for (int i = 0; i < 2000; ++i) {
    limb d = rng()() | 1;
    if (i < 128) d = 2 * i + 1;
    EXPECT_EQ(d * mpn_limb_inverse(d), 1u) << d;
  }
}

TEST(DivExact, DivexactLimb) {
  const limb divisors[] = {1, 2, 3, 6, 7, limb(1) << 63, 0xFFFFFFFFFFFFFFFFull, 0x8000000000000001ull, 96, 0};
  for (limb d : divisors) {
    for (mp_size_t n : {1, 2, 3, 10, 57}) {
      limb dd = d ? d : (rng()() >> (rng()() % 64)) | 1;
      // q * d with q chosen so the dividend has n limbs (the top one may be 0).
      Vec q = operand(n, RANDOM);
      Vec prod(n + 1);
      prod[n] = mpn_mul_1(prod.data(), q.data(), n, dd);
      mp_size_t nn = prod[n] ? n + 1 : n;
      Vec got(nn, 0);
      mpn_divexact_limb(got.data(), prod.data(), nn, dd);
      Vec want = q;
      want.resize(nn, 0);
      EXPECT_EQ(got, want) << "d=" << dd << " n=" << n;
      // In place.
      Vec inplace(prod.begin(), prod.begin() + nn);
      mpn_divexact_limb(inplace.data(), inplace.data(), nn, dd);
      EXPECT_EQ(inplace, want) << "in place, d=" << dd;
      // With caller-supplied inverse and shift.
      int s = std::countr_zero(dd);
      limb odd = dd >> s;
      Vec pi(nn, 0);
      mpn_divexact_limb_pi(pi.data(), prod.data(), nn, odd, mpn_limb_inverse(odd), s);
      EXPECT_EQ(pi, want) << "pi, d=" << dd;
    }
  }
}

TEST(DivExact, Dbm1) {
  const limb ds[] = {3, 5, 15, 17, 255, 257, 65535};
  for (limb d : ds) {
    limb m = ~limb(0) / d;
    for (Kind k : ALL_KINDS) {
      Vec q = operand(40, k);
      Vec a(41);
      a[40] = mpn_mul_1(a.data(), q.data(), 40, d);
      Vec got(41);
      EXPECT_EQ(mpn_divexact_dbm1(got.data(), a.data(), 41, m, 0), 0u) << d;
      q.push_back(0);
      EXPECT_EQ(got, q) << "d=" << d << " " << kind_name(k);
    }
  }
}

// ---------------------------------------------------------------- schoolbook

TEST(Schoolbook, ProductsAndSquares) {
  for (mp_size_t un = 1; un <= 24; ++un)
    for (mp_size_t vn = 1; vn <= un; ++vn)
      for (Kind k : {RANDOM, ONES}) {
        Vec u = operand(un, k), v = operand(vn, k);
        Guarded r(un + vn);
        mpn_mul_schoolbook(r.p(), u.data(), un, v.data(), vn);
        ASSERT_EQ(r.value(), ref_mul(u, v)) << un << "x" << vn;
        ASSERT_TRUE(r.intact());
      }
  for (mp_size_t n = 1; n <= 40; ++n)
    for (Kind k : ALL_KINDS) {
      Vec u = operand(n, k);
      Guarded r(2 * n);
      mpn_sqr_schoolbook(r.p(), u.data(), n);
      ASSERT_EQ(r.value(), ref_mul(u, u)) << n << " " << kind_name(k);
      ASSERT_TRUE(r.intact());
    }
}

TEST(Schoolbook, DiagDoubleSeparateTriangle) {
  // t given apart from r: r = 2 t B + sum u[i]^2 B^(2i).
  for (mp_size_t n : {1, 2, 3, 9}) {
    Vec u = operand(n, ONES);
    Vec t = n > 1 ? operand(2 * n - 2, ONES) : Vec{};
    Vec want(2 * n, 0);
    for (mp_size_t i = 0; i < n; ++i) {
      limb lo, hi = zrv::umul_ppmm(lo, u[i], u[i]);
      Vec sq(2 * n, 0);
      sq[2 * i] = lo;
      sq[2 * i + 1] = hi;
      mpn_add_n(want.data(), want.data(), sq.data(), 2 * n);
    }
    for (int twice = 0; twice < 2; ++twice)
      if (n > 1) {
        Vec sh(2 * n, 0);
        std::copy(t.begin(), t.end(), sh.begin() + 1);
        mpn_add_n(want.data(), want.data(), sh.data(), 2 * n);
      }
    Vec r(2 * n);
    mpn_sqr_diag_double(r.data(), t.data(), u.data(), n);
    EXPECT_EQ(r, want) << n;
  }
}

// ---------------------------------------------------------------- entry points

using Sizes = std::initializer_list<mp_size_t>;

struct P {
  mp_size_t un, vn;
};

// t - 1, t and t + 1 for each threshold t.
std::vector<mp_size_t> around(std::initializer_list<mp_size_t> ts) {
  std::vector<mp_size_t> v;
  for (mp_size_t t : ts)
    for (mp_size_t n : {t - 1, t, t + 1})
      if (n >= 1) v.push_back(n);
  return v;
}

// (un, vn) on both sides of the size-ratio switch q un < p vn, for each vn.
void add_ratio(std::vector<P> &pairs, int p, int q, const std::vector<mp_size_t> &vns) {
  for (mp_size_t vn : vns) {
    mp_size_t b = (p * vn + q - 1) / q;  // the least un with q un >= p vn
    for (mp_size_t un : {b - 1, b, b + 1})
      if (un >= vn) pairs.push_back({un, vn});
  }
}

// (un, vn) pairs at every boundary of mpn_mul's decision list, all taken
// from the threshold constants: the balanced thresholds, the schoolbook
// chunks, the size-ratio switches of the 2-piece range (un/vn = 5/4, 7/4
// and the 3vn chunk loop) and of the 3-piece range (7/6, 3/2, 7/4, 11/6 and
// the 5/2 chunk loop) with vn around every threshold that changes a
// variant, and the 3un + 12 = 4vn switch to the 4-, 6- and 8-way products.
std::vector<P> mul_boundary_pairs() {
  std::vector<P> pairs = {{1, 1}, {2, 1}};
  for (mp_size_t n : around({MUL_KARATSUBA_MIN, MUL_TOOM3_MIN, MUL_TOOM4_MIN, MUL_TOOM6_MIN, MUL_TOOM8_MIN}))
    pairs.push_back({n, n});
  const mp_size_t k = MUL_KARATSUBA_MIN - 1, c = MUL_SCHOOLBOOK_CHUNK;
  for (mp_size_t un : around({c, 2 * c, 3 * c}))
    for (mp_size_t vn : {mp_size_t(1), mp_size_t(2), k}) pairs.push_back({un, vn});
  pairs.push_back({2 * c + k, k});  // the last chunk shorter than vn
  const std::vector<mp_size_t> v2 = {MUL_KARATSUBA_MIN, MUL_KARATSUBA_MIN + 6, MUL_TOOM3_MIN - 1};
  add_ratio(pairs, 5, 4, v2);
  add_ratio(pairs, 7, 4, v2);
  add_ratio(pairs, 3, 1, v2);
  add_ratio(pairs, 5, 1, v2);  // two chunks
  std::vector<mp_size_t> v3 = around({MUL_TOOM5X3_OVER_3X2_MIN, MUL_TOOM6X3_MIN, MUL_TOOM4X3_MIN,
                                      MUL_TOOM5X3_OVER_4X2_MIN, MUL_TOOM4_MIN});
  v3.push_back(MUL_TOOM3_MIN);
  const std::pair<int, int> ratios3[] = {{7, 6}, {3, 2}, {7, 4}, {11, 6}, {5, 2}, {5, 1}};
  for (auto [p, q] : ratios3) add_ratio(pairs, p, q, v3);
  for (mp_size_t vn : around({MUL_TOOM4_MIN, MUL_TOOM6_MIN, MUL_TOOM8_MIN})) {
    mp_size_t b = (4 * vn - 12 + 2) / 3;  // the least un with 3un + 12 >= 4vn
    for (mp_size_t un : {b - 1, b, b + 1})
      if (un >= vn) pairs.push_back({un, vn});
  }
  pairs.push_back({4 * MUL_TOOM8_MIN, 3 * MUL_TOOM8_MIN});
  return pairs;
}

TEST(Mul, Boundaries) {
  for (const P &p : mul_boundary_pairs())
    for (Kind k : ALL_KINDS) {
      check_mul(p.un, p.vn, k, k);
      if (::testing::Test::HasFatalFailure()) return;
    }
  check_mul(700, 350, RUNS, ONES);
  check_mul(700, 350, ONES, RUNS);
}

// The largest boundaries: the Toom/FFT switch of the balanced product, the
// two conditions of mpn_mul's FFT range ((un + vn)/2 and 3vn against
// MUL_FFT_MIN), and its FFT chunk loop from un = 8vn.
TEST(Mul, LargeBoundaries) {
  const mp_size_t f = MUL_FFT_MIN, v3 = (MUL_FFT_MIN + 2) / 3;  // the least vn with 3vn >= MUL_FFT_MIN
  const P pairs[] = {{f - 1, f - 1}, {f, f},         {2 * f - v3 - 1, v3}, {2 * f - v3, v3}, {2 * f, v3 - 1},
                     {8 * v3 - 1, v3}, {8 * v3, v3}, {12 * v3, v3 + 33}};
  for (const P &p : pairs)
    for (Kind k : {RANDOM, ONES}) {
      check_mul(p.un, p.vn, k, k);
      if (::testing::Test::HasFatalFailure()) return;
    }
}

TEST(Mul, RandomSizes) {
  for (int i = 0; i < 300; ++i) {
    mp_size_t un = 1 + rng()() % 700, vn = 1 + rng()() % un;
    check_mul(un, vn, Kind(rng()() % 4), Kind(rng()() % 4));
    if (::testing::Test::HasFatalFailure()) return;
  }
}

TEST(Mul, TopLimbMayBeZero) {
  limb one = 1, r[2] = {7, 7};
  EXPECT_EQ(mpn_mul(r, &one, 1, &one, 1), 0u);
  EXPECT_EQ(r[0], 1u);
  EXPECT_EQ(r[1], 0u);
  Vec u(30, 0), v(20, 0);
  u[0] = 3, v[0] = 5;
  u[29] = 1, v[19] = 1;  // top of product = 1 * 1 at limb 48, limb 49 is 0
  Vec r2(50);
  EXPECT_EQ(mpn_mul(r2.data(), u.data(), 30, v.data(), 20), 0u);
  EXPECT_EQ(r2, ref_mul(u, v));
}

TEST(Sqr, Boundaries) {
  std::vector<mp_size_t> sizes =
      around({2, SQR_KARATSUBA_MIN, SQR_TOOM3_MIN, SQR_TOOM4_MIN, SQR_TOOM6_MIN, SQR_TOOM8_MIN});
  sizes.push_back(3 * SQR_TOOM8_MIN);
  for (mp_size_t n : sizes)
    for (Kind k : ALL_KINDS) {
      check_sqr(n, k);
      if (::testing::Test::HasFatalFailure()) return;
    }
  for (mp_size_t n : {SQR_FFT_MIN - 1, SQR_FFT_MIN})
    for (Kind k : {RANDOM, ONES}) check_sqr(n, k);
}

TEST(MulBalanced, MatchesReference) {
  std::vector<mp_size_t> sizes = around({2, MUL_KARATSUBA_MIN, MUL_TOOM3_MIN, MUL_TOOM4_MIN, MUL_TOOM6_MIN, MUL_TOOM8_MIN});
  sizes.push_back(400);
  for (mp_size_t n : sizes)
    for (Kind k : ALL_KINDS) {
      Vec u = operand(n, k), v = operand(n, k == ONES ? ONES : RANDOM);
      Guarded r(2 * n);
      mpn_mul_balanced(r.p(), u.data(), v.data(), n);
      ASSERT_EQ(r.value(), ref_mul(u, v)) << n << " " << kind_name(k);
      ASSERT_TRUE(r.intact());
    }
}

// ---------------------------------------------------------------- low halves

TEST(MulLow, Boundaries) {
  const mp_size_t *b = MUL_LOW_SPLIT_BANDS;
  std::vector<mp_size_t> sizes = around({2, MUL_LOW_SPLIT_MIN, b[0], b[1], b[2]});
  sizes.push_back(2 * b[2]);
  for (mp_size_t n : sizes)
    for (Kind k : ALL_KINDS) {
      Vec u = operand(n, k), v = operand(n, k);
      Guarded r(n);
      mpn_mul_low(r.p(), u.data(), v.data(), n);
      Vec full = ref_mul(u, v);
      ASSERT_EQ(r.value(), Vec(full.begin(), full.begin() + n)) << n << " " << kind_name(k);
      ASSERT_TRUE(r.intact());
    }
  for (mp_size_t n : {MUL_LOW_FFT_MIN - 1, MUL_LOW_FFT_MIN}) {
    Vec u = operand(n, RANDOM), v = operand(n, ONES);
    Guarded r(n);
    mpn_mul_low(r.p(), u.data(), v.data(), n);
    Vec full = ref_mul(u, v);
    ASSERT_EQ(r.value(), Vec(full.begin(), full.begin() + n)) << n;
    ASSERT_TRUE(r.intact());
  }
}

TEST(SqrLow, Boundaries) {
  const mp_size_t *b = SQR_LOW_SPLIT_BANDS;
  std::vector<mp_size_t> sizes = around({2, SQR_LOW_SCHOOLBOOK_MIN, SQR_LOW_SPLIT_MIN, b[0], b[1], b[2]});
  sizes.push_back(2 * b[2]);
  for (mp_size_t n : sizes)
    for (Kind k : ALL_KINDS) {
      Vec u = operand(n, k);
      Guarded r(n);
      mpn_sqr_low(r.p(), u.data(), n);
      Vec full = ref_mul(u, u);
      ASSERT_EQ(r.value(), Vec(full.begin(), full.begin() + n)) << n << " " << kind_name(k);
      ASSERT_TRUE(r.intact());
    }
  for (mp_size_t n : {SQR_LOW_FFT_MIN - 1, SQR_LOW_FFT_MIN}) {
    Vec u = operand(n, ONES);
    Guarded r(n);
    mpn_sqr_low(r.p(), u.data(), n);
    Vec full = ref_mul(u, u);
    ASSERT_EQ(r.value(), Vec(full.begin(), full.begin() + n)) << n;
  }
}

// ---------------------------------------------------------------- Toom routines on exact scratch

namespace {

using MulFn = void (*)(mp_ptr, mp_srcptr, mp_size_t, mp_srcptr, mp_size_t, mp_ptr) noexcept;
using SqrFn = void (*)(mp_ptr, mp_srcptr, mp_size_t, mp_ptr) noexcept;

struct MulCase {
  const char *name;
  MulFn fn;
  mp_size_t an, bn, scratch;  // scratch: what the calling entry point provides
};

void run_guarded(const MulCase &c, Kind k) {
  Vec a = operand(c.an, k), b = operand(c.bn, k);
  Guarded r(c.an + c.bn);
  Guarded s(c.scratch);
  c.fn(r.p(), a.data(), c.an, b.data(), c.bn, s.p());
  ASSERT_EQ(r.value(), ref_mul(a, b)) << c.name << " " << c.an << "x" << c.bn << " " << kind_name(k);
  EXPECT_TRUE(r.intact()) << c.name << " " << c.an << "x" << c.bn << ": product area overrun";
  EXPECT_TRUE(s.intact()) << c.name << " " << c.an << "x" << c.bn << ": scratch " << c.scratch << " overrun";
}

}  // namespace

TEST(Toom, ProductsStayInsideCallerScratch) {
  using namespace zrv;
  const mp_size_t K = MUL_KARATSUBA_MIN, T3 = MUL_TOOM3_MIN, T4 = MUL_TOOM4_MIN, T6 = MUL_TOOM6_MIN,
                  T8 = MUL_TOOM8_MIN, F = MUL_FFT_MIN;
  const mp_size_t V4X3 = MUL_TOOM4X3_MIN, V5X3 = MUL_TOOM5X3_OVER_3X2_MIN, V5X3_4X2 = MUL_TOOM5X3_OVER_4X2_MIN,
                  V6X3 = MUL_TOOM6X3_MIN;
  std::vector<MulCase> cases;
  auto add = [&](const char *name, MulFn fn, mp_size_t an, mp_size_t bn, mp_size_t scratch) {
    cases.push_back({name, fn, an, bn, scratch});
  };
  // 2-way: balanced (fixed array) and the 2-piece range of mpn_mul.
  for (mp_size_t n : Sizes{K, K + 1, 27, 31, T3 - 2, T3 - 1}) add("karatsuba", mpn_mul_karatsuba, n, n, BALANCED_TOOM2_SCRATCH);
  for (mp_size_t vn : Sizes{K, K + 3, 30, T3 - 1})
    for (mp_size_t un : Sizes{vn + 1, (5 * vn - 1) / 4}) add("karatsuba", mpn_mul_karatsuba, un, vn, mul_toom2_scratch(vn));
  // 3x2: 2-piece range (5/4 <= ratio < 7/4) and 3-piece range (vn below the
  // 4x3 and 5x3 switches).
  for (mp_size_t vn : Sizes{K, K + 7, 40, T3 - 1})
    for (mp_size_t un : Sizes{(5 * vn + 3) / 4, (3 * vn) / 2, (7 * vn - 1) / 4}) add("3x2", mpn_mul_toom3x2, un, vn, mul_toom2_scratch(vn));
  for (mp_size_t vn : Sizes{T3, 60, V5X3 - 1, V4X3 - 1})
    for (mp_size_t un : Sizes{(7 * vn + 5) / 6, (3 * vn - 1) / 2}) add("3x2", mpn_mul_toom3x2, un, vn, mul_toom3_scratch(vn));
  add("3x2", mpn_mul_toom3x2, (7 * (V5X3 - 1) - 1) / 4, V5X3 - 1, mul_toom3_scratch(V5X3 - 1));
  // 4x2: 2-piece range up to ratio 3 (chunks are 2vn), 3-piece range.
  for (mp_size_t vn : Sizes{K, 25, T3 - 1})
    for (mp_size_t un : Sizes{(7 * vn + 3) / 4, 2 * vn, 3 * vn - 1}) add("4x2", mpn_mul_toom4x2, un, vn, mul_toom2_scratch(vn));
  for (mp_size_t vn : Sizes{T3, 70, V6X3 - 1})
    for (mp_size_t un : Sizes{(7 * vn + 3) / 4, 2 * vn, (5 * vn - 1) / 2}) add("4x2", mpn_mul_toom4x2, un, vn, mul_toom3_scratch(vn));
  // 3x3: balanced below the 4-way range and ratio < 7/6.
  for (mp_size_t n : Sizes{T3, T3 + 1, 64, T4 - 1}) add("3x3", mpn_mul_toom3x3, n, n, balanced_toom3_scratch(n));
  for (mp_size_t vn : Sizes{T3, 66, T4 - 1}) add("3x3", mpn_mul_toom3x3, (7 * vn - 1) / 6, vn, mul_toom3_scratch(vn));
  // 4x3: 7/6 <= ratio < 3/2 from its switch on.
  for (mp_size_t vn : Sizes{V4X3, V4X3 + 1, 150, 700})
    for (mp_size_t un : Sizes{std::max((7 * vn + 5) / 6, (4 * vn - 12 + 2) / 3), (3 * vn - 1) / 2})
      add("4x3", mpn_mul_toom4x3, un, vn, mul_toom3_scratch(vn));
  // 5x3: 3/2 <= ratio < 11/6 from its switches on (a later one above 7/4).
  for (mp_size_t vn : Sizes{V5X3, V5X3_4X2 - 1, V5X3_4X2, 120, 600})
    for (mp_size_t un : Sizes{(3 * vn + 1) / 2, (7 * vn - 1) / 4, (11 * vn - 1) / 6})
      if (4 * un < 7 * vn || vn >= V5X3_4X2) add("5x3", mpn_mul_toom5x3, un, vn, mul_toom3_scratch(vn));
  // 6x3: 11/6 <= ratio < 5/2 and the 2vn chunks, from its switch on.
  for (mp_size_t vn : Sizes{V6X3, V6X3 + 1, 130, 500})
    for (mp_size_t un : Sizes{(11 * vn + 5) / 6, 2 * vn, (5 * vn - 1) / 2}) add("6x3", mpn_mul_toom6x3, un, vn, mul_toom3_scratch(vn));
  // 4-way: balanced and mpn_mul's similar-size range.
  for (mp_size_t n : Sizes{T4, T4 + 1, 100, 130, T6 - 1}) add("4x4", mpn_mul_toom4x4, n, n, balanced_toom4_scratch(n));
  for (mp_size_t vn : Sizes{T4, 120, T6 - 1}) add("4x4", mpn_mul_toom4x4, (4 * vn - 13) / 3, vn, mul_toom4_scratch((4 * vn - 13) / 3));
  // flexible 6-way: balanced and unbalanced up to 4/3.
  for (mp_size_t n : Sizes{T6, T6 + 1, 200, T8 - 1}) add("6-way", mpn_mul_toom6_flex, n, n, balanced_toom6_scratch(n));
  for (mp_size_t vn : Sizes{T6, 200, T8 - 1})
    for (mp_size_t un : Sizes{vn + 1, vn + vn / 20, vn + vn / 5, (4 * vn - 13) / 3})
      add("6-way", mpn_mul_toom6_flex, un, vn, mul_toom6_scratch(un, vn));
  // flexible 8-way: balanced up to the FFT, unbalanced up to 4/3, and the
  // ratios up to 3 of the interim FFT range.
  for (mp_size_t n : Sizes{T8, T8 + 1, 300, 600, 1000, 1913, 1914, F - 1}) add("8-way", mpn_mul_toom8_flex, n, n, balanced_toom8_scratch(n));
  for (mp_size_t vn : Sizes{T8, 300, 900})
    for (mp_size_t un : Sizes{vn + 1, vn + vn / 15, vn + vn / 6, vn + vn / 4, (4 * vn - 13) / 3})
      add("8-way", mpn_mul_toom8_flex, un, vn, mul_toom8_scratch(un, vn));
  for (mp_size_t vn : Sizes{(F + 2) / 3 + 33})
    for (mp_size_t un : Sizes{vn * 3 / 2, vn * 2, vn * 5 / 2, vn * 3})
      add("8-way", mpn_mul_toom8_flex, un, vn, mul_toom8_scratch(un, vn));

  for (const MulCase &c : cases)
    for (Kind k : {RANDOM, ONES, RUNS}) {
      if (c.an > 2000 && k == RUNS) continue;
      run_guarded(c, k);
      if (::testing::Test::HasFatalFailure()) return;
    }
}

// Every piece-count choice of the flexible splits (including the ones
// where an empty top piece drops a piece), on the scratch size mpn_mul's
// formula gives for the operand sizes.
TEST(Toom, FlexibleSplitsOverRatios) {
  using namespace zrv;
  for (mp_size_t vn : {180, 230})
    for (mp_size_t un = vn; un < 3 * vn - 20; un += 1 + un / 23) {
      MulCase c{"6-way", mpn_mul_toom6_flex, un, vn, mul_toom6_scratch(un, vn)};
      run_guarded(c, un % 2 ? RANDOM : ONES);
      if (::testing::Test::HasFatalFailure()) return;
    }
  for (mp_size_t vn : {240, 333})
    for (mp_size_t un = vn; un < 4 * vn; un += 1 + un / 29) {
      MulCase c{"8-way", mpn_mul_toom8_flex, un, vn, mul_toom8_scratch(un, vn)};
      run_guarded(c, un % 2 ? RANDOM : ONES);
      if (::testing::Test::HasFatalFailure()) return;
    }
}

// Operands whose pieces make the value at -1 exactly zero (equal pieces for
// an even split, x1 = x0 + x2 for the 3-way split), and operands with all
// limbs set, through each balanced Toom range.
TEST(Toom, ZeroValueAtMinusOne) {
  struct C { mp_size_t pieces, n; };  // size pieces * n, in the range of that split
  const C cases[] = {{2, 10}, {2, 20}, {3, 20}, {3, 27}, {4, 30}, {4, 43}, {6, 30}, {6, 39}, {8, 40}, {8, 100}};
  for (const C &c : cases) {
    mp_size_t len = c.pieces * c.n;
    Vec piece = operand(c.n, RANDOM);
    piece[c.n - 1] >>= 2;  // room for the doubled middle piece of the 3-way split
    Vec a(len);
    for (mp_size_t i = 0; i < c.pieces; ++i) std::copy(piece.begin(), piece.end(), a.begin() + i * c.n);
    if (c.pieces == 3) mpn_lshift(a.data() + c.n, piece.data(), c.n, 1);
    Vec b = operand(len, RUNS);
    for (int which = 0; which < 3; ++which) {
      const Vec &x = a, &y = which == 0 ? b : which == 1 ? a : operand(len, ONES);
      Guarded r(2 * len);
      mpn_mul(r.p(), x.data(), len, y.data(), len);
      ASSERT_EQ(r.value(), ref_mul(x, y)) << c.pieces << " pieces of " << c.n << ", case " << which;
      Guarded q(2 * len);
      mpn_sqr(q.p(), x.data(), len);
      ASSERT_EQ(q.value(), ref_mul(x, x)) << "square, " << c.pieces << " pieces of " << c.n;
    }
  }
}

// Sizes whose top pieces are one limb (or nearly), so the value at infinity
// is as short as the split allows, and sizes whose top pieces are full.
// These lie outside the ranges the entry points use for some variants, so
// the scratch here is generous; the canaries still guard the product.
TEST(Toom, ShortAndFullTopPieces) {
  struct C { const char *name; MulFn fn; mp_size_t an, bn; };
  const C cases[] = {
      {"karatsuba", mpn_mul_karatsuba, 39, 21}, {"karatsuba", mpn_mul_karatsuba, 40, 40},
      {"3x2", mpn_mul_toom3x2, 41, 39},         {"3x2", mpn_mul_toom3x2, 60, 21},
      {"4x2", mpn_mul_toom4x2, 61, 39},         {"4x2", mpn_mul_toom4x2, 80, 21},
      {"3x3", mpn_mul_toom3x3, 58, 41},         {"3x3", mpn_mul_toom3x3, 60, 60},
      {"4x3", mpn_mul_toom4x3, 61, 58},         {"4x3", mpn_mul_toom4x3, 80, 60},
      {"5x3", mpn_mul_toom5x3, 81, 58},         {"5x3", mpn_mul_toom5x3, 100, 41},
      {"6x3", mpn_mul_toom6x3, 101, 58},        {"6x3", mpn_mul_toom6x3, 120, 41},
      {"4x4", mpn_mul_toom4x4, 77, 61},         {"4x4", mpn_mul_toom4x4, 80, 80},
      {"6-way", mpn_mul_toom6_flex, 181, 152},  {"6-way", mpn_mul_toom6_flex, 180, 180},
      {"8-way", mpn_mul_toom8_flex, 281, 248},  {"8-way", mpn_mul_toom8_flex, 280, 280},
  };
  for (const C &c : cases)
    for (Kind k : {RANDOM, ONES}) {
      run_guarded({c.name, c.fn, c.an, c.bn, 8 * (c.an + c.bn) + 600}, k);
      if (::testing::Test::HasFatalFailure()) return;
    }
}

TEST(Toom, SquaresStayInsideCallerScratch) {
  using namespace zrv;
  struct SqrCase {
    const char *name;
    SqrFn fn;
    mp_size_t n, scratch;
  };
  const mp_size_t K = SQR_KARATSUBA_MIN, T3 = SQR_TOOM3_MIN, T4 = SQR_TOOM4_MIN, T6 = SQR_TOOM6_MIN,
                  T8 = SQR_TOOM8_MIN, F = SQR_FFT_MIN;
  std::vector<SqrCase> cases;
  for (mp_size_t n : Sizes{K, K + 1, 33, 35, T3 - 1}) cases.push_back({"sqr2", mpn_sqr_karatsuba, n, SQR_TOOM2_SCRATCH});
  for (mp_size_t n : Sizes{T3, T3 + 1, 100, T4 - 1}) cases.push_back({"sqr3", mpn_sqr_toom3, n, sqr_toom3_scratch(n)});
  for (mp_size_t n : Sizes{T4, T4 + 1, 200, T6 - 1}) cases.push_back({"sqr4", mpn_sqr_toom4, n, sqr_toom4_scratch(n)});
  for (mp_size_t n : Sizes{T6, T6 + 1, 300, T8 - 1}) cases.push_back({"sqr6", mpn_sqr_toom6, n, sqr_toom6_scratch(n)});
  for (mp_size_t n : Sizes{T8, T8 + 1, 600, F - 1}) cases.push_back({"sqr8", mpn_sqr_toom8, n, sqr_toom8_scratch(n)});
  for (const SqrCase &c : cases)
    for (Kind k : {RANDOM, ONES, RUNS}) {
      Vec a = operand(c.n, k);
      Guarded r(2 * c.n);
      Guarded s(c.scratch);
      c.fn(r.p(), a.data(), c.n, s.p());
      ASSERT_EQ(r.value(), ref_mul(a, a)) << c.name << " " << c.n << " " << kind_name(k);
      EXPECT_TRUE(r.intact()) << c.name << " " << c.n;
      EXPECT_TRUE(s.intact()) << c.name << " " << c.n << ": scratch overrun";
    }
}

// Long sweep of every size through the Toom ranges (ZRV_LONG_TESTS=1).
TEST(Mul, LongSweep) {
  if (!zt::long_tests()) GTEST_SKIP() << "set ZRV_LONG_TESTS=1";
  for (mp_size_t n = 1; n <= 700; ++n) {
    check_sqr(n, Kind(n % 4));
    for (mp_size_t vn = 1; vn <= n; vn += 1 + vn / 8) check_mul(n, vn, Kind(n % 4), Kind(vn % 4));
    if (::testing::Test::HasFatalFailure()) return;
  }
}
