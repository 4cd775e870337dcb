// Power tables for divide-and-conquer radix conversion.
//
// Converting a number of un limbs (or of about un * c digits, c =
// digits_per_limb) needs the powers b^e[0] > b^e[1] > ... > b^e[m] with
//
//     p_0 = ceil(un / 2),  p_(j+1) = ceil(p_j / 2) until p_m = 1,
//     e[j] = c * p_j = c * ceil(p_0 / 2^j),
//
// stored bottom up: table[i] = b^e[m - i], table[0] = bb = b^c.  Each power
// is about the square of the one below it, and e[j] <= 2 e[j+1] (a ceiling
// halved twice is the ceiling of a quarter), which is what the conversions
// need: P_(k-1)^2 >= P_k.  Low zero limbs (b even) are stripped into
// `shift`, so that products and divisions by a power skip them.
//
// Two ways of building the same powers (the output does not depend on the
// choice):
//
//  * By division.  table[i] = table[i-1]^2, and when 2 e[j+1] overshoots
//    the target (e[j] = 2 e[j+1] - c) the square is divided exactly by bb.
//    The division needs the stored part to stay divisible by the power of
//    two in bb, so a zero limb is stripped only while the limb above it is
//    divisible by that power; every entry drops one more zero limb at the
//    end.  Base 10 divides by the odd part 5^19 with its precomputed
//    inverse and a shift of 19.
//
//  * By multiplication.  Build each entry one multiple of c *below* its
//    target when needed, at F_j = c * floor(p_0 / 2^j): then F_j = 2 F_(j+1)
//    or 2 F_(j+1) + c, so the entry is the square of the one below, times
//    bb when bit j of p_0 is set ((digits + c) 2^j <= e[0]).  Once the
//    entry above has been squared out of it, the lower entry is raised to
//    its target c * ceil(p_0 / 2^j) by one more product by bb in place
//    (floor and ceiling differ by at most one).  The top entry is exact,
//    floor(p_0) = p_0.  Entry 1 is bb^2 = 2c = e[m-1]; when p_0 is not 2^m
//    the floor at level m-1 would be c, so entry 2 is made directly as bb^3
//    or a copy of bb^2 (floor(p_0 / 2^(m-2)) is 3 or 2).
//
// Which is cheaper is a count of linear passes over the sizes involved
// (below); divisions weigh POWTAB_DIV_VS_MUL_PERCENT / 100 times a product
// by a limb.
//
// Memory: entries are laid out one after another in `mem`; a square is
// formed in place at the end and then shrinks.  The multiplication method
// keeps one spare limb after each entry for the in-place raise.  In limbs,
// the entries add up to about un (sizes halve going down), plus two limbs
// per level, so powtab_alloc_limbs(un) = un + 128 covers 64 levels.

#include "mpn/radix.h"
#include "mpn/thresholds.h"

using namespace zrv;

namespace {

// e[0..m] as above; returns m.
int target_exponents(size_t *e, mp_size_t un, size_t c) {
  int m = 0;
  mp_size_t p = (un + 1) / 2;
  while (p != 1) {
    e[m++] = c * static_cast<size_t>(p);
    p = (p + 1) / 2;
  }
  e[m] = c;
  return m;
}

// Drops one zero low limb into the shift.
inline void strip_one(radix_power &pw) {
  if (pw.size > 1 && pw.limbs[0] == 0) {
    ++pw.limbs;
    --pw.size;
    ++pw.shift;
  }
}

// pw *= bb in place; the limb after pw may be overwritten.
inline void mul_big_base(radix_power &pw, limb bb) {
  limb cy = mpn_mul_1(pw.limbs, pw.limbs, pw.size, bb);
  pw.limbs[pw.size] = cy;
  pw.size += cy != 0;
}

// dst = src^2 at dst.limbs, with the top zero limb (if any) dropped.
inline void square_into(radix_power &dst, const radix_power &src) {
  mpn_sqr(dst.limbs, src.limbs, src.size);
  dst.size = 2 * src.size;
  dst.size -= dst.limbs[dst.size - 1] == 0;
  dst.digits = 2 * src.digits;
  dst.shift = 2 * src.shift;
  dst.base = src.base;
}

}  // namespace

namespace zrv {

// True when building by division is the cheaper, by an operation count
// over the levels that a power table for un limbs has.
bool powtab_prefers_division(mp_size_t un) noexcept {
  size_t e[POWTAB_MAX_LEVELS + 1];
  int m = target_exponents(e, un, 1);
  const mp_size_t xn = (un + 1) / 2;
  long div_cost = 1, mul_cost = 1;
  for (int i = m - 2; i >= 0; --i) {
    mp_size_t q = ((un - 1) >> (i + 1)) + 1;  // p_i: the level's size in limbs
    if (q & 1) div_cost += q;
    if (xn != (q << i)) {
      mul_cost += (q & 1) || q <= 2 ? q : 2 * q;
    } else if (q & 1) {
      mul_cost += q;
    }
  }
  return div_cost * POWTAB_DIV_VS_MUL_PERCENT / 100 < mul_cost;
}

int compute_powtab_mul(radix_power *pt, mp_ptr mem, mp_size_t un, int base) noexcept {
  const radix_row &row = __zrvn_bases[base];
  const size_t c = static_cast<size_t>(row.digits_per_limb);
  const limb bb = row.big_base;
  size_t e[POWTAB_MAX_LEVELS + 1];
  const int m = target_exponents(e, un, c);

  pt[0] = {mem, 1, 0, c, base};
  mem[0] = bb;
  mp_ptr next = mem + 2;  // entry, spare limb
  if (m == 0) return 0;

  pt[1] = {next, 1, 0, c, base};
  pt[1].limbs[0] = bb;
  mul_big_base(pt[1], bb);
  pt[1].digits = 2 * c;
  strip_one(pt[1]);
  next = pt[1].limbs + pt[1].size + 1;
  if (m == 1) return 1;

  int i = 2;
  int level = m - 2;
  if (e[0] != c << m) {
    // Entry 2 at level m - 2 directly: bb^3, or bb^2 to be raised later.
    pt[2] = pt[1];
    pt[2].limbs = next;
    mpn_copyi(next, pt[1].limbs, pt[1].size);
    if ((3 * c << (m - 2)) <= e[0]) {
      mul_big_base(pt[2], bb);
      pt[2].digits = 3 * c;
      strip_one(pt[2]);
    }
    next = pt[2].limbs + pt[2].size + 1;
    i = 3;
    level = m - 3;
  }
  for (; level >= 0; --level, ++i) {
    radix_power &prev = pt[i - 1];
    radix_power &cur = pt[i];
    cur.limbs = next;
    square_into(cur, prev);
    strip_one(cur);
    if (((cur.digits + c) << level) <= e[0]) {
      mul_big_base(cur, bb);
      cur.digits += c;
      strip_one(cur);
    }
    next = cur.limbs + cur.size + 1;
    if (prev.digits < e[level + 1]) {
      mul_big_base(prev, bb);  // into prev's spare limb
      prev.digits = e[level + 1];
    }
  }
  ZRV_ASSERT(next <= mem + powtab_alloc_limbs(un));
  return m;
}

int compute_powtab_div(radix_power *pt, mp_ptr mem, mp_size_t un, int base) noexcept {
  const radix_row &row = __zrvn_bases[base];
  const size_t c = static_cast<size_t>(row.digits_per_limb);
  const limb bb = row.big_base;
  size_t e[POWTAB_MAX_LEVELS + 1];
  const int m = target_exponents(e, un, c);
  // Stored parts must keep the power of two of bb, 2^z, for the division.
  const limb two_part_mask = (limb(1) << count_trailing_zeros(bb)) - 1;

  pt[0] = {mem, 1, 0, c, base};
  mem[0] = bb;
  mp_ptr next = mem + 1;
  for (int i = 1; i <= m; ++i) {
    const int level = m - i;
    radix_power &cur = pt[i];
    cur.limbs = next;
    square_into(cur, pt[i - 1]);
    if (cur.digits != e[level]) {
      if (base == 10) {
        // 10^19 = 5^19 * 2^19; 0x26b172506559ce15 is 5^-19 mod 2^64.
        mpn_divexact_limb_pi(cur.limbs, cur.limbs, cur.size, 0x1158e460913dUL /* 5^19 */,
                                0x26b172506559ce15UL, 19);
      } else {
        mpn_divexact_limb(cur.limbs, cur.limbs, cur.size, bb);
      }
      cur.size -= cur.limbs[cur.size - 1] == 0;
      cur.digits -= c;
    }
    while (cur.size > 1 && cur.limbs[0] == 0 && (cur.limbs[1] & two_part_mask) == 0) {
      ++cur.limbs;
      --cur.size;
      ++cur.shift;
    }
    next = cur.limbs + cur.size;
  }
  for (int i = 1; i <= m; ++i) strip_one(pt[i]);
  ZRV_ASSERT(next <= mem + powtab_alloc_limbs(un));
  return m;
}

// Fills table[0..t] for numbers of un limbs and returns t; see the top of
// this file.  mem has powtab_alloc_limbs(un) limbs.
int compute_powtab(radix_power *table, mp_ptr mem, mp_size_t un, int base) noexcept {
  ZRV_ASSERT(un >= 1 && base >= 3 && !radix_is_pow2(base));
  return powtab_prefers_division(un) ? compute_powtab_div(table, mem, un, base)
                                     : compute_powtab_mul(table, mem, un, base);
}

}  // namespace zrv
