// k-th roots (mpn_rootrem) and powers of a limb vector (mpn_pow_limb_vec).
//
// Every root S of U is checked by the definition, S^k <= U < (S+1)^k, with
// the powers formed by a schoolbook reference (mul_1/addmul_1 only), and
// every remainder against U - S^k.  Each operand runs through both forms
// (with the remainder; without it, which for long inputs takes the padded
// approximate path).  Operands: random vectors of every style, exact powers
// and their neighbours (where the corrections of the Newton steps happen),
// roots whose low limb is 0, 1 or 2 after padding (where the approximate
// path decides whether to correct), the switch to the padded path at
// un = 3k - 1 / 3k + 1, exponents at the input's bit length (root 1 or 2)
// and roots of 9 and 10 bits (no Newton step / one step).  Outputs are
// guarded by canary limbs.

#include "support/div_cases.h"

#include <gtest/gtest.h>

using namespace divtest;

namespace {

Vec ref_pow(const Vec &x, limb k) {
  Vec r{1}, b = trimmed(x);
  if (b.empty()) return k == 0 ? Vec{1} : Vec{};
  for (; k != 0; k >>= 1) {
    if (k & 1) r = trimmed(ref_mul(r, b));
    if (k > 1) b = trimmed(ref_mul(b, b));
  }
  return r;
}

Vec sub_vals(const Vec &a, const Vec &b) {  // a - b, a >= b
  Vec r = a, bb = b;
  bb.resize(a.size(), 0);
  mpn_sub_n(r.data(), a.data(), bb.data(), static_cast<mp_size_t>(a.size()));
  return trimmed(r);
}

Vec add_small(const Vec &a, long s) {  // a + s (a + s >= 0)
  Vec r = a;
  r.push_back(0);
  if (s >= 0)
    mpn_add_1(r.data(), r.data(), static_cast<mp_size_t>(r.size()), static_cast<limb>(s));
  else
    mpn_sub_1(r.data(), r.data(), static_cast<mp_size_t>(r.size()), static_cast<limb>(-s));
  return trimmed(r);
}

mp_size_t root_limbs(mp_size_t un, limb k) { return k >= limb(un) ? 1 : (un - 1) / static_cast<mp_size_t>(k) + 1; }

// Runs mpn_rootrem on u (top limb nonzero) with and without the remainder.
void check_root(const Vec &u, limb k) {
  const mp_size_t un = static_cast<mp_size_t>(u.size()), tn = root_limbs(un, k);
  SCOPED_TRACE("k=" + std::to_string(k) + " un=" + std::to_string(un) + (un <= 8 ? " u=" + hex(u) : ""));
  Guarded s(static_cast<size_t>(tn)), r(static_cast<size_t>(un));
  Vec uc = u;
  const mp_size_t rn = mpn_rootrem(s.p(), r.p(), uc.data(), un, k);
  ASSERT_TRUE(s.intact() && r.intact());
  ASSERT_EQ(uc, u) << "input changed";
  const Vec root = trimmed(s.value());
  const Vec pw = ref_pow(root, k);
  ASSERT_LE(cmp_vals(pw, u), 0) << "root too large: " << hex(root);
  const limb ubits = static_cast<limb>(un) * 64 - static_cast<limb>(zrv::count_leading_zeros(u.back()));
  if (k >= ubits)  // 2^k > u: the root is 1 (and (1+1)^k too large to form)
    ASSERT_EQ(root, Vec{1});
  else
    ASSERT_GT(cmp_vals(ref_pow(add_small(root, 1), k), u), 0) << "root too small: " << hex(root);
  const Vec want_r = sub_vals(u, pw);
  ASSERT_EQ(rn, static_cast<mp_size_t>(want_r.size()));
  ASSERT_EQ(cmp_vals(Vec(r.p(), r.p() + rn), want_r), 0);

  Guarded s2(static_cast<size_t>(tn));
  const mp_size_t flag = mpn_rootrem(s2.p(), nullptr, uc.data(), un, k);
  ASSERT_TRUE(s2.intact());
  ASSERT_EQ(uc, u);
  ASSERT_EQ(s2.value(), s.value()) << "root without remainder differs";
  ASSERT_EQ(flag != 0, !want_r.empty());
}

const limb kExponents[] = {3, 4, 5, 6, 7, 8, 11, 13, 31, 63, 64, 65, 100, 127, 128, 129, 500};

TEST(RootRem, RandomOperandsEverySize) {
  Rng rng(1);
  for (limb k : kExponents)
    for (mp_size_t un = 1; un <= 40; ++un)
      for (int style = 0; style < 5; ++style) check_root(random_top(rng, un, style), k);
}

// x^k + s for s in -2..2 with x of every few bit lengths: the exact powers
// and their neighbours, including roots of 9 bits (no Newton step) and 10
// bits (one step), and for k = 1000 the precisions that step down by one.
TEST(RootRem, PowersAndNeighbours) {
  Rng rng(2);
  for (limb k : {3, 4, 5, 7, 10, 64, 65, 1000}) {
    const unsigned maxbits = k >= 500 ? 40 : static_cast<unsigned>(12000 / k);
    for (unsigned xb = 2; xb <= maxbits; xb += (xb < 80 ? 1 : 1 + static_cast<unsigned>(rng.below(40)))) {
      Vec x = random_top(rng, (xb + 63) / 64);
      x.back() &= (xb % 64) ? (limb(1) << (xb % 64)) - 1 : ~limb(0);
      x.back() |= limb(1) << ((xb - 1) % 64);
      if (rng.below(3) == 0) {  // all ones or a lone top bit
        Vec y(x.size(), rng.coin() ? ~limb(0) : 0);
        y.back() = x.back();
        x = y;
      }
      const Vec p = ref_pow(x, k);
      for (long s = -2; s <= 2; ++s) check_root(add_small(p, s), k);
    }
  }
}

// Long inputs without the remainder go through u B^k, whose root has an
// extra low limb; the last correction is skipped when that limb is >= 2.
// U = floor((x B + j)^k / B^k) puts the true low limb at j - 1 or j.
TEST(RootRem, PaddedRootLowLimb) {
  Rng rng(3);
  for (limb k : {3, 4, 5, 7, 9}) {
    for (int t = 0; t < 12; ++t) {
      Vec x = random_top(rng, 1 + static_cast<mp_size_t>(rng.below(12)), static_cast<int>(rng.below(5)));
      for (limb j : {limb(0), limb(1), limb(2), limb(3), ~limb(0)}) {
        Vec xb(x.size() + 1);
        xb[0] = j;
        std::copy(x.begin(), x.end(), xb.begin() + 1);
        Vec p = ref_pow(xb, k);
        Vec u(p.begin() + static_cast<long>(k), p.end());
        for (long s = -1; s <= 1; ++s) {
          Vec v = add_small(u, s);
          if (!v.empty()) check_root(v, k);
        }
      }
    }
  }
}

// The padded path starts at un = 3k + 1 ((un + 2)/3 > k).
TEST(RootRem, PaddedPathSwitch) {
  Rng rng(4);
  for (limb k = 3; k <= 12; ++k) {
    for (mp_size_t un = 3 * static_cast<mp_size_t>(k) - 2; un <= 3 * static_cast<mp_size_t>(k) + 2; ++un) {
      for (int style = 0; style < 5; ++style) check_root(random_top(rng, un, style), k);
      // An exact power of about un limbs, and its neighbours.
      Vec x = random_top(rng, root_limbs(un, k));
      Vec p = ref_pow(x, k);
      while (static_cast<mp_size_t>(p.size()) > un) {
        mpn_rshift(x.data(), x.data(), static_cast<mp_size_t>(x.size()), 1);
        x = trimmed(x);
        p = ref_pow(x, k);
      }
      for (long s = -1; s <= 1; ++s) check_root(add_small(p, s), k);
    }
  }
}

// k against the bit length: 2^k - 1 has root 1, 2^k root 2; huge k.
TEST(RootRem, ExponentNearBitLength) {
  for (limb k : {3, 63, 64, 65, 127, 128, 129, 1000, 4095}) {
    Vec p(static_cast<size_t>(k / 64 + 1), 0);
    p.back() = limb(1) << (k % 64);
    for (long s = -1; s <= 1; ++s) check_root(add_small(p, s), k);
  }
  for (limb k : {limb(1) << 40, ~limb(0)}) {
    check_root(Vec{1}, k);
    check_root(Vec{~limb(0), 5}, k);
  }
}

TEST(RootRem, LongRandom) {
  if (!long_tests()) GTEST_SKIP() << "set ZRV_LONG_TESTS=1";
  Rng rng(5);
  for (int t = 0; t < 400; ++t) {
    const limb k = 3 + rng.below(60);
    check_root(random_top(rng, 1 + static_cast<mp_size_t>(rng.below(600))), k);
  }
}

// mpn_pow_limb_vec against the reference power, r and tmp each of bn e
// limbs between canaries.
TEST(PowLimbVec, AgainstReference) {
  Rng rng(6);
  for (mp_size_t bn : {1, 2, 3, 5, 17}) {
    for (limb e : {0, 1, 2, 3, 4, 5, 7, 8, 13, 63, 64, 100, 255}) {
      for (int style = 0; style < 5; ++style) {
        const Vec b = random_top(rng, bn, style);
        const size_t full = static_cast<size_t>(bn) * std::max<limb>(e, 1);
        Guarded r(full), t(full);
        const mp_size_t n = mpn_pow_limb_vec(r.p(), b.data(), bn, e, t.p());
        ASSERT_TRUE(r.intact() && t.intact()) << "bn=" << bn << " e=" << e;
        const Vec want = ref_pow(b, e);
        ASSERT_EQ(n, static_cast<mp_size_t>(want.size())) << "bn=" << bn << " e=" << e;
        ASSERT_EQ(Vec(r.p(), r.p() + n), want) << "bn=" << bn << " e=" << e;
      }
    }
  }
}

}  // namespace
