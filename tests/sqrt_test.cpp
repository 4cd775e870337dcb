// Square roots and the perfect-square test: the one- and two-limb roots,
// the divide-and-conquer root with remainder, the remainder-free root and
// mpn_is_square.
//
// Every root S of N is checked by the definition, S^2 <= N <= S^2 + 2S,
// with the square formed by a schoolbook reference built from
// mul_1/addmul_1 only, and every remainder against N - S^2.  Operands run
// over every size up to a few dozen limbs (odd and even, every top-limb
// shift), the sizes where the remainder-free root and its divisions change
// method, perfect squares and their neighbours (where the one-too-large
// corrections happen), roots whose low half is all ones, and limbs with
// long runs of ones and zeros.  Outputs and scratch are guarded by canary
// limbs.

#include "support/div_cases.h"
#include "mpn/sqrt.h"
#include "mpn/thresholds.h"

#include <gtest/gtest.h>

using namespace divtest;

namespace {

// N - S^2 when S^2 <= N <= S^2 + 2S; sets ok = false otherwise.
Vec root_remainder(const Vec &n, const Vec &s, bool &ok) {
  Vec sq = ref_mul(s, s);
  ok = cmp_vals(sq, n) <= 0;
  if (!ok) return {};
  Vec r(n.size(), 0);
  Vec sqn(sq.begin(), sq.begin() + static_cast<long>(std::min(sq.size(), n.size())));
  for (size_t i = n.size(); i < sq.size(); ++i) ok = ok && sq[i] == 0;
  sqn.resize(n.size(), 0);
  mpn_sub_n(r.data(), n.data(), sqn.data(), static_cast<mp_size_t>(n.size()));
  ok = ok && cmp_vals(r, add_vals(s, s)) <= 0;
  return trimmed(r);
}

std::string show(const Vec &n) {
  return "nn=" + std::to_string(n.size()) + (n.size() <= 12 ? " n=" + hex(n) : std::string());
}

// Runs mpn_sqrtrem on n (top limb nonzero) in every form: remainder to a
// separate area, remainder in place over a copy of n, no remainder.  Checks
// the root, the remainder, the returned size and the canaries.
void check_sqrtrem(const Vec &n) {
  const mp_size_t nn = static_cast<mp_size_t>(n.size()), tn = (nn + 1) / 2;
  SCOPED_TRACE(show(n));
  Guarded s(static_cast<size_t>(tn)), r(static_cast<size_t>(nn));
  Vec nc = n;
  const mp_size_t rn = mpn_sqrtrem(s.p(), r.p(), nc.data(), nn);
  ASSERT_TRUE(s.intact() && r.intact());
  ASSERT_EQ(nc, n) << "input changed";
  bool ok;
  Vec want_r = root_remainder(n, s.value(), ok);
  ASSERT_TRUE(ok) << "not the root: s=" << hex(s.value());
  ASSERT_EQ(rn, static_cast<mp_size_t>(want_r.size()));
  Vec got_r = r.value();
  got_r.resize(static_cast<size_t>(rn));
  ASSERT_EQ(got_r, want_r);

  // Remainder over the input itself.
  Guarded s2(static_cast<size_t>(tn)), io(static_cast<size_t>(nn));
  std::copy(n.begin(), n.end(), io.p());
  ASSERT_EQ(mpn_sqrtrem(s2.p(), io.p(), io.p(), nn), rn);
  ASSERT_TRUE(s2.intact() && io.intact());
  ASSERT_EQ(s2.value(), s.value());
  Vec io_r = io.value();
  io_r.resize(static_cast<size_t>(rn));
  ASSERT_EQ(io_r, want_r) << "in place";

  // No remainder: same root, and exactness only.
  Guarded s3(static_cast<size_t>(tn));
  const mp_size_t e = mpn_sqrtrem(s3.p(), nullptr, nc.data(), nn);
  ASSERT_TRUE(s3.intact());
  ASSERT_EQ(nc, n);
  ASSERT_EQ(s3.value(), s.value()) << "root without remainder";
  ASSERT_EQ(e != 0, rn != 0) << "exactness without remainder";
}

// x^2 + delta (delta in -2..2, or 2x and 2x + 1 for delta = 3, 4); empty
// when negative.
Vec square_plus(const Vec &x, int delta) {
  Vec n = ref_mul(x, x);
  n.push_back(0);
  const mp_size_t nn = static_cast<mp_size_t>(n.size());
  if (delta >= 3) {
    Vec x2 = add_vals(x, x);
    x2.resize(n.size(), 0);
    mpn_add_n(n.data(), n.data(), x2.data(), nn);
    if (delta == 4) mpn_add_1(n.data(), n.data(), nn, 1);
  } else if (delta > 0) {
    mpn_add_1(n.data(), n.data(), nn, static_cast<limb>(delta));
  } else if (delta < 0) {
    if (mpn_sub_1(n.data(), n.data(), nn, static_cast<limb>(-delta))) return {};
  }
  return trimmed(n);
}

// Roots with interesting low halves: random, all ones, low half all ones,
// low half zero, one bit, runs.
Vec root_shape(Rng &rng, mp_size_t xn, int shape) {
  Vec x = random_top(rng, xn, shape == 5 ? 2 : 0);
  const size_t half = static_cast<size_t>(xn / 2);
  switch (shape) {
    case 1:
      for (auto &v : x) v = ~limb(0);
      break;
    case 2:
      for (size_t i = 0; i < half + 1 && i < x.size(); ++i) x[i] = ~limb(0);
      break;
    case 3:
      for (size_t i = 0; i < half && i + 1 < x.size(); ++i) x[i] = 0;
      x[half < x.size() - 1 ? half : 0] |= 1;
      break;
    case 4:
      for (auto &v : x) v = 0;
      x.back() = limb(1) << rng.below(64);
      break;
    default:
      break;
  }
  if (x.back() == 0) x.back() = 1;
  return x;
}

}  // namespace

// ------------------------------------------------------------ one limb

TEST(SqrtLimb, EveryTableBucketAndSquareBoundaries) {
  Rng rng(1);
  // Around k^2 for roots spread over [2^31, 2^32), both ends included.
  std::vector<limb> roots = {limb(1) << 31, (limb(1) << 31) + 1, (limb(1) << 32) - 1, (limb(1) << 32) - 2,
                             3037000499, 3037000500};
  for (int i = 0; i < 20000; ++i) roots.push_back((limb(1) << 31) + rng.below(limb(1) << 31));
  for (limb k : roots) {
    for (int d = -1; d <= 2; ++d) {
      const limb a = k * k + static_cast<limb>(d);
      if (a < (limb(1) << 62)) continue;
      limb rem;
      const limb s = zrv::sqrtrem_limb(a, rem);
      const limb want = d < 0 ? k - 1 : k;
      ASSERT_EQ(s, want) << std::hex << a;
      ASSERT_EQ(rem, a - want * want) << std::hex << a;
    }
    const limb top = k * k + 2 * k;  // largest value with root k
    limb rem;
    ASSERT_EQ(zrv::sqrtrem_limb(top, rem), k);
    ASSERT_EQ(rem, 2 * k);
  }
  // Both ends of every table bucket, and random values.
  for (limb b = 128; b < 512; ++b) {
    for (limb a : {b << 55, ((b + 1) << 55) - 1, (b << 55) | (rng() >> 9)}) {
      limb rem;
      const limb s = zrv::sqrtrem_limb(a, rem);
      ASSERT_TRUE(s * s <= a && a - s * s <= 2 * s) << std::hex << a;
      ASSERT_EQ(rem, a - s * s);
    }
  }
}

TEST(SqrtLimb, TwoLimbRootsAroundSquares) {
  Rng rng(2);
  std::vector<limb> roots = {limb(1) << 63, (limb(1) << 63) + 1, ~limb(0), ~limb(0) - 1};
  for (int i = 0; i < 20000; ++i) roots.push_back((limb(1) << 63) | rng());
  for (limb k : roots) {
    Vec x = {k};
    for (int d = -2; d <= 4; ++d) {
      Vec n = square_plus(x, d);
      if (n.size() != 2 || n[1] < (limb(1) << 62)) continue;  // outside the two-limb form
      const limb want = d < 0 ? k - 1 : d == 4 ? k + 1 : k;
      limb s, r[2];
      r[1] = zrv::sqrtrem_2limb(&s, r, n.data());
      ASSERT_EQ(s, want) << hex(n);
      bool ok;
      Vec rem = root_remainder(n, {s}, ok);
      ASSERT_TRUE(ok);
      rem.resize(2, 0);
      ASSERT_EQ(Vec(r, r + 2), rem) << hex(n);
      // In place.
      Vec io = n;
      io[1] = zrv::sqrtrem_2limb(&s, io.data(), io.data());
      ASSERT_EQ(io, rem);
    }
  }
}

// ---------------------------------------------------------- mpn_sqrtrem

TEST(Sqrtrem, SmallValues) {
  struct Case {
    Vec n;
    Vec s;
    Vec r;
  };
  const limb M = ~limb(0);
  const Case cases[] = {
      {{1}, {1}, {}},
      {{2}, {1}, {1}},
      {{3}, {1}, {2}},
      {{4}, {2}, {}},
      {{limb(1) << 62}, {limb(1) << 31}, {}},
      {{(limb(1) << 62) - 1}, {(limb(1) << 31) - 1}, {(limb(1) << 32) - 2}},
      {{M}, {(limb(1) << 32) - 1}, {(limb(1) << 33) - 2}},
      {{0, 1}, {limb(1) << 32}, {}},                 // B
      {{M, M}, {M}, {M - 1, 1}},                     // B^2 - 1 = (B - 1)^2 + 2(B - 1)
      {{1, M - 1}, {M}, {}},                         // (B - 1)^2
      {{0, 0, 1}, {0, 1}, {}},                       // B^2
  };
  for (const Case &c : cases) {
    check_sqrtrem(c.n);
    const mp_size_t nn = static_cast<mp_size_t>(c.n.size());
    Vec s(static_cast<size_t>((nn + 1) / 2)), r(static_cast<size_t>(nn));
    mp_size_t rn = mpn_sqrtrem(s.data(), r.data(), c.n.data(), nn);
    EXPECT_EQ(trimmed(s), c.s) << hex(c.n);
    r.resize(static_cast<size_t>(rn));
    EXPECT_EQ(r, c.r) << hex(c.n);
  }
}

TEST(Sqrtrem, EverySizeShiftAndStyle) {
  Rng rng(3);
  for (mp_size_t nn = 1; nn <= 40; ++nn) {
    for (int rep = 0; rep < 24; ++rep) {
      Vec n = random_top(rng, nn, rep % 5);
      // Every top-limb shift class comes round: top limb below 2^(64-j).
      if (rep >= 5) n.back() = (n.back() >> rng.below(64)) | 1;
      if (rep == 6) n.back() = limb(1) << 62;
      if (rep == 7) n.back() = (limb(1) << 62) - 1;
      if (rep == 8) n.back() = 1;
      check_sqrtrem(n);
    }
  }
}

TEST(Sqrtrem, SquaresAndNeighbours) {
  Rng rng(4);
  for (mp_size_t xn = 1; xn <= 24; ++xn) {
    for (int shape = 0; shape < 6; ++shape) {
      Vec x = root_shape(rng, xn, shape);
      if (shape == 0 && xn % 3 == 0) x.back() >>= rng.below(64), x.back() |= 1;
      for (int d = -2; d <= 4; ++d) {
        Vec n = square_plus(x, d);
        if (n.empty()) continue;
        check_sqrtrem(n);
        if (d == 0) {
          Vec s(static_cast<size_t>((n.size() + 1) / 2));
          ASSERT_EQ(mpn_sqrtrem(s.data(), nullptr, n.data(), static_cast<mp_size_t>(n.size())), 0);
          ASSERT_EQ(trimmed(s), x);
        }
      }
    }
  }
}

// The remainder-free root changes method at SQRT_NOREM_DC_MIN limbs, and
// its division by the h = tn - (tn - 1)/2 top root limbs changes method at
// DIVAPPR_Q_DC_MIN and DIVAPPR_Q_NEWTON_MIN divisor limbs.
TEST(Sqrtrem, MethodThresholds) {
  Rng rng(5);
  auto sizes_for_divisor = [](mp_size_t h) {
    // tn = 2h - 1 and 2h - 2 give this h; nn = 2tn - 1 and 2tn.
    return std::vector<mp_size_t>{4 * h - 5, 4 * h - 4, 4 * h - 3, 4 * h - 2};
  };
  std::vector<mp_size_t> sizes;
  for (mp_size_t nn = SQRT_NOREM_DC_MIN - 2; nn <= SQRT_NOREM_DC_MIN + 2; ++nn) sizes.push_back(nn);
  for (mp_size_t h : {DIVAPPR_Q_DC_MIN - 1, DIVAPPR_Q_DC_MIN})
    for (mp_size_t nn : sizes_for_divisor(h)) sizes.push_back(nn);
  for (mp_size_t h : {DIVAPPR_Q_NEWTON_MIN - 1, DIVAPPR_Q_NEWTON_MIN})
    for (mp_size_t nn : sizes_for_divisor(h)) sizes.push_back(nn);
  for (mp_size_t nn : sizes) {
    for (int rep = 0; rep < 3; ++rep) check_sqrtrem(random_top(rng, nn, rep == 2 ? 2 : 0));
    // A square, and one less, with a root of the matching size.
    Vec x = root_shape(rng, (nn + 1) / 2, rng.below(3) == 0 ? 2 : 0);
    if (nn % 2) x.back() = (x.back() >> 33) | 1;  // keep x^2 at nn limbs
    for (int d : {0, -1}) {
      Vec n = square_plus(x, d);
      check_sqrtrem(n);
    }
  }
}

// The remainder-free root on inputs built to reach each of its cases: the
// exact test (squares, squares minus one where the root's low half drops
// by one, squares plus one), and the overflowing quotient (low root half
// all ones, N = (x + 1)^2 - 1).
TEST(Sqrtrem, RemainderFreeCases) {
  Rng rng(6);
  for (mp_size_t xn = 5; xn <= 40; ++xn) {
    for (int shape = 0; shape < 6; ++shape) {
      for (int rep = 0; rep < 2; ++rep) {
        Vec x = root_shape(rng, xn, shape);
        // Low k bits zero so that Q'' shows no dropped bits.
        if (rep) x.back() = (x.back() >> rng.below(40)) | 1;
        for (int d = -2; d <= 4; ++d) {
          Vec n = square_plus(x, d);
          if (n.empty() || n.size() < static_cast<size_t>(SQRT_NOREM_DC_MIN)) continue;
          SCOPED_TRACE(show(n));
          const mp_size_t nn = static_cast<mp_size_t>(n.size());
          Guarded s(static_cast<size_t>((nn + 1) / 2));
          const mp_size_t e = mpn_sqrtrem(s.p(), nullptr, n.data(), nn);
          ASSERT_TRUE(s.intact());
          Vec want = x;  // (x + 1)^2 for d = 4
          want.push_back(0);
          if (d < 0) mpn_sub_1(want.data(), want.data(), xn + 1, 1);
          if (d == 4) mpn_add_1(want.data(), want.data(), xn + 1, 1);
          ASSERT_EQ(trimmed(s.value()), trimmed(want)) << "d=" << d;
          ASSERT_EQ(e != 0, d != 0 && d != 4) << "d=" << d;
        }
      }
    }
  }
}

// --------------------------------------------- the kernel root directly

// sqrtrem_dc with guarded scratch of m/2 + 1 limbs and the early exit: an
// early 1 must come with a root whose bits above the dropped ones are
// right, and only when the root is inexact.
TEST(SqrtremDc, ScratchAndEarlyExit) {
  Rng rng(7);
  for (mp_size_t m = 1; m <= 48; ++m) {
    for (int rep = 0; rep < 12; ++rep) {
      Vec n = random_vec(rng, 2 * m, rep % 5);
      n.back() |= limb(1) << 62;
      if (rep % 3 == 0) {  // a square
        Vec x = random_top(rng, m, 0);
        x.back() |= limb(1) << 63;
        if (rep % 2) x[0] &= ~limb(0) << 20;
        n = ref_mul(x, x);
      }
      SCOPED_TRACE(show(n));
      const unsigned k = static_cast<unsigned>(rng.below(64));
      const limb approx = k ? (limb(1) << k) - 2 : 0;
      Guarded s(static_cast<size_t>(m)), sc(static_cast<size_t>(m / 2 + 1)), w(static_cast<size_t>(2 * m));
      std::copy(n.begin(), n.end(), w.p());
      const limb cy = zrv::sqrtrem_dc(s.p(), w.p(), m, approx, sc.p());
      ASSERT_TRUE(s.intact() && sc.intact() && w.intact());
      // Reference from the full form.
      Vec s_ref(static_cast<size_t>(m)), r_ref(static_cast<size_t>(2 * m));
      const mp_size_t rn = mpn_sqrtrem(s_ref.data(), r_ref.data(), n.data(), 2 * m);
      Vec got = s.value();
      if (approx == 0) {
        ASSERT_EQ(got, s_ref);
        Vec r = w.value();
        r.resize(static_cast<size_t>(m));
        r.push_back(cy);
        r_ref.resize(static_cast<size_t>(rn));
        ASSERT_EQ(trimmed(r), r_ref);
      } else {
        // An early 1 claims the root of N / 4^k inexact.
        if (cy) {
          ASSERT_TRUE(rn != 0 || (s_ref[0] & ((limb(1) << k) - 1)) != 0) << "early exit on a square";
        }
        mpn_rshift(got.data(), got.data(), m, k);
        mpn_rshift(s_ref.data(), s_ref.data(), m, k);
        ASSERT_EQ(got, s_ref);
      }
    }
  }
}

// The remainder-free kernel root from tn = 3, every shift and parity.
TEST(SqrtDc, SmallSizesEveryShift) {
  Rng rng(8);
  for (mp_size_t tn = 3; tn <= 20; ++tn) {
    for (int odd = 0; odd <= 1; ++odd) {
      for (unsigned c = 0; c < 32; c += 1 + static_cast<unsigned>(rng.below(4))) {
        const mp_size_t nn = 2 * tn - odd;
        for (int rep = 0; rep < 4; ++rep) {
          Vec n;
          if (rep < 2) {
            n = random_top(rng, nn, rep ? 2 : 0);
          } else {
            Vec x = root_shape(rng, tn, rep == 2 ? 0 : 2);
            n = square_plus(x, rep == 2 ? 0 : -1);
            n.resize(static_cast<size_t>(nn), 0);
          }
          n.back() = (n.back() | (limb(1) << 62)) >> (2 * c);
          if (n.back() == 0) n.back() = 1;
          SCOPED_TRACE(show(n));
          Guarded s(static_cast<size_t>(tn));
          const int e = zrv::sqrt_dc(s.p(), n.data(), tn, static_cast<unsigned>(zrv::count_leading_zeros(n.back()) / 2), odd);
          ASSERT_TRUE(s.intact());
          bool ok;
          Vec r = root_remainder(n, s.value(), ok);
          ASSERT_TRUE(ok) << "not the root";
          ASSERT_EQ(e != 0, !r.empty());
        }
      }
    }
  }
}

// ------------------------------------------------------- mpn_is_square

bool is_square_mod(limb r, limb d) {
  for (limb x = 0; x < d; ++x)
    if (x * x % d == r % d) return true;
  return false;
}

// Each residue filter agrees with "r mod d is a square modulo d": this
// catches a wrong bit in a map or a wrong inverse.
TEST(IsSquare, ResidueFiltersMatchDefinition) {
  const limb ds[4] = {91, 85, 9, 97};
  Rng rng(9);
  for (int i = 0; i < 4; ++i) {
    for (limb r = 0; r < 2000; ++r) ASSERT_EQ(zrv::square_residue_ok(r, i), is_square_mod(r, ds[i])) << ds[i] << " " << r;
    for (int rep = 0; rep < 20000; ++rep) {
      const limb r = rng() >> 15;
      ASSERT_EQ(zrv::square_residue_ok(r, i), is_square_mod(r, ds[i])) << ds[i] << " " << r;
    }
  }
}

TEST(IsSquare, SquaresAndNonSquares) {
  Rng rng(10);
  // Small values, among them squares that are 36, 48 and 50 modulo 97.
  for (limb v = 1; v < 20000; ++v) {
    limb s = 0;
    while ((s + 1) * (s + 1) <= v) ++s;
    ASSERT_EQ(mpn_is_square(&v, 1), s * s == v) << v;
  }
  for (limb v : {limb(36), limb(103 * 103), limb(1) << 62, ((limb(1) << 32) - 1) * ((limb(1) << 32) - 1)})
    ASSERT_EQ(mpn_is_square(&v, 1), 1) << v;
  for (mp_size_t xn = 1; xn <= 20; ++xn) {
    for (int shape = 0; shape < 6; ++shape) {
      Vec x = root_shape(rng, xn, shape);
      for (int d = -1; d <= 1; ++d) {
        Vec n = square_plus(x, d);
        if (n.empty()) continue;
        ASSERT_EQ(mpn_is_square(n.data(), static_cast<mp_size_t>(n.size())), d == 0) << show(n) << " d=" << d;
      }
    }
  }
}

// Numbers x^2 m for a non-square m that passes every filter: only the root
// can reject them; and numbers rejected by each filter in turn.
TEST(IsSquare, FilterPassingNonSquaresAndEachFilter) {
  auto passes = [](limb m) {
    if (!is_square_mod(m % 256, 256)) return -1;
    const limb ds[4] = {91, 85, 9, 97};
    for (int i = 0; i < 4; ++i)
      if (!is_square_mod(m, ds[i])) return i;
    return 4;
  };
  // First non-square passing every filter, and first non-squares stopped
  // by each filter with the low byte a square modulo 256.
  limb through = 0, stopped[4] = {0, 0, 0, 0};
  for (limb m = 2; through == 0 || !stopped[0] || !stopped[1] || !stopped[2] || !stopped[3]; ++m) {
    limb s = 0;
    while ((s + 1) * (s + 1) <= m) ++s;
    if (s * s == m) continue;
    const int p = passes(m);
    if (p == 4 && !through) through = m;
    if (p >= 0 && p < 4 && !stopped[p]) stopped[p] = m;
  }
  Rng rng(11);
  for (mp_size_t xn = 1; xn <= 12; ++xn) {
    Vec x = random_top(rng, xn, 0);
    for (limb m : {through, stopped[0], stopped[1], stopped[2], stopped[3]}) {
      Vec sq = ref_mul(x, x);
      Vec n(sq.size() + 1, 0);
      n[sq.size()] = mpn_mul_1(n.data(), sq.data(), static_cast<mp_size_t>(sq.size()), m);
      n = trimmed(n);
      ASSERT_EQ(mpn_is_square(n.data(), static_cast<mp_size_t>(n.size())), 0) << m << " " << show(n);
    }
    // And a square times a square stays a square.
    Vec sq = ref_mul(x, x);
    Vec n(sq.size() + 1, 0);
    n[sq.size()] = mpn_mul_1(n.data(), sq.data(), static_cast<mp_size_t>(sq.size()), 36);
    n = trimmed(n);
    ASSERT_EQ(mpn_is_square(n.data(), static_cast<mp_size_t>(n.size())), 1);
  }
}
