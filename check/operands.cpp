// Limb vectors and random operands for checks: records from limbs, first
// and last differences, powers of two, random integers of random length
// (uniform or with long runs of equal bits), random signs and poisoned
// records.

#include "check/tests.h"
#include "zrv-impl.h"

#include <algorithm>
#include <bit>

using namespace zrv;

namespace {

template <class T>
long first_diff(const T *a, const T *b, long n) {
  for (long i = 0; i < n; ++i)
    if (a[i] != b[i]) return i;
  return -1;
}

template <class T>
long last_diff(const T *a, const T *b, long n) {
  for (long i = n - 1; i >= 0; --i)
    if (a[i] != b[i]) return i;
  return -1;
}

}  // namespace

extern "C" {

void tests_mpz_set_limbs(mpz_ptr z, mp_srcptr limbs, mp_size_t n) noexcept {
  n = normalize(limbs, n);
  mp_ptr d = MPZ_ENSURE_ALLOC(z, n);
  std::copy(limbs, limbs + n, d);
  z->_mp_size = static_cast<int>(n);
}

void tests_mpz_init_set_limbs(mpz_ptr z, mp_srcptr limbs, mp_size_t n) noexcept {
  n = normalize(limbs, n);
  const mp_size_t alloc = std::max<mp_size_t>(n, 1);
  z->_mp_d = static_cast<mp_ptr>(__zrv_allocate_func(size_t(alloc) * sizeof(mp_limb_t)));
  z->_mp_alloc = static_cast<int>(alloc);
  std::copy(limbs, limbs + n, z->_mp_d);
  z->_mp_size = static_cast<int>(n);
}

mp_size_t tests_limbs_first_diff(mp_srcptr a, mp_srcptr b, mp_size_t n) noexcept { return first_diff(a, b, n); }
mp_size_t tests_limbs_last_diff(mp_srcptr a, mp_srcptr b, mp_size_t n) noexcept { return last_diff(a, b, n); }

long tests_bytes_first_diff(const void *a, const void *b, size_t n) noexcept {
  return first_diff(static_cast<const unsigned char *>(a), static_cast<const unsigned char *>(b), long(n));
}
long tests_bytes_last_diff(const void *a, const void *b, size_t n) noexcept {
  return last_diff(static_cast<const unsigned char *>(a), static_cast<const unsigned char *>(b), long(n));
}

int tests_mpz_is_pow2abs(mpz_srcptr z) noexcept {
  const mp_size_t n = ABSIZ(z);
  if (n == 0) return 0;
  for (mp_size_t i = 0; i < n - 1; ++i)
    if (z->_mp_d[i] != 0) return 0;
  return std::has_single_bit(z->_mp_d[n - 1]);
}

void tests_mpz_random_bits(mpz_ptr z, zrv_randstate *state, unsigned long maxbits) noexcept {
  mpz_urandomb(z, state, zrv_urandomm_ui(state, maxbits));
}

void tests_mpz_random_runs(mpz_ptr z, zrv_randstate *state, unsigned long maxbits) noexcept {
  mpz_rrandomb(z, state, zrv_urandomm_ui(state, maxbits));
}

void tests_mpz_random_bits_nonzero(mpz_ptr z, zrv_randstate *state, unsigned long maxbits) noexcept {
  tests_mpz_random_bits(z, state, maxbits);
  if (z->_mp_size == 0) mpz_set_ui(z, 1);
}

void tests_mpz_random_runs_nonzero(mpz_ptr z, zrv_randstate *state, unsigned long maxbits) noexcept {
  tests_mpz_random_runs(z, state, maxbits);
  if (z->_mp_size == 0) mpz_set_ui(z, 1);
}

void tests_mpz_random_sign(mpz_ptr z, zrv_randstate *state) noexcept {
  mp_limb_t bit;
  state->ops->get(state, &bit, 1);
  if (bit != 0) mpz_neg(z, z);
}

// A fresh record owns no limb (it points at a shared read-only one), so it
// gets one of its own before the mark is written.
void tests_mpz_poison(mpz_ptr z) noexcept {
  mp_ptr d = MPZ_ENSURE_ALLOC(z, 1);
  std::fill(d, d + z->_mp_alloc, mp_limb_t(0));
  d[0] = 0xDEADBEEF;
  z->_mp_size = 0xDEFACE;
}

}  // extern "C"
