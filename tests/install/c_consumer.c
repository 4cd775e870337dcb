/* Built against an installed tree through pkg-config only: integers,
   rationals and the version through the public C header. */
#include <stdio.h>
#include <string.h>
#include <zrv.h>

#define STR_(x) #x
#define STR(x) STR_(x)

int main(void) {
  mpz_t x;
  mpq_t a, b;
  mpz_init_set_ui(x, 1);
  mpz_mul_2exp(x, x, 100);
  mpz_sub_ui(x, x, 1);
  fputs("2^100-1 = ", stdout);
  mpz_out_str(stdout, 10, x);
  putchar('\n');
  mpz_clear(x);

  mpq_init(a);
  mpq_init(b);
  mpq_set_ui(a, 1, 3);
  mpq_set_ui(b, 1, 6);
  mpq_add(a, a, b);
  fputs("1/3+1/6 = ", stdout);
  mpq_out_str(stdout, 10, a);
  putchar('\n');
  mpq_clear(a);
  mpq_clear(b);

  /* The run-time string and the header's constants name the same release. */
  const char *header = STR(ZRV_VERSION_MAJOR) "." STR(ZRV_VERSION_MINOR) "." STR(ZRV_VERSION_PATCHLEVEL);
  printf("version %s %s\n", zrv_version, strcmp(zrv_version, header) == 0 ? "matches" : "differs");
  return 0;
}
