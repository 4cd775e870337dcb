// Built against an installed tree through find_package(Zorvan) only.
#include <zrv.h>

#include <cstdio>

int main() {
  mpz_t r, a, b;
  mpz_init(r);
  mpz_init_set_ui(a, 55);
  mpz_init_set_ui(b, 99);
  int status = mpz_expr(r, 10, "gcd(a,b)*3 + (1 << 100) / 7", a, b, static_cast<mpz_ptr>(nullptr));
  std::printf("expr status %d: ", status);
  mpz_out_str(stdout, 10, r);
  std::printf("\n");
  mpz_clear(r);
  mpz_clear(a);
  mpz_clear(b);
  return 0;
}
