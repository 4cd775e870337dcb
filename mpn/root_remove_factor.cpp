// Removal of a factor: the largest power d^e (e <= cap) dividing u, for
// an odd limb d > 1.
//
// Squaring phase: u is divided by d, d^2, d^4, ... (each power the square
// of the one before) while the divisions are exact, a new power being
// formed only while it is at most about half the quotient's length.  If
// divisions by d^(2^j) succeeded for j < i, e so far is 2^i - 1 and the
// multiplicity left is below 2^i when d^(2^i) failed; the descending phase
// then tries the saved powers from the largest down, dividing by each as
// long as it divides (several times only when the squaring stopped for
// the length limit), so the exponents found add up to the multiplicity.
//
// Each exactness test is one Hensel division (mpn_hensel_qr) of the
// quotient q, with a zero limb on top so that the true quotient always
// fits, by the power P: it gives x = -q/P mod B^k and a remainder R with
// q + x P = R B^k.  When P divides q, x = B^k - q/P and R = P (R = 0
// only for q = 0), and the quotient is x negated.

#include "zrv-impl.h"

using namespace zrv;

namespace {

// If {p, pn} divides {q, qn}: {t, *tn} = q/p, returns true.  p odd; t has
// qn + 1 limbs.
bool divide_exact(mp_ptr t, mp_size_t *tn, mp_srcptr q, mp_size_t qn, mp_srcptr p, mp_size_t pn) {
  if (qn < pn) return false;
  TmpScope tmp;
  mp_ptr w = ZRV_TMP_LIMBS(tmp, qn + 1), r = ZRV_TMP_LIMBS(tmp, pn);
  mp_ptr scratch = ZRV_TMP_LIMBS(tmp, mpn_hensel_qr_scratch(qn + 1, pn));
  mpn_copyi(w, q, qn);
  w[qn] = 0;
  const mp_size_t k = qn + 1 - pn;
  const limb cy = mpn_hensel_qr(t, r, w, qn + 1, p, pn, scratch);
  if (cy != 0) return false;
  const mp_size_t rn = normalize(r, pn);
  if (rn != 0 && mpn_cmp(r, p, pn) != 0) return false;
  mpn_neg(t, t, k);
  *tn = normalize(t, k);
  return true;
}

}  // namespace

extern "C" {

mp_bitcnt_t __zrvn_remove_factor(mp_ptr w, mp_size_t *wn, mp_srcptr u, mp_size_t un, mp_limb_t d,
                                 mp_bitcnt_t cap) noexcept {
  ZRV_ASSERT(un >= 1 && u[un - 1] != 0 && (d & 1) && d > 1);
  TmpScope tmp;
  mp_ptr q = ZRV_TMP_LIMBS(tmp, un + 1), t = ZRV_TMP_LIMBS(tmp, un + 1);
  // Powers d^(2^j), each at most un/2 + 1 limbs; squares need twice that.
  mp_ptr pbuf = ZRV_TMP_LIMBS(tmp, 2 * un + 140);
  mp_ptr pw[66];
  mp_size_t pn[66];

  mpn_copyi(q, u, un);
  mp_size_t qn = un;
  mp_bitcnt_t e = 0;
  pbuf[0] = d;
  pw[0] = pbuf;
  pn[0] = 1;
  int np = 1;
  mp_ptr next = pbuf + 1;

  // Squaring phase.
  for (int j = 0;; ++j) {
    const mp_bitcnt_t step = mp_bitcnt_t(1) << j;
    if (cap - e < step) break;
    mp_size_t tn;
    if (!divide_exact(t, &tn, q, qn, pw[j], pn[j])) break;
    std::swap(q, t);
    qn = tn;
    e += step;
    if (2 * pn[j] - 1 > qn / 2 + 1 || j + 1 >= 64) break;  // the next power would be too long
    mpn_sqr(next, pw[j], pn[j]);
    pw[j + 1] = next;
    pn[j + 1] = normalize(next, 2 * pn[j]);
    next += 2 * pn[j];
    ++np;
  }

  // Descending phase over the saved powers.
  for (int j = np - 1; j >= 0; --j) {
    const mp_bitcnt_t step = mp_bitcnt_t(1) << j;
    mp_size_t tn;
    while (cap - e >= step && divide_exact(t, &tn, q, qn, pw[j], pn[j])) {
      std::swap(q, t);
      qn = tn;
      e += step;
    }
  }
  mpn_copyi(w, q, qn);
  *wn = qn;
  return e;
}

}  // extern "C"
