// Oracle operations of the factorial, binomial, Fibonacci, Lucas and prime
// family.
// The "_mod" forms print the result modulo a one-limb modulus (hexadecimal),
// so that indices far beyond what Python computes quickly in full can be
// checked by residues.

#include "oracle.h"

namespace {

using namespace oracle;

using Fn = void (*)(mpz_ptr, unsigned long);

// r = f(n) in full.
Op full(Fn f) {
  return {0, [f](Args &x) {
            f(x.r, parse_u(x.extra.at(0)));
            return print_z(x.r);
          }};
}

// f(n) modulo the limb m.
Op residue(Fn f) {
  return {0, [f](Args &x) {
            f(x.r, parse_u(x.extra.at(0)));
            return print_u(mpz_tdiv_ui(x.r, parse_u(x.extra.at(1))));
          }};
}

void fac(mpz_ptr r, unsigned long n) { mpz_fac_ui(r, n); }
void fib(mpz_ptr r, unsigned long n) { mpz_fib_ui(r, n); }
void lucnum(mpz_ptr r, unsigned long n) { mpz_lucnum_ui(r, n); }

OpRegistrar numtheory_ops({
    {"fac_ui", full(fac)},
    {"fac_ui_mod", residue(fac)},
    {"fib_ui", full(fib)},
    {"fib_ui_mod", residue(fib)},
    {"lucnum_ui", full(lucnum)},
    {"lucnum_ui_mod", residue(lucnum)},
    {"bin_ui", {1, [](Args &x) {
                  mpz_bin_ui(x.r, x.a, parse_u(x.extra.at(0)));
                  return print_z(x.r);
                }}},
    {"probab_prime_p", {1, [](Args &x) {
                          return ret_int(mpz_probab_prime_p(x.a, static_cast<int>(parse_s(x.extra.at(0)))));
                        }}},
    {"nextprime", {1, [](Args &x) {
                     mpz_nextprime(x.r, x.a);
                     return print_z(x.r);
                   }}},
});

}  // namespace
