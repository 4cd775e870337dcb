// Half-GCD reduction matrices with limb-vector entries.
//
// M = (p00, p01; p10, p11) with (A; B) = M (a; b), det M = 1, entries
// non-negative.  The four entries lie back to back in one block of
// 4 alloc limbs; each is zero above M.size up to alloc, so routines can
// treat all four as M.size-limb vectors (or one limb longer) without
// tracking individual sizes.
//
// Updates keep the invariant by construction.  Reducing b <- b - q a
// (d = 0) means (a; b_old) = (1, 0; q, 1) (a; b_new), so M <- M (1, 0; q, 1):
// column 0 gains q times column 1.  Reducing a <- a - q b (d = 1) is
// M <- M (1, q; 0, 1): column 1 gains q times column 0.  Products with a
// single-limb matrix or a second vector matrix are right multiplications
// in the same way, and all of them preserve det M = 1.
//
// The matrix adjustment applies M^-1 to operands whose high part the
// half-GCD has already reduced: with a = a_hi B^p + a_lo,
//   a' = p11 a - p01 b = a'_hi B^p + p11 a_lo - p01 b_lo,
// and the same for b', so only products with the low p limbs are needed.
// The adjustment in order: products of a_lo, new a, new b, size.

#include "mpn/gcd.h"

using namespace zrv;

extern "C" {

// Identity matrix for an n-limb reduction on 4 (floor((n + 1)/2) + 1)
// limbs at p.
void mpn_halfgcd_matrix_init(halfgcd_matrix *M, mp_size_t n, mp_ptr p) noexcept {
  mp_size_t s = (n + 1) / 2 + 1;
  M->alloc = s;
  M->size = 1;
  mpn_zero(p, 4 * s);
  M->p00 = p;
  M->p01 = p + s;
  M->p10 = p + 2 * s;
  M->p11 = p + 3 * s;
  M->p00[0] = M->p11[0] = 1;
}

// Column col += q * column (1 - col), q = {qp, qn} normalised; tp needs
// size + qn limbs when qn > 1.
void mpn_halfgcd_matrix_update_q(halfgcd_matrix *M, mp_srcptr qp, mp_size_t qn, unsigned col,
                                    mp_ptr tp) noexcept {
  ZRV_ASSERT(col < 2 && qn >= 1);
  int c = static_cast<int>(col), o = 1 - c;
  mp_ptr r0 = hgm_entry(M, 0, c), r1 = hgm_entry(M, 1, c);
  mp_ptr s0 = hgm_entry(M, 0, o), s1 = hgm_entry(M, 1, o);
  mp_size_t n = M->size;
  if (qn == 1) {
    limb q = qp[0];
    limb c0 = mpn_addmul_1(r0, s0, n, q);
    limb c1 = mpn_addmul_1(r1, s1, n, q);
    r0[n] = c0;
    r1[n] = c1;
    M->size = n + ((c0 | c1) != 0);
  } else {
    // Trim the other column to its true size, but not below what keeps the
    // products at least as long as the column being updated.
    mp_size_t k = n;
    while (k + qn > n && s0[k - 1] == 0 && s1[k - 1] == 0) --k;
    limb c0, c1;
    mul_any(tp, s0, k, qp, qn);
    c0 = mpn_add(r0, tp, k + qn, r0, n);
    mul_any(tp, s1, k, qp, qn);
    c1 = mpn_add(r1, tp, k + qn, r1, n);
    n = k + qn;
    if (c0 | c1) {
      r0[n] = c0;
      r1[n] = c1;
      ++n;
    } else if ((r0[n - 1] | r1[n - 1]) == 0) {
      --n;
    }
    M->size = n;
  }
  ZRV_ASSERT(M->size < M->alloc);
}

// M <- M M1; tp needs M.size limbs.
void mpn_halfgcd_matrix_mul_1(halfgcd_matrix *M, const halfgcd_matrix1 *M1, mp_ptr tp) noexcept {
  mp_size_t n = M->size;
  mpn_copyi(tp, M->p00, n);
  mp_size_t n0 = mpn_matrix1_mul_vector(M1, M->p00, tp, M->p01, n);
  mpn_copyi(tp, M->p10, n);
  mp_size_t n1 = mpn_matrix1_mul_vector(M1, M->p10, tp, M->p11, n);
  M->size = std::max(n0, n1);
  ZRV_ASSERT(M->size < M->alloc);
}

// M <- M M1; tp needs mpn_matrix2x2_mul_itch(M.size, M1.size) limbs.
void mpn_halfgcd_matrix_mul(halfgcd_matrix *M, const halfgcd_matrix *M1, mp_ptr tp) noexcept {
  ZRV_ASSERT(M->size + M1->size < M->alloc);
  mpn_matrix2x2_mul(M->p00, M->p01, M->p10, M->p11, M->size, M1->p00, M1->p01, M1->p10, M1->p11, M1->size, tp);
  // The product of det-1 matrices is within a limb or two of the sum of
  // the sizes; at most three top limbs can be zero.
  mp_size_t k = M->size + M1->size;
  for (int i = 0; i < 3 && (M->p00[k] | M->p01[k] | M->p10[k] | M->p11[k]) == 0; ++i) --k;
  M->size = k + 1;
  ZRV_ASSERT(M->size < M->alloc);
}

// (a; b) <- M^-1 (a; b) on n limbs, where M was computed from the limbs
// above the low p.  tp needs 2 (p + M.size) limbs; a and b need n + 1
// limbs.  Returns the new size.
mp_size_t mpn_halfgcd_matrix_adjust(const halfgcd_matrix *M, mp_size_t n, mp_ptr ap, mp_ptr bp, mp_size_t p,
                                       mp_ptr tp) noexcept {
  mp_size_t ms = M->size;
  mp_ptr t0 = tp, t1 = tp + p + ms;
  ZRV_ASSERT(p + ms <= n);

  // Products of a_lo: both, before a changes.
  mul_any(t0, ap, p, M->p11, ms);
  mul_any(t1, ap, p, M->p10, ms);

  // New a: a = a_hi' B^p + p11 a_lo ...
  mpn_copyi(ap, t0, p);
  limb ah = mpn_add(ap + p, ap + p, n - p, t0 + p, ms);

  // ... - p01 b_lo.
  mul_any(t0, bp, p, M->p01, ms);
  ah -= mpn_sub(ap, ap, n, t0, p + ms);

  // New b: b = b_hi' B^p + p00 b_lo - p10 a_lo.
  mul_any(t0, bp, p, M->p00, ms);
  mpn_copyi(bp, t0, p);
  limb bh = mpn_add(bp + p, bp + p, n - p, t0 + p, ms);
  bh -= mpn_sub(bp, bp, n, t1, p + ms);

  // Size: a carry limb, or the common normalised size.
  if ((ah | bh) != 0) {
    ap[n] = ah;
    bp[n] = bh;
    return n + 1;
  }
  return n - ((ap[n - 1] | bp[n - 1]) == 0);
}

}  // extern "C"
