// Float records: precision, initialisation, release, swap and size.
//
// A record of precision p (in limbs) owns a block of p + 1 limbs from the
// allocation hook, released with the free hook at the same byte size.  A
// precision in bits becomes p = floor((max(bits, 53) + 127) / 64) limbs,
// one more than the bits need, and reads back as 64 p - 64 bits.  Records
// initialised without a precision take __zrv_default_fp_limb_precision.

#include "mpf/float.h"

#include <cstdarg>

using namespace zrv;

namespace {

mp_ptr alloc_block(mp_size_t prec) {
  return static_cast<mp_ptr>(__zrv_allocate_func(static_cast<size_t>(prec + 1) * sizeof(mp_limb_t)));
}

void init_prec(mpf_ptr x, mp_size_t prec) {
  x->_mp_prec = static_cast<int>(prec);
  x->_mp_size = 0;
  x->_mp_exp = 0;
  x->_mp_d = alloc_block(prec);
}

}  // namespace

extern "C" {

long __zrv_default_fp_limb_precision = 2;

void mpf_set_default_prec(mp_bitcnt_t bits) noexcept {
  __zrv_default_fp_limb_precision = prec_bits_to_limbs(bits);
}

mp_bitcnt_t mpf_get_default_prec(void) noexcept {
  return prec_limbs_to_bits(__zrv_default_fp_limb_precision);
}

void mpf_init(mpf_ptr x) noexcept { init_prec(x, __zrv_default_fp_limb_precision); }

void mpf_init2(mpf_ptr x, mp_bitcnt_t bits) noexcept { init_prec(x, prec_bits_to_limbs(bits)); }

void mpf_inits(mpf_ptr x, ...) noexcept {
  va_list ap;
  va_start(ap, x);
  for (; x != nullptr; x = va_arg(ap, mpf_ptr)) mpf_init(x);
  va_end(ap);
}

void mpf_clear(mpf_ptr x) noexcept {
  __zrv_free_func(x->_mp_d, static_cast<size_t>(x->_mp_prec + 1) * sizeof(mp_limb_t));
}

void mpf_clears(mpf_ptr x, ...) noexcept {
  va_list ap;
  va_start(ap, x);
  for (; x != nullptr; x = va_arg(ap, mpf_ptr)) mpf_clear(x);
  va_end(ap);
}

mp_bitcnt_t mpf_get_prec(mpf_srcptr x) noexcept { return prec_limbs_to_bits(x->_mp_prec); }

// A smaller precision keeps the most significant limbs: they move to the
// bottom of the block before it shrinks.
void mpf_set_prec(mpf_ptr x, mp_bitcnt_t bits) noexcept {
  const mp_size_t p = prec_bits_to_limbs(bits);
  const mp_size_t old = x->_mp_prec;
  if (p == old) return;
  x->_mp_prec = static_cast<int>(p);
  fview v(x);
  if (v.n > p + 1) {
    v.keep_top(p + 1);
    store(x, v.d, v.n, v.neg, v.e);
  }
  x->_mp_d = static_cast<mp_ptr>(__zrv_reallocate_func(x->_mp_d, static_cast<size_t>(old + 1) * sizeof(mp_limb_t),
                                                       static_cast<size_t>(p + 1) * sizeof(mp_limb_t)));
}

// Only the field changes: the block must already hold p + 1 limbs.
void mpf_set_prec_raw(mpf_ptr x, mp_bitcnt_t bits) noexcept {
  x->_mp_prec = static_cast<int>(prec_bits_to_limbs(bits));
}

void mpf_swap(mpf_ptr u, mpf_ptr v) noexcept {
  mpf_struct t = *u;
  *u = *v;
  *v = t;
}

size_t mpf_size(mpf_srcptr u) noexcept { return static_cast<size_t>(fview(u).n); }

}  // extern "C"
