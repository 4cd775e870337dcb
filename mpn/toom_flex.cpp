// Flexible 6-way and 8-way Toom-Cook products and the 6- and 8-way squares.
//
// Split counts.  The operands are cut into p and q pieces of n limbs (tops
// s and t) with p/q close to an/bn, so that one routine covers balanced and
// moderately unbalanced operands.  The product polynomial has degree
// D = p + q - 2.  The points 0, +-1, +-2, +-4, +-1/2, +-1/4 (6-way; also
// +-8, +-1/8 for 8-way) determine a polynomial of degree 10 (14), which is
// D when p + q is even.  When p + q is odd (half) the degree is one more
// and the value at infinity, the product of the top pieces, is the extra
// point.  If the top piece of the operand that would
// make p + q odd turns out empty, that operand simply loses a piece.
//
// Points come in pairs +-x: a and b are evaluated at both (one routine
// returns both values and the sign of the negative one), the two pointwise
// products are formed, and mpn_toom_couple folds them into one vector of
// 3n+1 limbs (odd part / 2^ps + even part / 2^ns X), so an interpolation
// over the pairs (mpn_toom_interp12, mpn_toom_interp16) finishes the job.
// The powers ps, ns divide out the point's own power of two, which keeps
// every vector the same shape; for the points 2^-e the evaluations are
// scaled by 2^(e deg) to stay integral, which is why the half case shifts
// those pairs by one step more.
//
// Layout (limbs).  Coupled vectors live partly in r (at 3n, 7n, 11n, where
// the interpolation wants them) and partly in scratch:
//
//   scratch: [ r5 | r3 | r1 ]  or  [ r7 | r5 | r3 | r1 ]   (3n+1 each)
//            [ b(+x) n+1 ] [ recursion of the pointwise products ... ]
//   r:       [ P(0) 2n | .. | r4 at 3n | .. | r2 at 7n | .. | P(inf) ]   6-way
//            [ P(0) 2n | .. | r6 at 3n | r4 at 7n | r2 at 11n | P(inf) ]  8-way
//
// A pair whose vector goes to scratch is evaluated in r, which is still
// free: [ a(x) | a(-x) | b(x) | b(-x) | product at -x ] from r[0].  A pair
// whose vector goes to r at offset o is evaluated around its own slot:
// |a(-x)|, |b(-x)| at r[o..o+2n+2), a(x) just above at r[o+2n+2..o+3n+3),
// b(x) in scratch; the product at -x goes to r[0..2n+2) first, then the
// product at +x lands on the slot, whose inputs no longer overlap it.
// The evaluation temporary shares the recursion area (or the space of the
// product at -x), both free while evaluating.

#include "zrv-impl.h"
#include "mpn/mul.h"

using namespace zrv;

namespace {

enum class Pt { pm1, pm2, pow2, invpow2 };

struct Point {
  Pt kind;
  unsigned shift;
  unsigned ps, ns;  // couple divisors
  mp_ptr slot;      // coupled vector, 3n+1 limbs
  bool in_r;        // slot inside the product area
};

// Value of a (k + 1 pieces, top hn limbs) at +x and |value at -x|;
// returns 1 when the value at -x is negative.
int eval_at(const Point &pt, mp_ptr xp, mp_ptr xm, unsigned k, mp_srcptr a, mp_size_t n, mp_size_t hn,
            mp_ptr tmp) {
  limb sign;
  switch (pt.kind) {
    case Pt::pm1:
      sign = k == 3 ? mpn_toom_eval_cubic_pm1(xp, xm, a, n, hn, tmp) : mpn_toom_eval_pm1(xp, xm, k, a, n, hn, tmp);
      break;
    case Pt::pm2:
      sign = mpn_toom_eval_pm2(xp, xm, k, a, n, hn, tmp);
      break;
    case Pt::pow2:
      sign = mpn_toom_eval_pm_pow2(xp, xm, k, a, n, hn, pt.shift, tmp);
      break;
    default:
      sign = mpn_toom_eval_pm_invpow2(xp, xm, k, a, n, hn, pt.shift, tmp);
      break;
  }
  return sign != 0;
}

// Pointwise products (n limbs each): the split chosen by size.
void mul_rec6(mp_ptr r, mp_srcptr x, mp_srcptr y, mp_size_t n, mp_ptr ws) {
  if (n < MUL_TOOM3_MIN)
    mpn_mul_karatsuba(r, x, n, y, n, ws);
  else if (n < MUL_TOOM4_MIN)
    mpn_mul_toom3x3(r, x, n, y, n, ws);
  else if (n < MUL_TOOM6_MIN)
    mpn_mul_toom4x4(r, x, n, y, n, ws);
  else
    mpn_mul_toom6_flex(r, x, n, y, n, ws);
}

void mul_rec8(mp_ptr r, mp_srcptr x, mp_srcptr y, mp_size_t n, mp_ptr ws) {
  if (n < MUL_TOOM6_MIN)
    mul_rec6(r, x, y, n, ws);
  else if (n < MUL_TOOM8_MIN)
    mpn_mul_toom6_flex(r, x, n, y, n, ws);
  else
    mpn_mul_toom8_flex(r, x, n, y, n, ws);
}

void sqr_rec6(mp_ptr r, mp_srcptr x, mp_size_t n, mp_ptr ws) { mpn_sqr_karatsuba(r, x, n, ws); }

void sqr_rec8(mp_ptr r, mp_srcptr x, mp_size_t n, mp_ptr ws) {
  if (n < SQR_TOOM3_MIN)
    mpn_sqr_karatsuba(r, x, n, ws);
  else if (n < SQR_TOOM4_MIN)
    mpn_sqr_toom3(r, x, n, ws);
  else if (n < SQR_TOOM6_MIN)
    mpn_sqr_toom4(r, x, n, ws);
  else if (n < SQR_TOOM8_MIN)
    mpn_sqr_toom6(r, x, n, ws);
  else
    mpn_sqr_toom8(r, x, n, ws);
}

using MulRec = void (*)(mp_ptr, mp_srcptr, mp_srcptr, mp_size_t, mp_ptr);
using SqrRec = void (*)(mp_ptr, mp_srcptr, mp_size_t, mp_ptr);

struct Split {
  mp_srcptr a, b;
  mp_size_t n, s, t;
  unsigned da, db;  // degrees (pieces - 1)
  int half;
  mp_ptr r, bx, ws;  // product area, b(+x) home, recursion scratch
};

// One pair of points of a product: evaluate, multiply, couple into the slot.
void product_pair(const Split &c, const Point &pt, MulRec mul) {
  const mp_size_t n = c.n, n1 = n + 1;
  mp_ptr ap, am, bp, bm, m, tmp;
  if (!pt.in_r) {
    ap = c.r, am = c.r + n1, bp = c.r + 2 * n1, bm = c.r + 3 * n1, m = c.r + 4 * n1, tmp = m;
  } else {
    am = pt.slot, bm = pt.slot + n1, ap = pt.slot + 2 * n1, bp = c.bx, m = c.r, tmp = c.ws;
  }
  int neg = eval_at(pt, ap, am, c.da, c.a, n, c.s, tmp) ^ eval_at(pt, bp, bm, c.db, c.b, n, c.t, tmp);
  mul(m, am, bm, n1, c.ws);
  mul(pt.slot, ap, bp, n1, c.ws);
  mpn_toom_couple(pt.slot, 2 * n + 1, m, neg, n, pt.ps, pt.ns);
}

void square_pair(const Split &c, const Point &pt, SqrRec sqr) {
  const mp_size_t n = c.n, n1 = n + 1;
  mp_ptr ap, am, m, tmp;
  if (!pt.in_r) {
    ap = c.r, am = c.r + n1, m = c.r + 2 * n1, tmp = m;
  } else {
    am = pt.slot, ap = pt.slot + 2 * n1, m = c.r, tmp = c.ws;
  }
  eval_at(pt, ap, am, c.da, c.a, n, c.s, tmp);
  sqr(m, am, n1, c.ws);
  sqr(pt.slot, ap, n1, c.ws);
  mpn_toom_couple(pt.slot, 2 * n + 1, m, 0, n, pt.ps, pt.ns);
}

// Piece counts (p, q), piece size and tops; p + q odd sets half unless a
// top piece comes out empty, in which case that operand drops a piece.
void choose_split(Split &c, mp_size_t an, mp_size_t bn, unsigned p, unsigned q) {
  c.n = 1 + (mp_size_t(q) * an < mp_size_t(p) * bn ? (bn - 1) / q : (an - 1) / p);
  c.s = an - mp_size_t(p - 1) * c.n;
  c.t = bn - mp_size_t(q - 1) * c.n;
  c.half = (p + q) & 1;
  if (c.half && c.s <= 0) {
    c.half = 0;
    --p;
    c.s += c.n;
  } else if (c.half && c.t <= 0) {
    c.half = 0;
    --q;
    c.t += c.n;
  }
  c.da = p - 1;
  c.db = q - 1;
  ZRV_ASSERT(0 < c.s && c.s <= c.n && 0 < c.t && c.t <= c.n);
}

}  // namespace

extern "C" {

// {r, an+bn} = {a, an} * {b, bn}, an >= bn, by the flexible 6-way split.
void mpn_mul_toom6_flex(mp_ptr r, mp_srcptr a, mp_size_t an, mp_srcptr b, mp_size_t bn,
                           mp_ptr scratch) noexcept {
  Split c{a, b, 0, 0, 0, 0, 0, 0, r, nullptr, nullptr};
  if (17 * an < 18 * bn) {
    c.n = 1 + (an - 1) / 6;
    c.s = an - 5 * c.n;
    c.t = bn - 5 * c.n;
    c.da = c.db = 5;
    ZRV_ASSERT(0 < c.t && c.t <= c.s);
  } else {
    unsigned p, q;
    if (90 * an < 119 * bn) p = 7, q = 6;
    else if (85 * an < 126 * bn) p = 7, q = 5;
    else if (18 * an < 34 * bn) p = 8, q = 5;
    else if (17 * an < 36 * bn) p = 8, q = 4;
    else p = 9, q = 4;
    choose_split(c, an, bn, p, q);
  }
  const mp_size_t n = c.n, m3 = 3 * n + 1;
  const unsigned h = unsigned(c.half);
  ZRV_ASSERT(c.s + c.t >= 3);  // a(x) of the last slot ends at r[10n+3)
  mp_ptr r5 = scratch, r3 = scratch + m3, r1 = scratch + 2 * m3;
  c.bx = scratch + 3 * m3;
  c.ws = c.bx + n + 1;

  const Point pts[] = {
      {Pt::invpow2, 1, 1 + h, h, r5, false},
      {Pt::pm1, 0, 0, 0, r3, false},
      {Pt::pow2, 2, 2, 4, r1, false},
      {Pt::invpow2, 2, h ? 4u : 2u, 2 * h, r + 3 * n, true},
      {Pt::pm2, 0, 1, 2, r + 7 * n, true},
  };
  for (const Point &pt : pts) product_pair(c, pt, mul_rec6);
  mul_rec6(r, a, b, n, c.ws);
  if (c.half) mul_any(r + 11 * n, a + c.da * n, c.s, b + c.db * n, c.t);

  mpn_toom_interp12(r, r1, r3, r5, n, c.s + c.t, c.half, nullptr);
}

// {r, an+bn} = {a, an} * {b, bn}, an >= bn, by the flexible 8-way split.
void mpn_mul_toom8_flex(mp_ptr r, mp_srcptr a, mp_size_t an, mp_srcptr b, mp_size_t bn,
                           mp_ptr scratch) noexcept {
  Split c{a, b, 0, 0, 0, 0, 0, 0, r, nullptr, nullptr};
  if (an == bn || 10 * an < 21 * (bn >> 1)) {
    c.n = 1 + ((an - 1) >> 3);
    c.s = an - 7 * c.n;
    c.t = bn - 7 * c.n;
    c.da = c.db = 7;
    ZRV_ASSERT(0 < c.t && c.t <= c.s);
  } else {
    unsigned p, q;
    if (13 * an < 16 * bn) p = 9, q = 8;
    else if (10 * an < 27 * (bn >> 1)) p = 9, q = 7;
    else if (10 * an < 33 * (bn >> 1)) p = 10, q = 7;
    else if (4 * an < 7 * bn) p = 10, q = 6;
    else if (6 * an < 13 * bn) p = 11, q = 6;
    else if (4 * an < 9 * bn) p = 11, q = 5;
    else if (7 * an < 20 * bn) p = 12, q = 5;
    else if (9 * an < 28 * bn) p = 12, q = 4;
    else p = 13, q = 4;
    choose_split(c, an, bn, p, q);
  }
  const mp_size_t n = c.n, m3 = 3 * n + 1;
  const unsigned h = unsigned(c.half);
  ZRV_ASSERT(c.s + c.t >= 3);  // a(x) of the last slot ends at r[14n+3)
  mp_ptr r7 = scratch, r5 = scratch + m3, r3 = scratch + 2 * m3, r1 = scratch + 3 * m3;
  c.bx = scratch + 4 * m3;
  c.ws = c.bx + n + 1;

  const Point pts[] = {
      {Pt::invpow2, 3, h ? 6u : 3u, 3 * h, r7, false},
      {Pt::invpow2, 2, h ? 4u : 2u, 2 * h, r5, false},
      {Pt::pm2, 0, 1, 2, r3, false},
      {Pt::pow2, 3, 3, 6, r1, false},
      {Pt::invpow2, 1, h + 1, h, r + 3 * n, true},
      {Pt::pm1, 0, 0, 0, r + 7 * n, true},
      {Pt::pow2, 2, 2, 4, r + 11 * n, true},
  };
  for (const Point &pt : pts) product_pair(c, pt, mul_rec8);
  mul_rec8(r, a, b, n, c.ws);
  if (c.half) mul_any(r + 15 * n, a + c.da * n, c.s, b + c.db * n, c.t);

  mpn_toom_interp16(r, r1, r3, r5, r7, n, c.s + c.t, c.half, nullptr);
}

// {r, 2an} = {a, an}^2 by the 6-way split; every square by the 2-way one.
void mpn_sqr_toom6(mp_ptr r, mp_srcptr a, mp_size_t an, mp_ptr scratch) noexcept {
  Split c{a, a, 0, 0, 0, 5, 5, 0, r, nullptr, nullptr};
  c.n = 1 + (an - 1) / 6;
  c.s = c.t = an - 5 * c.n;
  const mp_size_t n = c.n, m3 = 3 * n + 1;
  mp_ptr r5 = scratch, r3 = scratch + m3, r1 = scratch + 2 * m3;
  c.ws = scratch + 3 * m3;

  const Point pts[] = {
      {Pt::invpow2, 1, 1, 0, r5, false},      {Pt::pm1, 0, 0, 0, r3, false},
      {Pt::pow2, 2, 2, 4, r1, false},         {Pt::invpow2, 2, 2, 0, r + 3 * n, true},
      {Pt::pm2, 0, 1, 2, r + 7 * n, true},
  };
  for (const Point &pt : pts) square_pair(c, pt, sqr_rec6);
  sqr_rec6(r, a, n, c.ws);

  mpn_toom_interp12(r, r1, r3, r5, n, 2 * c.s, 0, nullptr);
}

// {r, 2an} = {a, an}^2 by the 8-way split.
void mpn_sqr_toom8(mp_ptr r, mp_srcptr a, mp_size_t an, mp_ptr scratch) noexcept {
  Split c{a, a, 0, 0, 0, 7, 7, 0, r, nullptr, nullptr};
  c.n = 1 + ((an - 1) >> 3);
  c.s = c.t = an - 7 * c.n;
  const mp_size_t n = c.n, m3 = 3 * n + 1;
  mp_ptr r7 = scratch, r5 = scratch + m3, r3 = scratch + 2 * m3, r1 = scratch + 3 * m3;
  c.ws = scratch + 4 * m3;

  const Point pts[] = {
      {Pt::invpow2, 3, 3, 0, r7, false},       {Pt::invpow2, 2, 2, 0, r5, false},
      {Pt::pm2, 0, 1, 2, r3, false},           {Pt::pow2, 3, 3, 6, r1, false},
      {Pt::invpow2, 1, 1, 0, r + 3 * n, true}, {Pt::pm1, 0, 0, 0, r + 7 * n, true},
      {Pt::pow2, 2, 2, 4, r + 11 * n, true},
  };
  for (const Point &pt : pts) square_pair(c, pt, sqr_rec8);
  sqr_rec8(r, a, n, c.ws);

  mpn_toom_interp16(r, r1, r3, r5, r7, n, 2 * c.s, 0, nullptr);
}

}  // extern "C"
