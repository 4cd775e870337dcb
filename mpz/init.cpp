// Integer records: initialisation, clearing and growth.
//
// A fresh record owns nothing and points at a shared read-only limb, so
// reading limb 0 of any record is always safe and init/clear of a record
// that never held a non-zero value costs no allocation.  A record grows
// only when an operation needs more limbs, and then to exactly that count.

#include "zrv-impl.h"

#include <cstdio>
#include <cstdlib>

using namespace zrv;

extern "C" {

const mp_limb_t __zrv_dummy_limb = 0xc1a0;

}

namespace {

inline mp_ptr alloc_limbs(mp_size_t n) {
  return static_cast<mp_ptr>(__zrv_allocate_func(static_cast<size_t>(n) * sizeof(mp_limb_t)));
}

}  // namespace

namespace zrv {

void record_size_overflow() noexcept {
  std::fprintf(stderr, "zrv: overflow in mpz type\n");
  std::abort();
}

}  // namespace zrv

extern "C" {

void mpz_init(mpz_ptr x) noexcept {
  x->_mp_alloc = 0;
  x->_mp_size = 0;
  x->_mp_d = const_cast<mp_ptr>(&__zrv_dummy_limb);
}

void mpz_init2(mpz_ptr x, mp_bitcnt_t bits) noexcept {
  mp_bitcnt_t n = (bits > 0 ? bits - 1 : 0) / 64 + 1;
  if (n > static_cast<mp_bitcnt_t>(MPZ_MAX_ALLOC)) record_size_overflow();
  x->_mp_d = alloc_limbs(static_cast<mp_size_t>(n));
  x->_mp_alloc = static_cast<int>(n);
  x->_mp_size = 0;
}

void mpz_init_set(mpz_ptr x, mpz_srcptr u) noexcept {
  mp_size_t un = ABSIZ(u);
  mp_size_t n = un > 0 ? un : 1;
  mp_ptr xp = alloc_limbs(n);
  mpn_copyi(xp, u->_mp_d, un);
  x->_mp_d = xp;
  x->_mp_alloc = static_cast<int>(n);
  x->_mp_size = u->_mp_size;
}

void mpz_init_set_ui(mpz_ptr x, unsigned long v) noexcept {
  x->_mp_d = alloc_limbs(1);
  x->_mp_alloc = 1;
  x->_mp_d[0] = v;
  x->_mp_size = v != 0;
}

void mpz_init_set_si(mpz_ptr x, long v) noexcept {
  x->_mp_d = alloc_limbs(1);
  x->_mp_alloc = 1;
  x->_mp_d[0] = v < 0 ? -static_cast<limb>(v) : static_cast<limb>(v);
  x->_mp_size = v < 0 ? -1 : v != 0;
}

void mpz_clear(mpz_ptr x) noexcept {
  if (x->_mp_alloc != 0)
    __zrv_free_func(x->_mp_d, static_cast<size_t>(x->_mp_alloc) * sizeof(mp_limb_t));
}

// Resize x to exactly max(n, 1) limbs; a value that no longer fits becomes 0.
mp_ptr mpz_realloc(mpz_ptr x, mp_size_t n) noexcept {
  if (n < 1) n = 1;
  if (n > MPZ_MAX_ALLOC) record_size_overflow();
  mp_ptr p;
  if (x->_mp_alloc == 0) {
    p = alloc_limbs(n);
  } else {
    p = static_cast<mp_ptr>(__zrv_reallocate_func(x->_mp_d, static_cast<size_t>(x->_mp_alloc) * sizeof(mp_limb_t),
                                                  static_cast<size_t>(n) * sizeof(mp_limb_t)));
    if (ABSIZ(x) > n) x->_mp_size = 0;
  }
  x->_mp_d = p;
  x->_mp_alloc = static_cast<int>(n);
  return p;
}

// Make x a read-only view of caller-owned limbs {limbs, |n|}, sign of n.
mpz_srcptr mpz_roinit_n(mpz_ptr x, mp_srcptr limbs, mp_size_t n) noexcept {
  mp_size_t an = normalize(limbs, n < 0 ? -n : n);
  x->_mp_alloc = 0;
  x->_mp_size = static_cast<int>(n < 0 ? -an : an);
  x->_mp_d = const_cast<mp_ptr>(limbs);
  return x;
}

}  // extern "C"
