// Evaluation of split operands at +x and -x, and the coupling of the two
// products at +x and -x.
//
// An operand is x0 + x1 X + ... + xk X^k with X = B^n; the pieces are n
// limbs except the top one, which has hn <= n limbs.  Every routine forms
// the sum E of the even-index terms and the sum O of the odd-index terms,
// both n+1 limbs (the weights and piece counts used keep them below
// B^(n+1)), and returns E + O at +x and |E - O| at -x with a sign word (all
// ones when E - O < 0).  The two outputs are written as E and O first and
// turned into E + O and |E - O| in place:
//
//   E >= O:  xp = E + O,  xm = (E + O) - 2 O
//   E <  O:  xm = O - E,  xp = 2 E + (O - E)
//
// Coupling: with p = P(x) and m = |P(-x)|, the even part of the product
// polynomial is (P(x) + P(-x))/2 and the odd part P(x) - even; the Toom
// routines divide both by the powers of two the point carries and store
// them one above the other (mpn_toom_couple).

#include "zrv-impl.h"
#include "mpn/mul.h"

using namespace zrv;

namespace {

inline mp_limb_t finish(mp_ptr xp, mp_ptr xm, mp_size_t n1) { return toom_pm_finish(xp, xm, n1); }

// {d, n+1} = sum of the pieces first, first+2, ... <= k.
void sum_class(mp_ptr d, mp_srcptr xp, unsigned first, unsigned k, mp_size_t n, mp_size_t hn) {
  auto size = [&](unsigned i) { return i == k ? hn : n; };
  if (first + 2 > k) {
    mp_size_t sz = size(first);
    mpn_copyi(d, xp + first * n, sz);
    mpn_zero(d + sz, n + 1 - sz);
    return;
  }
  d[n] = mpn_add(d, xp + first * n, n, xp + (first + 2) * n, size(first + 2));
  for (unsigned i = first + 4; i <= k; i += 2) d[n] += mpn_add(d, d, n, xp + i * n, size(i));
}

// {d, n+1} = {x, xn} << sh, sh < 64 (sh = 0 copies); xn <= n.
inline void shifted(mp_ptr d, mp_srcptr x, mp_size_t xn, mp_size_t n, unsigned sh) {
  if (sh == 0) {
    mpn_copyi(d, x, xn);
    d[xn] = 0;
  } else {
    d[xn] = mpn_lshift(d, x, xn, sh);
  }
  if (xn < n) mpn_zero(d + xn + 1, n - xn);
}

}  // namespace

extern "C" {

// x0 + x1 X + x2 X^2 + x3 X^3 at +1 and -1.
mp_limb_t mpn_toom_eval_cubic_pm1(mp_ptr xp1, mp_ptr xm1, mp_srcptr xp, mp_size_t n, mp_size_t hn,
                                     mp_ptr) noexcept {
  xp1[n] = mpn_add_n(xp1, xp, xp + 2 * n, n);
  xm1[n] = mpn_add(xm1, xp + n, n, xp + 3 * n, hn);
  return finish(xp1, xm1, n + 1);
}

// x0 + x1 X + x2 X^2 + x3 X^3 at +2 and -2: E = x0 + 4 x2, O = 2 (x1 + 4 x3).
mp_limb_t mpn_toom_eval_cubic_pm2(mp_ptr xp2, mp_ptr xm2, mp_srcptr xp, mp_size_t n, mp_size_t hn,
                                     mp_ptr) noexcept {
  xp2[n] = mpn_addlsh2_n(xp2, xp, xp + 2 * n, n);
  limb cy = mpn_addlsh2_n(xm2, xp + n, xp + 3 * n, hn);
  if (hn < n) cy = mpn_add_1(xm2 + hn, xp + n + hn, n - hn, cy);
  xm2[n] = cy;
  mpn_lshift(xm2, xm2, n + 1, 1);
  return finish(xp2, xm2, n + 1);
}

// k + 1 pieces at +1 and -1.
mp_limb_t mpn_toom_eval_pm1(mp_ptr xp1, mp_ptr xm1, unsigned k, mp_srcptr xp, mp_size_t n, mp_size_t hn,
                               mp_ptr) noexcept {
  ZRV_ASSERT(k >= 2);
  sum_class(xp1, xp, 0, k, n, hn);
  sum_class(xm1, xp, 1, k, n, hn);
  return finish(xp1, xm1, n + 1);
}

// k + 1 pieces at +2 and -2.  Each parity class is summed by Horner's rule
// in 4 starting from its highest piece; the odd class is then doubled.
mp_limb_t mpn_toom_eval_pm2(mp_ptr xp2, mp_ptr xm2, unsigned k, mp_srcptr xp, mp_size_t n, mp_size_t hn,
                               mp_ptr) noexcept {
  ZRV_ASSERT(k >= 2);
  // First class (holding the top piece): x_{k-2} + 4 x_k, then Horner down.
  mp_ptr first = (k & 1) ? xm2 : xp2;
  mp_ptr second = (k & 1) ? xp2 : xm2;
  limb cy = mpn_addlsh2_n(first, xp + (k - 2) * n, xp + k * n, hn);
  if (hn < n) cy = mpn_add_1(first + hn, xp + (k - 2) * n + hn, n - hn, cy);
  first[n] = cy;
  for (int i = int(k) - 4; i >= 0; i -= 2) {
    cy = mpn_addlsh2_n(first, xp + i * n, first, n);
    first[n] = (first[n] << 2) + cy;
  }
  // Second class from x_{k-1} down.
  mpn_copyi(second, xp + (k - 1) * n, n);
  second[n] = 0;
  for (int i = int(k) - 3; i >= 0; i -= 2) {
    cy = mpn_addlsh2_n(second, xp + i * n, second, n);
    second[n] = (second[n] << 2) + cy;
  }
  mpn_lshift(xm2, xm2, n + 1, 1);  // the odd class carries one more factor 2
  // value(-2) = E - O with E in xp2, O in xm2.  The sign is decided on the
  // first class against the second; for odd k the first class is O, and
  // equal sums then report negative (the magnitude is zero either way).
  int c = mpn_cmp(xp2, xm2, n + 1);
  if (c < 0) {
    mpn_sub_n(xm2, xm2, xp2, n + 1);
    mpn_addlsh1_n(xp2, xm2, xp2, n + 1);
  } else {
    mpn_add_n(xp2, xp2, xm2, n + 1);
    mpn_sublsh1_n(xm2, xp2, xm2, n + 1);
  }
  int neg = (k & 1) ? c <= 0 : c < 0;
  return neg ? LIMB_MAX : 0;
}

// k + 1 pieces at +2^shift and -2^shift: piece i weighted 2^(shift i).
mp_limb_t mpn_toom_eval_pm_pow2(mp_ptr xp, mp_ptr xm, unsigned k, mp_srcptr ap, mp_size_t n, mp_size_t hn,
                                   unsigned shift, mp_ptr tmp) noexcept {
  ZRV_ASSERT(k >= 2 && shift * k < 64);
  shifted(xp, ap, n, n, 0);
  shifted(xm, ap + n, n, n, shift);
  for (unsigned i = 2; i <= k; ++i) {
    mp_size_t sz = i == k ? hn : n;
    shifted(tmp, ap + i * n, sz, n, shift * i);
    mpn_add_n((i & 1) ? xm : xp, (i & 1) ? xm : xp, tmp, n + 1);
  }
  return finish(xp, xm, n + 1);
}

// k + 1 pieces at +2^-shift and -2^-shift, scaled by 2^(shift k): piece i
// weighted 2^(shift (k - i)).
mp_limb_t mpn_toom_eval_pm_invpow2(mp_ptr xp, mp_ptr xm, unsigned k, mp_srcptr ap, mp_size_t n,
                                      mp_size_t hn, unsigned shift, mp_ptr tmp) noexcept {
  ZRV_ASSERT(k >= 2 && shift * k < 64);
  shifted(xp, ap, n, n, shift * k);
  shifted(xm, ap + n, n, n, shift * (k - 1));
  for (unsigned i = 2; i <= k; ++i) {
    mp_size_t sz = i == k ? hn : n;
    shifted(tmp, ap + i * n, sz, n, shift * (k - i));
    mpn_add_n((i & 1) ? xm : xp, (i & 1) ? xm : xp, tmp, n + 1);
  }
  return finish(xp, xm, n + 1);
}

// {p, len + off} = odd / 2^ps + (even / 2^ns) B^off, from p = P(x) and
// m = |P(-x)| (negative when neg), len limbs each; the divisions truncate.
// m is clobbered.
void mpn_toom_couple(mp_ptr p, mp_size_t len, mp_ptr m, int neg, mp_size_t off, unsigned ps,
                        unsigned ns) noexcept {
  if (neg)
    mpn_rsh1sub_n(m, p, m, len);
  else
    mpn_rsh1add_n(m, p, m, len);
  if (ps == 1) {
    mpn_rsh1sub_n(p, p, m, len);
  } else {
    mpn_sub_n(p, p, m, len);
    if (ps > 1) mpn_rshift(p, p, len, ps);
  }
  if (ns > 0) mpn_rshift(m, m, len, ns);
  limb cy = mpn_add_n(p + off, p + off, m, len - off);
  cy = mpn_add_1(p + len, m + len - off, off, cy);
  ZRV_ASSERT(cy == 0);
  (void)cy;
}

}  // extern "C"
