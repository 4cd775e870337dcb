// Fibonacci numbers F(k), F(k - 1) modulo m for a multi-limb index k.
//
// Method.
//   1. The top bits of k form a word h no larger than nfirst = 92 mn, the
//      largest index whose Fibonacci number surely fits mn limbs (F(92 mn)
//      has 0.694 * 92 mn < 64 mn bits): h takes as many top bits as nfirst
//      has, one fewer when that exceeds nfirst.  nbi low bits remain.
//   2. (F(h), F(h - 1)) exactly from mpn_fib_pair_ui, padded to mn limbs and
//      reduced modulo m when they fill mn limbs.
//   3. For each remaining bit, the doubling of mpn_fib_pair_ui on residues:
//          F(2j - 1) = F(j)^2 + F(j - 1)^2
//          F(2j + 1) = 4 F(j)^2 - F(j - 1)^2 + 2 (-1)^j
//      over 2 mn + 1 limbs, each reduced modulo m; the second can be
//      negative on residues: its magnitude is reduced and subtracted from m.
//      Then F(2j) = F(2j + 1) - F(2j - 1) replaces the pair member the next
//      bit drops.  That difference of two residues lies in (-m, m); it is
//      stored as its magnitude, and the sign flag records that it was
//      negative.
// Only squares consume the pair, so a stored magnitude serves as well as
// the signed residue for the next step, and exactly one member (the last
// difference) can carry a sign.  The flag is returned for the caller, which
// needs F(k) + 2 F(k - 1) (mpn_strongfibo).
//
// Areas: fp and f1p hold the 2 mn + 1 limbs of the doubling sums; the two
// squares and the quotient of each reduction are temporaries.  For
// h <= 92 mn the pair routine needs FIB_PAIR_LIMBS(h) <= 2 mn + 1 limbs.

#include "mpn/fib.h"

using namespace zrv;

namespace {

// {x, mn} = {x, xn} mod {m, mn} (xn <= 2 mn + 1), padded with zeros; q has
// room for mn + 2 limbs.
void reduce(mp_ptr x, mp_size_t xn, mp_srcptr m, mp_size_t mn, mp_ptr q) {
  xn = normalize(x, xn);
  if (xn >= mn) {
    mpn_tdiv_qr(q, x, 0, x, xn, m, mn);
  } else {
    for (mp_size_t i = xn; i < mn; ++i) x[i] = 0;
  }
}

}  // namespace

extern "C" {

int mpn_fib2m(mp_ptr fp, mp_ptr f1p, mp_srcptr kp, mp_size_t kn, mp_srcptr mp, mp_size_t mn) noexcept {
  // 1. Split k: the top bits h, nbi low bits left.
  const limb nfirst = static_cast<limb>(mn) > LIMB_MAX / 92 ? LIMB_MAX : 92 * static_cast<limb>(mn);
  const mp_bitcnt_t nfbits = static_cast<mp_bitcnt_t>(std::bit_width(nfirst));
  kn = normalize(kp, kn);
  const mp_bitcnt_t kbits = kn == 0 ? 0 : 64 * static_cast<mp_bitcnt_t>(kn) - static_cast<mp_bitcnt_t>(count_leading_zeros(kp[kn - 1]));
  mp_bitcnt_t nbi = kbits > nfbits ? kbits - nfbits : 0;
  limb h = 0;
  if (kn > 0) {
    const mp_size_t i = static_cast<mp_size_t>(nbi / 64);
    const unsigned sh = static_cast<unsigned>(nbi % 64);
    h = kp[i] >> sh;
    if (sh != 0 && i + 1 < kn) h |= kp[i + 1] << (64 - sh);
  }
  if (h > nfirst) {
    ++nbi;
    h >>= 1;
  }

  // 2. The exact pair for h, reduced modulo m.
  TmpScope tmp;
  mp_ptr sq = ZRV_TMP_LIMBS(tmp, 4 * mn + mn + 2);  // two squares, then a quotient
  mp_ptr q = sq + 4 * mn;
  const mp_size_t size = mpn_fib_pair_ui(fp, f1p, h);
  reduce(fp, size, mp, mn, q);
  reduce(f1p, size, mp, mn, q);
  if (nbi == 0) return 0;

  // 3. One doubling per remaining bit.
  bool j_odd = h & 1;
  int negated = 0;
  const mp_size_t n2 = 2 * mn;
  while (nbi-- > 0) {
    mp_ptr s1 = sq, s2 = sq + n2;
    mpn_sqr(s1, fp, mn);  // F(j)^2
    mpn_sqr(s2, f1p, mn);  // F(j-1)^2
    f1p[n2] = mpn_add_n(f1p, s1, s2, n2);  // F(2j-1)
    // F(2j+1) = 4 F(j)^2 - F(j-1)^2 + 2 (-1)^j as a signed value of n2 + 1
    // limbs.  For odd j the 2 joins the subtrahend: a square is 0 or 1
    // modulo 4, so setting its bit 1 adds 2.
    if (j_odd) s2[0] |= 2;
    fp[n2] = static_cast<limb>(mpn_rsblsh2_n(fp, s2, s1, n2));
    if (!j_odd) mpn_add_1(fp, fp, n2 + 1, 2);
    const bool below_zero = static_cast<mp_limb_signed_t>(fp[n2]) < 0;
    if (below_zero) mpn_neg(fp, fp, n2 + 1);
    reduce(fp, n2 + 1, mp, mn, q);
    if (below_zero && !mpn_zero_p(fp, mn)) mpn_sub_n(fp, mp, fp, mn);
    reduce(f1p, n2 + 1, mp, mn, q);
    // F(2j) = F(2j+1) - F(2j-1) takes the place the next bit frees.
    const bool bit = (kp[nbi / 64] >> (nbi % 64)) & 1;
    mp_ptr d = bit ? f1p : fp;
    negated = static_cast<int>(mpn_sub_n(d, fp, f1p, mn));
    if (negated) mpn_neg(d, d, mn);
    j_odd = bit;
  }
  return negated;
}

}  // extern "C"
