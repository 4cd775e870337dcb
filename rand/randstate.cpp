// Generator-independent operations on random states: seeding, copying,
// releasing, and the global state used by the functions that take none.

#include "rand/rand.h"

extern "C" {

zrv_randstate __zrv_rands;
char __zrv_rands_initialized = 0;

void zrv_randseed(zrv_randstate *s, mpz_srcptr seed) noexcept {
  // The unseeded Mersenne Twister has no seed operation; reseeding it is a
  // caller error that must not jump through a null pointer.
  ZRV_ASSERT_ALWAYS(s->ops->seed != nullptr);
  s->ops->seed(s, seed);
}

void zrv_randseed_ui(zrv_randstate *s, unsigned long n) noexcept {
  mp_limb_t limb = n;
  mpz_struct seed;
  zrv_randseed(s, mpz_roinit_n(&seed, &limb, n != 0));
}

void zrv_randclear(zrv_randstate *s) noexcept { s->ops->clear(s); }

void zrv_randinit_set(zrv_randstate *dst, const zrv_randstate *src) noexcept { src->ops->iset(dst, src); }

}  // extern "C"
