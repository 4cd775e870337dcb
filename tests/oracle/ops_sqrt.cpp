// Oracle operations of the kernel square root: mpn_sqrtrem with and without
// the remainder and mpn_is_square, on the magnitude of the operand.  The
// "_near" forms take |a|^2 + s (absolute value when negative) for a signed
// limb s: perfect squares and their neighbours, where the corrections of
// the root happen.

#include "oracle.h"

#include <vector>

namespace {

using namespace oracle;

// x.c = | |a|^2 + s | for the signed limb s of the first text operand.
mpz_srcptr near_square(Args &x) {
  long s = parse_s(x.extra.at(0));
  mpz_mul(x.c, x.a, x.a);
  if (s >= 0)
    mpz_add_ui(x.c, x.c, static_cast<unsigned long>(s));
  else
    mpz_sub_ui(x.c, x.c, static_cast<unsigned long>(-(s + 1)) + 1);
  mpz_abs(x.c, x.c);
  return x.c;
}

// Root of |a| (and its remainder when with_rem) as "root rem" or
// "root exact-flag"; zero gives "0 0".
std::string root(mpz_srcptr a, bool with_rem) {
  const mp_size_t nn = ABSIZ(a);
  if (nn == 0) return "0 0";
  const mp_size_t tn = (nn + 1) / 2;
  std::vector<mp_limb_t> s(static_cast<size_t>(tn)), r(static_cast<size_t>(nn));
  const mp_size_t rn = mpn_sqrtrem(s.data(), with_rem ? r.data() : nullptr, PTR(a), nn);
  Z zs, zr;
  mp_ptr sp = MPZ_ENSURE_ALLOC(zs.z, tn);
  for (mp_size_t i = 0; i < tn; ++i) sp[i] = s[static_cast<size_t>(i)];
  zs.z->_mp_size = static_cast<int>(zrv::normalize(sp, tn));
  if (!with_rem) return print_z(zs.z) + " " + ret_int(rn != 0);
  mp_ptr rp = MPZ_ENSURE_ALLOC(zr.z, rn > 0 ? rn : 1);
  for (mp_size_t i = 0; i < rn; ++i) rp[i] = r[static_cast<size_t>(i)];
  zr.z->_mp_size = static_cast<int>(rn);
  return print_z(zs.z) + " " + print_z(zr.z);
}

int is_square(mpz_srcptr a) { return ABSIZ(a) == 0 ? 1 : mpn_is_square(PTR(a), ABSIZ(a)); }

OpRegistrar sqrt_ops({
    {"mpn_sqrtrem", {1, [](Args &x) { return root(x.a, true); }}},
    {"mpn_sqrtrem_near", {1, [](Args &x) { return root(near_square(x), true); }}},
    {"mpn_sqrt", {1, [](Args &x) { return root(x.a, false); }}},
    {"mpn_sqrt_near", {1, [](Args &x) { return root(near_square(x), false); }}},
    {"mpn_is_square", {1, [](Args &x) { return ret_int(is_square(x.a)); }}},
    {"mpn_is_square_near", {1, [](Args &x) { return ret_int(is_square(near_square(x))); }}},
});

}  // namespace
