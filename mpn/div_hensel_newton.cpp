// Inverses modulo B^n and Newton (block) Hensel division.
//
// Inverse modulo B^n (mpn_inverse_mod_bpow)
// ------------------------------------------
// For odd D and R = D^-1 mod B^k, D R = 1 + E B^k, and
//     R' = R - R E B^k  (mod B^2k)
// satisfies D R' = (1 + E B^k)(1 - E B^k) = 1 - E^2 B^2k = 1 (mod B^2k).
// The precisions run n, ceil(n/2), ... while at least BINVERT_NEWTON_MIN;
// the smallest comes from Hensel-dividing 1 by D (schoolbook or
// divide-and-conquer) and negating.  A step from k to p <= 2k needs E's
// low p - k limbs, that is limbs k .. p of D_p R (D_p = D mod B^p, p + k
// limbs in all).  Since D_p R - 1 = E B^k exactly, the product is taken
// modulo B^m - 1 with m >= p (mpn_mul_wrap): there D_p R - 1 is E B^k
// rotated by k limbs in m, whose limbs k .. m are E's low m - k limbs.  So
// E = limbs k .. p of (X - 1 mod B^m - 1), X the wrapped product, and the
// new limbs k .. p of R are -(R E) mod B^(p-k), one low-half product.
//
// Newton Hensel division
// ----------------------
// With J = -D^-1 mod B^in, a block of s <= in quotient limbs is the low
// half of W J, W the low s limbs of the running remainder window (dn
// limbs): it makes W + q D divisible by B^s.  The window then becomes
//     T = (W + q D) / B^s                       (dn + 1 limbs at most)
// plus the next s dividend limbs and the pending carry at limb dn - s.
// W + q D is known modulo B^s (zero), so from block size WRAP_PRODUCT_MIN
// on q D is taken modulo B^m - 1 with m >= dn + 1: W + q D = T B^s is then
// T rotated by s limbs within m (T < B^(dn+1) makes the residue exact),
// and rotating back gives T.  The pending carry is at most 2 between
// blocks (two additions into the top of the window) and at most 1 at the
// end, where the window is the Hensel remainder R: N + Q D = R B^qn.
//
// Blocks: a quotient longer than the divisor runs in ceil(qn/dn) blocks of
// equal size; a shorter one in two halves (in = qn - floor(qn/2)).  The
// quotient-only form needs no product for its last block and no divisor
// limbs beyond the quotient length.
//
// Scratch: the block inverse (in limbs) first, then either the inverse's
// own scratch or the working area: the window (quotient-only form; the
// remainder form keeps it in r) and the product, plain (dn + in limbs) or
// wrapped (m + mpn_mul_wrap_scratch(m, dn, in)).

#include "mpn/div.h"

using namespace zrv;

namespace {

// The wrapping size for a block product of a dn-limb divisor.
mp_size_t hensel_wrap_size(mp_size_t dn) { return mpn_mul_wrap_size(dn + 1); }

// Working area of the block loop for a dn-limb divisor and blocks of in.
mp_size_t hensel_loop_scratch(mp_size_t dn, mp_size_t in) {
  if (in < WRAP_PRODUCT_MIN) return dn + in;
  const mp_size_t m = hensel_wrap_size(dn);
  return std::max(dn + in, m + mpn_mul_wrap_scratch(m, dn, in));
}

// Block size: equal blocks of at most dn limbs, or two halves.
mp_size_t hensel_block_size(mp_size_t qn, mp_size_t dn) {
  if (qn > dn) {
    mp_size_t b = (qn - 1) / dn + 1;
    return (qn - 1) / b + 1;
  }
  return qn - qn / 2;
}

// {j, in} = -{d, in}^-1 mod B^in; scratch: mpn_inverse_mod_bpow_scratch(in).
void negated_inverse(mp_ptr j, mp_srcptr d, mp_size_t in, mp_ptr scratch) {
  mpn_inverse_mod_bpow(j, d, in, scratch);
  mpn_neg(j, j, in);
}

// The block loop over qn quotient limbs of the dividend {n, nn} (zeros
// above nn).  w holds the window (dn limbs, initially n's low dn limbs);
// on return it holds the remainder and the carry is returned (with
// need_rem false the last block's update is skipped and w is undefined).
limb hensel_blocks(mp_ptr q, mp_ptr w, mp_srcptr n, mp_size_t nn, mp_size_t qn, mp_srcptr d, mp_size_t dn,
                   mp_srcptr j, mp_size_t in, mp_ptr tp, bool need_rem) {
  const mp_size_t m = hensel_wrap_size(dn);
  limb cw = 0;
  for (mp_size_t pos = 0; pos < qn;) {
    const mp_size_t s = std::min(in, qn - pos);
    mp_ptr qb = q + pos;
    mpn_mul_low(qb, w, j, s);
    if (!need_rem && pos + s == qn) break;

    // T = (W + q D) / B^s: tp[0..dn) and the top limb tc (0 or 1).
    limb tc;
    if (s < WRAP_PRODUCT_MIN || m >= dn + s) {
      mpn_mul(tp, d, dn, qb, s);
      tc = mpn_add(tp, tp, dn + s, w, dn);  // low s limbs become zero
      ZRV_ASSERT(mpn_zero_p(tp, s));
      mpn_copyi(tp, tp + s, dn);
    } else {
      mp_ptr ws = tp + m;
      mpn_mul_wrap(tp, m, d, dn, qb, s, ws);
      if (mpn_add(tp, tp, m, w, dn)) mpn_add_1(tp, tp, m, 1);  // modulo B^m - 1
      // Rotate right by s limbs: T = tp[s..m) + tp[0..s) B^(m-s).
      mpn_copyi(ws, tp, s);
      mpn_copyi(tp, tp + s, m - s);
      mpn_copyi(tp + m - s, ws, s);
      if (tp[m - 1] == ~limb(0)) mpn_zero(tp, m);  // all ones stands for 0
      ZRV_ASSERT(mpn_zero_p(tp + dn + 1, m - dn - 1));
      tc = tp[dn];
    }
    // New window: T, plus the next dividend limbs and the pending carry
    // at limb dn - s.
    mpn_copyi(w, tp, dn);
    limb cnew = tc;
    const mp_size_t at = pos + dn;  // first dividend limb not yet in the window
    const mp_size_t avail = at >= nn ? 0 : std::min(s, nn - at);
    if (avail > 0) cnew += mpn_add(w + dn - s, w + dn - s, s, n + at, avail);
    cnew += mpn_add_1(w + dn - s, w + dn - s, s, cw);
    cw = cnew;
    pos += s;
  }
  return cw;
}

}  // namespace

extern "C" {

// Scratch limbs of mpn_inverse_mod_bpow for n limbs.
mp_size_t mpn_inverse_mod_bpow_scratch(mp_size_t n) noexcept {
  const mp_size_t m = mpn_mul_wrap_size(n);
  return m + mpn_mul_wrap_scratch(m, n, (n + 1) >> 1);
}

// {r, n} = {d, n}^-1 modulo B^n; d odd.  r must not overlap d or scratch.
void mpn_inverse_mod_bpow(mp_ptr r, mp_srcptr d, mp_size_t n, mp_ptr scratch) noexcept {
  ZRV_ASSERT(n >= 1 && (d[0] & 1));
  mp_size_t sizes[64];
  int k = 0;
  mp_size_t rn = n;
  while (rn >= BINVERT_NEWTON_MIN) {
    sizes[k++] = rn;
    rn = (rn + 1) >> 1;
  }
  {  // Base: -1/D by Hensel division of 1, negated.
    TmpScope tmp;
    mp_ptr one = ZRV_TMP_LIMBS(tmp, rn);
    mpn_zero(one, rn);
    one[0] = 1;
    hensel_q_dispatch_small(r, one, rn, d, rn, -mpn_limb_inverse(d[0]));
    mpn_neg(r, r, rn);
  }
  while (k > 0) {
    const mp_size_t p = sizes[--k];
    const mp_size_t m = mpn_mul_wrap_size(p);
    mp_ptr x = scratch, ws = scratch + m;
    mpn_mul_wrap(x, m, d, p, r, rn, ws);
    // X - 1: the product is 1 + E B^rn, so E's limbs start at rn.
    if (m >= p + rn) {
      mpn_sub_1(x, x, p + rn, 1);
    } else if (mpn_sub_1(x, x, m, 1)) {
      mpn_sub_1(x, x, m, 1);  // modulo B^m - 1
    }
    // r[rn..p) = -(r * E) mod B^(p - rn)
    mp_ptr t = ws;
    mpn_mul_low(t, r, x + rn, p - rn);
    mpn_neg(r + rn, t, p - rn);
    rn = p;
  }
}

// Scratch limbs of mpn_hensel_qr_newton.
mp_size_t mpn_hensel_qr_newton_scratch(mp_size_t nn, mp_size_t dn) noexcept {
  const mp_size_t in = hensel_block_size(nn - dn, dn);
  return in + std::max(mpn_inverse_mod_bpow_scratch(in), hensel_loop_scratch(dn, in));
}

// Scratch limbs of mpn_hensel_q_newton.
mp_size_t mpn_hensel_q_newton_scratch(mp_size_t nn, mp_size_t dn) noexcept {
  dn = std::min(dn, nn);
  const mp_size_t in = hensel_block_size(nn, dn);
  return in + std::max(mpn_inverse_mod_bpow_scratch(in), dn + hensel_loop_scratch(dn, in));
}

// Newton form of mpn_hensel_qr: {q, nn - dn} = -{n, nn} / {d, dn} modulo
// B^(nn - dn), remainder to {r, dn}, carry returned.  d odd, nn > dn; n is
// not changed.  scratch: mpn_hensel_qr_newton_scratch(nn, dn) limbs.
mp_limb_t mpn_hensel_qr_newton(mp_ptr q, mp_ptr r, mp_srcptr n, mp_size_t nn, mp_srcptr d, mp_size_t dn,
                                  mp_ptr scratch) noexcept {
  ZRV_ASSERT(nn > dn && (d[0] & 1));
  const mp_size_t qn = nn - dn;
  const mp_size_t in = hensel_block_size(qn, dn);
  mp_ptr j = scratch, tp = scratch + in;
  negated_inverse(j, d, in, tp);
  mpn_copyi(r, n, dn);
  return hensel_blocks(q, r, n, nn, qn, d, dn, j, in, tp, true);
}

// Newton form of mpn_hensel_q: {q, nn} = -{n, nn} / {d, dn} modulo B^nn.
// d odd; n is not changed.  scratch: mpn_hensel_q_newton_scratch(nn, dn).
void mpn_hensel_q_newton(mp_ptr q, mp_srcptr n, mp_size_t nn, mp_srcptr d, mp_size_t dn,
                            mp_ptr scratch) noexcept {
  ZRV_ASSERT(nn >= 1 && (d[0] & 1));
  dn = std::min(dn, nn);  // divisor limbs above nn do not matter
  const mp_size_t in = hensel_block_size(nn, dn);
  mp_ptr j = scratch, w = scratch + in, tp = w + dn;
  negated_inverse(j, d, in, w);
  mpn_copyi(w, n, dn);
  hensel_blocks(q, w, n, nn, nn, d, dn, j, in, tp, false);
}

}  // extern "C"
