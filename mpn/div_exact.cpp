// Exact division and the divisibility test, both by Hensel division.
//
// Exact division.  When D divides N, the quotient Q = N/D has
// qn = nn - dn + 1 limbs and equals N/D modulo B^qn, which Hensel division
// computes from the low qn limbs of N and D alone: no remainder and no
// high limbs are needed.  Low zero limbs of D (and so of N) are dropped;
// an even D is made odd by shifting D and N right by the trailing zero
// count, exact for a true multiple.
//
// Divisibility.  The low bits must vanish where D's do; the odd part then
// decides.  With the dividend's top limb below the divisor's (a zero limb
// is appended otherwise), N < D B^qn and the Hensel remainder R of
// N + Q D = R B^qn lies in [0, 2D).  D divides N exactly when it divides
// R (B is prime to odd D), and since N != 0 forces R != 0, exactly when
// R = D.  One- and two-limb divisors whose odd part fits a limb use the
// single-limb remainder (Hensel residue for short vectors, mpn_mod_1 from
// MODEXACT_TO_MOD_1_MIN limbs).

#include "mpn/div.h"

using namespace zrv;

namespace {

// Divisibility of {a, an} (normalized, nonzero) by the odd part dodd of a
// divisor whose power of two is known to divide a.
bool divisible_by_limb(mp_srcptr a, mp_size_t an, limb d, limb dodd) {
  if (an >= MODEXACT_TO_MOD_1_MIN) return mpn_mod_1(a, an, d) == 0;
  limb r = mpn_hensel_residue_limb(a, an, dodd, 0);
  return r == 0 || r == dodd;
}

}  // namespace

extern "C" {

// {q, nn - dn + 1} = {n, nn} / {d, dn} when d divides n exactly (otherwise
// the result is unspecified).  d[dn-1] != 0, nn >= dn; q must not overlap
// n or d.
void mpn_div_exact(mp_ptr q, mp_srcptr n, mp_size_t nn, mp_srcptr d, mp_size_t dn) noexcept {
  ZRV_ASSERT(nn >= dn && dn >= 1 && d[dn - 1] != 0);
  while (d[0] == 0) {  // the matching limbs of n are zero
    ++d;
    --dn;
    ++n;
    --nn;
  }
  if (dn == 1) {
    mpn_divexact_limb(q, n, nn, d[0]);
    return;
  }
  const mp_size_t qn = nn - dn + 1;
  TmpScope tmp;
  if ((d[0] & 1) == 0) {
    const unsigned s = static_cast<unsigned>(count_trailing_zeros(d[0]));
    const mp_size_t dl = std::min(dn, qn + 1);
    mp_ptr dt = ZRV_TMP_LIMBS(tmp, dl);
    mpn_rshift(dt, d, dl, s);
    if (dl < dn) dt[dl - 1] |= d[dl] << (64 - s);
    mp_ptr nt = ZRV_TMP_LIMBS(tmp, qn + 1);
    mpn_rshift(nt, n, qn + 1, s);  // the low qn limbs of n >> s
    d = dt;
    n = nt;
  }
  const mp_size_t dtn = std::min(dn, qn);
  mp_ptr scratch = ZRV_TMP_LIMBS(tmp, mpn_hensel_q_scratch(qn, dtn));
  mpn_hensel_q(q, n, qn, d, dtn, scratch);
  mpn_neg(q, q, qn);
}

// 1 when {d, dn} divides {a, an}, else 0.  an = 0 or a[an-1] != 0;
// d[dn-1] != 0.
int mpn_is_divisible(mp_srcptr a, mp_size_t an, mp_srcptr d, mp_size_t dn) noexcept {
  ZRV_ASSERT(dn >= 1 && d[dn - 1] != 0 && (an == 0 || a[an - 1] != 0));
  if (an < dn) return an == 0;
  while (d[0] == 0) {
    if (a[0] != 0) return 0;
    ++a;
    --an;
    ++d;
    --dn;
  }
  const unsigned tz = static_cast<unsigned>(count_trailing_zeros(d[0]));
  const limb mask = (limb(1) << tz) - 1;
  if (a[0] & mask) return 0;

  if (dn == 1) return divisible_by_limb(a, an, d[0], d[0] >> tz);
  if (dn == 2 && d[1] <= mask) {  // tz > 0 here: the odd part fits one limb
    limb dodd = (d[0] >> tz) | (d[1] << (64 - tz));
    return divisible_by_limb(a, an, dodd, dodd);
  }

  // Odd parts, with a zero limb on a when its top limb reaches d's.
  TmpScope tmp;
  mp_ptr ap = ZRV_TMP_LIMBS(tmp, an + 1);
  mp_ptr dp = ZRV_TMP_LIMBS(tmp, dn);
  if (tz) {
    mpn_rshift(ap, a, an, tz);
    an -= ap[an - 1] == 0;
    mpn_rshift(dp, d, dn, tz);
    dn -= dp[dn - 1] == 0;
  } else {
    mpn_copyi(ap, a, an);
    mpn_copyi(dp, d, dn);
  }
  if (ap[an - 1] >= dp[dn - 1]) {
    ap[an++] = 0;
  } else if (an == dn) {
    return 0;  // 0 < a < d
  }
  const mp_size_t qn = an - dn;
  mp_ptr qp = ZRV_TMP_LIMBS(tmp, qn);
  mp_ptr rp = ZRV_TMP_LIMBS(tmp, dn);
  mp_ptr scratch = ZRV_TMP_LIMBS(tmp, mpn_hensel_qr_scratch(an, dn));
  limb cy = mpn_hensel_qr(qp, rp, ap, an, dp, dn, scratch);
  return cy == 0 && mpn_cmp(rp, dp, dn) == 0;
}

}  // extern "C"
