// Integer products by a limb, a signed limb and a power of two, and the
// fused multiply-add/subtract by a limb.

#include "zrv-impl.h"

using namespace zrv;

namespace {

inline void mul_limb(mpz_ptr w, mpz_srcptr u, limb v, bool negate) {
  mp_size_t usize = u->_mp_size;
  if (usize == 0 || v == 0) {
    w->_mp_size = 0;
    return;
  }
  mp_size_t n = usize < 0 ? -usize : usize;
  mp_ptr wp = MPZ_ENSURE_ALLOC(w, n + 1);
  limb hi = mpn_mul_1(wp, u->_mp_d, n, v);
  wp[n] = hi;
  n += hi != 0;
  bool neg = (usize < 0) != negate;
  w->_mp_size = static_cast<int>(neg ? -n : n);
}

// w = w + x*y (s = 0) or w - x*y (s = all ones).
//
// Step numbers follow the method: (3) w = 0; (4) same effective signs, add
// magnitudes; (5) opposite signs, subtract magnitudes, handling the case
// where x*y outgrows w by negating the low part in place.
void aorsmul_1(mpz_ptr w, mpz_srcptr x, limb y, limb s) {
  mp_size_t xsize = x->_mp_size;
  if (xsize == 0 || y == 0) return;
  // Sign of the term as a word: negative when x's sign and s disagree.
  mp_size_t tsign = xsize ^ static_cast<mp_size_t>(s);
  mp_size_t xn = xsize < 0 ? -xsize : xsize;
  mp_size_t wsize = w->_mp_size;

  if (wsize == 0) {  // (3)
    mp_ptr wp = MPZ_ENSURE_ALLOC(w, xn + 1);
    limb hi = mpn_mul_1(wp, x->_mp_d, xn, y);
    wp[xn] = hi;
    mp_size_t n = xn + (hi != 0);
    w->_mp_size = static_cast<int>(tsign < 0 ? -n : n);
    return;
  }

  mp_size_t wn = wsize < 0 ? -wsize : wsize;
  mp_size_t m = std::min(wn, xn), N = std::max(wn, xn);
  mp_ptr wp = MPZ_ENSURE_ALLOC(w, N + 1);
  mp_srcptr xp = x->_mp_d;
  mp_size_t rn;
  bool flip = false;

  if ((tsign ^ wsize) >= 0) {  // (4)
    limb c = mpn_addmul_1(wp, xp, m, y);
    if (xn > wn)
      c = mpn_mul_1c(wp + wn, xp + wn, xn - wn, y, c);
    else if (wn > xn)
      c = mpn_add_1(wp + xn, wp + xn, wn - xn, c);
    wp[N] = c;
    rn = N + (c != 0);
  } else {  // (5)
    limb c = mpn_submul_1(wp, xp, m, y);
    if (wn >= xn) {
      if (wn > xn) c = mpn_sub_1(wp + xn, wp + xn, wn - xn, c);
      if (c != 0) {
        // w went below zero: the true value is -(B^N * c - {wp, N}).
        wp[N] = c - 1;
        mpn_com(wp, wp, N);
        incr_u(wp, 1);
        rn = N + 1;
        flip = true;
      } else {
        rn = N;
      }
    } else {
      // Result is x*y - w: negate the low wn limbs (complement + 1) and fold
      // the borrow into the carry that enters the high part.
      mpn_com(wp, wp, wn);
      c += mpn_add_1(wp, wp, wn, 1);
      c -= 1;
      bool pending = false;
      if (c == LIMB_MAX) {
        c = 0;
        pending = true;
      }
      c = mpn_mul_1c(wp + wn, xp + wn, xn - wn, y, c);
      wp[N] = c;
      rn = N + (c != 0);
      if (pending) decr_u(wp + wn, 1);
      flip = true;
    }
    rn = normalize(wp, rn);
  }
  bool neg = (wsize < 0) != flip;
  w->_mp_size = static_cast<int>(neg ? -rn : rn);
}

}  // namespace

extern "C" {

void mpz_mul_ui(mpz_ptr w, mpz_srcptr u, unsigned long v) noexcept { mul_limb(w, u, v, false); }

void mpz_mul_si(mpz_ptr w, mpz_srcptr u, long v) noexcept {
  limb av = v < 0 ? -static_cast<limb>(v) : static_cast<limb>(v);
  mul_limb(w, u, av, v < 0);
}

void mpz_mul_2exp(mpz_ptr w, mpz_srcptr u, mp_bitcnt_t cnt) noexcept {
  mp_size_t usize = u->_mp_size;
  if (usize == 0) {
    w->_mp_size = 0;
    return;
  }
  mp_size_t un = usize < 0 ? -usize : usize;
  mp_size_t k = static_cast<mp_size_t>(cnt / 64);
  unsigned r = static_cast<unsigned>(cnt % 64);
  mp_ptr wp = MPZ_ENSURE_ALLOC(w, un + k + 1);
  mp_srcptr up = u->_mp_d;
  mp_size_t n = un + k;
  if (r != 0) {
    limb hi = mpn_lshift(wp + k, up, un, r);
    wp[n] = hi;
    n += hi != 0;
  } else {
    mpn_copyd(wp + k, up, un);
  }
  mpn_zero(wp, k);
  w->_mp_size = static_cast<int>(usize < 0 ? -n : n);
}

void mpz_addmul_ui(mpz_ptr w, mpz_srcptr x, unsigned long y) noexcept { aorsmul_1(w, x, y, 0); }

void mpz_submul_ui(mpz_ptr w, mpz_srcptr x, unsigned long y) noexcept { aorsmul_1(w, x, y, LIMB_MAX); }

}  // extern "C"
