// Modular exponentiation: REDC forms, conversion into Montgomery form,
// exponent bit extraction, odd-modulus powers, powers modulo B^n and the
// even-modulus combination.
//
// Every power is checked against plain left-to-right binary powering built
// from the reference product (mul_1/addmul_1) and mpn_tdiv_qr, at and
// around each size where the method changes (one limb, schoolbook below
// 14 limbs, word-by-word REDC up to 42, full-inverse REDC from 43) and at
// the exponent lengths where the window size changes.  Results and scratch
// areas are guarded by canary limbs.

#include "support/div_cases.h"
#include "mpn/powm.h"

#include <gtest/gtest.h>

using namespace divtest;

namespace {

mp_size_t sz(const Vec &v) { return static_cast<mp_size_t>(v.size()); }

// {a} mod {m} as an m.size()-limb vector.
Vec ref_mod(const Vec &a, const Vec &m) {
  const mp_size_t n = sz(m);
  Vec r(m.size(), 0);
  const mp_size_t an = zrv::normalize(a.data(), sz(a));
  if (an < n) {
    std::copy(a.begin(), a.begin() + an, r.begin());
    return r;
  }
  Vec q(static_cast<size_t>(an - n + 1));
  mpn_tdiv_qr(q.data(), r.data(), 0, a.data(), an, m.data(), n);
  return r;
}

// b^e mod m by left-to-right binary powering; e != 0.
Vec ref_powm(const Vec &b, const Vec &e, const Vec &m) {
  const Vec bm = ref_mod(b, m);
  Vec r(m.size(), 0);
  r[0] = 1;
  r = ref_mod(r, m);
  const mp_bitcnt_t eb = zrv::exponent_bits(e.data(), sz(e));
  for (mp_bitcnt_t i = eb; i-- > 0;) {
    r = ref_mod(ref_mul(r, r), m);
    if (zrv::exponent_bit(e.data(), i)) r = ref_mod(ref_mul(r, bm), m);
  }
  return r;
}

// b^e mod B^n, b of n limbs.
Vec ref_pow_low(const Vec &b, const Vec &e, size_t n) {
  Vec r(n, 0);
  r[0] = 1;
  const mp_bitcnt_t eb = zrv::exponent_bits(e.data(), sz(e));
  for (mp_bitcnt_t i = eb; i-- > 0;) {
    r = ref_mul(r, r);
    r.resize(n);
    if (zrv::exponent_bit(e.data(), i)) {
      r = ref_mul(r, b);
      r.resize(n);
    }
  }
  return r;
}

// Odd modulus of n limbs in several shapes.
Vec odd_modulus(Rng &r, mp_size_t n, int shape) {
  Vec m;
  switch (shape % 5) {
    case 0:
      m = random_top(r, n, 0);
      break;
    case 1:
      m.assign(static_cast<size_t>(n), ~limb(0));  // B^n - 1
      break;
    case 2:
      m = random_top(r, n, 2);  // runs of ones and zeros
      break;
    case 3:
      m = random_vec(r, n, 0);
      m.back() = 1;  // top limb 1
      break;
    default:
      m = random_top(r, n, 4);  // sparse
      break;
  }
  m[0] |= 1;
  return m;
}

// Exponents of exactly bits bits, in several shapes: random, all ones,
// one bit at each end with zeros between, sparse.
Vec exponent(Rng &r, mp_bitcnt_t bits, int shape) {
  const mp_size_t en = static_cast<mp_size_t>((bits + 63) / 64);
  Vec e;
  switch (shape % 4) {
    case 0:
      e = random_vec(r, en, 0);
      break;
    case 1:
      e.assign(static_cast<size_t>(en), ~limb(0));
      break;
    case 2:
      e.assign(static_cast<size_t>(en), 0);
      e[0] = 1;
      break;
    default:
      e = random_vec(r, en, 2);
      break;
  }
  const unsigned top = static_cast<unsigned>((bits - 1) % 64);
  limb &t = e.back();
  if (top < 63) t &= (limb(2) << top) - 1;
  t |= limb(1) << top;
  return e;
}

Vec limbs(std::initializer_list<limb> v) { return Vec(v); }

std::string describe_pow(const Vec &b, const Vec &e, const Vec &m) {
  std::string s = "bn=" + std::to_string(b.size()) + " en=" + std::to_string(e.size()) + " n=" +
                  std::to_string(m.size());
  if (b.size() + e.size() + m.size() < 30) s += " b=" + hex(b) + " e=" + hex(e) + " m=" + hex(m);
  return s;
}

// mpn_powm_odd on guarded buffers of exactly the advertised sizes.
void check_powm_odd(const Vec &b, const Vec &e, const Vec &m) {
  const mp_size_t n = sz(m);
  Guarded r(m.size()), tp(static_cast<size_t>(mpn_powm_odd_scratch(n)));
  mpn_powm_odd(r.p(), b.data(), sz(b), e.data(), sz(e), m.data(), n, tp.p());
  ASSERT_TRUE(r.intact() && tp.intact()) << "canary " << describe_pow(b, e, m);
  ASSERT_EQ(hex(r.value()), hex(ref_powm(b, e, m))) << describe_pow(b, e, m);
}

void check_even(const Vec &b, const Vec &e, const Vec &m) {
  const mp_size_t n = sz(m);
  Guarded r(m.size()), tp(static_cast<size_t>(mpn_powm_even_combine_scratch(m.data(), n)));
  mpn_powm_even_combine(r.p(), b.data(), sz(b), e.data(), sz(e), m.data(), n, tp.p());
  ASSERT_TRUE(r.intact() && tp.intact()) << "canary " << describe_pow(b, e, m);
  ASSERT_EQ(hex(r.value()), hex(ref_powm(b, e, m))) << describe_pow(b, e, m);
}

TEST(GetBits, MatchesBitByBit) {
  Rng r(11);
  for (int t = 0; t < 40; ++t) {
    const mp_size_t en = 1 + static_cast<mp_size_t>(r.below(4));
    Vec e = random_vec(r, en);
    for (mp_bitcnt_t bi = 0; bi <= static_cast<mp_bitcnt_t>(64 * en); ++bi) {
      for (unsigned w : {1u, 2u, 5u, 10u, 31u, 63u, 64u}) {
        limb want = 0;
        const mp_bitcnt_t lo = bi < w ? 0 : bi - w;
        for (mp_bitcnt_t i = bi; i-- > lo;) want = (want << 1) | zrv::exponent_bit(e.data(), i);
        ASSERT_EQ(mpn_getbits(e.data(), bi, w), want) << "bi=" << bi << " w=" << w << " e=" << hex(e);
      }
    }
  }
}

// r + cy B^n is congruent to u / R and below B^n + m.
TEST(Redc, SingleCongruence) {
  Rng r(21);
  for (mp_size_t n = 1; n <= 20; ++n) {
    for (int t = 0; t < 12; ++t) {
      Vec m = odd_modulus(r, n, t);
      Vec u = t == 5 ? Vec(static_cast<size_t>(2 * n), ~limb(0)) : random_vec(r, 2 * n);
      Vec uc = u;
      Guarded res(static_cast<size_t>(n));
      limb cy = mpn_redc_single(res.p(), uc.data(), m.data(), n, -mpn_limb_inverse(m[0]));
      ASSERT_TRUE(res.intact());
      ASSERT_LE(cy, 1u);
      Vec v = res.value();
      v.push_back(cy);
      // (r + cy B^n) R - u = 0 mod m, and r + cy B^n < B^n + m.
      Vec shifted(static_cast<size_t>(n), 0);
      shifted.insert(shifted.end(), v.begin(), v.end());
      ASSERT_EQ(hex(ref_mod(shifted, m)), hex(ref_mod(u, m))) << "n=" << n << " m=" << hex(m) << " u=" << hex(u);
      if (cy) {
        Vec bm(static_cast<size_t>(n), 0);
        bm.push_back(1);
        Vec lim = add_vals(bm, m);
        ASSERT_LT(cmp_vals(v, lim), 0);
      }
    }
  }
}

// r < m and r R = u (mod m) for u < m R, at every size up to the switch
// and at sizes where the wrapped product halves several times or uses
// the FFT (from 631 limbs).
TEST(Redc, FullReducesCompletely) {
  Rng r(31);
  const mp_size_t G = POWM_MUL_GENERAL_MIN, F = REDC_FULL_MIN, A4 = MUL_WRAP_ALIGN4_MIN, A8 = MUL_WRAP_ALIGN8_MIN,
                  I = BINVERT_NEWTON_MIN;
  for (mp_size_t n : {mp_size_t(1), mp_size_t(2), mp_size_t(3), mp_size_t(8), MUL_WRAP_RECURSE_MIN - 1,
                      MUL_WRAP_RECURSE_MIN, MUL_WRAP_RECURSE_MIN + 1, G - 1, G, mp_size_t(17), A4 - 1, A4, F - 2,
                      F - 1, F, F + 1, A8 - 1, A8, A8 + 1, mp_size_t(100), I - 1, I, mp_size_t(250),
                      2 * MUL_FERMAT_FFT_MIN + 8, mp_size_t(700)}) {
    for (int t = 0; t < (n > 200 ? 3 : 8); ++t) {
      Vec m = odd_modulus(r, n, t);
      // u = u_hi R + u_lo with u_hi < m: random, or the largest, m R - 1.
      Vec u = random_vec(r, 2 * n, t % 3 == 2 ? 3 : 0);
      if (t == 1) {
        std::copy(m.begin(), m.end(), u.begin() + n);
        std::fill(u.begin(), u.begin() + n, ~limb(0));
        mpn_sub_1(u.data() + n, u.data() + n, n, 1);
      } else {
        Vec hi(u.begin() + n, u.end());
        hi = ref_mod(hi, m);
        std::copy(hi.begin(), hi.end(), u.begin() + n);
      }
      Vec inv(static_cast<size_t>(n)), scratch(static_cast<size_t>(mpn_inverse_mod_bpow_scratch(n)));
      mpn_inverse_mod_bpow(inv.data(), m.data(), n, scratch.data());
      Guarded res(static_cast<size_t>(n));
      mpn_redc_full(res.p(), u.data(), m.data(), n, inv.data());
      ASSERT_TRUE(res.intact());
      Vec v = res.value();
      ASSERT_LT(cmp_vals(v, m), 0) << "n=" << n;
      Vec shifted(static_cast<size_t>(n), 0);
      shifted.insert(shifted.end(), v.begin(), v.end());
      ASSERT_EQ(hex(ref_mod(shifted, m)), hex(ref_mod(u, m))) << "n=" << n << " t=" << t;
    }
  }
}

TEST(Redc, ToMontgomery) {
  Rng r(41);
  for (mp_size_t n : {1, 2, 5, 13, 43}) {
    for (mp_size_t bn : {mp_size_t(1), n - 1, n, n + 1, 2 * n + 3}) {
      if (bn < 1) continue;
      Vec m = odd_modulus(r, n, static_cast<int>(bn));
      Vec b = random_top(r, bn);
      Guarded res(static_cast<size_t>(n));
      mpn_to_montgomery(res.p(), b.data(), bn, m.data(), n);
      ASSERT_TRUE(res.intact());
      Vec shifted(static_cast<size_t>(n), 0);
      shifted.insert(shifted.end(), b.begin(), b.end());
      ASSERT_EQ(hex(res.value()), hex(ref_mod(shifted, m))) << "n=" << n << " bn=" << bn;
    }
  }
}

// Every product and reduction form: one limb, schoolbook, general
// products with word-by-word REDC, full-inverse REDC; bases shorter than,
// as long as and longer than the modulus; several exponent shapes.
TEST(PowmOdd, ReductionFormsAndSizes) {
  Rng r(51);
  // Around each switch of either kernel set (mpn/kernel_select.h).
  std::vector<mp_size_t> ns = {1, 2, 3, 60};
  for (mp_size_t sw : {POWM_MUL_GENERAL_MIN, REDC_FULL_MIN, POWM_MUL_GENERAL_MIN_X86, REDC_FULL_MIN_X86})
    for (mp_size_t d : {-2, -1, 0, 1}) ns.push_back(sw + d);
  if (long_tests())
    for (mp_size_t n = 4; n <= 90; ++n) ns.push_back(n);
  for (mp_size_t n : ns) {
    for (int t = 0; t < 10; ++t) {
      Vec m = odd_modulus(r, n, t);
      const mp_size_t bn = std::max<mp_size_t>(1, t % 3 == 0 ? n : t % 3 == 1 ? n + 2 : n / 2);
      Vec b = random_top(r, bn);
      const mp_bitcnt_t eb = n <= 15 ? 1 + r.below(700) : 1 + r.below(200);
      check_powm_odd(b, exponent(r, eb, t), m);
    }
  }
}

// Exponent lengths at each window-size change (POWM_WINDOW_LIMIT[k] and
// one bit more), in every shape, including windows that end in zero bits.
TEST(PowmOdd, WindowBreakpoints) {
  Rng r(61);
  std::vector<mp_bitcnt_t> lens = {1, 2, 3};
  const size_t limits = long_tests() ? 10 : 8;  // the long run adds exponents of 11521 and 28161 bits
  for (size_t k = 1; k < limits && k < std::size(POWM_WINDOW_LIMIT); ++k) {
    const mp_bitcnt_t b = POWM_WINDOW_LIMIT[k];
    if (b < 600) lens.push_back(b - 1);
    lens.push_back(b);
    lens.push_back(b + 1);
    if (b < 600) lens.push_back(b + 2);
  }
  for (mp_bitcnt_t eb : lens) {
    for (int shape = 0; shape < 4; ++shape) {
      for (mp_size_t n : {1, 2, 14}) {
        if (eb > 700 && n > 2) continue;
        Vec m = odd_modulus(r, n, shape);
        check_powm_odd(random_top(r, n), exponent(r, eb, shape), m);
      }
    }
  }
}

// Special values: m = 1, B - 1, B^n - 1; bases 0 mod m, equal to m,
// 1, m - 1; exponents 1 and 2.
TEST(PowmOdd, SpecialValues) {
  Rng r(71);
  check_powm_odd(limbs({5}), limbs({3}), limbs({1}));
  check_powm_odd(limbs({~limb(0) - 1}), limbs({~limb(0)}), limbs({~limb(0)}));
  for (mp_size_t n : {1, 2, 13, 14, 42, 43}) {
    Vec ones(static_cast<size_t>(n), ~limb(0));
    Vec m = odd_modulus(r, n, 0);
    Vec e = exponent(r, 100, 0);
    check_powm_odd(random_top(r, n), e, ones);
    check_powm_odd(m, e, m);                    // b = m: 0
    Vec km = ref_mul(m, limbs({7}));            // b = 7m: 0
    check_powm_odd(Vec(km.begin(), km.begin() + zrv::normalize(km.data(), sz(km))), e, m);
    check_powm_odd(limbs({1}), e, m);           // 1
    Vec mm1 = m;
    mm1[0] -= 1;                                // m - 1 (m odd: no borrow)
    if (zrv::normalize(mm1.data(), n) == n) {
      check_powm_odd(mm1, e, m);                // (-1)^e
      check_powm_odd(mm1, limbs({2}), m);
    }
    check_powm_odd(random_top(r, n + 1), limbs({1}), m);  // b mod m
    check_powm_odd(random_top(r, n), limbs({2}), m);
  }
}

// b^e = 0 mod m with b != 0 mod m (m = x^2, b = x): the Montgomery value
// may end as a nonzero multiple of m, and converting it back gives m
// itself before the final subtraction.
TEST(PowmOdd, ZeroPowerOfNonzeroBase) {
  Rng r(75);
  const limb p40 = 12157665459056928801ULL;  // 3^40
  check_powm_odd(limbs({3486784401ULL}), limbs({2}), limbs({p40}));      // 3^20
  check_powm_odd(limbs({3486784401ULL * 2}), limbs({3}), limbs({p40}));
  for (mp_size_t xn : {1, 3, 7, 8, 21, 22, 30}) {
    for (int t = 0; t < 3; ++t) {
      Vec x = odd_modulus(r, xn, t);
      Vec m = ref_mul(x, x);
      m.resize(static_cast<size_t>(zrv::normalize(m.data(), sz(m))));
      check_powm_odd(x, limbs({2 + static_cast<limb>(t)}), m);
      check_powm_odd(x, exponent(r, 70, t), m);
    }
  }
}

TEST(PowmOdd, ResultMayEqualBase) {
  Rng r(81);
  for (mp_size_t n : {1, 5, 20, 45}) {
    Vec m = odd_modulus(r, n, 0), b = random_top(r, n), e = exponent(r, 150, 0);
    Vec want = ref_powm(b, e, m);
    Vec tp(static_cast<size_t>(mpn_powm_odd_scratch(n)));
    mpn_powm_odd(b.data(), b.data(), n, e.data(), sz(e), m.data(), n, tp.data());
    ASSERT_EQ(hex(b), hex(want)) << "n=" << n;
  }
}

// Larger moduli: inverses by Newton steps (from 194 limbs) and wrapped
// products through the FFT (from 631 limbs).
TEST(PowmOdd, LargeModuli) {
  Rng r(91);
  std::vector<mp_size_t> ns = {100, 200, 700};
  if (long_tests()) ns.insert(ns.end(), {400, 1300});
  for (mp_size_t n : ns) {
    Vec m = odd_modulus(r, n, 0);
    check_powm_odd(random_top(r, n), exponent(r, 40, 0), m);
    // Exponent as long as the modulus where the reference powering stays
    // quick, 2000 bits above.
    if (n <= 100 || long_tests())
      check_powm_odd(random_top(r, n), exponent(r, n <= 400 ? 64 * n : 2000, 3), m);
  }
}

// Powers modulo B^n: the k = 1 path (exponents up to 7 bits), e = 2 (no
// window loop after the table), windows of every size up to 1794 bits,
// multi-limb exponents; r may equal b.
TEST(PowLow, MatchesTruncatedPowers) {
  Rng r(101);
  for (mp_size_t n : {mp_size_t(1), mp_size_t(2), mp_size_t(3), mp_size_t(4), mp_size_t(5), mp_size_t(10),
                      MUL_LOW_SPLIT_MIN - 1, MUL_LOW_SPLIT_MIN, MUL_LOW_SPLIT_BANDS[0]}) {
    for (mp_bitcnt_t eb : {mp_bitcnt_t(1), mp_bitcnt_t(2), mp_bitcnt_t(3), POWM_WINDOW_LIMIT[1], POWM_WINDOW_LIMIT[1] + 1,
                           POWM_WINDOW_LIMIT[2], POWM_WINDOW_LIMIT[2] + 1, POWM_WINDOW_LIMIT[3], POWM_WINDOW_LIMIT[3] + 1,
                           POWM_WINDOW_LIMIT[4], POWM_WINDOW_LIMIT[4] + 1, mp_bitcnt_t(700), POWM_WINDOW_LIMIT[6] + 1}) {
      for (int shape = 0; shape < 4; ++shape) {
        if (n > 10 && eb > 300 && shape != 0) continue;
        Vec b = random_vec(r, n, shape == 3 ? 3 : 0);
        Vec e = eb == 2 ? limbs({2}) : exponent(r, eb, shape);
        Vec want = ref_pow_low(b, e, static_cast<size_t>(n));
        Guarded res(static_cast<size_t>(n)), tp(static_cast<size_t>(mpn_pow_low_scratch(n)));
        mpn_pow_low(res.p(), b.data(), e.data(), sz(e), n, tp.p());
        ASSERT_TRUE(res.intact() && tp.intact());
        ASSERT_EQ(hex(res.value()), hex(want)) << "n=" << n << " eb=" << eb << " shape=" << shape;
        Vec bb = b;
        mpn_pow_low(bb.data(), bb.data(), e.data(), sz(e), n, tp.p());
        ASSERT_EQ(hex(bb), hex(want)) << "aliased n=" << n << " eb=" << eb;
      }
    }
  }
}

// Even moduli split into an odd part and a power of two.
TEST(PowmEven, PowersOfTwoAndSplits) {
  Rng r(111);
  std::vector<Vec> mods;
  for (unsigned t : {1u, 2u, 63u, 64u, 65u, 127u, 128u, 129u, 200u}) {  // m = 2^t (odd part 1)
    Vec m(t / 64 + 1, 0);
    m.back() = limb(1) << (t % 64);
    mods.push_back(m);
  }
  mods.push_back(limbs({0, 3}));                  // 3 * 2^64: one zero limb, c = 0
  mods.push_back(limbs({0, 0, 5, 9}));            // two zero limbs, odd part of 2 limbs
  mods.push_back(limbs({limb(6) << 60, 1}));      // shifted top limb vanishes
  mods.push_back(limbs({0, 2}));                  // 2^65
  mods.push_back(limbs({0, 0, 5}));               // odd part (1 limb) shorter than the power of two (2)
  mods.push_back(limbs({0x10, 0, 0, 1}));         // odd part of 3 limbs, top limb 1 before the shift
  for (mp_size_t n : {1, 2, 3, 14, 43, 44, 50}) {
    Vec m = random_top(r, n);
    m[0] &= ~limb(1);
    if (m[0] == 0 && n == 1) m[0] = 2;
    mods.push_back(m);
    Vec z = random_top(r, n);                     // low zero limbs, then an even limb
    for (mp_size_t i = 0; i < n / 2; ++i) z[static_cast<size_t>(i)] = 0;
    z[static_cast<size_t>(n / 2)] = n / 2 + 1 < n ? z[static_cast<size_t>(n / 2)] << 7 : limb(1) << 40;
    if (z[static_cast<size_t>(n / 2)] == 0) z[static_cast<size_t>(n / 2)] = 128;
    mods.push_back(z);
  }
  mods.push_back(odd_modulus(r, 3, 0));           // odd: no split
  for (const Vec &m : mods) {
    const mp_size_t n = sz(m);
    for (int t = 0; t < 6; ++t) {
      Vec b = random_top(r, t == 5 ? n + 2 : std::max<mp_size_t>(1, n - static_cast<mp_size_t>(t % 2)));
      if (t % 3 == 1) b[0] |= 1;
      if (t % 3 == 2) b[0] &= ~limb(1);
      check_even(b, exponent(r, 1 + r.below(300), t), m);
    }
    check_even(limbs({3}), limbs({1}), m);
    check_even(limbs({2}), limbs({2}), m);
    check_even(m, limbs({5}), m);  // b = m
  }
}

// An even base whose power reaches the power of two exactly at e l = t
// (l = trailing zeros of b counted up to 3): just below, exactly at, and
// above; also multi-limb exponents with an even base.
TEST(PowmEven, EvenBaseAtPowerOfTwoBoundary) {
  Rng r(121);
  for (unsigned t : {6u, 64u, 96u, 130u}) {
    for (limb low : {limb(2), limb(4), limb(8), limb(6), limb(24), limb(48)}) {
      Vec m = random_top(r, t / 64 + 2);
      m[0] |= 1;
      // m_odd (2 + t/64 limbs) times 2^t.
      Vec sh(t / 64, 0);
      sh.insert(sh.end(), m.begin(), m.end());
      sh.push_back(0);
      if (t % 64) mpn_lshift(sh.data() + t / 64, sh.data() + t / 64, sz(m) + 1, t % 64);
      sh.resize(static_cast<size_t>(zrv::normalize(sh.data(), sz(sh))));
      const unsigned l = std::min(3, std::countr_zero(low));
      for (limb e0 : {limb(t / l - 1), limb(t / l), limb((t + l - 1) / l), limb(t / l + 1)}) {
        if (e0 == 0) continue;
        Vec b = random_top(r, 2);
        b[0] = (b[0] & ~limb(63)) | low;
        check_even(b, limbs({e0}), sh);
      }
      check_even(limbs({low}), limbs({1, 1}), sh);
    }
  }
}

}  // namespace
