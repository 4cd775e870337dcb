// Limb-vector primitives against simple references: every length from 1
// to 64 (and a few larger, across the unrolled bodies), operands that are
// random, all ones, all zeros, runs of ones and zeros, and single bits;
// exact and permitted partial overlap; and the edge values that matter.

#include "support/limbs.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

using zrv::limb;
using zrv::u128;
using Vec = std::vector<limb>;
constexpr limb ONES = ~limb(0);

std::mt19937_64 rng(20261215);

enum class Pattern { Random, Ones, Zeros, Runs, SingleBit, TopOnly };
const Pattern kPatterns[] = {Pattern::Random, Pattern::Ones, Pattern::Zeros,
                             Pattern::Runs, Pattern::SingleBit, Pattern::TopOnly};

// n limbs of the pattern (TopOnly: zero but for an all-ones top limb).
Vec make(mp_size_t n, Pattern p) {
  static constexpr zt::LimbShape SHAPE_OF[] = {zt::LimbShape::Uniform, zt::LimbShape::Ones, zt::LimbShape::Zeros,
                                           zt::LimbShape::Runs, zt::LimbShape::SingleBit, zt::LimbShape::Zeros};
  Vec v = zt::random_limbs(rng, n, SHAPE_OF[static_cast<int>(p)]);
  if (p == Pattern::TopOnly) v[n - 1] = ONES;
  return v;
}

using zt::hex;

// --- references: one limb at a time, written for clarity --------------

limb ref_add(Vec &r, const Vec &u, const Vec &v, limb c) {
  // Each limb is added in 128 bits, so the largest sum (ONES + ONES + 1 = 2^65 - 1) still fits.
  // The low 64 bits give the result limb and the high part gives the next carry, 0 or 1. The
  // length comes from u, so v and r need at least u.size() limbs.
  for (size_t i = 0; i < u.size(); ++i) {
    u128 s = u128(u[i]) + v[i] + c;
    r[i] = limb(s);
    c = limb(s >> 64);
  }
  return c;
}

limb ref_sub(Vec &r, const Vec &u, const Vec &v, limb b) {
  for (size_t i = 0; i < u.size(); ++i) {
    // The 128-bit difference wraps when u[i] < v[i] + b, which fills bits 64 and up with ones, so
    // masking with 1 gives a borrow of 0 or 1. For example, 0 - 1 - 0 gives the limb ONES and a
    // borrow of 1.
    u128 d = u128(u[i]) - v[i] - b;
    r[i] = limb(d);
    b = limb(d >> 64) & 1;
  }
  return b;
}

// r = u * v + r0 (r0 = 0 for plain product); returns the high limb.
limb ref_mul_acc(Vec &r, const Vec &u, limb v, const Vec *acc, limb c) {
  for (size_t i = 0; i < u.size(); ++i) {
    // This cannot overflow 128 bits: u*v is at most 2^128 - 2^65 + 1, and the carry and the
    // accumulator limb each add at most 2^64 - 1, so the total stays at or below 2^128 - 1.
    u128 p = u128(u[i]) * v + c + (acc ? (*acc)[i] : 0);
    r[i] = limb(p);
    c = limb(p >> 64);
  }
  return c;
}

// Shift a vector left by s bits into n+1 limbs.
Vec ref_shl(const Vec &u, unsigned s) {
  // The extra top limb catches the bits shifted out of u's top limb. Each shifted limb splits into
  // a low part, ORed into r[i], and a high part, ORed into r[i+1]; the parts that neighbouring
  // limbs give one slot never share bits.
  Vec r(u.size() + 1, 0);
  for (size_t i = 0; i < u.size(); ++i) {
    u128 x = u128(u[i]) << s;
    r[i] |= limb(x);
    r[i + 1] |= limb(x >> 64);
  }
  return r;
}

TEST(Primitives, AddSubAgainstReference) {
  for (mp_size_t n = 1; n <= 70; ++n)
    for (Pattern pu : kPatterns)
      for (Pattern pv : kPatterns) {
        // Every pair of the six patterns is tried, so each length gets 36 operand combinations.
        Vec u = make(n, pu), v = make(n, pv), r(n), e(n);
        // A carry-in of 0 goes through the plain entry and a carry-in of 1 through the carry-in
        // entry, so the "c" forms are only exercised with a carry of 1.
        for (limb cin = 0; cin <= 1; ++cin) {
          limb ec = ref_add(e, u, v, cin);
          limb c = cin ? mpn_add_nc(r.data(), u.data(), v.data(), n, cin) : mpn_add_n(r.data(), u.data(), v.data(), n);
          ASSERT_EQ(c, ec) << n << " u=" << hex(u) << " v=" << hex(v);
          ASSERT_EQ(r, e) << n;
          // e and r are reused: the subtraction overwrites the addition's expected and actual
          // results.
          ec = ref_sub(e, u, v, cin);
          c = cin ? mpn_sub_nc(r.data(), u.data(), v.data(), n, cin) : mpn_sub_n(r.data(), u.data(), v.data(), n);
          ASSERT_EQ(c, ec) << n << " u=" << hex(u) << " v=" << hex(v);
          ASSERT_EQ(r, e) << n;
        }
        // In place: rp == up and rp == vp.
        Vec w = u;
        // The add with rp == vp reuses this expected carry, because u and v are not changed
        // between the two calls.
        limb ec = ref_add(e, u, v, 0);
        ASSERT_EQ(mpn_add_n(w.data(), w.data(), v.data(), n), ec);
        ASSERT_EQ(w, e);
        w = v;
        ASSERT_EQ(mpn_add_n(w.data(), u.data(), w.data(), n), ec);
        ASSERT_EQ(w, e);
        w = v;
        ec = ref_sub(e, u, v, 0);
        ASSERT_EQ(mpn_sub_n(w.data(), u.data(), w.data(), n), ec);
        ASSERT_EQ(w, e);
      }
}

TEST(Primitives, UnbalancedAddSubAndLimbOperand) {
  for (mp_size_t un = 1; un <= 40; ++un)
    for (mp_size_t vn = 0; vn <= un; ++vn)
      for (Pattern pu : kPatterns) {
        // When vn is 0, v is empty and its data() is passed with a size of 0.
        Vec u = make(un, pu), v = vn ? make(vn, Pattern::Random) : Vec{};
        // Zero-extending v to un limbs lets the equal-length references compute the unbalanced
        // result.
        Vec vx = v;
        vx.resize(un, 0);
        // Filling r with 0xdead makes any result limb the function leaves unwritten show up as a
        // mismatch.
        Vec r(un, 0xdead), e(un);
        limb ec = ref_add(e, u, vx, 0);
        ASSERT_EQ(mpn_add(r.data(), u.data(), un, v.data(), vn), ec) << un << "," << vn;
        ASSERT_EQ(r, e);
        ec = ref_sub(e, u, vx, 0);
        ASSERT_EQ(mpn_sub(r.data(), u.data(), un, v.data(), vn), ec) << un << "," << vn;
        ASSERT_EQ(r, e);
        // In place with rp == up.
        Vec w = u;
        // ec still holds the borrow from the out-of-place subtraction of the same operands.
        ASSERT_EQ(mpn_sub(w.data(), w.data(), un, v.data(), vn), ec);
        ASSERT_EQ(w, e);
      }
  for (mp_size_t n = 1; n <= 40; ++n)
    for (Pattern pu : kPatterns)
      for (limb x : {limb(0), limb(1), ONES, limb(rng())}) {
        Vec u = make(n, pu), vx(n, 0), r(n), e(n);
        // vx carries x in its low limb and zeros above, so the equal-length reference computes the
        // same thing as adding or subtracting one limb.
        vx[0] = x;
        limb ec = ref_add(e, u, vx, 0);
        ASSERT_EQ(mpn_add_1(r.data(), u.data(), n, x), ec);
        ASSERT_EQ(r, e);
        ec = ref_sub(e, u, vx, 0);
        ASSERT_EQ(mpn_sub_1(r.data(), u.data(), n, x), ec);
        ASSERT_EQ(r, e);
        Vec w = u;
        ASSERT_EQ(mpn_sub_1(w.data(), w.data(), n, x), ec);
        ASSERT_EQ(w, e);
      }
}

TEST(Primitives, SingleLimbProducts) {
  for (mp_size_t n = 1; n <= 70; ++n)
    for (Pattern pu : kPatterns)
      for (limb v : {limb(0), limb(1), limb(2), ONES, ONES - 1, limb(1) << 63, limb(rng())}) {
        // a is a random accumulator for addmul and submul.
        Vec u = make(n, pu), a = make(n, Pattern::Random), r(n), e(n);
        limb ec = ref_mul_acc(e, u, v, nullptr, 0);
        ASSERT_EQ(mpn_mul_1(r.data(), u.data(), n, v), ec);
        ASSERT_EQ(r, e);
        // ONES is the largest carry-in; the bound noted in ref_mul_acc keeps it exact even when v
        // is ONES.
        ec = ref_mul_acc(e, u, v, nullptr, ONES);
        ASSERT_EQ(mpn_mul_1c(r.data(), u.data(), n, v, ONES), ec);
        ASSERT_EQ(r, e);
        ec = ref_mul_acc(e, u, v, &a, 0);
        // addmul adds into rp, so r must first be loaded with a.
        r = a;
        ASSERT_EQ(mpn_addmul_1(r.data(), u.data(), n, v), ec) << n;
        ASSERT_EQ(r, e);
        // submul: a - u*v = e with borrow: check (r + u*v) == a + borrow*B^n.
        r = a;
        limb borrow = mpn_submul_1(r.data(), u.data(), n, v);
        Vec back(n);
        // Using r as the accumulator computes r + u*v exactly. If submul is right, that sum equals
        // a + borrow*B^n, so its low n limbs must equal a and its returned high limb must equal
        // the borrow.
        limb hi = ref_mul_acc(back, u, v, &r, 0);
        ASSERT_EQ(back, a) << n;
        ASSERT_EQ(hi, borrow) << n;
        // In place: rp == up.
        Vec w = u;
        // e is recomputed because the addmul check above overwrote it.
        ec = ref_mul_acc(e, u, v, nullptr, 0);
        ASSERT_EQ(mpn_mul_1(w.data(), w.data(), n, v), ec);
        ASSERT_EQ(w, e);
      }
}

TEST(Primitives, ShiftsAgainstReference) {
  for (mp_size_t n = 1; n <= 66; ++n)
    for (Pattern pu : kPatterns)
      for (unsigned s : {1u, 2u, 7u, 31u, 32u, 63u}) {
        Vec u = make(n, pu), r(n);
        Vec e = ref_shl(u, s);
        // The value returned is the bits pushed out of the top limb, which the reference holds in
        // its extra limb e[n].
        ASSERT_EQ(mpn_lshift(r.data(), u.data(), n, s), e[n]);
        ASSERT_TRUE(std::equal(r.begin(), r.end(), e.begin())) << n << " " << s;
        // rshift: (u << (64 - s)) >> 64 gives the result; the low limb out.
        Vec f = ref_shl(u, 64 - s);
        // For example, u = {1} and s = 1 give f = {1<<63, 0}: the call returns 1<<63, and the
        // result limb is f[1] = 0.
        ASSERT_EQ(mpn_rshift(r.data(), u.data(), n, s), f[0]);
        ASSERT_TRUE(std::equal(r.begin(), r.end(), f.begin() + 1)) << n << " " << s;
      }
}

TEST(Primitives, OverlapRules) {
  for (mp_size_t n = 1; n <= 20; ++n)
    for (mp_size_t off = 0; off <= 3; ++off) {
      Vec u = make(n, Pattern::Random);
      // lshift and copyd may write at or above the source.
      Vec buf(n + off, 0);
      std::copy(u.begin(), u.end(), buf.begin());
      Vec e = ref_shl(u, 13);
      limb out = mpn_lshift(buf.data() + off, buf.data(), n, 13);
      ASSERT_EQ(out, e[n]);
      ASSERT_TRUE(std::equal(e.begin(), e.begin() + n, buf.begin() + off)) << n << " " << off;
      // The buffer is cleared and the source reloaded because the shift overwrote it.
      std::fill(buf.begin(), buf.end(), 0);
      std::copy(u.begin(), u.end(), buf.begin());
      mpn_copyd(buf.data() + off, buf.data(), n);
      ASSERT_TRUE(std::equal(u.begin(), u.end(), buf.begin() + off));
      // rshift and copyi may write at or below the source.
      Vec buf2(n + off, 0);
      // Here the layout is mirrored: the source sits at offset off and the destination at the
      // start.
      std::copy(u.begin(), u.end(), buf2.begin() + off);
      // Shifting left by 51 and dropping the low limb is the right shift by 13 that the call
      // performs.
      Vec f = ref_shl(u, 64 - 13);
      out = mpn_rshift(buf2.data(), buf2.data() + off, n, 13);
      ASSERT_EQ(out, f[0]);
      ASSERT_TRUE(std::equal(f.begin() + 1, f.end(), buf2.begin())) << n << " " << off;
      std::copy(u.begin(), u.end(), buf2.begin() + off);
      mpn_copyi(buf2.data(), buf2.data() + off, n);
      ASSERT_TRUE(std::equal(u.begin(), u.end(), buf2.begin()));
    }
}

TEST(Primitives, LogicNegComCmp) {
  for (mp_size_t n = 1; n <= 40; ++n)
    for (Pattern pu : kPatterns)
      for (Pattern pv : kPatterns) {
        Vec u = make(n, pu), v = make(n, pv), r(n);
        mpn_and_n(r.data(), u.data(), v.data(), n);
        for (mp_size_t i = 0; i < n; ++i) ASSERT_EQ(r[i], u[i] & v[i]);
        mpn_andn_n(r.data(), u.data(), v.data(), n);
        for (mp_size_t i = 0; i < n; ++i) ASSERT_EQ(r[i], u[i] & ~v[i]);
        mpn_ior_n(r.data(), u.data(), v.data(), n);
        for (mp_size_t i = 0; i < n; ++i) ASSERT_EQ(r[i], u[i] | v[i]);
        Vec w = u;
        mpn_xor_n(w.data(), w.data(), v.data(), n);
        for (mp_size_t i = 0; i < n; ++i) ASSERT_EQ(w[i], u[i] ^ v[i]);
        mpn_com(r.data(), u.data(), n);
        for (mp_size_t i = 0; i < n; ++i) ASSERT_EQ(r[i], ~u[i]);
        // neg: u + neg(u) == 0 mod B^n, return 1 iff u != 0.
        limb ret = mpn_neg(r.data(), u.data(), n);
        Vec z(n), zero(n, 0);
        // The carry out of ref_add is ignored: it is 1 for any nonzero u, while the low n limbs
        // must be zero for every u.
        ref_add(z, u, r, 0);
        ASSERT_EQ(z, zero);
        // mpn_zero_p is used here as the reference for "u != 0"; the last assertion below checks
        // it against a direct comparison.
        ASSERT_EQ(ret, limb(!mpn_zero_p(u.data(), n)));
        // cmp agrees with the comparison of the values.
        int c = 0;
        // The reference walks from the top limb down and stops at the first difference, giving -1,
        // 0 or 1. The loop needs i to be signed so that i >= 0 can become false.
        for (mp_size_t i = n - 1; i >= 0 && c == 0; --i) c = u[i] < v[i] ? -1 : u[i] > v[i];
        ASSERT_EQ(mpn_cmp(u.data(), v.data(), n), c);
        ASSERT_EQ(mpn_zero_p(u.data(), n), u == zero ? 1 : 0);
      }
}

TEST(Primitives, PopcountAndHamdist) {
  // The lengths sit on either side of 8, 16 and 64.
  for (mp_size_t n : {1, 2, 7, 8, 9, 15, 16, 17, 63, 64, 65, 200}) {
    for (Pattern pu : kPatterns) {
      Vec u = make(n, pu), v = make(n, Pattern::Random);
      mp_bitcnt_t pc = 0, hd = 0;
      for (mp_size_t i = 0; i < n; ++i) {
        pc += std::popcount(u[i]);
        hd += std::popcount(u[i] ^ v[i]);
      }
      ASSERT_EQ(mpn_popcount(u.data(), n), pc) << n;
      ASSERT_EQ(mpn_hamdist(u.data(), v.data(), n), hd) << n;
    }
  }
  Vec ones(8192, ONES);
  // 8192 limbs of 64 set bits give 524288, and 8191 limbs give 524224.
  EXPECT_EQ(mpn_popcount(ones.data(), 8192), 524288u);
  EXPECT_EQ(mpn_popcount(ones.data(), 8191), 524224u);
  Vec zeros(20000, 0);
  Vec big(20000, ONES);
  // All 20000 limbs differ in all 64 bits, so the distance is 1280000.
  EXPECT_EQ(mpn_hamdist(big.data(), zeros.data(), 20000), 20000u * 64);
  // A length of 0 counts nothing.
  EXPECT_EQ(mpn_popcount(zeros.data(), 0), 0u);
}

// up + k*vp and friends, against a reference built from shifts and adds.
TEST(Primitives, ShiftAndAddForms) {
  for (mp_size_t n = 1; n <= 40; ++n)
    for (Pattern pu : kPatterns)
      for (Pattern pv : kPatterns) {
        Vec u = make(n, pu), v = make(n, pv);
        for (unsigned s : {1u, 2u}) {
          // sv is v shifted left by s over n+1 limbs; svn is its low n limbs and sv[n] the bits
          // pushed out.
          Vec sv = ref_shl(v, s);  // n+1 limbs
          Vec svn(sv.begin(), sv.begin() + n);
          Vec e(n), r(n);
          // The expected return is the top limb of u + (v << s): the carry from the low limbs plus
          // the shifted-out bits. That is at most 1 + 3 when s is 2.
          limb ec = ref_add(e, u, svn, 0) + sv[n];
          limb got = s == 1 ? mpn_addlsh1_n(r.data(), u.data(), v.data(), n) : mpn_addlsh2_n(r.data(), u.data(), v.data(), n);
          ASSERT_EQ(got, ec);
          ASSERT_EQ(r, e);
          // u - (v << s) borrows both the limb-level borrow and the shifted-out bits, so the two
          // add.
          ec = ref_sub(e, u, svn, 0) + sv[n];
          Vec w = u;  // in place on up
          got = s == 1 ? mpn_sublsh1_n(w.data(), w.data(), v.data(), n) : mpn_sublsh2_n(w.data(), w.data(), v.data(), n);
          ASSERT_EQ(got, ec);
          ASSERT_EQ(w, e);
          // (v << s) - u has a top part equal to sv[n] minus the borrow of svn - u. This can be
          // -1, hence the signed type: for u = 1, v = 0 it is 0 - 1.
          mp_limb_signed_t es = mp_limb_signed_t(sv[n]) - mp_limb_signed_t(ref_sub(e, svn, u, 0));
          w = v;  // in place on vp
          mp_limb_signed_t gs = s == 1 ? mpn_rsblsh1_n(w.data(), u.data(), w.data(), n) : mpn_rsblsh2_n(w.data(), u.data(), w.data(), n);
          ASSERT_EQ(gs, es);
          ASSERT_EQ(w, e);
        }
        // Halved sum and difference.
        Vec e(n + 1), r(n);
        Vec sum(n);
        limb c = ref_add(sum, u, v, 0);
        // The full sum has n+1 limbs, with the carry c on top; the function halves it and returns
        // the bit shifted out, which is the sum's lowest bit.
        limb got = mpn_rsh1add_n(r.data(), u.data(), v.data(), n);
        ASSERT_EQ(got, sum[0] & 1);
        sum.push_back(c);
        // Shifting the (n+1)-limb sum left by 63 and dropping its low limb is a right shift by 1;
        // limbs 1..n are the result, with the carry landing in the top bit.
        Vec half = ref_shl(sum, 63);  // sum << 63, take limbs 1..n
        ASSERT_TRUE(std::equal(r.begin(), r.end(), half.begin() + 1)) << n;
        Vec diff(n);
        limb b = ref_sub(diff, u, v, 0);
        Vec w = u;
        got = mpn_rsh1sub_n(w.data(), w.data(), v.data(), n);
        ASSERT_EQ(got, diff[0] & 1);
        // The borrow sits above the difference, so after halving it becomes the result's top bit.
        diff.push_back(b);
        half = ref_shl(diff, 63);
        ASSERT_TRUE(std::equal(w.begin(), w.end(), half.begin() + 1)) << n;
      }
}

// The edge values listed for the primitives, each with its expected output.
TEST(Primitives, EdgeValues) {
  {
    Vec a(3, ONES), b(3, ONES), r(3);
    // 2*(B^3 - 1) = B^3 + (B^3 - 2), which gives a carry of 1 and the limbs ONES-1, ONES, ONES.
    EXPECT_EQ(mpn_add_n(r.data(), a.data(), b.data(), 3), 1u);
    EXPECT_EQ(r, (Vec{ONES - 1, ONES, ONES}));
  }
  {
    Vec a{5, 6}, r{0, 0};
    // With vn = 0 a null second operand is never read, and up is copied to rp with no carry.
    EXPECT_EQ(mpn_add(r.data(), a.data(), 2, nullptr, 0), 0u);
    EXPECT_EQ(r, a);
    Vec ones(4, ONES), z(4);
    // (B^4 - 1) + 1 = B^4, so the carry ripples through every limb and leaves zeros with a carry
    // of 1.
    EXPECT_EQ(mpn_add_1(z.data(), ones.data(), 4, 1), 1u);
    EXPECT_EQ(z, Vec(4, 0));
  }
  {
    Vec a{0, 0, 5}, r(3);
    // 5*B^2 - 1 = 4*B^2 + (B^2 - 1): the borrow ripples through two zero limbs and stops at the 5.
    EXPECT_EQ(mpn_sub_1(r.data(), a.data(), 3, 1), 0u);
    EXPECT_EQ(r, (Vec{ONES, ONES, 4}));
    Vec z(3, 0);
    // 0 - 1 wraps to all ones with a borrow of 1.
    EXPECT_EQ(mpn_sub_1(r.data(), z.data(), 3, 1), 1u);
    EXPECT_EQ(r, Vec(3, ONES));
  }
  {
    Vec z(2, 0), r(2, 7);
    // The negation of zero returns 0 and writes zeros over r's sevens.
    EXPECT_EQ(mpn_neg(r.data(), z.data(), 2), 0u);
    EXPECT_EQ(r, Vec(2, 0));
    Vec one{1, 0};
    // -1 mod B^2 is B^2 - 1, so both limbs are all ones.
    EXPECT_EQ(mpn_neg(r.data(), one.data(), 2), 1u);
    EXPECT_EQ(r, Vec(2, ONES));
  }
  {
    limb one = 1, two = 2, r;
    // 1 << 63 stays in the limb and nothing leaves; 2 << 63 = 2^64 leaves the limb entirely and
    // returns 1.
    EXPECT_EQ(mpn_lshift(&r, &one, 1, 63), 0u);
    EXPECT_EQ(r, limb(1) << 63);
    EXPECT_EQ(mpn_lshift(&r, &two, 1, 63), 1u);
    EXPECT_EQ(r, 0u);
    // 1 >> 1 is 0, and the dropped bit is returned left-aligned as 1 << 63.
    EXPECT_EQ(mpn_rshift(&r, &one, 1, 1), limb(1) << 63);
    EXPECT_EQ(r, 0u);
  }
  {
    Vec a{1, 2}, b{9, 1};
    // A length of 0 compares as equal. With 2 limbs the top limbs decide (2 > 1), even though the
    // low limbs say 1 < 9.
    EXPECT_EQ(mpn_cmp(a.data(), b.data(), 0), 0);
    EXPECT_EQ(mpn_cmp(a.data(), b.data(), 2), 1);
  }
  {
    limb u = 1, v = 0, r;
    // 2*0 - 1 = -1 leaves the limb ONES and returns -1.
    EXPECT_EQ(mpn_rsblsh1_n(&r, &u, &v, 1), -1);
    EXPECT_EQ(r, ONES);
    u = 0;
    v = 1;
    // The 65-bit value -1 (all ones) halved gives ONES, and the bit shifted out is 1.
    EXPECT_EQ(mpn_rsh1sub_n(&r, &u, &v, 1), 1u);
    EXPECT_EQ(r, ONES);
  }
  {
    Vec z(5, 9);
    mpn_zero(z.data(), 5);
    EXPECT_EQ(z, Vec(5, 0));
    // A count of 0 is only checked to be accepted; nothing is compared after it.
    mpn_zero(z.data(), 0);
  }
}

}  // namespace
