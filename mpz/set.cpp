// Integer assignment, access, absolute value and negation.

#include "zrv-impl.h"

using namespace zrv;

extern "C" {

void mpz_set(mpz_ptr w, mpz_srcptr u) noexcept {
  // Aliasing returns early; otherwise |size| limbs are copied and the signed size carries the sign
  // across.
  if (w == u) return;
  mp_size_t n = ABSIZ(u);
  mp_ptr wp = MPZ_ENSURE_ALLOC(w, n);
  mpn_copyi(wp, u->_mp_d, n);
  w->_mp_size = u->_mp_size;
}

void mpz_set_ui(mpz_ptr w, unsigned long v) noexcept {
  mp_ptr wp = MPZ_ENSURE_ALLOC(w, 1);
  wp[0] = v;
  // Zero gets size 0, any other value size 1.
  w->_mp_size = v != 0;
}

void mpz_set_si(mpz_ptr w, long v) noexcept {
  mp_ptr wp = MPZ_ENSURE_ALLOC(w, 1);
  // Negating after the cast to limb is modular, so LONG_MIN's magnitude comes out without signed
  // overflow.
  wp[0] = v < 0 ? -static_cast<limb>(v) : static_cast<limb>(v);
  w->_mp_size = v < 0 ? -1 : v != 0;
}

void mpz_swap(mpz_ptr x, mpz_ptr y) noexcept {
  // Exchanging whole structs swaps the limb pointers, so no limbs are copied.
  mpz_struct t = *x;
  *x = *y;
  *y = t;
}

unsigned long mpz_get_ui(mpz_srcptr u) noexcept { return u->_mp_size != 0 ? u->_mp_d[0] : 0; }

// Negative values have negative size and so fail.
int mpz_fits_ulong_p(mpz_srcptr u) noexcept { return u->_mp_size == 0 || u->_mp_size == 1; }

void mpz_abs(mpz_ptr w, mpz_srcptr u) noexcept {
  mp_size_t n = ABSIZ(u);
  if (w != u) {
    mp_ptr wp = MPZ_ENSURE_ALLOC(w, n);
    mpn_copyi(wp, u->_mp_d, n);
  }
  w->_mp_size = static_cast<int>(n);
}

void mpz_neg(mpz_ptr w, mpz_srcptr u) noexcept {
  int s = u->_mp_size;
  // In place only the size's sign changes.
  if (w != u) {
    mp_size_t n = ABSIZ(u);
    mp_ptr wp = MPZ_ENSURE_ALLOC(w, n);
    mpn_copyi(wp, u->_mp_d, n);
  }
  w->_mp_size = -s;
}

}  // extern "C"
