// Digits of a binary fraction: the first m base-b digits of F = {fp, fn} / B^fn,
// i.e. the integer floor(F b^m) written as exactly m digits, by divide and
// conquer on products only (no divisions).  mpf_get_str uses it for the
// fraction limbs of a float, where it replaces a full product by b^m and
// an integer conversion (divisions) of the result.
//
// 1. Splitting.  With h + l = m and Y a fraction,
//
//        floor(Y b^m) = floor(Y b^h) b^l + floor(frac(Y b^h) b^l),
//
//    so the top h digits are those of Y itself and the low l digits those
//    of the fraction part F' of the product Y b^h, which is formed exactly
//    (one product by a power from the table of the integer conversion,
//    radix_powtab.cpp, with h one of its digit counts d_k: the largest
//    below m, so h is about m / 2).  Each half recurses.  Below
//    FRACTION_DIGITS_DC_MIN digits a leaf multiplies its fraction by
//    bb = b^c (c = digits_per_limb) again and again, each carry limb
//    giving the next c digits; that is the same split with h = c, so the
//    leaf also cuts its fraction to the digits still to come (section 2).
//
// 2. Truncation.  A node needing m digits keeps only the top t(m) limbs of
//    its fraction, B^t(m) > b^m 2^64 (section 4), so dropping the rest
//    lowers Y b^m by eta < 2^-64.  That changes floor(Y b^m) only if the
//    fraction part of the truncated Y b^m lies within eta of 1; that
//    fraction part is the node's residual rho = Y b^m - (its digits).
//
// 3. The residual check, and why the digits are exact when it passes.
//    A leaf's residual is what is left of its fraction after the last
//    product: exact, known.  By induction over the tree: if every leaf of
//    a subtree of depth d leaves a residual below 1 - theta, the subtree's
//    digits are floor(Y b^m) of its (truncated) input Y, and its residual
//    lies in [r, r + d 2^-64] with r the residual of its last leaf.  For a
//    leaf that is the claim itself.  For a split node, the top child gets
//    Y, truncates it by eta_1 and (induction) returns A_1 = floor(Y_1 b^h)
//    with residual rho_1 < 1 - theta + d 2^-64; then
//        Y b^h = A_1 + rho_1 + eta_1 b^h < A_1 + 1 - theta + (d + 1) 2^-64,
//    which is below A_1 + 1 while (d + 1) 2^-64 < theta, so
//    A_1 = floor(Y b^h) and F' = rho_1 + eta_1 b^h.  The low child, given
//    F' (truncated by eta_2), returns A_2 = floor(F' b^l) by the same
//    argument, and the node's digits A_1 b^l + A_2 are floor(Y b^m) by
//    section 1; its residual is the low child's plus eta_2 b^l, inside
//    [r, r + (d + 1) 2^-64].  At the root the input is the exact fraction,
//    so the digits are exact.  With theta = 2^-48 (a leaf fails when the
//    top limb of its residual is one of the top 2^16 values) and a depth
//    far below 2^16, the condition holds.  A failed check (about one leaf
//    in 2^48 for random limbs, always for fractions whose digits run into
//    long strings of b - 1, such as the binary value of a short decimal)
//    makes the whole conversion report failure, and the caller takes its
//    exact product-and-conversion path.  (The depth is at most 64 levels
//    of splits plus FRACTION_DIGITS_DC_MIN / c steps of a leaf.)
//
// 4. Sizes.  t(m) = floor(bits / 64) + 2 with bits = floor(log2b m / 2^61)
//    + 2 >= m log2 b + 1, so B^t(m) >= 2^(bits + 64) > b^m 2^64.  The
//    power is b^h = {limbs, size} B^shift (low zero limbs stripped), so
//    Y b^h = {yp, yn} {limbs, size} B^(shift - yn) and F' is the low
//    fl = yn - shift limbs of that product (zero when yn <= shift), read
//    as a fraction of fl limbs.  Only y's low fl limbs reach them, and of
//    those the top `size` only through the low half of their product by
//    the power (mpn_mul_low).  The input of a node need not be
//    normalized: its top limbs may be zero.
//
// Cost: at each node, a product of the fraction's low t(m) - shift limbs
// by a power of about half as many (part of it a low half), O(M(n) log n)
// in all, with products where the integer conversion divides: about 0.7
// times the integer conversion of as many digits (bench_mpf).

#include "mpf/float.h"
#include "mpn/radix.h"

#include <cstring>

namespace zrv {

namespace {

constexpr limb RESIDUAL_LIMIT = LIMB_MAX - 0xffff;  // theta = 2^-48

// t(m): the limbs of a fraction that carry m digits with 64 guard bits.
mp_size_t fraction_limbs(int base, size_t m) {
  const u128 bits = ((static_cast<u128>(__zrvn_bases[base].log2b) * m) >> 61) + 2;
  return static_cast<mp_size_t>(bits / 64 + 2);
}

// {q, n} = the low n limbs of {y, n} * {p, pn}.  With pn < n: the full
// product of y's low n - pn limbs by p fills n limbs, and y's top pn
// limbs add the low half of their product by p at limb n - pn.
void mul_low_unbalanced(mp_ptr q, mp_srcptr y, mp_size_t n, mp_srcptr p, mp_size_t pn, TmpScope &tmp) {
  if (pn >= n) {
    mpn_mul_low(q, y, p, n);
    return;
  }
  const mp_size_t a = n - pn;
  mul_any(q, y, a, p, pn);
  mp_ptr lo = ZRV_TMP_LIMBS(tmp, pn);
  mpn_mul_low(lo, y + a, p, pn);
  mpn_add_n(q + a, q + a, lo, pn);
}

struct FractionConverter {
  int base;
  int c;       // digits per limb
  limb bb;     // b^c
  const radix_power *table;

  // The n digits of x < b^n, most significant first.  Base 10 takes two
  // digits per step, in two independent chains (the high and the low
  // half of a full chunk), so few divisions depend on each other.
  void put(unsigned char *s, limb x, int n) const {
    if (base == 10) {
      if (n == 19) {
        put_decimal(s, x / 1000000000, 10);
        put_decimal(s + 10, x % 1000000000, 9);
      } else {
        put_decimal(s, x, n);
      }
      return;
    }
    const limb b = static_cast<limb>(base);
    for (int i = n - 1; i >= 0; --i) {
      s[i] = static_cast<unsigned char>(x % b);
      x /= b;
    }
  }
  static void put_decimal(unsigned char *s, limb x, int n) {
    int i = n;
    for (; i >= 2; i -= 2) {
      const limb pair = x % 100;
      x /= 100;
      s[i - 2] = static_cast<unsigned char>(pair / 10);
      s[i - 1] = static_cast<unsigned char>(pair % 10);
    }
    if (i == 1) s[0] = static_cast<unsigned char>(x);
  }

  // Leaf: m digits of {yp, yn} / B^yn by products by bb (section 1).
  // Each product is a split node whose top child is the c digits of its
  // carry limb (a leaf, checked like any) and whose low child is the
  // rest, so the fraction is cut to t(digits still to come) limbs as it
  // goes (section 2).
  bool leaf(unsigned char *s, mp_srcptr yp, mp_size_t yn, size_t m) const {
    if (yn == 0) {
      std::memset(s, 0, m);
      return true;
    }
    TmpScope tmp;
    mp_ptr w = ZRV_TMP_LIMBS(tmp, yn);
    mpn_copyi(w, yp, yn);
    size_t i = 0;
    for (; i + static_cast<size_t>(c) <= m; i += static_cast<size_t>(c)) {
      put(s + i, mpn_mul_1(w, w, yn, bb), c);
      if (w[yn - 1] >= RESIDUAL_LIMIT) return false;  // section 3
      const mp_size_t t = fraction_limbs(base, m - i - static_cast<size_t>(c));
      if (yn > t) {
        w += yn - t;
        yn = t;
      }
    }
    if (i < m) {
      const int r = static_cast<int>(m - i);
      limb br = 1;
      for (int k = 0; k < r; ++k) br *= static_cast<limb>(base);
      put(s + i, mpn_mul_1(w, w, yn, br), r);
      if (w[yn - 1] >= RESIDUAL_LIMIT) return false;
    }
    return true;
  }

  // m digits of {yp, yn} / B^yn; k indexes the table entry to try first
  // (the entries used below a node are never larger than its own).
  bool digits(unsigned char *s, mp_srcptr yp, mp_size_t yn, size_t m, int k) const {
    const mp_size_t t = fraction_limbs(base, m);
    if (yn > t) {  // section 2
      yp += yn - t;
      yn = t;
    }
    if (m < FRACTION_DIGITS_DC_MIN) return leaf(s, yp, yn, m);
    while (table[k].digits >= m) --k;
    const radix_power &pw = table[k];
    const size_t h = pw.digits;

    // Y b^h = {yp, yn} * pw.limbs * B^(shift - yn): F' is the low
    // fl = yn - shift limbs of the product (none when yn <= shift), the
    // low half of {yp, fl} times the power (section 4).
    const mp_size_t fl = yn - pw.shift;
    if (fl <= 0) {
      if (!leaf(s + h, nullptr, 0, m - h)) return false;
    } else {
      TmpScope tmp;
      mp_ptr q = ZRV_TMP_LIMBS(tmp, fl);
      mul_low_unbalanced(q, yp, fl, pw.limbs, pw.size, tmp);
      if (!digits(s + h, q, fl, m - h, k)) return false;
    }
    return digits(s, yp, yn, h, k);
  }
};

}  // namespace

bool fraction_digits(unsigned char *str, int base, mp_srcptr fp, mp_size_t fn, size_t m) noexcept {
  ZRV_ASSERT(!radix_is_pow2(base) && base >= 3 && base <= 62 && fn >= 0);
  const radix_row &row = __zrvn_bases[base];
  FractionConverter conv{base, row.digits_per_limb, row.big_base, nullptr};
  if (m == 0) return true;
  if (m < FRACTION_DIGITS_DC_MIN) return conv.digits(str, fp, fn, m, 0);
  TmpScope tmp;
  const mp_size_t chunks = static_cast<mp_size_t>(m / static_cast<size_t>(row.digits_per_limb)) + 1;
  radix_power table[POWTAB_MAX_LEVELS];
  mp_ptr mem = ZRV_TMP_HEAP_LIMBS(tmp, powtab_alloc_limbs(chunks));
  const int top = compute_powtab(table, mem, chunks, base);
  conv.table = table;
  return conv.digits(str, fp, fn, m, top);
}

}  // namespace zrv
