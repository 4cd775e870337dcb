// Oracle operations of the kernel k-th root: mpn_rootrem with and without
// the remainder on the magnitude of the first operand, k the second.  The
// "_near" forms take x^k + s for a signed limb s (absolute value when
// negative), x being |a| cut to its top max(1, 8192/k) bits so that the
// power stays a few hundred limbs: exact powers and their neighbours, where
// the corrections of the root happen.

#include "oracle.h"

#include <vector>

namespace {

using namespace oracle;

// x.c = | trunc(|a|)^k + s |, the power by plain binary powering with mpz_mul.
mpz_srcptr near_power(Args &x, unsigned long k) {
  const long s = parse_s(x.extra.at(1));
  Z base, acc;
  mpz_abs(base.z, x.a);
  const mp_size_t an = ABSIZ(base.z);
  if (an > 0) {
    const unsigned long bits = static_cast<unsigned long>(an) * 64 - static_cast<unsigned long>(
                                   zrv::count_leading_zeros(PTR(base.z)[an - 1]));
    const unsigned long keep = k >= 8192 ? 1 : 8192 / k;
    if (bits > keep) mpz_tdiv_q_2exp(base.z, base.z, bits - keep);
  }
  mpz_set_ui(acc.z, 1);
  for (int i = 63; i >= 0; --i) {
    mpz_mul(acc.z, acc.z, acc.z);
    if ((k >> i) & 1) mpz_mul(acc.z, acc.z, base.z);
  }
  if (s >= 0)
    mpz_add_ui(acc.z, acc.z, static_cast<unsigned long>(s));
  else
    mpz_sub_ui(acc.z, acc.z, static_cast<unsigned long>(-(s + 1)) + 1);
  mpz_abs(x.c, acc.z);
  return x.c;
}

// k-th root of |a| as "root rem" (with_rem) or "root inexact-flag"; zero
// gives "0 0".
std::string root(mpz_srcptr a, unsigned long k, bool with_rem) {
  const mp_size_t nn = ABSIZ(a);
  if (nn == 0) return "0 0";
  const mp_size_t tn = k >= static_cast<unsigned long>(nn) ? 1 : (nn - 1) / static_cast<mp_size_t>(k) + 1;
  std::vector<mp_limb_t> s(static_cast<size_t>(tn)), r(static_cast<size_t>(nn));
  const mp_size_t rn = mpn_rootrem(s.data(), with_rem ? r.data() : nullptr, PTR(a), nn, k);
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

unsigned long exponent(Args &x) { return parse_u(x.extra.at(0)); }

OpRegistrar root_ops({
    {"mpn_rootrem", {1, [](Args &x) { return root(x.a, exponent(x), true); }}},
    {"mpn_root", {1, [](Args &x) { return root(x.a, exponent(x), false); }}},
    {"mpn_rootrem_near", {1, [](Args &x) { return root(near_power(x, exponent(x)), exponent(x), true); }}},
    {"mpn_root_near", {1, [](Args &x) { return root(near_power(x, exponent(x)), exponent(x), false); }}},
});

}  // namespace
