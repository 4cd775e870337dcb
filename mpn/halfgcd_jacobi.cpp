// The Lehmer step and the half-GCD with the Jacobi state threaded through.
//
// The symbol's sign after a run of Euclid steps depends only on the
// quotients (their low two bits) and on which operand each one reduced,
// so the GCD machinery can compute it as a side effect: every quotient
// that goes into a reduction matrix also goes through jacobi_update.
// What matters is that the state sees exactly the quotients the matrix
// records.  The Lehmer step below therefore updates it with the quotient
// actually added into M (one short when the last one is cut back, 1 for
// the opening subtraction), and it commits the state only when it returns
// a matrix: a step that gives up leaves the state as it found it.
//
// The half-GCD is the plain recursion (mpn/halfgcd.cpp describes it):
// one half-GCD of the top half applied with the matrix adjustment, single
// steps down to about 3n/4, a second recursion on the top 2(n - s) - 1
// limbs whose matrix is multiplied in, then single steps to the end.  The
// approximate reduction of the plain half-GCD is not used here, since it
// skips quotients the state would need.  Scratch needs are those of
// mpn_halfgcd (mpn_halfgcd_itch).

#include "mpn/gcd.h"
#include "mpn/jacobi.h"
#include "mpn/thresholds.h"

using namespace zrv;

namespace {

constexpr limb HALF = limb(1) << 32;
constexpr limb SINGLE_STOP = limb(1) << 33;


struct halfgcd_jacobi_context {
  halfgcd_matrix *M;
  unsigned *bitsp;
};

// Quotient hook of the step: fold q into column d of M and into the
// state.  A quotient cut back to zero changes neither.
void halfgcd_jacobi_hook(void *p, mp_srcptr gp, mp_size_t, mp_srcptr qp, mp_size_t qn, int d) noexcept {
  ZRV_ASSERT(gp == nullptr && d >= 0);
  (void)gp;
  qn = normalize(qp, qn);
  if (qn == 0) return;
  auto *ctx = static_cast<halfgcd_jacobi_context *>(p);
  mp_ptr tp = qn > 1 ? const_cast<mp_ptr>(qp) + qn : nullptr;
  mpn_halfgcd_matrix_update_q(ctx->M, qp, qn, static_cast<unsigned>(d), tp);
  *ctx->bitsp = jacobi_update(*ctx->bitsp, static_cast<unsigned>(d), qp[0]);
}

// One reduction keeping both operands above s limbs, folded into M and
// the state; tp needs n limbs.  Returns the new size, or 0.
mp_size_t halfgcd_jacobi_step(mp_size_t n, mp_ptr ap, mp_ptr bp, mp_size_t s, halfgcd_matrix *M, unsigned *bitsp,
                              mp_ptr tp) {
  ZRV_ASSERT(n > s && s >= 1);
  limb ah, al, bh, bl;
  limb mask = ap[n - 1] | bp[n - 1];
  ZRV_ASSERT(mask != 0);
  if (n == s + 1) {
    if (mask < 4) goto subtract;
    ah = ap[n - 1];
    al = ap[n - 2];
    bh = bp[n - 1];
    bl = bp[n - 2];
  } else {
    top_two_limbs(ap, bp, n, ah, al, bh, bl);
  }
  {
    halfgcd_matrix1 M1;
    if (mpn_halfgcd_2limb_jacobi(ah, al, bh, bl, &M1, bitsp)) {
      mpn_halfgcd_matrix_mul_1(M, &M1, tp);
      mpn_copyi(tp, ap, n);
      return mpn_matrix1_inverse_mul_vector(&M1, ap, tp, bp, n);
    }
  }
subtract:
  halfgcd_jacobi_context ctx{M, bitsp};
  return mpn_gcd_subtract_divide_step(ap, bp, n, s, halfgcd_jacobi_hook, &ctx, tp);
}

}  // namespace

extern "C" {

// The Lehmer step of mpn_halfgcd_2limb, also moving the state *bitsp
// through every recorded quotient.  Returns 1 with M and the new state,
// or 0 with both untouched.
int mpn_halfgcd_2limb_jacobi(mp_limb_t ah, mp_limb_t al, mp_limb_t bh, mp_limb_t bl, halfgcd_matrix1 *M,
                                unsigned *bitsp) noexcept {
  limb u00, u01, u10, u11;
  unsigned bits = *bitsp;
  // Step 1.
  if (ah < 2 || bh < 2) return 0;

  // Step 2: one subtraction decides the starting matrix.
  if (ah > bh || (ah == bh && al > bl)) {
    sub_ddmmss(ah, al, ah, al, bh, bl);
    if (ah < 2) return 0;
    u00 = u01 = u11 = 1;
    u10 = 0;
    bits = jacobi_update(bits, 1, 1);
  } else {
    sub_ddmmss(bh, bl, bh, bl, ah, al);
    if (bh < 2) return 0;
    u00 = u10 = u11 = 1;
    u01 = 0;
    bits = jacobi_update(bits, 0, 1);
  }
  if (ah < bh) goto reduce_b;

  // Steps 3 and 4: both numbers fill two limbs.
  for (;;) {
    // Step 3: reduce a by b.
    if (ah == bh) goto done;
    if (ah < HALF) {
      ah = (ah << 32) + (al >> 32);
      bh = (bh << 32) + (bl >> 32);
      goto single_a;
    }
    sub_ddmmss(ah, al, ah, al, bh, bl);
    if (ah < 2) goto done;
    if (ah <= bh) {
      u01 += u00;
      u11 += u10;
      bits = jacobi_update(bits, 1, 1);
    } else {
      limb q = div_bitwise(ah, al, bh, bl);
      if (ah < 2) {
        u01 += q * u00;  // one short: the last subtraction is not taken
        u11 += q * u10;
        bits = jacobi_update(bits, 1, q);
        goto done;
      }
      ++q;
      u01 += q * u00;
      u11 += q * u10;
      bits = jacobi_update(bits, 1, q);
    }
  reduce_b:
    // Step 4: reduce b by a.
    if (ah == bh) goto done;
    if (bh < HALF) {
      ah = (ah << 32) + (al >> 32);
      bh = (bh << 32) + (bl >> 32);
      goto single_b;
    }
    sub_ddmmss(bh, bl, bh, bl, ah, al);
    if (bh < 2) goto done;
    if (bh <= ah) {
      u00 += u01;
      u10 += u11;
      bits = jacobi_update(bits, 0, 1);
    } else {
      limb q = div_bitwise(bh, bl, ah, al);
      if (bh < 2) {
        u00 += q * u01;
        u10 += q * u11;
        bits = jacobi_update(bits, 0, q);
        goto done;
      }
      ++q;
      u00 += q * u01;
      u10 += q * u11;
      bits = jacobi_update(bits, 0, q);
    }
  }

  // Steps 5 and 6: the top 96 bits fit one limb each.
  for (;;) {
  single_a:
    if (ah == bh) goto done;
    ah -= bh;
    if (ah < SINGLE_STOP) goto done;
    if (ah <= bh) {
      u01 += u00;
      u11 += u10;
      bits = jacobi_update(bits, 1, 1);
    } else {
      limb q = ah / bh;
      ah %= bh;
      if (ah < SINGLE_STOP) {
        u01 += q * u00;
        u11 += q * u10;
        bits = jacobi_update(bits, 1, q);
        goto done;
      }
      ++q;
      u01 += q * u00;
      u11 += q * u10;
      bits = jacobi_update(bits, 1, q);
    }
  single_b:
    if (ah == bh) goto done;
    bh -= ah;
    if (bh < SINGLE_STOP) goto done;
    if (bh <= ah) {
      u00 += u01;
      u10 += u11;
      bits = jacobi_update(bits, 0, 1);
    } else {
      limb q = bh / ah;
      bh %= ah;
      if (bh < SINGLE_STOP) {
        u00 += q * u01;
        u10 += q * u11;
        bits = jacobi_update(bits, 0, q);
        goto done;
      }
      ++q;
      u00 += q * u01;
      u10 += q * u11;
      bits = jacobi_update(bits, 0, q);
    }
  }

done:
  // Step 7.
  M->u00 = u00;
  M->u01 = u01;
  M->u10 = u10;
  M->u11 = u11;
  *bitsp = bits;
  return 1;
}

// mpn_halfgcd on {ap, n}, {bp, n} with the state *bitsp moved through
// every quotient; M initialised for at least n limbs, tp of
// mpn_halfgcd_itch(n) limbs.  Returns the new size or 0.
mp_size_t mpn_halfgcd_jacobi(mp_ptr ap, mp_ptr bp, mp_size_t n, halfgcd_matrix *M, unsigned *bitsp,
                                mp_ptr tp) noexcept {
  mp_size_t s = n / 2 + 1;
  bool success = false;
  if (n <= s) return 0;
  ZRV_ASSERT((ap[n - 1] | bp[n - 1]) != 0);
  ZRV_ASSERT(M->alloc > (n + 1) / 2 - 1);

  if (n >= HALFGCD_JACOBI_RECURSE_MIN) {
    mp_size_t n2 = 3 * n / 4 + 1;

    // 1. Half-GCD of the top half, applied to the whole.
    mp_size_t p = n / 2;
    mp_size_t nn = mpn_halfgcd_jacobi(ap + p, bp + p, n - p, M, bitsp, tp);
    if (nn > 0) {
      n = mpn_halfgcd_matrix_adjust(M, p + nn, ap, bp, p, tp);
      success = true;
    }

    // 2. Single steps down to about 3n/4.
    while (n > n2) {
      nn = halfgcd_jacobi_step(n, ap, bp, s, M, bitsp, tp);
      if (!nn) return success ? n : 0;
      n = nn;
      success = true;
    }

    // 3. Second recursion on the top 2(n - s) - 1 limbs.
    if (n > s + 2) {
      p = 2 * s - n + 1;
      halfgcd_matrix M1;
      mpn_halfgcd_matrix_init(&M1, n - p, tp);
      mp_ptr scratch = tp + halfgcd_matrix_itch(n - p);
      nn = mpn_halfgcd_jacobi(ap + p, bp + p, n - p, &M1, bitsp, scratch);
      if (nn > 0) {
        n = mpn_halfgcd_matrix_adjust(&M1, p + nn, ap, bp, p, scratch);
        mpn_halfgcd_matrix_mul(M, &M1, scratch);
        success = true;
      }
    }
  }

  // 4. Single steps to the end.
  for (;;) {
    mp_size_t nn = halfgcd_jacobi_step(n, ap, bp, s, M, bitsp, tp);
    if (!nn) return success ? n : 0;
    n = nn;
    success = true;
  }
}

}  // extern "C"
