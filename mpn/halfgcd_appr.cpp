// Approximate half-GCD: the reduction matrix only.
//
// When the caller applies M itself (the reduction driver does, modulo
// B^k - 1), the reduced operands are not needed, and neither are their low
// limbs while the matrix is being found: Euclid's quotients only depend on
// the leading part.  The approximate half-GCD exploits this by dropping low
// limbs as it goes, so its steps work on short operands.
//
// Truncation rule.  With a, b of n limbs and the target size s (limbs that
// must remain), the low p bits can be discarded whenever
// bits(n) <= 2 bits(s) - p: the quotients found on the truncated operands
// still apply to the full ones, provided the target is raised by one bit
// per truncation (s_bits <- s_bits + 1 - p instead of s_bits - p) to absorb
// the truncation error.  The target is kept in whole limbs plus `extra`
// bits: each truncation uses one of the extra bits, and when none are left
// the limb target s is bumped by one and 63 extra bits become available.
// Bumping s is only allowed while both operands keep non-zero limbs above
// it, so the reduced operands stay larger than the target.
//
// At the end, any unused extra bits are given back by shifting the
// operands left into the limb below them (a limb that was dropped earlier,
// so it exists and may be overwritten), and the last steps run at that
// finer resolution.
//
// From HALFGCD_APPR_RECURSE_MIN limbs up the same recursion as the exact
// half-GCD applies, with the approximate form for the second, final
// recursion: its matrix is multiplied in without being applied.
//
// The operands are clobbered.
//
// Scratch: the same recursion as the exact form, so the same recurrence
// and the same bound (mpn/halfgcd.cpp derives both), with the threshold
// HALFGCD_APPR_RECURSE_MIN in place of HALFGCD_RECURSE_MIN.

#include "mpn/gcd.h"
#include "mpn/thresholds.h"

#include <bit>

using namespace zrv;

extern "C" {

// Scratch limbs for mpn_halfgcd_appr on n limbs.
mp_size_t mpn_halfgcd_appr_itch(mp_size_t n) noexcept {
  if (n < HALFGCD_APPR_RECURSE_MIN) return n;
  mp_size_t k = std::bit_width(static_cast<limb>((n - 1) / (HALFGCD_APPR_RECURSE_MIN - 1)));
  return 20 * ((n + 3) / 4) + 22 * k + 101;
}

// Builds in M (initialised for at least n limbs) a reduction matrix of
// {ap, n}, {bp, n}, which are clobbered; tp needs mpn_halfgcd_appr_itch(n)
// limbs.  Returns 1 if M records any reduction, else 0.
int mpn_halfgcd_appr(mp_ptr ap, mp_ptr bp, mp_size_t n, halfgcd_matrix *M, mp_ptr tp) noexcept {
  if (n <= 2) return 0;
  ZRV_ASSERT((ap[n - 1] | bp[n - 1]) != 0);
  mp_size_t s = n / 2 + 1;
  int success = 0;

  if (n >= HALFGCD_APPR_RECURSE_MIN) {
    mp_size_t n2 = 3 * n / 4 + 1;
    mp_size_t nn = mpn_halfgcd_reduce(M, ap, bp, n, n / 2, tp);
    if (nn) {
      n = nn;
      success = 1;
    }
    while (n > n2) {
      nn = mpn_halfgcd_step(n, ap, bp, s, M, tp);
      if (!nn) return success;
      n = nn;
      success = 1;
    }
    if (n > s + 2) {
      mp_size_t p = 2 * s - n + 1;
      halfgcd_matrix M1;
      mpn_halfgcd_matrix_init(&M1, n - p, tp);
      mp_ptr scratch = tp + halfgcd_matrix_itch(n - p);
      if (mpn_halfgcd_appr(ap + p, bp + p, n - p, &M1, scratch)) {
        mpn_halfgcd_matrix_mul(M, &M1, scratch);
        return 1;
      }
    }
    for (;;) {
      nn = mpn_halfgcd_step(n, ap, bp, s, M, tp);
      if (!nn) return success;
      n = nn;
      success = 1;
    }
  }

  // Truncating loop.
  int extra = 0;
  while (n > 2) {
    ZRV_ASSERT(n > s && n <= 2 * s);
    mp_size_t nn = mpn_halfgcd_step(n, ap, bp, s, M, tp);
    if (!nn) break;
    n = nn;
    success = 1;

    if (LIMB_BITS * (n + 1) + 2 * extra <= 2 * LIMB_BITS * s) {
      mp_size_t p = (LIMB_BITS * (2 * s - n) - 2 * extra) / LIMB_BITS;
      if (extra == 0) {
        // A limb boundary is crossed: bump s, unless that would make the
        // target exceed what the operands hold.
        if (s + 1 == n || mpn_zero_p(ap + s + 1, n - s - 1) || mpn_zero_p(bp + s + 1, n - s - 1)) continue;
        extra = LIMB_BITS - 1;
        ++s;
      } else {
        --extra;
      }
      // Drop the p low limbs.
      ap += p;
      bp += p;
      n -= p;
      s -= p;
    }
  }

  ZRV_ASSERT(s > 0);
  if (extra > 0) {
    // Some low bits were dropped, so the limb below each operand exists:
    // shift left by extra bits into it, then finish at the finer scale.
    --ap;
    --bp;
    ap[0] = mpn_rshift(ap + 1, ap + 1, n, static_cast<unsigned>(LIMB_BITS - extra));
    bp[0] = mpn_rshift(bp + 1, bp + 1, n, static_cast<unsigned>(LIMB_BITS - extra));
    n += (ap[n] | bp[n]) > 0;
    ZRV_ASSERT(success);
    while (n > 2) {
      ZRV_ASSERT(n > s && n <= 2 * s);
      mp_size_t nn = mpn_halfgcd_step(n, ap, bp, s, M, tp);
      if (!nn) return 1;
      n = nn;
    }
  }

  if (n == 2) {
    ZRV_ASSERT(s == 1);
    halfgcd_matrix1 M1;
    if (mpn_halfgcd_2limb(ap[1], ap[0], bp[1], bp[0], &M1)) {
      mpn_halfgcd_matrix_mul_1(M, &M1, tp);
      success = 1;
    }
  }
  return success;
}

}  // extern "C"
