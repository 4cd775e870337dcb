// Built against an installed tree through find_package(Zorvan) only: the
// C++ value types of zrvxx.h and the expression evaluator of libevalexpr.
#include <zrvxx.h>

#include <iostream>

int main() {
  using namespace zrv::literals;
  zrv::Integer f = 1;
  for (int i = 2; i <= 30; ++i) f *= i;
  std::cout << "30! = " << f << '\n';
  std::cout << "hex = " << std::hex << std::showbase << (f >> 64) << std::dec << std::noshowbase << '\n';
  zrv::Rational q = zrv::Rational(1, 3) + zrv::Rational(1, 6);
  std::cout << "q = " << q << ", q < 1: " << (q < 1) << '\n';

  zrv::Integer r, a = 55, b = 99;
  int status = mpz_expr(r.mpz(), 10, "gcd(a,b)*3 + (1 << 100) / 7", a.mpz(), b.mpz(), static_cast<mpz_ptr>(nullptr));
  std::cout << "expr status " << status << ": " << r << " equal: " << (r == 181092942889747057356671886515_z) << '\n';
  return 0;
}
