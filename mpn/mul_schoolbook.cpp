// Schoolbook products, squares and low halves.
//
// Product: one row per limb of the shorter operand, the first written by
// mul_1 and each further one accumulated one limb higher by addmul_1, the
// row's carry limb landing just above it.  The rows are processed two at a
// time (addmul_2), which halves the loads and stores of the destination;
// below 14 limbs, where this routine serves the Toom recursion, that
// measured about 7% faster than one addmul_1 row at a time (x86-64, g++ 12).
//
// Square: the cross products u[i]*u[j] (i < j) appear twice, so only the
// triangle T = sum_{i<j} u[i] u[j] B^(i+j) is accumulated (about n^2/2
// multiplications), then mpn_sqr_diag_double doubles it and adds the
// diagonal squares u[i]^2 B^(2i) in one carry chain.
//
// Low halves keep only the rows' parts below limb n; the top limb n-1 is a
// wrapping sum of single-limb products plus the rows' carries, since
// everything above it is discarded.

#include "zrv-impl.h"
#include "mpn/kernel_select.h"
#include "mpn/mul.h"

using namespace zrv;

namespace {

// {rp, n+1} += {up, n} * (v0 + v1 B) restricted to the n+1 low limbs of the
// accumulation; returns the limb above them.  Two rows per pass over rp.
inline limb addmul_2(mp_ptr rp, mp_srcptr up, mp_size_t n, limb v0, limb v1) {
  limb c0 = 0, c1 = 0;  // carries of the two rows (row 1 runs one limb behind)
  limb r1 = rp[0];
  {
    u128 p = u128(up[0]) * v0 + r1;
    rp[0] = limb(p);
    c0 = limb(p >> 64);
  }
  for (mp_size_t i = 1; i < n; ++i) {
    u128 p = u128(up[i]) * v0 + rp[i] + c0;
    u128 q = u128(up[i - 1]) * v1 + limb(p) + c1;
    c0 = limb(p >> 64);
    rp[i] = limb(q);
    c1 = limb(q >> 64);
  }
  u128 q = u128(up[n - 1]) * v1 + rp[n] + c0;
  // rp[n] is the carry slot of row 0, written before row 1 reaches it.
  u128 t = q + c1;
  rp[n] = limb(t);
  return limb(t >> 64);
}

}  // namespace

extern "C" {

// {r, un+vn} = {u, un} * {v, vn}; un >= vn >= 1; r must not overlap u or v.
void mpn_portable_mul_schoolbook(mp_ptr r, mp_srcptr u, mp_size_t un, mp_srcptr v, mp_size_t vn) noexcept {
  ZRV_ASSERT(un >= vn && vn >= 1);
  r[un] = mpn_portable_mul_1(r, u, un, v[0]);
  mp_size_t i = 1;
  for (; i + 1 < vn; i += 2) {
    // Row i's carry slot r[un+i] is fresh; clear it so addmul_2 can add.
    r[un + i] = 0;
    r[un + i + 1] = addmul_2(r + i, u, un, v[i], v[i + 1]);
  }
  if (i < vn) r[un + i] = mpn_portable_addmul_1(r + i, u, un, v[i]);
}

// {r, 2n} = 2 {t, 2n-2} B + sum u[i]^2 B^(2i).  t may be r + 1 (the layout
// of the square's triangle): limbs 2i-1 and 2i of t are read before r[2i]
// and r[2i+1] are written.
void mpn_portable_sqr_diag_double(mp_ptr r, mp_srcptr t, mp_srcptr u, mp_size_t n) noexcept {
  ZRV_ASSERT(n >= 1);
  limb c = 0;     // carry of the addition chain
  limb prev = 0;  // t[2i-2], whose top bit shifts into the doubled t[2i-1]
  for (mp_size_t i = 0; i < n; ++i) {
    limb lo;
    limb hi = umul_ppmm(lo, u[i], u[i]);
    limb t0 = i > 0 ? t[2 * i - 1] : 0;
    limb t1 = i < n - 1 ? t[2 * i] : 0;
    limb d0 = (t0 << 1) | (prev >> 63);
    limb d1 = (t1 << 1) | (t0 >> 63);
    prev = t1;
    r[2 * i] = addc(lo, d0, c, c);
    r[2 * i + 1] = addc(hi, d1, c, c);
  }
}

// {r, 2n} = {u, n}^2; r must not overlap u.
void mpn_portable_sqr_schoolbook(mp_ptr r, mp_srcptr u, mp_size_t n) noexcept {
  ZRV_ASSERT(n >= 1);
  if (n == 1) {
    r[1] = umul_ppmm(r[0], u[0], u[0]);
    return;
  }
  // Triangle at t = r + 1, 2n-2 limbs: row i covers u[i+1..n) * u[i] at
  // t[2i..], its carry at t[n-1+i].
  mp_ptr t = r + 1;
  t[n - 1] = mpn_portable_mul_1(t, u + 1, n - 1, u[0]);
  for (mp_size_t i = 1; i < n - 1; ++i) t[n - 1 + i] = mpn_portable_addmul_1(t + 2 * i, u + i + 1, n - 1 - i, u[i]);
  mpn_portable_sqr_diag_double(r, t, u, n);
}

// {r, n} = low n limbs of {u, n} * {v, n}; r must not overlap u or v.
void mpn_mul_low_schoolbook(mp_ptr r, mp_srcptr u, mp_srcptr v, mp_size_t n) noexcept {
  if (n == 1) {
    r[0] = u[0] * v[0];
    return;
  }
  // Row i adds u[0..n-1-i) * v[i] at r[i..n-1); the top limb collects the
  // low products landing exactly on limb n-1 and every row's carry.
  limb top = mpn_mul_1(r, u, n - 1, v[0]) + u[n - 1] * v[0];
  for (mp_size_t i = 1; i < n - 1; ++i) top += mpn_addmul_1(r + i, u, n - 1 - i, v[i]) + u[n - 1 - i] * v[i];
  top += u[0] * v[n - 1];
  r[n - 1] = top;
}

// {r, n} = low n limbs of {u, n}^2, n >= 2; r must not overlap u.
void mpn_sqr_low_schoolbook(mp_ptr r, mp_srcptr u, mp_size_t n) noexcept {
  ZRV_ASSERT(n >= 2);
  // Cross-product triangle below limb n in t (position k at t[k]): row i
  // covers positions 2i+1 .. n-2 by u[i+1 .. n-1-i) * u[i]; the products on
  // position n-1 and the rows' carries form the wrapping top limb.
  TmpScope tmp;
  mp_ptr t = ZRV_TMP_LIMBS(tmp, n);
  t[0] = 0;
  limb top = 0;
  mp_size_t i = 0;
  for (; 2 * i + 2 < n; ++i) {
    mp_size_t len = n - 2 - 2 * i;
    limb c = i == 0 ? mpn_mul_1(t + 1, u + 1, len, u[0]) : mpn_addmul_1(t + 2 * i + 1, u + i + 1, len, u[i]);
    top += c + u[n - 1 - i] * u[i];
  }
  // When n is even, positions 2i+1 = n-1 for the middle row only get the
  // single product u[i] * u[n-1-i], already counted in top.
  for (; 2 * i + 1 < n; ++i) top += u[n - 1 - i] * u[i];
  t[n - 1] = top;
  // Diagonal squares below limb n.
  for (mp_size_t k = 0; 2 * k < n; ++k) {
    limb lo;
    limb hi = umul_ppmm(lo, u[k], u[k]);
    r[2 * k] = lo;
    if (2 * k + 1 < n) r[2 * k + 1] = hi;
  }
  mpn_addlsh1_n(r, r, t, n);
}

}  // extern "C"
