// Conversions that must not compile: a floating-point value (a double or a
// zrv::Float) never becomes an Integer or a Rational implicitly, a value
// never narrows to a built-in type silently, and a Float does not mix with
// an Integer without an explicit conversion.  Compiled once per ZRV_CASE: case 0 holds the valid twin of
// every rejected line and must compile; each other case must fail.
#include "zrvxx.h"

void take_integer(const zrv::Integer &) {}

int main() {
  zrv::Integer i = 2;
  zrv::Rational q(1, 2);
#if ZRV_CASE == 0
  zrv::Integer from_double(2.5);
  take_integer(zrv::Integer(2.5));
  i = 3;
  auto sum = i + 2;
  i += 2;
  zrv::Rational half(0.5);
  bool equal = i == 2;
  long narrow = i.to_long();
  q += 1;
  zrv::Float f(2.5);
  zrv::Integer from_float(f.to_long());
  take_integer(zrv::Integer(f.to_long()));
  auto fsum = f + 2;
  double fd = f.to_double();
  zrv::Float fz(i);
  (void)from_double, (void)sum, (void)half, (void)equal, (void)narrow, (void)from_float, (void)fsum, (void)fd, (void)fz;
#elif ZRV_CASE == 1
  zrv::Integer from_double = 2.5;
#elif ZRV_CASE == 2
  take_integer(2.5);
#elif ZRV_CASE == 3
  i = 3.0;
#elif ZRV_CASE == 4
  auto sum = i + 2.0;
#elif ZRV_CASE == 5
  i += 2.0f;
#elif ZRV_CASE == 6
  zrv::Rational half = 0.5;
#elif ZRV_CASE == 7
  bool equal = i == 2.0;
#elif ZRV_CASE == 8
  long narrow = i;
#elif ZRV_CASE == 9
  q += 0.5;
#elif ZRV_CASE == 10
  zrv::Integer from_float = zrv::Float(2.5);
#elif ZRV_CASE == 11
  take_integer(zrv::Float(2.5));
#elif ZRV_CASE == 12
  auto mixed = i + zrv::Float(2.5);
#elif ZRV_CASE == 13
  double fd = zrv::Float(2.5);
#elif ZRV_CASE == 14
  zrv::Float fz = i;
#endif
  return 0;
}
