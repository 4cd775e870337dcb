// Oracle operations of the integer powers, modular powers and roots:
// mpz_pow_ui, mpz_powm (also with the modulus record as destination),
// mpz_powm_ui, mpz_sqrt (of |a|), mpz_root (root and exactness flag, and
// the flag alone with a null root), mpz_perfect_square_p and
// mpz_perfect_power_p.

#include "oracle.h"

namespace {

using namespace oracle;

unsigned long word(Args &x, size_t i) { return parse_u(x.extra.at(i)); }

OpRegistrar mpzpow_ops({
    {"pow_ui", {1, [](Args &x) {
                  mpz_pow_ui(x.r, x.a, word(x, 0));
                  return print_z(x.r);
                }}},
    {"powm", {3, [](Args &x) {
                mpz_powm(x.r, x.a, x.b, x.c);
                return print_z(x.r);
              }}},
    {"powm_m", {3, [](Args &x) {
                  mpz_powm(x.c, x.a, x.b, x.c);
                  return print_z(x.c);
                }}},
    {"powm_ui", {2, [](Args &x) {
                   mpz_powm_ui(x.r, x.a, word(x, 0), x.b);
                   return print_z(x.r);
                 }}},
    {"powm_ui_m", {2, [](Args &x) {
                     mpz_powm_ui(x.b, x.a, word(x, 0), x.b);
                     return print_z(x.b);
                   }}},
    {"sqrt", {1, [](Args &x) {
                mpz_abs(x.a, x.a);
                mpz_sqrt(x.r, x.a);
                return print_z(x.r);
              }}},
    {"root", {1, [](Args &x) {
                const int exact = mpz_root(x.r, x.a, word(x, 0));
                return print_z(x.r) + " " + ret_int(exact);
              }}},
    {"root_flag", {1, [](Args &x) { return ret_int(mpz_root(nullptr, x.a, word(x, 0))); }}},
    {"perfect_square_p", {1, [](Args &x) { return ret_int(mpz_perfect_square_p(x.a)); }}},
    {"perfect_power_p", {1, [](Args &x) { return ret_int(mpz_perfect_power_p(x.a)); }}},
});

}  // namespace
