// Divisibility and congruence of signed integers modulo an integer.
//
// A zero modulus is allowed: d divides n exactly when n = 0, and a is
// congruent to c modulo 0 exactly when a = c.
//
// Congruence a = c (mod d) means d divides a - c.  Forming a - c costs a
// pass over the longer operand and temporary space, so mpz_congruent_p
// first tries to decide cheaply:
//
//  1. Low bits.  If 2^t is the largest power of two dividing d's low limb
//     (t = 64 when that limb is zero), a - c must vanish modulo 2^t, which
//     the low limbs alone decide: alow - clow for equal signs, -alow - clow
//     (a - c = +-(|a| + |c|)) for opposite signs, masked to t bits.
//
//  2. One-limb modulus and one-limb c.  With d (or d's odd part, when d has
//     two limbs and its low zero bits bring it down to one) in a limb, the
//     question is whether |a| = c' (mod d), where c' = clow for equal signs
//     and c' = -clow (mod d) otherwise.  Long a: one mpn_mod_1.  Shorter a:
//     the power of two in d is already settled by step 1, so d's odd part
//     is enough, and the Hensel residue of |a| - c' (multiplications only,
//     no division) is 0 or d exactly when d's odd part divides |a| - c'.
//
//  3. Otherwise |a - c| is formed (a subtraction of magnitudes for equal
//     signs, an addition for opposite ones) and tested with the kernel's
//     divisibility test.

#include "mpn/thresholds.h"
#include "zrv-impl.h"

using namespace zrv;

extern "C" {

int mpz_divisible_p(mpz_srcptr n, mpz_srcptr d) noexcept {
  mp_size_t dn = ABSIZ(d), nn = ABSIZ(n);
  if (dn == 0) return nn == 0;
  return mpn_is_divisible(n->_mp_d, nn, d->_mp_d, dn);
}

int mpz_congruent_p(mpz_srcptr a, mpz_srcptr c, mpz_srcptr d) noexcept {
  mp_size_t dsize = ABSIZ(d);
  if (dsize == 0) return mpz_cmp(a, c) == 0;
  if (ABSIZ(a) < ABSIZ(c)) std::swap(a, c);
  mp_size_t asize = a->_mp_size, csize = c->_mp_size;
  mp_size_t an = ABSIZ(a), cn = ABSIZ(c);
  mp_srcptr ap = a->_mp_d, cp = c->_mp_d, dp = d->_mp_d;
  if (cn == 0) return mpn_is_divisible(ap, an, dp, dsize);

  // 1. Low bits.
  limb alow = ap[0], clow = cp[0], dlow = dp[0];
  limb dmask = (dlow & -dlow) - 1;  // the bits below dlow's lowest set bit
  bool opposite = (asize ^ csize) < 0;
  if (opposite) alow = -alow;
  if (((alow - clow) & dmask) != 0) return 0;

  // 2. A one-limb modulus (or odd part) with a one-limb c.
  if (cn == 1 && (dsize == 1 || (dsize == 2 && dlow != 0 && dp[1] <= dmask))) {
    if (dsize == 2) {
      int tz = count_trailing_zeros(dlow);  // >= 1, since dp[1] <= dmask
      dlow = (dlow >> tz) | (dp[1] << (64 - tz));
    }
    if (opposite) {
      // A value congruent to -clow modulo dlow, without a division: subtract
      // from dlow itself, or from e = dlow shifted up to its top bit (or
      // 2e, modulo B, when clow exceeds e); each is a multiple of dlow.
      if (clow <= dlow) {
        clow = dlow - clow;
      } else {
        limb e = dlow << count_leading_zeros(dlow);
        clow = clow <= e ? e - clow : 2 * e - clow;
      }
    }
    if (an >= MODEXACT_TO_MOD_1_MIN) {
      limb r = mpn_mod_1(ap, an, dlow);
      return clow < dlow ? r == clow : r == clow % dlow;
    }
    dlow >>= count_trailing_zeros(dlow);  // the power of two passed step 1
    if (clow >= dlow) clow %= dlow;
    limb r = mpn_hensel_residue_limb(ap, an, dlow, clow);
    return r == 0 || r == dlow;
  }

  // 3. |a - c| into temporary space, then the general test.
  TmpScope tmp;
  mp_ptr xp = ZRV_TMP_LIMBS(tmp, an + 1);
  mp_size_t xn;
  if (!opposite) {
    if (an > cn || mpn_cmp(ap, cp, an) >= 0)
      mpn_sub(xp, ap, an, cp, cn);
    else
      mpn_sub_n(xp, cp, ap, an);
    xn = normalize(xp, an);
  } else {
    xp[an] = mpn_add(xp, ap, an, cp, cn);
    xn = an + static_cast<mp_size_t>(xp[an]);
  }
  return mpn_is_divisible(xp, xn, dp, dsize);
}

}  // extern "C"
