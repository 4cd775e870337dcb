// Binomial coefficients binomial(n, k) of an integer n and a word k.
//
// Reduction.  For n < 0, binomial(n, k) = (-1)^k binomial(-n - 1 + k, k);
// for 0 <= n < k it is 0.  Either way the value is binomial(ni + k, k) with
// ni >= 0 (ni = -n - 1, or n - k), and since binomial(ni + k, k) =
// binomial(ni + k, ni) the smaller of ni and k is taken as k.  Then
//     binomial(ni + k, k) = (ni + 1)(ni + 2)...(ni + k) / k!,
// and k! = odd(k!) 2^(k - popcount(k)): the rising product is formed with
// some of the powers of two already divided out (below), shifted right by
// the rest, and divided exactly by the odd part of k! (fac.cpp).
//
// The rising product four factors at a time.  Pair the remaining factors
// from the outside in: the smallest x with the largest y, then x + 1 with
// y - 1, and so on.  One of each pair is even, so the halved pair product
// P = xy/2 is an integer, and the next pair's is P + (y - x - 1)/2: a
// single addition.  With d = (y - x - 1)/2 and two pairs taken together,
// each step of four factors costs additions, one multiply-accumulate by a
// word and one product into the result:
//   bin_half_product(p, m)  = p (p + 2m - 1)/2, the halved product of the
//       outermost pair of 2m consecutive numbers from p, computed as
//       ((p + m - 1)^2 + p)/2 - (m' + (m' & 1)) floor(m'/2), m' = m - 1
//       (one square; the correction is a word while m' <= 2^32);
//   bin_raising_product: an odd k takes the factor ni + 1 alone; k & 2 takes
//       one pair alone (P, then P + m - 1 for the next pair inward); the
//       rest, 4 floor(k/4) factors, come in groups of two pairs, the first
//       group being bin_half_product of the pair products;
//   bin_raising_recursive: the remaining groups, each the previous group's
//       value moved inward by the recurrence
//           P <- P + 4kk + 2,  q <- q + 4kk P - kk,
//       multiplied into the result in a balanced tree (groups kk .. lk
//       split at the middle, the upper part into a fresh product) so that
//       the big products see operands of similar size.
// Each pair product is halved and each group of two pairs is the product of
// two halved pairs halved once more, so the rising product comes out
// divided by 2^(floor(k/2) + floor(k/4)); the shift removes the remaining
// k - popcount(k) - floor(k/2) - floor(k/4).

#include "mpz/numtheory.h"

#include <cmath>

using namespace zrv;

namespace {

// r = p (p + 2m - 1)/2, m >= 1; t is scratch (its value: p + m - 1).
void bin_half_product(mpz_ptr r, mpz_srcptr p, limb m, mpz_ptr t) {
  const limb mm = m - 1;
  mpz_add_ui(t, p, mm);
  mpz_mul(r, t, t);
  mpz_add(r, r, p);
  mpz_tdiv_q_2exp(r, r, 1);
  if (mm <= (limb(1) << 32)) {
    mpz_sub_ui(r, r, (mm + (mm & 1)) * (mm / 2));
  } else {
    mpz_set_ui(t, mm + (mm & 1));
    mpz_mul_ui(t, t, mm / 2);
    mpz_sub(r, r, t);
  }
}

// r *= the groups kk, kk - 1, ..., lk + 1 (kk > lk), advancing P and q.
void bin_raising_recursive(mpz_ptr r, mpz_ptr P, mpz_ptr q, limb kk, limb lk) {
  if (kk - lk < 5) {
    do {
      mpz_add_ui(P, P, 4 * kk + 2);
      mpz_addmul_ui(q, P, 4 * kk);
      mpz_sub_ui(q, q, kk);
      mpz_mul(r, r, q);
      --kk;
    } while (kk != lk);
    return;
  }
  const limb mid = (kk + lk) / 2 + 1;
  bin_raising_recursive(r, P, q, kk, mid);
  mpz_add_ui(P, P, 4 * mid + 2);
  mpz_addmul_ui(q, P, 4 * mid);
  mpz_sub_ui(q, q, mid);
  WorkInt t;
  mpz_set(t, q);
  bin_raising_recursive(t, P, q, mid - 1, lk);
  mpz_mul(r, r, t);
}

// num = (ni + 1)(ni + 2)...(ni + k) / 2^(floor(k/2) + floor(k/4)), k >= 2.
void bin_raising_product(mpz_ptr num, mpz_srcptr ni, limb k) {
  WorkInt p, p1, t;
  bool have = false;
  auto times = [&](mpz_srcptr v) {
    if (have)
      mpz_mul(num, num, v);
    else
      mpz_set(num, v);
    have = true;
  };
  mpz_add_ui(p, ni, 1);
  if (k & 1) {
    times(p);
    mpz_add_ui(p, p, 1);
  }
  const limb m = k / 2;
  bin_half_product(p1, p, m, t);
  if (k & 2) {
    times(p1);
    mpz_add_ui(p1, p1, m - 1);
  }
  if (k < 4) return;
  bin_half_product(t, p1, k / 4, p);
  times(t);
  if (k >= 8) {
    mpz_sub_ui(p1, p1, k / 4);
    bin_raising_recursive(num, p1, t, k / 4 - 1, 0);
  }
}

}  // namespace

extern "C" {

void mpz_bin_ui(mpz_ptr r, mpz_srcptr n, unsigned long k) noexcept {
  WorkInt ni;
  bool negate = false;
  // 1. binomial(ni + k, k), ni >= 0.
  if (n->_mp_size < 0) {
    mpz_neg(ni, n);
    mpz_sub_ui(ni, ni, 1);
    negate = k & 1;
  } else {
    if (mpz_cmp_ui(n, k) < 0) {
      r->_mp_size = 0;
      return;
    }
    mpz_sub_ui(ni, n, k);
  }
  // 2. The smaller of ni and k as k.
  if (mpz_cmp_ui(ni, k) < 0) {
    const limb small = mpz_get_ui(ni);
    mpz_set_ui(ni, k);
    k = small;
  }
  // With ni >= k >= 2 the value (ni + k)...(ni + 1)/k! is at least
  // ((ni + k)/k)^k, whose bit length is at least k (log2 ni - log2 k) and k.
  if (k >= 2) {
    const double lg = static_cast<double>(mpz_sizeinbase(ni, 2) - 1) - std::log2(static_cast<double>(k));
    check_result_bits(static_cast<double>(k) * (lg > 1 ? lg : 1));
  }
  // 3., 4.
  if (k < 2) {
    if (k == 0)
      mpz_set_ui(r, 1);
    else
      mpz_add_ui(r, ni, 1);
  } else {
    WorkInt num, den;
    bin_raising_product(num, ni, k);
    mpz_tdiv_q_2exp(num, num, k - k / 2 - k / 4 - static_cast<limb>(popcount(k)));
    mpz_odd_factorial(den, k);
    mpz_divexact(r, num, den);
  }
  // 5.
  if (negate) mpz_neg(r, r);
}

}  // extern "C"
