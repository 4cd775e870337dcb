// Oracle operations of the kernel modular exponentiation, on the
// magnitudes of the operands (signs are ignored):
//   mpn_powm       b^e mod m for any nonzero m (mpn_powm_even_combine)
//   mpn_powm_odd   b^e mod m for odd m
//   mpn_powm_near  (|a| m + s)^e mod m: bases next to multiples of m
//   mpn_pow_low    b^e mod B^n, n the limb count of b (at least 1)
// A zero base is passed as one zero limb; e is never zero.

#include "oracle.h"

#include <vector>

namespace {

using namespace oracle;

// The limb vector {p, n} as text.
std::string print_limbs(const std::vector<mp_limb_t> &v) {
  mpz_t view;
  return print_z(mpz_roinit_n(view, v.data(), static_cast<mp_size_t>(v.size())));
}

const mp_limb_t zero_limb = 0;

// The magnitude of b as a limb vector of at least one limb.
mp_srcptr base_limbs(mpz_srcptr b, mp_size_t &bn) {
  bn = ABSIZ(b);
  if (bn == 0) {
    bn = 1;
    return &zero_limb;
  }
  return PTR(b);
}

std::string powm(Args &x, mpz_srcptr b, bool odd_only) {
  mp_size_t bn;
  mp_srcptr bp = base_limbs(b, bn);
  const mp_size_t en = ABSIZ(x.b), n = ABSIZ(x.c);
  std::vector<mp_limb_t> r(static_cast<size_t>(n));
  if (odd_only) {
    std::vector<mp_limb_t> tp(static_cast<size_t>(mpn_powm_odd_scratch(n)));
    mpn_powm_odd(r.data(), bp, bn, PTR(x.b), en, PTR(x.c), n, tp.data());
  } else {
    std::vector<mp_limb_t> tp(static_cast<size_t>(mpn_powm_even_combine_scratch(PTR(x.c), n)));
    mpn_powm_even_combine(r.data(), bp, bn, PTR(x.b), en, PTR(x.c), n, tp.data());
  }
  return print_limbs(r);
}

OpRegistrar powm_ops({
    {"mpn_powm", {3, [](Args &x) { return powm(x, x.a, false); }}},
    {"mpn_powm_odd", {3, [](Args &x) { return powm(x, x.a, true); }}},
    {"mpn_powm_near", {3, [](Args &x) {
       // base = | |a| |m| + s |, s a signed limb (fourth operand)
       long s = parse_s(x.extra.at(0));
       mpz_abs(x.r2, x.a);
       mpz_t am;
       mpz_init(am);
       mpz_abs(am, x.c);
       mpz_mul(x.r2, x.r2, am);
       mpz_clear(am);
       if (s >= 0)
         mpz_add_ui(x.r2, x.r2, static_cast<unsigned long>(s));
       else
         mpz_sub_ui(x.r2, x.r2, static_cast<unsigned long>(-(s + 1)) + 1);
       mpz_abs(x.r2, x.r2);
       return powm(x, x.r2, false);
     }}},
    {"mpn_pow_low", {2, [](Args &x) {
       mp_size_t n;
       mp_srcptr bp = base_limbs(x.a, n);
       std::vector<mp_limb_t> r(static_cast<size_t>(n)), tp(static_cast<size_t>(mpn_pow_low_scratch(n)));
       mpn_pow_low(r.data(), bp, PTR(x.b), ABSIZ(x.b), n, tp.data());
       return print_limbs(r);
     }}},
});

}  // namespace
