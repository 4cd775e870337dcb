// Extended GCD: G = gcd(A, B) and one cofactor S with G = S A (mod B).
//
// Method.  Below GCDEXT_HALFGCD_MIN limbs the Lehmer form does everything.
// Above, the operands are reduced by half-GCD steps as in the plain GCD,
// and the cofactor row (u0, u1) (see gcd_ext_lehmer.cpp: a = u1 A,
// b = -u0 A mod B) is multiplied by each matrix: (u0, u1) <- (u0, u1) M.
// The first reduction starts from the identity row, so the row is simply
// the matrix's second row (m10, m11).  The first split is at n/2 (the
// cofactors are still small, so a large reduction is cheap); later splits
// are at n/3, which keeps the cofactor products unbalanced in the cheap
// direction.
//
// Finishing.  Once below the threshold, a Lehmer run on copies of a, b
// gives g and a cofactor u' with g = u' a (mod b); the second cofactor
// v' = (g - u' a)/b comes from one exact division.  Then
//
//   g = u' a + v' b = (u' u1 - v' u0) A  (mod B),
//
// and since u' and v' have opposite signs, |S| = |u'| u1 + |v'| u0 with
// the sign of u'.
//
// Scratch layout (one block):
//
//   [u0: n + 1][u1: n + 1][tp: max(4n + 3, quotient, half-GCD, 1697)]
//
// where tp holds, in turn, the division quotient, the half-GCD matrix and
// its scratch, the Lehmer run with the operand copies, and the finishing
// products.
//
// mpn_gcdext in order: scratch, balance, small, cofactor row, half-GCD
// reductions, equal operands, trivial row, finish.

#include "mpn/gcd.h"
#include "mpn/thresholds.h"

using namespace zrv;

namespace {

// A Lehmer run on 242 limbs (4 * 242 + 3) plus copies of its operands.
constexpr mp_size_t GCDEXT_MIN_SCRATCH = 1697;

// (r; b) <- (m00 a + m10 b; m01 a + m11 b) for n-limb a, b (b needs room
// for n + M.size + 1 limbs, r likewise); tp needs n + M.size limbs.
// Returns the common size.
mp_size_t matrix_mul_row(const halfgcd_matrix *M, mp_ptr rp, mp_srcptr ap, mp_ptr bp, mp_size_t n, mp_ptr tp) {
  mp_size_t ms = M->size, rn = n + ms;
  mul_any(rp, ap, n, M->p00, ms);
  mul_any(tp, bp, n, M->p10, ms);
  limb c0 = mpn_add_n(rp, rp, tp, rn);
  mul_any(tp, bp, n, M->p11, ms);
  mul_any(bp, ap, n, M->p01, ms);
  limb c1 = mpn_add_n(bp, bp, tp, rn);
  if (c0 | c1) {
    rp[rn] = c0;
    bp[rn] = c1;
    return rn + 1;
  }
  while (rn > 0 && (rp[rn - 1] | bp[rn - 1]) == 0) --rn;
  return rn;
}

// {vp, result} = |g - u a| / b for the reduced a, b of n limbs and a signed
// cofactor {up, |usize|} (its sign is the opposite of v's); tp needs
// |usize| + n + 1 limbs.
mp_size_t second_cofactor(mp_ptr vp, mp_srcptr ap, mp_srcptr bp, mp_size_t n, mp_srcptr gp, mp_size_t gn,
                          mp_srcptr up, mp_size_t usize, mp_ptr tp) {
  mp_size_t size = usize < 0 ? -usize : usize;
  mp_size_t an = normalize(ap, n);
  mul_any(tp, ap, an, up, size);
  mp_size_t tn = an + size;
  tn -= tp[tn - 1] == 0;
  if (usize > 0) {
    [[maybe_unused]] limb bw = mpn_sub(tp, tp, tn, gp, gn);
    ZRV_ASSERT(bw == 0);
    tn = normalize(tp, tn);
    if (tn == 0) return 0;
  } else {
    limb cy = mpn_add(tp, tp, tn, gp, gn);
    tp[tn] = cy;
    tn += cy != 0;
  }
  mp_size_t bn = normalize(bp, n);
  ZRV_ASSERT(tn >= bn);
  mpn_div_exact(vp, tp, tn, bp, bn);
  mp_size_t vn = tn - bn + 1;
  return vn - (vp[vn - 1] == 0);
}

}  // namespace

extern "C" {

// {gp, result} = gcd({ap, an}, {bp, n}), an >= n >= 1, bp[n - 1] != 0, with
// the cofactor S (G = S A mod B, zero when B divides A) at up, signed size
// in *usize.  gp needs n limbs, up n + 1; a and b are destroyed.
mp_size_t mpn_gcdext(mp_ptr gp, mp_ptr up, mp_size_t *usize, mp_ptr ap, mp_size_t an, mp_ptr bp,
                        mp_size_t n) noexcept {
  ZRV_ASSERT(an >= n && n >= 1 && bp[n - 1] != 0);
  TmpScope tmp;

  // Scratch: one block for the call.
  mp_size_t talloc = std::max(4 * n + 3, an - n + 1);
  if (n >= GCDEXT_HALFGCD_MIN) {
    mp_size_t pmin = n / 3, pmax = n / 2;
    mp_size_t hgcd = halfgcd_matrix_itch(n - pmin) + std::max(mpn_halfgcd_itch(n - pmin), pmax + n - 1);
    talloc = std::max({talloc, hgcd, GCDEXT_MIN_SCRATCH});
    talloc += 2 * (n + 1);
  }
  mp_ptr tp = ZRV_TMP_LIMBS(tmp, talloc);

  // Balance: A mod B.
  if (an > n) {
    mpn_tdiv_qr(tp, ap, 0, ap, an, bp, n);
    if (mpn_zero_p(ap, n)) {
      mpn_copyi(gp, bp, n);
      *usize = 0;
      return n;
    }
  }

  // Small: Lehmer below the half-GCD switch.
  if (n < GCDEXT_HALFGCD_MIN) return mpn_gcdext_lehmer(gp, up, usize, ap, bp, n, tp);

  // Cofactor row: u0 = 0, u1 = 1 at first.
  mp_size_t ualloc = n + 1;
  mp_ptr u0 = tp, u1 = tp + ualloc;
  tp += 2 * ualloc;
  mpn_zero(u0, 2 * ualloc);
  gcdext_context ctx{gp, 0, up, usize, 0, u0, u1, nullptr};

  // Half-GCD reductions:  The first starts from the
  // identity row, so the row becomes the matrix's second row; later ones
  // multiply the row by the matrix.  A failed half-GCD falls back on the
  // subtract-and-divide step, with the hook updating the row.
  u1[0] = 1;
  mp_size_t un = 1;
  for (bool first = true; first || n >= GCDEXT_HALFGCD_MIN; first = false) {
    mp_size_t p = first ? n / 2 : n / 3;
    halfgcd_matrix M;
    mpn_halfgcd_matrix_init(&M, n - p, tp);
    mp_ptr scratch = tp + halfgcd_matrix_itch(n - p);
    mp_size_t nn = mpn_halfgcd(ap + p, bp + p, n - p, &M, scratch);
    if (nn > 0) {
      n = mpn_halfgcd_matrix_adjust(&M, p + nn, ap, bp, p, scratch);
      if (first) {
        un = M.size;
        mpn_copyi(u0, M.p10, un);
        mpn_copyi(u1, M.p11, un);
        while ((u0[un - 1] | u1[un - 1]) == 0) --un;
      } else {
        mpn_copyi(scratch, u0, un);
        un = matrix_mul_row(&M, u0, scratch, u1, un, scratch + un);
      }
    } else {
      ctx.un = un;
      ctx.tp = tp + n;
      n = mpn_gcd_subtract_divide_step(ap, bp, n, 0, gcdext_hook, &ctx, tp);
      if (n == 0) return ctx.gn;
      un = ctx.un;
    }
  }
  ctx.un = un;

  // Equal operands: ties take +u1.
  if (mpn_cmp(ap, bp, n) == 0) {
    mpn_copyi(gp, ap, n);
    gcdext_store_cofactor(&ctx, mpn_cmp(u0, u1, un) < 0);
    return n;
  }

  // Trivial row: only A - k B has happened, so the cofactors of (a, b) are those
  // of (A, B).
  if (un == 1 && u0[0] == 0) return mpn_gcdext_lehmer(gp, up, usize, ap, bp, n, tp);

  // Finish: Lehmer on copies, then combine.
  mpn_copyi(tp, ap, n);
  mpn_copyi(tp + n, bp, n);
  mp_size_t lsize;
  mp_size_t gn = mpn_gcdext_lehmer(gp, up, &lsize, tp, tp + n, n, tp + 2 * n);
  mp_size_t u0n = normalize(u0, un);
  if (lsize == 0) {
    // g = b: the cofactor is -u0.
    gcdext_store_cofactor(&ctx, true);
    return gn;
  }
  mp_size_t ln = lsize < 0 ? -lsize : lsize;
  // v' = (g - u' a)/b at tp, then |u'| u1 at tp + n + 1.
  mp_ptr vp = tp;
  mp_size_t vn = second_cofactor(vp, ap, bp, n, gp, gn, up, lsize, tp + n + 1);
  mp_ptr prod = tp + n + 1;
  mp_size_t u1n = normalize(u1, un);
  mul_any(prod, up, ln, u1, u1n);
  mp_size_t pn = ln + u1n;
  pn -= prod[pn - 1] == 0;
  if (vn > 0 && u0n > 0) {
    // u1 <- |v'| u0, then S = |u'| u1 + |v'| u0.
    mul_any(u1, u0, u0n, vp, vn);
    mp_size_t wn = u0n + vn;
    wn -= u1[wn - 1] == 0;
    limb cy;
    if (pn >= wn) {
      cy = mpn_add(up, prod, pn, u1, wn);
    } else {
      cy = mpn_add(up, u1, wn, prod, pn);
      pn = wn;
    }
    up[pn] = cy;
    pn += cy != 0;
  } else {
    mpn_copyi(up, prod, pn);
  }
  *usize = lsize < 0 ? -pn : pn;
  return gn;
}

}  // extern "C"
