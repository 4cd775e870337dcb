/* The public header must compile as plain C and its functions link. */
#include "zrv.h"
#include "check/tests.h"

#include <stdio.h>
#include <string.h>

int main(void) {
  mp_limb_t a[2] = {~(mp_limb_t)0, 1}, b[2] = {1, 0}, r[2];
  mpz_t x, y;
  if (mpn_add_n(r, a, b, 2) != 0 || r[0] != 0 || r[1] != 2) return 1;
  mpz_init_set_ui(x, 7);
  mpz_init(y);
  mpz_sub_ui(y, x, 10);
  if (mpz_cmp_ui(y, 0) >= 0 || mpz_sgn(y) != -1) return 2;
  mpz_mul_2exp(y, y, 100);
  if (mpz_size(y) != 2) return 3;
  mpz_clear(x);
  mpz_clear(y);
  if (strcmp(zrv_version, "6.2.1") != 0) return 4;
  if (ZRV_VERSION_MAJOR != 6 || ZRV_VERSION_MINOR != 2 || ZRV_VERSION_PATCHLEVEL != 1) return 5;
  {
    /* Formatted output and the check harness from C. */
    char buf[32];
    mpz_t z;
    mpz_init_set_ui(z, 255);
    if (zrv_snprintf(buf, sizeof buf, "%d:%#Zx:%Mu", -1, z, (mp_limb_t)7) != 9 || strcmp(buf, "-1:0xff:7") != 0)
      return 6;
    mpz_clear(z);
    if (tests_align_up(13, 8) != 16 || tests_dbl_mant_bits() != 53) return 7;
  }
  puts("ok");
  return 0;
}
