// Oracle operations of the FFT family on the magnitudes of the operands:
// wrapped products modulo B^m - 1 (m derived from the operand sizes and a
// limb, the same way in ops_fft.py) and the product modulo B^pl + 1.

#include "oracle.h"

#include <algorithm>
#include <vector>

namespace {

using namespace oracle;
using Vec = std::vector<mp_limb_t>;

Vec limbs(mpz_srcptr z) {
  const mp_limb_t *p = PTR(z);
  return Vec(p, p + ABSIZ(z));
}

std::string print_limbs(mpz_ptr r, const mp_limb_t *p, mp_size_t n) {
  n = zrv::normalize(p, n);
  mp_ptr d = MPZ_ENSURE_ALLOC(r, std::max<mp_size_t>(n, 1));
  std::copy(p, p + n, d);
  SIZ(r) = int(n);
  return print_z(r);
}

// Residue modulo B^m - 1 printed canonically (all ones, the other form of
// zero, prints as 0).
std::string print_wrapped(mpz_ptr r, Vec &v, mp_size_t m) {
  if (std::all_of(v.begin(), v.begin() + m, [](mp_limb_t l) { return l == ~mp_limb_t(0); }))
    std::fill(v.begin(), v.end(), 0);
  return print_limbs(r, v.data(), m);
}

// m in [an, an + an + bn): every shape from no halving to a full wrap.
mp_size_t wrap_size(mp_size_t an, mp_size_t bn, unsigned long u) { return an + mp_size_t(u % (an + bn)); }

std::string mul_wrap(Args &x) {
  Vec a = limbs(x.a), b = limbs(x.b);
  if (a.size() < b.size()) std::swap(a, b);
  if (b.empty()) return "0";
  const mp_size_t an = mp_size_t(a.size()), bn = mp_size_t(b.size());
  const mp_size_t m = wrap_size(an, bn, parse_u(x.extra.at(0)));
  Vec r(size_t(std::max(m, an + bn)), 0), tp(size_t(mpn_mul_wrap_scratch(m, an, bn)));
  mpn_mul_wrap(r.data(), m, a.data(), an, b.data(), bn, tp.data());
  return print_wrapped(x.r, r, m);
}

std::string sqr_wrap(Args &x) {
  Vec a = limbs(x.a);
  if (a.empty()) return "0";
  const mp_size_t an = mp_size_t(a.size());
  const mp_size_t m = wrap_size(an, an, parse_u(x.extra.at(0)));
  Vec r(size_t(std::max(m, 2 * an)), 0), tp(size_t(mpn_sqr_wrap_scratch(m, an)));
  mpn_sqr_wrap(r.data(), m, a.data(), an, tp.data());
  return print_wrapped(x.r, r, m);
}

// pl = 16·(1 + u mod 8) at depth 4; the residue is normalised.
std::string fft_mul_mod(Args &x) {
  Vec a = limbs(x.a), b = limbs(x.b);
  const mp_size_t pl = 16 * mp_size_t(1 + parse_u(x.extra.at(0)) % 8);
  Vec r(size_t(pl + 1));
  if (a.empty() || b.empty()) return "0";
  r[size_t(pl)] = mpn_fft_mul_mod(r.data(), pl, a.data(), mp_size_t(a.size()), b.data(), mp_size_t(b.size()), 4);
  mpn_fermat_normalize(r.data(), pl);
  return print_limbs(x.r, r.data(), pl + 1);
}

OpRegistrar fft_ops({
    {"mul_wrap", {2, mul_wrap}},
    {"sqr_wrap", {1, sqr_wrap}},
    {"fft_mul_mod", {2, fft_mul_mod}},
});

}  // namespace
