// Oracle operations of GCD, LCM, extended GCD and modular inverse, with
// outputs aliased to inputs in every combination the references allow.

#include "oracle.h"

namespace {

using namespace oracle;

std::string three(mpz_srcptr g, mpz_srcptr s, mpz_srcptr t) {
  return print_z(g) + " " + print_z(s) + " " + print_z(t);
}

std::string gcd(Args &x) {
  mpz_gcd(x.r, x.a, x.b);
  return print_z(x.r);
}

std::string lcm(Args &x) {
  mpz_lcm(x.r, x.a, x.b);
  return print_z(x.r);
}

// g in r (which the alias may make a or b), s and t separate.
std::string gcdext(Args &x) {
  Z s, t;
  mpz_gcdext(x.r, s.z, t.z, x.a, x.b);
  return three(x.r, s.z, t.z);
}

// "0" when there is no inverse (and the destination must be untouched),
// else "1 <inverse>".
std::string invert(Args &x) {
  Z before;
  mpz_set(before.z, x.r);
  int ok = mpz_invert(x.r, x.a, x.b);
  if (!ok) return std::string(mpz_cmp(before.z, x.r) == 0 ? "0" : "destination changed");
  return "1 " + print_z(x.r);
}

// The *_z names run the same code on independent operands (see ops_gcd.py).
OpRegistrar gcd_ops({
    {"gcd", {2, gcd}},
    {"gcd_z", {2, gcd}},
    {"lcm", {2, lcm}},
    {"lcm_z", {2, lcm}},
    {"gcdext", {2, gcdext}},
    {"gcdext_z", {2, gcdext}},
    {"invert", {2, invert}},
    {"invert_z", {2, invert}},
    // s is a and t is b.
    {"gcdext_st", {2, [](Args &x) {
       mpz_gcdext(x.r, x.a, x.b, x.a, x.b);
       return three(x.r, x.a, x.b);
     }}},
    // t is a and s is b.
    {"gcdext_ts", {2, [](Args &x) {
       mpz_gcdext(x.r, x.b, x.a, x.a, x.b);
       return three(x.r, x.b, x.a);
     }}},
    {"gcdext_g", {2, [](Args &x) { mpz_gcdext(x.r, nullptr, nullptr, x.a, x.b); return print_z(x.r); }}},
    {"gcdext_s", {2, [](Args &x) { mpz_gcdext(nullptr, x.r, nullptr, x.a, x.b); return print_z(x.r); }}},
});

}  // namespace
