// Arithmetic modulo F = 2^(64n) + 1 = B^n + 1, the ring of the FFT product.
//
// A residue lives in n + 1 limbs: the low n limbs and a top limb.  It is
// semi-normalised when the top limb is 0 or 1 (so its value is below
// 2·B^n) and normalised when it is below F (the top limb is 1 only for the
// value B^n itself, which stands for -1).  Every routine here accepts
// semi-normalised residues and returns semi-normalised ones, except
// mpn_fermat_normalize and mpn_fermat_div_2exp, which normalise.
//
// The one fact used everywhere is B^n ≡ -1: a carry out of the low n limbs
// is worth -1 at the bottom, a borrow out of them +1.  The helper
// fermat_fold() (mpn/fft.h) turns "low n limbs plus t·B^n" (t a small
// signed count of such carries) back into a semi-normalised residue with
// one short carry chain.
//
// Multiplication by a power of two (the twiddle factors of the transform)
// is a rotation: a·2^d with d = 64m + s moves whole limbs up by m, and the
// m limbs that pass the top come back at the bottom negated; the s-bit
// shift is folded into the same pass (mpn_lshift for the part that keeps
// its sign, mpn_lshift_com for the negated part, whose one's complement is
// corrected by +1 afterwards).  For m >= n the factor contains
// B^n ≡ -1 and the two parts swap their signs.

#include "zrv-impl.h"
#include "mpn/fft.h"

using namespace zrv;


extern "C" {

// {rp, n} = complement of ({up, n} << cnt), 1 <= cnt <= 63; returns the bits
// shifted out of the top limb (not complemented).  Runs from the top limb
// down, so rp may start at or above up.
mp_limb_t mpn_lshift_com(mp_ptr rp, mp_srcptr up, mp_size_t n, unsigned int cnt) noexcept {
  ZRV_ASSERT(n >= 1 && cnt >= 1 && cnt <= 63);
  const unsigned tnc = 64 - cnt;
  limb high = up[n - 1];
  limb ret = high >> tnc;
  for (mp_size_t i = n - 1; i > 0; --i) {
    limb low = up[i - 1];
    rp[i] = ~((high << cnt) | (low >> tnc));
    high = low;
  }
  rp[0] = ~(high << cnt);
  return ret;
}

// {r, n+1} = {a, n+1}·2^d mod B^n + 1, 0 <= d < 128n; a semi-normalised,
// r semi-normalised; r and a must not overlap.
void mpn_fermat_mul_2exp(mp_ptr r, mp_srcptr a, mp_bitcnt_t d, mp_size_t n) noexcept {
  ZRV_ASSERT(d < mp_bitcnt_t(128 * n) && a[n] <= 1);
  mp_size_t m = mp_size_t(d / 64);
  const unsigned s = unsigned(d % 64);
  const limb ahi = a[n];
  mp_limb_signed_t t = 0;  // carries (+) and borrows (-) out of {r, n}
  limb cc, rd = 0;

  if (m < n) {
    // With L = a[0..n-m), H = a[n-m..n), L' = L·2^s = low + cc·B^(n-m) and
    // H' = H·2^s = low + rd·B^m:
    //   a·B^m·2^s ≡ L'·B^m - H' - ahi·2^s·B^m.
    // r[m..n) holds L' (cc passes B^n: worth -cc) and r[0..m) the complement
    // B^m - 1 - H', so the value is r + 1 - cc - (1 + rd + ahi·2^s)·B^m.
    if (s != 0) {
      cc = mpn_lshift(r + m, a, n - m, s);
      if (m) rd = mpn_lshift_com(r, a + n - m, m, s);
    } else {
      cc = 0;
      mpn_copyi(r + m, a, n - m);
      if (m) mpn_com(r, a + n - m, m);
    }
    if (m == 0) {
      // No negated part: the value is r - cc - ahi·2^s (cc < 2^s, no overflow).
      t = -mp_limb_signed_t(mpn_sub_1(r, r, n, cc + (ahi << s)));
    } else {
      t -= mp_limb_signed_t(mpn_sub_1(r + m, r + m, n - m, rd + (ahi << s)));
      t -= mp_limb_signed_t(mpn_sub_1(r + m, r + m, n - m, 1));
      if (cc == 0)
        t += mp_limb_signed_t(mpn_add_1(r, r, n, 1));
      else if (cc > 1)
        t -= mp_limb_signed_t(mpn_sub_1(r, r, n, cc - 1));
    }
  } else {
    // The factor holds B^n ≡ -1: with m' = m - n the value is the negation
    // of the case above, r[0..m') = H' and r[m'..n) = complement of L':
    //   r + 1 + cc + (1 + rd + ahi·2^s)·B^m'.
    m -= n;
    if (s != 0) {
      cc = mpn_lshift_com(r + m, a, n - m, s);
      if (m) rd = mpn_lshift(r, a + n - m, m, s);
    } else {
      cc = 0;
      mpn_com(r + m, a, n - m);
      if (m) mpn_copyi(r, a + n - m, m);
    }
    t += mp_limb_signed_t(mpn_add_1(r, r, n, cc + 1));
    t += mp_limb_signed_t(mpn_add_1(r + m, r + m, n - m, rd + (ahi << s)));
    t += mp_limb_signed_t(mpn_add_1(r + m, r + m, n - m, 1));
  }
  r[n] = fermat_fold(r, n, t);
}

// {r, n+1} = {a, n+1}·2^-d mod B^n + 1, 0 < d <= 128n, normalised; r and a
// must not overlap.  2^-d = 2^(128n - d) since 2^(128n) ≡ 1.
void mpn_fermat_div_2exp(mp_ptr r, mp_srcptr a, mp_bitcnt_t d, mp_size_t n) noexcept {
  ZRV_ASSERT(d > 0 && d <= mp_bitcnt_t(128 * n));
  mpn_fermat_mul_2exp(r, a, mp_bitcnt_t(128 * n) - d, n);
  mpn_fermat_normalize(r, n);
}

// {r, n+1} = {a, n+1} + {b, n+1} mod B^n + 1, all semi-normalised; r may
// equal a or b.
void mpn_fermat_add(mp_ptr r, mp_srcptr a, mp_srcptr b, mp_size_t n) noexcept {
  limb c = a[n] + b[n] + mpn_add_n(r, a, b, n);  // 0..3
  // c·B^n ≡ B^n - (c - 1): keep one B^n, subtract the rest at the bottom.
  limb x = c > 0 ? c - 1 : 0;
  r[n] = c - x;
  if (x) decr_u(r, x);  // the borrow can at most clear r[n]
}

// {r, n+1} = {a, n+1} - {b, n+1} mod B^n + 1, all semi-normalised; r may
// equal a or b.
void mpn_fermat_sub(mp_ptr r, mp_srcptr a, mp_srcptr b, mp_size_t n) noexcept {
  mp_limb_signed_t c = mp_limb_signed_t(a[n] - b[n] - mpn_sub_n(r, a, b, n));  // -2..1
  // A negative top c ≡ -c at the bottom.
  limb x = c < 0 ? limb(-c) : 0;
  r[n] = limb(c) + x;
  if (x) incr_u(r, x);  // the carry can at most set r[n] to 1
}

// Normalise the semi-normalised residue {a, n+1} in place.
void mpn_fermat_normalize(mp_ptr a, mp_size_t n) noexcept {
  if (a[n] != 0) {
    // B^n + x ≡ x - 1.
    decr_u(a, 1);
    if (a[n] != 0) {
      a[n] = 0;  // x >= 1: x - 1 is already in the low limbs
    } else {
      // x was 0: the value is B^n itself (-1), already normalised.
      mpn_zero(a, n);
      a[n] = 1;
    }
  }
}

// {r, n} + top·B^n ≡ {a, an} mod B^n + 1, n <= an <= 3n; returns top (0/1).
// r must not overlap a above a's low n limbs.
mp_limb_t mpn_fermat_reduce(mp_ptr r, mp_size_t n, mp_srcptr a, mp_size_t an) noexcept {
  ZRV_ASSERT(n <= an && an <= 3 * n);
  // a = a0 + a1·B^n + a2·B^2n ≡ a0 - a1 + a2.
  mp_size_t m = an - 2 * n, l;
  mp_limb_signed_t top;
  if (m > 0) {
    limb cy = mpn_add_n(r, a, a + 2 * n, m);
    top = m < n ? mp_limb_signed_t(mpn_add_1(r + m, a + m, n - m, cy)) : mp_limb_signed_t(cy);
    l = n;
  } else {
    if (r != a) mpn_copyi(r, a, n);
    top = 0;
    l = an - n;
  }
  if (l > 0) top -= mp_limb_signed_t(mpn_sub(r, r, n, a + n, l));
  if (top < 0) top = mp_limb_signed_t(mpn_add_1(r, r, n, 1));  // -B^n ≡ 1
  return limb(top);
}

}  // extern "C"
