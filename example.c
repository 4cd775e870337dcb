/* A small example: the 128-bit sum, difference and product of two integers,
   built from the limb operations of the integer layer. */
#include <stdio.h>
#include "zrv.h"

static void print_hex(const char *label, mpz_srcptr z) {
  size_t n = mpz_size(z);
  printf("%s = %s0x", label, mpz_sgn(z) < 0 ? "-" : "");
  if (n == 0) printf("0");
  for (size_t i = n; i-- > 0;) printf(i + 1 == n ? "%lx" : "%016lx", z->_mp_d[i]);
  printf("\n");
}

int main(void) {
  mpz_t a, b, r;
  mpz_init_set_ui(a, 0xffffffffffffffffUL);
  mpz_init_set_si(b, -12345);
  mpz_init(r);
  mpz_mul_2exp(a, a, 64);     /* a = (2^64 - 1) * 2^64 */
  mpz_add_ui(a, a, 99);
  mpz_add(r, a, b);
  print_hex("a + b", r);
  mpz_sub(r, a, b);
  print_hex("a - b", r);
  mpz_mul_si(r, a, -3);
  print_hex("a * -3", r);
  printf("zrv_version %s\n", zrv_version);
  mpz_clear(a);
  mpz_clear(b);
  mpz_clear(r);
  return 0;
}
