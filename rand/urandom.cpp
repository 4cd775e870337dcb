// Random integers from a random state: uniform in [0, 2^nbits), uniform
// below a bound, and numbers with long runs of ones and zeros.
//
// Uniform below n.  With bits the bit length of n (one less when n is a
// power of two, whose draws of bits bits are always below it) a draw is
// below n with probability above 1/2, so rejection sampling needs two
// draws on average.  After 80 rejections (probability below 2^-80) the
// last draw, which is below 2n, is reduced by one subtraction of n: the
// result stays in range, at the price of a bias nobody can observe.
//
// Long runs.  Start from nbits one-bits and walk a position b down from
// nbits in random steps of 1 .. cap bits (cap = nbits / (1 .. 4), so the
// number of runs varies from draw to draw).  At each pair of positions
// b1 > b2: clear bit b1, then add 2^b2.  Everything below b1 is still one
// bits, so the carry of the addition runs up to b1 and stops there: bit b1
// comes back and [b2, b1) becomes a run of zeros, while the bits below b2
// stay ones for the next pair.  The carry never passes b1, so bit nbits-1
// stays set and nothing leaves the nbits bits.

#include "rand/rand.h"

using namespace zrv;

namespace {

constexpr int URANDOMM_TRIES = 80;

inline mp_size_t limbs_for(mp_bitcnt_t bits) { return static_cast<mp_size_t>((bits + 63) / 64); }

// 32 random bits from the state.
inline mp_limb_t draw32(zrv_randstate *s) {
  mp_limb_t r = 0;
  s->ops->get(s, &r, 32);
  return r;
}

// b - (r mod cap + 1) for a fresh 32-bit r, clamped at 0.
inline mp_bitcnt_t step_down(zrv_randstate *s, mp_bitcnt_t b, mp_bitcnt_t cap) {
  const mp_bitcnt_t step = draw32(s) % cap + 1;
  return step < b ? b - step : 0;
}

}  // namespace

extern "C" {

void mpz_urandomb(mpz_ptr rop, zrv_randstate *s, mp_bitcnt_t nbits) noexcept {
  const mp_size_t n = limbs_for(nbits);
  mp_ptr rp = MPZ_ENSURE_ALLOC(rop, n);
  s->ops->get(s, rp, nbits);
  rop->_mp_size = static_cast<int>(normalize(rp, n));
}

void mpz_urandomm(mpz_ptr rop, zrv_randstate *s, mpz_srcptr nz) noexcept {
  const mp_size_t size = ABSIZ(nz);
  if (size == 0) __zrv_divide_by_zero();
  TmpScope tmp;
  mp_srcptr np = PTR(nz);
  const mp_limb_t top = np[size - 1];
  const bool pow2 = (top & (top - 1)) == 0 && mpn_zero_p(np, size - 1);
  const mp_bitcnt_t bits = static_cast<mp_bitcnt_t>(size) * 64 - count_leading_zeros(top) - (pow2 ? 1 : 0);
  if (bits == 0) {  // |n| = 1
    rop->_mp_size = 0;
    return;
  }
  if (rop == nz) {  // the draws overwrite the bound: keep a copy
    mp_ptr copy = ZRV_TMP_LIMBS(tmp, size);
    mpn_copyi(copy, np, size);
    np = copy;
  }
  mp_ptr rp = MPZ_ENSURE_ALLOC(rop, size);
  if (rop != nz) np = PTR(nz);
  rp[size - 1] = 0;  // a power-of-two bound draws one limb fewer
  int tries = 0;
  do {
    s->ops->get(s, rp, bits);
  } while (mpn_cmp(rp, np, size) >= 0 && ++tries < URANDOMM_TRIES);
  if (tries == URANDOMM_TRIES) mpn_sub_n(rp, rp, np, size);
  rop->_mp_size = static_cast<int>(normalize(rp, size));
}

unsigned long zrv_urandomm_ui(zrv_randstate *s, unsigned long n) noexcept {
  if (n == 0) __zrv_divide_by_zero();
  const bool pow2 = (n & (n - 1)) == 0;
  const unsigned long bits = 64 - static_cast<unsigned long>(count_leading_zeros(n)) - (pow2 ? 1 : 0);
  mp_limb_t r = 0;
  for (int i = 0; i < URANDOMM_TRIES; ++i) {
    s->ops->get(s, &r, bits);
    if (r < n) return r;
  }
  return r - n;
}

void mpz_rrandomb(mpz_ptr rop, zrv_randstate *s, mp_bitcnt_t nbits) noexcept {
  if (nbits == 0) {
    rop->_mp_size = 0;
    return;
  }
  const mp_size_t n = limbs_for(nbits);
  mp_ptr rp = MPZ_ENSURE_ALLOC(rop, n);
  for (mp_size_t i = 0; i < n; ++i) rp[i] = LIMB_MAX;
  if (nbits % 64 != 0) rp[n - 1] = (mp_limb_t(1) << (nbits % 64)) - 1;

  // 1. The largest step.
  mp_bitcnt_t cap = nbits / (draw32(s) % 4 + 1);
  if (cap == 0) cap = 1;

  // 2. Pairs of positions: a cleared bit, then a carry up to it.
  mp_bitcnt_t b = nbits;
  for (;;) {
    b = step_down(s, b, cap);
    if (b == 0) break;
    rp[b / 64] ^= mp_limb_t(1) << (b % 64);
    b = step_down(s, b, cap);
    const mp_size_t k = static_cast<mp_size_t>(b / 64);
    mpn_add_1(rp + k, rp + k, n - k, mp_limb_t(1) << (b % 64));
    if (b == 0) break;
  }
  rop->_mp_size = static_cast<int>(n);
}

}  // extern "C"
