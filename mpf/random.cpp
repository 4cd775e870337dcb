// Random floats: mpf_urandomb and mpf_random2.
//
// mpf_urandomb draws bits uniform random bits (L = ceil(bits / 64) limbs,
// at most P of them) as a fraction in [0, 1): the bits are shifted to the
// top of the L limbs, and zero limbs at the top are dropped, each one
// lowering the exponent from 0.  An all-zero draw leaves size 0 with the
// exponent -L, which still reads as zero.
//
// mpf_random2 fills min(|max_size|, P) limbs with long runs of ones and
// zeros (mpn_random2) and draws the exponent uniformly-ish from
// [-|max_exp|, |max_exp|] with one word of the global random state,
// reduced modulo 2 |max_exp| + 1 in unsigned arithmetic.

#include "mpf/float.h"
#include "rand/rand.h"

using namespace zrv;

extern "C" {

void mpf_urandomb(mpf_ptr r, zrv_randstate *state, mp_bitcnt_t bits) noexcept {
  const mp_size_t P = r->_mp_prec + 1;
  mp_bitcnt_t limbs = bits / 64 + (bits % 64 != 0);
  if (limbs == 0 || limbs > static_cast<mp_bitcnt_t>(P)) {
    limbs = static_cast<mp_bitcnt_t>(P);
    bits = 64 * limbs;
  }
  const mp_size_t L = static_cast<mp_size_t>(limbs);
  mp_ptr rp = r->_mp_d;
  state->ops->get(state, rp, bits);
  if (bits % 64 != 0) mpn_lshift(rp, rp, L, static_cast<unsigned>(64 - bits % 64));
  mp_size_t n = L;
  while (n > 0 && rp[n - 1] == 0) --n;
  r->_mp_size = static_cast<int>(n);
  r->_mp_exp = -(L - n);
}

void mpf_random2(mpf_ptr r, mp_size_t max_size, mp_exp_t max_exp) noexcept {
  const limb asize = max_size < 0 ? -static_cast<limb>(max_size) : static_cast<limb>(max_size);
  if (asize == 0) {
    set_zero(r);
    return;
  }
  const mp_size_t P = r->_mp_prec + 1;
  const mp_size_t n = asize < static_cast<limb>(P) ? static_cast<mp_size_t>(asize) : P;
  mpn_random2(r->_mp_d, n);
  limb w;
  zrv_randstate *g = global_rands();
  g->ops->get(g, &w, 64);
  const limb bound = max_exp < 0 ? -static_cast<limb>(max_exp) : static_cast<limb>(max_exp);
  r->_mp_exp = static_cast<mp_exp_t>(w % (2 * bound + 1) - bound);
  r->_mp_size = static_cast<int>(max_size < 0 ? -n : n);
}

}  // extern "C"
