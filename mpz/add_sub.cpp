// Signed integer addition and subtraction, with integer and limb operands.
//
// Magnitudes are combined with the kernel's add/sub after ordering the
// operands so the first is at least as long; the destination is grown
// before any source limb pointer is read, since it may be a source.

#include "zrv-impl.h"

using namespace zrv;

namespace {

// w = u + v, where v's signed size is vsize (negated for subtraction).
inline void add_signed(mpz_ptr w, mpz_srcptr u, mpz_srcptr v, mp_size_t vsize) {
  mp_size_t usize = u->_mp_size;
  mp_size_t an = usize < 0 ? -usize : usize;
  mp_size_t bn = vsize < 0 ? -vsize : vsize;
  if (an < bn) {
    std::swap(u, v);
    std::swap(usize, vsize);
    std::swap(an, bn);
  }
  mp_ptr wp = MPZ_ENSURE_ALLOC(w, an + 1);
  mp_srcptr up = u->_mp_d, vp = v->_mp_d;
  mp_size_t wsize;
  if ((usize ^ vsize) >= 0) {
    limb c = mpn_add(wp, up, an, vp, bn);
    wp[an] = c;
    wsize = an + static_cast<mp_size_t>(c);
  } else if (an != bn) {
    mpn_sub(wp, up, an, vp, bn);
    wsize = normalize(wp, an);
  } else if (mpn_cmp(up, vp, an) < 0) {
    mpn_sub_n(wp, vp, up, an);
    wsize = -normalize(wp, an);
  } else {
    mpn_sub_n(wp, up, vp, an);
    wsize = normalize(wp, an);
  }
  w->_mp_size = static_cast<int>(usize >= 0 ? wsize : -wsize);
}

}  // namespace

extern "C" {

void mpz_add(mpz_ptr w, mpz_srcptr u, mpz_srcptr v) noexcept { add_signed(w, u, v, v->_mp_size); }

void mpz_sub(mpz_ptr w, mpz_srcptr u, mpz_srcptr v) noexcept { add_signed(w, u, v, -mp_size_t(v->_mp_size)); }

void mpz_add_ui(mpz_ptr w, mpz_srcptr u, unsigned long v) noexcept {
  mp_size_t usize = u->_mp_size;
  if (usize == 0) {
    mp_ptr wp = MPZ_ENSURE_ALLOC(w, 1);
    wp[0] = v;
    w->_mp_size = v != 0;
    return;
  }
  mp_size_t a = usize < 0 ? -usize : usize;
  mp_ptr wp = MPZ_ENSURE_ALLOC(w, a + 1);
  mp_srcptr up = u->_mp_d;
  if (usize > 0) {
    limb c = mpn_add_1(wp, up, a, v);
    wp[a] = c;
    w->_mp_size = static_cast<int>(a + c);
  } else if (a == 1 && up[0] < v) {
    wp[0] = v - up[0];
    w->_mp_size = 1;
  } else {
    mpn_sub_1(wp, up, a, v);
    w->_mp_size = static_cast<int>(-(a - (wp[a - 1] == 0)));
  }
}

void mpz_sub_ui(mpz_ptr w, mpz_srcptr u, unsigned long v) noexcept {
  mp_size_t usize = u->_mp_size;
  if (usize == 0) {
    mp_ptr wp = MPZ_ENSURE_ALLOC(w, 1);
    wp[0] = v;
    w->_mp_size = -static_cast<int>(v != 0);
    return;
  }
  mp_size_t a = usize < 0 ? -usize : usize;
  mp_ptr wp = MPZ_ENSURE_ALLOC(w, a + 1);
  mp_srcptr up = u->_mp_d;
  if (usize < 0) {
    limb c = mpn_add_1(wp, up, a, v);
    wp[a] = c;
    w->_mp_size = static_cast<int>(-(a + c));
  } else if (a == 1 && up[0] < v) {
    wp[0] = v - up[0];
    w->_mp_size = -1;
  } else {
    mpn_sub_1(wp, up, a, v);
    w->_mp_size = static_cast<int>(a - (wp[a - 1] == 0));
  }
}

}  // extern "C"
