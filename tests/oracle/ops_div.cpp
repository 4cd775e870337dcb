// Oracle operations of the kernel division: mpn_tdiv_qr, mpn_div_q,
// mpn_divrem_1 and mpn_mod_1 driven directly on the magnitudes of the
// operands (the signs are ignored).  The divisor operand is never zero.

#include "oracle.h"

#include <vector>

namespace {

using namespace oracle;

// z = {p, n} (normalised here).
void set_mag(mpz_ptr z, const mp_limb_t *p, mp_size_t n) {
  n = zrv::normalize(p, n);
  mp_ptr zp = MPZ_ENSURE_ALLOC(z, n > 0 ? n : 1);
  for (mp_size_t i = 0; i < n; ++i) zp[i] = p[i];
  z->_mp_size = static_cast<int>(n);
}

// q = |a| / |b|, r = |a| mod |b| through mpn_tdiv_qr (or mpn_div_q).
void divide(mpz_ptr q, mpz_ptr r, mpz_srcptr a, mpz_srcptr b, bool quotient_only) {
  mp_size_t nn = ABSIZ(a), dn = ABSIZ(b);
  if (nn < dn) {
    set_mag(q, nullptr, 0);
    set_mag(r, PTR(a), nn);
    return;
  }
  std::vector<mp_limb_t> qv(static_cast<size_t>(nn - dn + 1)), rv(static_cast<size_t>(dn));
  if (quotient_only) {
    std::vector<mp_limb_t> scratch(static_cast<size_t>(nn + 1));
    mpn_div_q(qv.data(), PTR(a), nn, PTR(b), dn, scratch.data());
  } else {
    mpn_tdiv_qr(qv.data(), rv.data(), 0, PTR(a), nn, PTR(b), dn);
  }
  set_mag(q, qv.data(), nn - dn + 1);
  set_mag(r, rv.data(), dn);
}

// x.c = |a| |b| + s for the signed limb s of the first text operand (its
// absolute value when that is negative); uses x.r2.
void near_multiple(Args &x) {
  long s = parse_s(x.extra.at(0));
  mpz_abs(x.c, x.a);
  mpz_abs(x.r2, x.b);
  mpz_mul(x.c, x.c, x.r2);
  if (s >= 0)
    mpz_add_ui(x.c, x.c, static_cast<unsigned long>(s));
  else
    mpz_sub_ui(x.c, x.c, static_cast<unsigned long>(-(s + 1)) + 1);
}

OpRegistrar div_ops({
    {"mpn_tdiv_q", {2, [](Args &x) { divide(x.r, x.r2, x.a, x.b, false); return print_z(x.r); }}},
    {"mpn_tdiv_r", {2, [](Args &x) { divide(x.r2, x.r, x.a, x.b, false); return print_z(x.r); }}},
    {"mpn_tdiv_qr", {2, [](Args &x) {
       divide(x.r, x.r2, x.a, x.b, false);
       return print_z(x.r) + " " + print_z(x.r2);
     }}},
    // Dividend |a| |b| + s (absolute value when negative) for a signed limb
    // s: exact multiples and their neighbours, where quotient estimates are
    // most likely to be off by one.
    {"mpn_tdiv_qr_near", {2, [](Args &x) {
       near_multiple(x);
       divide(x.r, x.r2, x.c, x.b, false);
       return print_z(x.r) + " " + print_z(x.r2);
     }}},
    // |a| |b| divided exactly by |b|.
    {"mpn_div_exact", {2, [](Args &x) {
       mpz_abs(x.c, x.a);
       mpz_abs(x.r2, x.b);
       mpz_mul(x.c, x.c, x.r2);
       mp_size_t nn = ABSIZ(x.c), dn = ABSIZ(x.b);
       if (nn < dn) return std::string("0");
       std::vector<mp_limb_t> qv(static_cast<size_t>(nn - dn + 1));
       mpn_div_exact(qv.data(), PTR(x.c), nn, PTR(x.b), dn);
       set_mag(x.r, qv.data(), nn - dn + 1);
       return print_z(x.r);
     }}},
    // Is |b| a divisor of | |a| |b| + s |?
    {"mpn_is_divisible", {2, [](Args &x) {
       near_multiple(x);
       return ret_int(mpn_is_divisible(PTR(x.c), ABSIZ(x.c), PTR(x.b), ABSIZ(x.b)));
     }}},
    {"mpn_div_q", {2, [](Args &x) { divide(x.r, x.r2, x.a, x.b, true); return print_z(x.r); }}},
    {"mpn_divrem_1", {1, [](Args &x) {
       mp_limb_t d = parse_u(x.extra.at(0));
       mp_size_t n = ABSIZ(x.a);
       std::vector<mp_limb_t> qv(static_cast<size_t>(n) + 1);
       mp_limb_t rem = mpn_divrem_1(qv.data(), 0, PTR(x.a), n, d);
       set_mag(x.r, qv.data(), n);
       return print_z(x.r) + " " + print_u(rem);
     }}},
    {"mpn_mod_1", {1, [](Args &x) { return print_u(mpn_mod_1(PTR(x.a), ABSIZ(x.a), parse_u(x.extra.at(0)))); }}},
});

}  // namespace
