// FFT multiplication: arithmetic modulo B^n + 1, the Schönhage–Strassen
// product, the wrapped products modulo B^m - 1, and the FFT range of the
// multiplication entry points.
//
// References are independent of the code under test: residues come from
// plain chunk sums with mpn_add_n/mpn_sub_n, full products from the 8-way
// Toom product (never the FFT).  Operands are random, all ones, or long runs
// of one- and zero-bits, which drive the carry and normalisation paths.
// Slow sweeps run in full only with ZRV_LONG_TESTS=1; otherwise a fixed
// slice of them runs.

#include "mpn/mul.h"
#include "support/limbs.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using Vec = std::vector<mp_limb_t>;
constexpr mp_limb_t ONES = ~mp_limb_t(0);
constexpr mp_limb_t CANARY = 0x5ca1ab1e0ddba11ULL;

using zt::sz;

using zt::long_tests;

// Every item in the long run; every stride-th one (from a fixed offset)
// otherwise, so CI covers a slice of each sweep.
template <class T>
std::vector<T> slice(const std::vector<T> &all, size_t stride) {
  if (long_tests()) return all;
  std::vector<T> out;
  for (size_t i = stride / 2; i < all.size(); i += stride) out.push_back(all[i]);
  return out;
}

enum Fill { RANDOM, ALL_ONES, BIT_RUNS };
const char *fill_name(Fill f) { return f == RANDOM ? "random" : f == ALL_ONES ? "ones" : "runs"; }

// n limbs (top limb non-zero): uniform, all ones, or runs of ones and
// zeros with lengths from one bit to a few hundred limbs.
Vec make(mp_size_t n, Fill f, std::mt19937_64 &rng) {
  static constexpr zt::LimbShape SHAPE_OF[] = {zt::LimbShape::Uniform, zt::LimbShape::Ones, zt::LimbShape::LongRuns};
  Vec v = zt::random_limbs(rng, n, SHAPE_OF[f]);
  if (n > 0 && v[sz(n) - 1] == 0) v[sz(n) - 1] = 1;  // keep the stated length
  return v;
}

// Operands in failure messages: the top six limbs.
std::string hex(const mp_limb_t *p, mp_size_t n) { return zt::hex(p, n, 6); }

// Index of the first differing limb, or -1.
mp_size_t first_diff(const mp_limb_t *x, const mp_limb_t *y, mp_size_t n) {
  for (mp_size_t i = 0; i < n; ++i)
    if (x[i] != y[i]) return i;
  return -1;
}

// ---------------------------------------------------------------------------
// References.

// Full product with the Toom products only: mpn_mul stays in its Toom range
// while 3·bn < MUL_FFT_MIN; larger operands go through the 8-way Toom
// product in balanced blocks.
void ref_mul(mp_ptr r, mp_srcptr a, mp_size_t an, mp_srcptr b, mp_size_t bn) {
  if (an < bn) {
    std::swap(a, b);
    std::swap(an, bn);
  }
  if (3 * bn < MUL_FFT_MIN) {
    mpn_mul(r, a, an, b, bn);
    return;
  }
  Vec scratch(sz(zrv::mul_toom8_scratch(bn, bn)));
  Vec t(sz(2 * bn));
  mpn_zero(r, an + bn);
  mp_size_t done = 0;
  while (an - done >= bn) {
    mpn_mul_toom8_flex(t.data(), a + done, bn, b, bn, scratch.data());
    mpn_add(r + done, r + done, an + bn - done, t.data(), 2 * bn);
    done += bn;
  }
  if (an > done) {
    Vec u(sz(an - done + bn));
    ref_mul(u.data(), b, bn, a + done, an - done);
    mpn_add(r + done, r + done, an + bn - done, u.data(), an - done + bn);
  }
}

void ref_sqr(mp_ptr r, mp_srcptr a, mp_size_t n) {
  if (n < SQR_FFT_MIN) {
    mpn_sqr(r, a, n);
    return;
  }
  Vec scratch(sz(zrv::sqr_toom8_scratch(n)));
  mpn_sqr_toom8(r, a, n, scratch.data());
}

// {x, xn} mod B^n + 1, normalised, n + 1 limbs: alternating sums of n-limb
// chunks, then whole multiples of B^n + 1 taken off.
Vec ref_mod_fermat(const mp_limb_t *x, mp_size_t xn, mp_size_t n) {
  const mp_size_t w = n + 2;
  Vec pos(sz(w), 0), neg(sz(w), 0), F(sz(w), 0), chunk(sz(w), 0);
  F[0] = 1;
  F[sz(n)] = 1;
  for (mp_size_t j = 0; j * n < xn; ++j) {
    std::fill(chunk.begin(), chunk.end(), 0);
    mpn_copyi(chunk.data(), x + j * n, std::min(n, xn - j * n));
    Vec &acc = (j % 2 == 0) ? pos : neg;
    mpn_add_n(acc.data(), acc.data(), chunk.data(), w);
  }
  for (Vec *v : {&pos, &neg})
    while (mpn_cmp(v->data(), F.data(), w) >= 0) mpn_sub_n(v->data(), v->data(), F.data(), w);
  if (mpn_cmp(pos.data(), neg.data(), w) < 0) mpn_add_n(pos.data(), pos.data(), F.data(), w);
  mpn_sub_n(pos.data(), pos.data(), neg.data(), w);
  pos.resize(sz(n + 1));
  return pos;
}

// {x, xn} mod B^m - 1, canonical (0 rather than all ones), m limbs.
Vec ref_mod_mersenne(const mp_limb_t *x, mp_size_t xn, mp_size_t m) {
  Vec acc(sz(m), 0), chunk(sz(m));
  for (mp_size_t j = 0; j * m < xn; ++j) {
    std::fill(chunk.begin(), chunk.end(), 0);
    mpn_copyi(chunk.data(), x + j * m, std::min(m, xn - j * m));
    mp_limb_t cy = mpn_add_n(acc.data(), acc.data(), chunk.data(), m);
    if (cy) mpn_add_1(acc.data(), acc.data(), m, 1);
  }
  bool all_ones = true;
  for (auto l : acc) all_ones &= (l == ONES);
  if (all_ones) std::fill(acc.begin(), acc.end(), 0);
  return acc;
}

// ---------------------------------------------------------------------------
// Arithmetic modulo B^n + 1.

TEST(FermatArith, LshiftComIsComplementOfShift) {
  std::mt19937_64 rng(11);
  for (mp_size_t n : {1, 2, 5, 17})
    for (unsigned cnt : {1u, 7u, 32u, 63u}) {
      Vec u = make(n, RANDOM, rng), r(sz(n)), s(sz(n));
      mp_limb_t out = mpn_lshift_com(r.data(), u.data(), n, cnt);
      mp_limb_t out2 = mpn_lshift(s.data(), u.data(), n, cnt);
      mpn_com(s.data(), s.data(), n);
      EXPECT_EQ(out, out2) << n << " " << cnt;
      EXPECT_EQ(r, s) << n << " " << cnt;
      // In place, as the rotations use it.
      Vec w = u;
      mpn_lshift_com(w.data(), w.data(), n, cnt);
      EXPECT_EQ(w, s);
    }
}

// Residues worth testing: random, all ones, B^n (top 1, low 0), top 1 with
// a non-zero low part, zero.
std::vector<Vec> residues(mp_size_t n, std::mt19937_64 &rng) {
  std::vector<Vec> out;
  for (Fill f : {RANDOM, ALL_ONES, BIT_RUNS}) {
    Vec v = make(n, f, rng);
    v.push_back(0);
    out.push_back(v);
  }
  Vec top(sz(n + 1), 0);
  top[sz(n)] = 1;
  out.push_back(top);
  Vec topx = make(n, RANDOM, rng);
  topx.push_back(1);
  out.push_back(topx);
  Vec ones_top(sz(n), ONES);
  ones_top.push_back(1);
  out.push_back(ones_top);
  out.push_back(Vec(sz(n + 1), 0));
  return out;
}

Vec shifted(const Vec &a, mp_bitcnt_t d) {
  Vec x(a.size() + d / 64 + 1, 0);
  const size_t m = d / 64;
  const unsigned s = unsigned(d % 64);
  if (s)
    x[a.size() + m] = mpn_lshift(x.data() + m, a.data(), mp_size_t(a.size()), s);
  else
    mpn_copyi(x.data() + m, a.data(), mp_size_t(a.size()));
  return x;
}

TEST(FermatArith, Mul2expMatchesShiftAndReduce) {
  std::mt19937_64 rng(12);
  for (mp_size_t n : {1, 2, 3, 4, 7, 16}) {
    std::vector<mp_bitcnt_t> ds = {0, 1, 63, 64, 65, mp_bitcnt_t(64 * n - 1), mp_bitcnt_t(64 * n),
                                   mp_bitcnt_t(64 * n + 1), mp_bitcnt_t(64 * n + 63),
                                   mp_bitcnt_t(128 * n - 64), mp_bitcnt_t(128 * n - 1)};
    for (int i = 0; i < 12; ++i) ds.push_back(rng() % mp_bitcnt_t(128 * n));
    for (const Vec &a : residues(n, rng))
      for (mp_bitcnt_t d : ds) {
        Vec r(sz(n + 1));
        mpn_fermat_mul_2exp(r.data(), a.data(), d, n);
        ASSERT_LE(r[sz(n)], 1u) << "not semi-normalised n=" << n << " d=" << d;
        Vec x = shifted(a, d);
        Vec want = ref_mod_fermat(x.data(), mp_size_t(x.size()), n);
        Vec got = ref_mod_fermat(r.data(), n + 1, n);
        ASSERT_EQ(got, want) << "n=" << n << " d=" << d << " a=" << hex(a.data(), n + 1);
      }
  }
}

TEST(FermatArith, Div2expUndoesMul2expAndNormalises) {
  std::mt19937_64 rng(13);
  for (mp_size_t n : {1, 3, 8}) {
    for (const Vec &a : residues(n, rng))
      for (int i = 0; i < 20; ++i) {
        mp_bitcnt_t d = 1 + rng() % mp_bitcnt_t(128 * n);
        Vec q(sz(n + 1)), back(sz(n + 1));
        mpn_fermat_div_2exp(q.data(), a.data(), d, n);
        // Normalised: below B^n + 1.
        ASSERT_TRUE(q[sz(n)] == 0 || mpn_zero_p(q.data(), n)) << n << " " << d;
        ASSERT_LE(q[sz(n)], 1u);
        mpn_fermat_mul_2exp(back.data(), q.data(), d % mp_bitcnt_t(128 * n), n);
        EXPECT_EQ(ref_mod_fermat(back.data(), n + 1, n), ref_mod_fermat(a.data(), n + 1, n)) << n << " " << d;
      }
  }
}

TEST(FermatArith, AddSubAreSemiNormalised) {
  std::mt19937_64 rng(14);
  for (mp_size_t n : {1, 2, 5}) {
    auto rs = residues(n, rng);
    for (const Vec &a : rs)
      for (const Vec &b : rs) {
        Vec s(sz(n + 1)), d(sz(n + 1));
        mpn_fermat_add(s.data(), a.data(), b.data(), n);
        mpn_fermat_sub(d.data(), a.data(), b.data(), n);
        ASSERT_LE(s[sz(n)], 1u);
        ASSERT_LE(d[sz(n)], 1u);
        // s - b ≡ a and d + b ≡ a, checked through the reference residues.
        Vec ra = ref_mod_fermat(a.data(), n + 1, n);
        Vec x(sz(n + 2), 0);
        mpn_copyi(x.data(), s.data(), n + 1);
        Vec F(sz(n + 2), 0);
        F[0] = 1;
        F[sz(n)] = 1;
        mpn_add_n(x.data(), x.data(), F.data(), n + 2);
        mpn_add_n(x.data(), x.data(), F.data(), n + 2);
        Vec bb(sz(n + 2), 0);
        mpn_copyi(bb.data(), b.data(), n + 1);
        mpn_sub_n(x.data(), x.data(), bb.data(), n + 2);  // s + 2F - b >= 0
        EXPECT_EQ(ref_mod_fermat(x.data(), n + 2, n), ra);
        Vec y(sz(n + 2), 0);
        mpn_copyi(y.data(), d.data(), n + 1);
        mpn_add_n(y.data(), y.data(), bb.data(), n + 2);
        EXPECT_EQ(ref_mod_fermat(y.data(), n + 2, n), ra);
        // Aliased destination.
        Vec al = a;
        mpn_fermat_add(al.data(), al.data(), b.data(), n);
        EXPECT_EQ(al, s);
      }
  }
}

TEST(FermatArith, NormalizeEdgeValues) {
  const mp_size_t n = 3;
  Vec minus_one = {0, 0, 0, 1};  // B^n: already normalised, unchanged
  Vec v = minus_one;
  mpn_fermat_normalize(v.data(), n);
  EXPECT_EQ(v, minus_one);
  Vec x = {5, 0, 7, 1};  // B^n + x ≡ x - 1
  mpn_fermat_normalize(x.data(), n);
  EXPECT_EQ(x, (Vec{4, 0, 7, 0}));
  Vec y = {0, 0, 1, 1};  // the borrow runs through zero limbs
  mpn_fermat_normalize(y.data(), n);
  EXPECT_EQ(y, (Vec{ONES, ONES, 0, 0}));
  Vec z = {ONES, 2, 3, 0};  // top 0: unchanged
  mpn_fermat_normalize(z.data(), n);
  EXPECT_EQ(z, (Vec{ONES, 2, 3, 0}));
}

TEST(FermatArith, ReduceEveryLength) {
  std::mt19937_64 rng(15);
  for (mp_size_t n : {1, 2, 4, 9})
    for (mp_size_t an = n; an <= 3 * n; ++an)
      for (Fill f : {RANDOM, ALL_ONES, BIT_RUNS}) {
        Vec a = make(an, f, rng), r(sz(n + 1));
        r[sz(n)] = mpn_fermat_reduce(r.data(), n, a.data(), an);
        ASSERT_LE(r[sz(n)], 1u);
        EXPECT_EQ(ref_mod_fermat(r.data(), n + 1, n), ref_mod_fermat(a.data(), an, n))
            << "n=" << n << " an=" << an << " " << fill_name(f);
      }
}

// ---------------------------------------------------------------------------
// Size selection.

TEST(FftSizes, NextSize) {
  EXPECT_EQ(mpn_fft_next_size(316, 5), 320);
  EXPECT_EQ(mpn_fft_next_size(320, 5), 320);
  EXPECT_EQ(mpn_fft_next_size(1, 10), 1024);
  EXPECT_EQ(mpn_fft_next_size(4097, 12), 8192);
}

// ---------------------------------------------------------------------------
// The product modulo B^pl + 1.

struct ModCase {
  mp_size_t pl;
  int k;
};

void check_mul_mod(mp_size_t pl, int k, mp_size_t an, mp_size_t bn, Fill f, bool square, std::mt19937_64 &rng) {
  Vec a = make(an, f, rng);
  Vec b = square ? a : make(bn, f == ALL_ONES ? RANDOM : f, rng);
  if (square) bn = an;
  Vec op(sz(pl + 1), CANARY);
  op[sz(pl)] = mpn_fft_mul_mod(op.data(), pl, a.data(), an, square ? a.data() : b.data(), bn, k);
  ASSERT_LE(op[sz(pl)], 1u);
  Vec full(sz(an + bn));
  if (square)
    ref_sqr(full.data(), a.data(), an);
  else
    ref_mul(full.data(), a.data(), an, b.data(), bn);
  Vec want = ref_mod_fermat(full.data(), an + bn, pl);
  Vec got = ref_mod_fermat(op.data(), pl + 1, pl);
  ASSERT_EQ(first_diff(got.data(), want.data(), pl + 1), -1)
      << "pl=" << pl << " k=" << k << " an=" << an << " bn=" << bn << " " << fill_name(f) << (square ? " square" : "");
}

TEST(FftMulMod, AgainstReducedProduct) {
  std::mt19937_64 rng(21);
  // Deep transforms of one-limb pieces, mid-size ones, and sizes whose
  // pointwise products recurse (n' >= MUL_FERMAT_FFT_MIN, or
  // SQR_FERMAT_FFT_MIN for squares).
  const ModCase cases[] = {{16, 4}, {64, 6}, {320, 5}, {1024, 7}, {2048, 10}, {4096, 5}, {8192, 5}, {8192, 6}};
  for (auto c : cases) {
    const mp_size_t pl = c.pl;
    const mp_size_t lens[] = {1, pl / 3 + 1, pl - 1, pl, pl + 1, pl + pl / 2, 2 * pl, 3 * pl + 5};
    for (Fill f : {RANDOM, ALL_ONES, BIT_RUNS}) {
      for (mp_size_t an : lens) {
        mp_size_t bn = lens[rng() % 5];
        check_mul_mod(pl, c.k, an, bn, f, false, rng);
      }
      check_mul_mod(pl, c.k, pl, 0, f, true, rng);
      check_mul_mod(pl, c.k, pl + 1, 0, f, true, rng);
    }
  }
}

TEST(FftMulMod, MinusOneOperands) {
  // B^pl ≡ -1 in its n + 1 limbs: (-1)·(-1) = 1 and (-1)·x = -x.
  std::mt19937_64 rng(22);
  for (auto c : {ModCase{64, 4}, ModCase{640, 6}}) {
    const mp_size_t pl = c.pl;
    Vec m1(sz(pl + 1), 0);
    m1[sz(pl)] = 1;
    Vec m1b = m1;
    Vec op(sz(pl + 1));
    op[sz(pl)] = mpn_fft_mul_mod(op.data(), pl, m1.data(), pl + 1, m1b.data(), pl + 1, c.k);
    Vec one(sz(pl + 1), 0);
    one[0] = 1;
    EXPECT_EQ(ref_mod_fermat(op.data(), pl + 1, pl), one);
    Vec x = make(pl, BIT_RUNS, rng);
    op[sz(pl)] = mpn_fft_mul_mod(op.data(), pl, m1.data(), pl + 1, x.data(), pl, c.k);
    Vec sum(sz(pl + 2), 0);
    mpn_copyi(sum.data(), op.data(), pl + 1);
    mpn_add(sum.data(), sum.data(), pl + 2, x.data(), pl);
    EXPECT_TRUE(mpn_zero_p(ref_mod_fermat(sum.data(), pl + 2, pl).data(), pl + 1));
  }
}

// The depth mpn_fft_choose_k picks gives a correct product (and square)
// modulo B^pl + 1 at the size mpn_fft_next_size rounds to, across the
// first rows of its tables.
TEST(FftMulMod, ChosenDepthsWork) {
  std::mt19937_64 rng(23);
  for (int sqr = 0; sqr <= 1; ++sqr) {
    const mp_size_t first = sqr ? SQR_FERMAT_FFT_MIN : MUL_FERMAT_FFT_MIN;
    for (mp_size_t n = first; n <= 2400; n += 61 + n / 8) {
      const int k = mpn_fft_choose_k(n, sqr);
      const mp_size_t pl = mpn_fft_next_size(n, k);
      ASSERT_GE(k, FFT_FIRST_K) << n;
      ASSERT_GE(pl, n);
      check_mul_mod(pl, k, pl, sqr ? 0 : pl - pl / 3, RANDOM, sqr != 0, rng);
      if (::testing::Test::HasFatalFailure()) return;
    }
  }
}

// Every place where the depth tables change their choice, found by asking
// mpn_fft_choose_k itself, up to the last size before the fixed depths of
// the largest products: the last size of the old depth and the first of the
// new one each give a correct product (and square) modulo B^pl + 1 at the
// size the wrapped products would use, with random and bit-run operands.
// ZRV_LONG_TESTS=1 takes every change; CI a slice of those below 2^16
// limbs (the reference product is slow above).
TEST(FftMulMod, EveryDepthChange) {
  std::mt19937_64 rng(24);
  constexpr mp_size_t LAST_TABLE_SIZE = 460000;
  const mp_size_t top = long_tests() ? LAST_TABLE_SIZE : 65536;
  for (int sqr = 0; sqr <= 1; ++sqr) {
    const mp_size_t first = sqr ? SQR_FERMAT_FFT_MIN : MUL_FERMAT_FFT_MIN;
    std::vector<mp_size_t> changes;  // n with choose_k(n) != choose_k(n + 1)
    for (mp_size_t n = first; n < top; ++n)
      if (mpn_fft_choose_k(n, sqr) != mpn_fft_choose_k(n + 1, sqr)) changes.push_back(n);
    ASSERT_GT(changes.size(), 20u);
    for (mp_size_t n : slice(changes, 6)) {
      for (mp_size_t x : {n, n + 1}) {
        const int k = mpn_fft_choose_k(x, sqr);
        const mp_size_t pl = mpn_fft_next_size(x, k);
        SCOPED_TRACE("table size " + std::to_string(x));
        const Fill f = (x & 1) ? BIT_RUNS : RANDOM;
        check_mul_mod(pl, k, pl, sqr ? 0 : pl - 7, f, sqr != 0, rng);
        if (::testing::Test::HasFatalFailure()) return;
      }
    }
  }
}

// ---------------------------------------------------------------------------
// Wrapped products modulo B^m - 1.

void check_wrap(mp_size_t rn, mp_size_t an, mp_size_t bn, Fill f, bool square, std::mt19937_64 &rng) {
  SCOPED_TRACE("rn=" + std::to_string(rn) + " an=" + std::to_string(an) + " bn=" + std::to_string(bn) + " " +
               fill_name(f) + (square ? " square" : ""));
  Vec a = make(an, f, rng);
  Vec b = square ? a : make(bn, f, rng);
  if (square) bn = an;
  const mp_size_t sn = square ? mpn_sqr_wrap_scratch(rn, an) : mpn_mul_wrap_scratch(rn, an, bn);
  Vec tp(sz(sn + 2), 0);
  tp[sz(sn)] = tp[sz(sn + 1)] = CANARY;
  Vec r(sz(rn + 2), CANARY);
  if (square)
    mpn_sqr_wrap(r.data(), rn, a.data(), an, tp.data());
  else
    mpn_mul_wrap(r.data(), rn, a.data(), an, b.data(), bn, tp.data());
  ASSERT_EQ(tp[sz(sn)], CANARY) << "scratch overrun";
  ASSERT_EQ(tp[sz(sn + 1)], CANARY) << "scratch overrun";
  const mp_size_t wn = std::min(rn, an + bn);
  for (mp_size_t i = wn; i < rn + 2; ++i) ASSERT_EQ(r[sz(i)], CANARY) << "wrote limb " << i;

  Vec full(sz(an + bn));
  if (square)
    ref_sqr(full.data(), a.data(), an);
  else
    ref_mul(full.data(), a.data(), an, b.data(), bn);
  if (an + bn <= rn) {
    // Nothing wraps: the exact product.
    ASSERT_EQ(first_diff(r.data(), full.data(), an + bn), -1);
    return;
  }
  Vec want = ref_mod_mersenne(full.data(), an + bn, rn);
  Vec got = ref_mod_mersenne(r.data(), rn, rn);
  ASSERT_EQ(first_diff(got.data(), want.data(), rn), -1) << "a=" << hex(a.data(), an) << " b=" << hex(b.data(), bn);
}

// The wrapping sizes: a product of rn limbs taken modulo B^m - 1 with
// m = mpn_mul_wrap_size(rn) (or the square's size) does not wrap, on every
// rn through the alignment steps and at sizes whose halves take the FFT.
TEST(MulWrap, SizesHoldTheProduct) {
  std::mt19937_64 rng(33);
  std::vector<mp_size_t> sizes;
  for (mp_size_t rn = 2; rn <= SQR_WRAP_ALIGN8_MIN + 8; ++rn) sizes.push_back(rn);
  for (mp_size_t rn : {2 * MUL_FERMAT_FFT_MIN - 2, 2 * MUL_FERMAT_FFT_MIN - 1, 2 * MUL_FERMAT_FFT_MIN,
                       2 * SQR_FERMAT_FFT_MIN - 1, 2 * SQR_FERMAT_FFT_MIN, mp_size_t(2000), mp_size_t(5001)})
    sizes.push_back(rn);
  for (mp_size_t rn : sizes) {
    const mp_size_t m = mpn_mul_wrap_size(rn), s = mpn_sqr_wrap_size(rn);
    ASSERT_GE(m, rn);
    ASSERT_GE(s, rn);
    check_wrap(m, rn - rn / 2, rn / 2, RANDOM, false, rng);
    check_wrap(s, rn / 2, 0, ALL_ONES, true, rng);
    if (::testing::Test::HasFatalFailure()) return;
  }
}

TEST(MulWrap, SmallSizesEveryShape) {
  std::mt19937_64 rng(31);
  for (mp_size_t rn = 1; rn <= 90; ++rn)
    for (Fill f : {RANDOM, ALL_ONES, BIT_RUNS}) {
      check_wrap(rn, rn, rn, f, false, rng);
      check_wrap(rn, rn, 1, f, false, rng);
      check_wrap(rn, rn / 2 + 1, 1, f, false, rng);
      check_wrap(rn, (rn + 1) / 2, rn / 2 > 0 ? rn / 2 : 1, f, false, rng);
      check_wrap(rn, (rn + 3) / 4, 1, f, false, rng);  // a product shorter than rn/2
      const mp_size_t an = 1 + rng() % rn, bn = 1 + rng() % an;
      check_wrap(rn, an, bn, f, false, rng);
      check_wrap(rn, rn, 0, f, true, rng);
      check_wrap(rn, (rn + 3) / 4, 0, f, true, rng);
      check_wrap(rn, (rn + 7) / 8, 0, f, true, rng);
    }
}

TEST(MulWrap, FftSizes) {
  std::mt19937_64 rng(32);
  // Around the first FFT half size and at sizes whose Fermat half
  // takes the FFT at several depths, with both, one and no operand folded.
  const mp_size_t h = 2 * MUL_FERMAT_FFT_MIN;
  std::vector<mp_size_t> sizes = {h - 2, h, h + 8, 1000, 2000, 4000, 7000, 12000};
  for (mp_size_t want : sizes) {
    const mp_size_t rn = mpn_mul_wrap_size(want);
    for (Fill f : {RANDOM, ALL_ONES, BIT_RUNS}) {
      check_wrap(rn, rn, rn, f, false, rng);
      check_wrap(rn, rn - 3, rn / 2 + 1, f, false, rng);
      check_wrap(rn, rn / 2, rn / 2, f, false, rng);
      check_wrap(rn, rn - 1, 5, f, false, rng);
      const mp_size_t s = mpn_sqr_wrap_size(want);
      check_wrap(s, s, 0, f, true, rng);
      check_wrap(s, s / 2 + 7, 0, f, true, rng);
      check_wrap(s, s / 3, 0, f, true, rng);
    }
  }
}

TEST(MulWrap, ZeroResidueMayBeAllOnes) {
  // (B^m - 1)·b ≡ 0: the result is zero or all ones; a zero operand gives 0.
  std::mt19937_64 rng(33);
  for (mp_size_t rn : {mp_size_t(8), mp_size_t(10), mp_size_t(64), mpn_mul_wrap_size(1500)}) {
    Vec a(sz(rn), ONES), b = make(rn, RANDOM, rng), z(sz(rn), 0);
    Vec tp(sz(mpn_mul_wrap_scratch(rn, rn, rn))), r(sz(rn));
    mpn_mul_wrap(r.data(), rn, a.data(), rn, b.data(), rn, tp.data());
    EXPECT_TRUE(mpn_zero_p(r.data(), rn) || ref_mod_mersenne(r.data(), rn, rn) == z) << rn;
    mpn_mul_wrap(r.data(), rn, z.data(), rn, b.data(), rn, tp.data());
    EXPECT_TRUE(mpn_zero_p(r.data(), rn)) << rn;
    Vec ts(sz(mpn_sqr_wrap_scratch(rn, rn)));
    mpn_sqr_wrap(r.data(), rn, z.data(), rn, ts.data());
    EXPECT_TRUE(mpn_zero_p(r.data(), rn)) << rn;
  }
}

// Every size the wrapped-size functions return must pass the fatal checks
// of the transform (a failure aborts the test program).  Cheap operands:
// the transform size is set by m alone.
TEST(FftChecks, WrapSizesNeverTripChecks) {
  std::vector<mp_size_t> mul_sizes, sqr_sizes;
  const mp_size_t top = long_tests() ? 600000 : 40000;
  for (mp_size_t rn = 600; rn <= top; rn += 1 + rn / 500) {
    const mp_size_t m = mpn_mul_wrap_size(rn), s = mpn_sqr_wrap_size(rn);
    if (mul_sizes.empty() || m != mul_sizes.back()) mul_sizes.push_back(m);
    if (sqr_sizes.empty() || s != sqr_sizes.back()) sqr_sizes.push_back(s);
  }
  std::mt19937_64 rng(41);
  for (mp_size_t m : slice(mul_sizes, 4)) {
    ASSERT_GE(m, 600);
    const mp_size_t an = m / 2 + 1;
    Vec a = make(an, RANDOM, rng), b = {3};
    Vec tp(sz(mpn_mul_wrap_scratch(m, an, 1))), r(sz(an + 1));
    mpn_mul_wrap(r.data(), m, a.data(), an, b.data(), 1, tp.data());
    EXPECT_EQ(mpn_mul_1(a.data(), a.data(), an, 3), r[sz(an)]);
    EXPECT_EQ(first_diff(a.data(), r.data(), an), -1) << m;
  }
  for (mp_size_t m : slice(sqr_sizes, 4)) {
    // a = 1 + x·B^(an-1): a^2 = 1 + 2x·B^(an-1) + x^2·B^(2an-2).
    const mp_size_t an = m / 4 + 1;
    const mp_limb_t x = rng() >> 2;
    Vec a(sz(an), 0);
    a[0] = 1;
    a[sz(an - 1)] = x;
    Vec tp(sz(mpn_sqr_wrap_scratch(m, an))), r(sz(2 * an)), want(sz(2 * an), 0);
    mpn_sqr_wrap(r.data(), m, a.data(), an, tp.data());
    want[0] = 1;
    want[sz(an - 1)] = 2 * x;
    mp_limb_t lo, hi = zrv::umul_ppmm(lo, x, x);
    want[sz(2 * an - 2)] = lo;
    want[sz(2 * an - 1)] = hi;
    EXPECT_EQ(first_diff(r.data(), want.data(), 2 * an), -1) << m;
  }
}

// ---------------------------------------------------------------------------
// Full products through the FFT.

void check_product(mp_size_t an, mp_size_t bn, Fill f, bool square, std::mt19937_64 &rng) {
  SCOPED_TRACE("an=" + std::to_string(an) + " bn=" + std::to_string(bn) + " " + fill_name(f) +
               (square ? " square" : ""));
  Vec a = make(an, f, rng);
  Vec b = square ? a : make(bn, f, rng);
  if (square) bn = an;
  Vec r(sz(an + bn + 1), CANARY), want(sz(an + bn));
  mpn_mul_fft_product(r.data(), a.data(), an, square ? a.data() : b.data(), bn);
  ASSERT_EQ(r[sz(an + bn)], CANARY);
  if (square)
    ref_sqr(want.data(), a.data(), an);
  else
    ref_mul(want.data(), a.data(), an, b.data(), bn);
  ASSERT_EQ(first_diff(r.data(), want.data(), an + bn), -1);
}

TEST(FftProduct, AroundThresholds) {
  std::mt19937_64 rng(51);
  for (Fill f : {RANDOM, ALL_ONES, BIT_RUNS}) {
    for (mp_size_t n : {MUL_FFT_MIN - 1, MUL_FFT_MIN, MUL_FFT_MIN + 1, MUL_LOW_FFT_MIN - 1, MUL_LOW_FFT_MIN})
      check_product(n, n, f, false, rng);
    for (mp_size_t n : {SQR_FFT_MIN - 1, SQR_FFT_MIN, SQR_FFT_MIN + 1, SQR_LOW_FFT_MIN - 1, SQR_LOW_FFT_MIN})
      check_product(n, 0, f, true, rng);
  }
}

TEST(FftProduct, SpreadOfSizes) {
  struct Shape {
    mp_size_t an, bn;
    bool ci;  // part of the slice every run takes
  };
  // bn = 0: a square.
  const Shape shapes[] = {{4000, 4000, false},     {10007, 10007, false},   {20000, 3500, true},
                          {33333, 33000, true},    {50001, 7000, false},    {65536, 65536, false},
                          {100003, 100003, false}, {150000, 40000, false},  {200000, 200000, false},
                          {310000, 300000, false}, {400000, 100000, false}, {12345, 0, true},
                          {65536, 0, false},       {131073, 0, false},      {250000, 0, false}};
  std::mt19937_64 rng(52);
  for (auto s : shapes) {
    if (!s.ci && !long_tests()) continue;
    for (Fill f : {RANDOM, BIT_RUNS}) check_product(s.an, s.bn, f, s.bn == 0, rng);
  }
}

// ---------------------------------------------------------------------------
// The FFT range of the multiplication entry points.

TEST(FftEntryPoints, SwitchPoints) {
  std::mt19937_64 rng(61);
  for (Fill f : {RANDOM, ALL_ONES, BIT_RUNS}) {
    for (mp_size_t n : {MUL_FFT_MIN - 1, MUL_FFT_MIN}) {
      Vec a = make(n, f, rng), b = make(n, f, rng), r(sz(2 * n)), want(sz(2 * n));
      ref_mul(want.data(), a.data(), n, b.data(), n);
      mpn_mul_balanced(r.data(), a.data(), b.data(), n);
      EXPECT_EQ(first_diff(r.data(), want.data(), 2 * n), -1) << "balanced " << n;
      EXPECT_EQ(mpn_mul(r.data(), a.data(), n, b.data(), n), want[sz(2 * n - 1)]);
      EXPECT_EQ(first_diff(r.data(), want.data(), 2 * n), -1) << "mul " << n;
    }
    // Unbalanced: (un + vn)/2 and 3·vn both reach MUL_FFT_MIN only on the
    // FFT side.
    const mp_size_t F = MUL_FFT_MIN, v3 = (MUL_FFT_MIN + 2) / 3;  // the least vn with 3vn >= F
    const std::pair<mp_size_t, mp_size_t> unbalanced[] = {{2 * F - v3 + 1, v3 - 1}, {2 * F - v3, v3}, {F + 1, F - 1},
                                                          {5000, 1400}};
    for (auto [un, vn] : unbalanced) {
      Vec a = make(un, f, rng), b = make(vn, f, rng), r(sz(un + vn)), want(sz(un + vn));
      ref_mul(want.data(), a.data(), un, b.data(), vn);
      mpn_mul(r.data(), a.data(), un, b.data(), vn);
      EXPECT_EQ(first_diff(r.data(), want.data(), un + vn), -1) << un << "x" << vn;
    }
    for (mp_size_t n : {SQR_FFT_MIN - 1, SQR_FFT_MIN}) {
      Vec a = make(n, f, rng), r(sz(2 * n)), want(sz(2 * n));
      ref_sqr(want.data(), a.data(), n);
      mpn_sqr(r.data(), a.data(), n);
      EXPECT_EQ(first_diff(r.data(), want.data(), 2 * n), -1) << "sqr " << n;
    }
    for (mp_size_t n : {MUL_LOW_FFT_MIN - 1, MUL_LOW_FFT_MIN}) {
      Vec a = make(n, f, rng), b = make(n, f, rng), r(sz(n + 1), CANARY), want(sz(2 * n));
      ref_mul(want.data(), a.data(), n, b.data(), n);
      mpn_mul_low(r.data(), a.data(), b.data(), n);
      EXPECT_EQ(first_diff(r.data(), want.data(), n), -1) << "mul_low " << n;
      EXPECT_EQ(r[sz(n)], CANARY);
    }
    for (mp_size_t n : {SQR_LOW_FFT_MIN - 1, SQR_LOW_FFT_MIN}) {
      Vec a = make(n, f, rng), r(sz(n + 1), CANARY), want(sz(2 * n));
      ref_sqr(want.data(), a.data(), n);
      mpn_sqr_low(r.data(), a.data(), n);
      EXPECT_EQ(first_diff(r.data(), want.data(), n), -1) << "sqr_low " << n;
      EXPECT_EQ(r[sz(n)], CANARY);
    }
  }
}

TEST(FftEntryPoints, ChunkedUnbalancedLoop) {
  // un >= 8·vn: 3vn-limb chunks while 2·un >= 7·vn, then a remainder that
  // may be shorter than vn.
  std::mt19937_64 rng(62);
  const mp_size_t vn = 1100;
  std::vector<mp_size_t> uns = {8 * vn - 1, 8 * vn, 8 * vn + 1, 9 * vn + vn / 2, 9 * vn + vn / 2 + 1,
                                10 * vn - 7, 12 * vn + 300, 31 * vn + 5};
  for (mp_size_t un : slice(uns, 2))
    for (Fill f : {RANDOM, BIT_RUNS}) {
      Vec a = make(un, f, rng), b = make(vn, f, rng), r(sz(un + vn + 1), CANARY), want(sz(un + vn));
      ref_mul(want.data(), a.data(), un, b.data(), vn);
      EXPECT_EQ(mpn_mul(r.data(), a.data(), un, b.data(), vn), want[sz(un + vn - 1)]);
      EXPECT_EQ(first_diff(r.data(), want.data(), un + vn), -1) << un << "x" << vn << " " << fill_name(f);
      EXPECT_EQ(r[sz(un + vn)], CANARY);
    }
}

}  // namespace
