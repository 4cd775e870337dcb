// The strong Lucas probable-prime test (the second half of Baillie-PSW).
//
// For P = 1 and Q with D = 1 - 4Q and Jacobi symbol (D/n) = -1, write
// n + 1 = 2^s d with d odd.  A prime n divides U(d) or one of V(2^r d),
// 0 <= r < s; composites rarely do.
//
// Choice of D (mpz_stronglucas).  D runs through 5, -7, 9, -11, 13, -15, 17,
// ... (so D = 1 - 4Q with Q = 2, 3, -3, 4, -4, ... and |D| = 4|Q| -+ 1),
// and the first D with (D/n) = -1 is taken.  Every D here is 1 mod 4, so
// (D/n) = (n/|D|) by reciprocity, and for the first candidates n modulo |D|
// decides.  One pass over n, mpn_mod_34lsub1, yields a value congruent to
// n modulo 2^48 - 1, which 9, 5, 7, 13 and 17 divide:
//   |D| = 5:  n = 2, 3 (mod 5): the Fibonacci form of the test
//             (mpn_strongfibo, P = 1, Q = -1);
//   |D| = 7:  n mod 7 not in {1, 2, 4} (0 included, as a residue);
//   |D| = 11: mpz_kronecker_ui(n, 11) = -1;
//   |D| = 13: r = n mod 13 a non-residue {2, 5, 6, 7, 8, 11}, tested as
//             ((r - (r >> 3)) & 7) > 4 or = 2;
//   |D| = 15: n = 2 (mod 3) (here (n/5) = 1 already);
//   |D| = 17: neither r = n mod 17 nor 17 - r a power of two (0 counted as
//             one), the non-residues {3, 5, 6, 7, 10, 11, 12, 14}.
// Otherwise a perfect square never finds a D and is composite; the search
// goes on from 19 with Jacobi symbols of a one-limb remainder (the Hensel
// residue below JACOBI_MOD_1_MIN limbs, whose sign flips with bit 1 of D;
// mpn_mod_1 from there), stopping at a common factor (composite) or at
// D >= sqrt(n) (no factor below sqrt(n): prime).
//
// The sequences (mpz_lucas_mod).  A ladder over the bits of n + 1 from the
// top down to bit s keeps U(k) and U(k + 1) modulo n, with P = 1:
//     U(2k)     = U(k + 1)^2 - (U(k + 1) - U(k))^2
//     U(2k + 1) = U(k + 1)^2 - Q U(k)^2
//     U(2k + 2) = U(2k + 1) - Q U(2k)
// three squares per bit.  Bit s of n + 1 is set while bit s of n is clear,
// so the ladder follows the bits of n and ends at k = d - 1 with U(d - 1),
// U(d).  Then V(d) = U(d) - 2Q U(d - 1), and when more terms follow,
// Q^d = ((V(d)^2 - U(d)^2)/4 + Q U(d)^2) from V(d)^2 - D U(d)^2 = 4 Q^d (the
// division is exact on the unreduced V(d)).  n = 2^s - 1 has d = 1 and no
// ladder: U(1) = 1, V(1) = 1, Q^1 = Q.  The later terms are
//     V(2k) = V(k)^2 - 2 Q^k,   Q^(2k) = (Q^k)^2,
// stopping at the first zero (pass) or after index 2^(s-1) d (fail).
// Residues are truncating remainders and may be negative; only whether a
// value is zero matters, and squares absorb the sign.

#include "mpn/fib.h"
#include "mpn/thresholds.h"
#include "mpz/numtheory.h"

using namespace zrv;

namespace {

// x = x + c y for a signed word c.
inline void addmul_si(mpz_ptr x, mpz_srcptr y, long c) {
  if (c >= 0)
    mpz_addmul_ui(x, y, static_cast<unsigned long>(c));
  else
    mpz_submul_ui(x, y, static_cast<unsigned long>(-c));
}

inline bool power_of_two_or_zero(limb r) { return (r & (r - 1)) == 0; }

}  // namespace

extern "C" {

int mpz_lucas_mod(mpz_ptr V, mpz_ptr Qk, long Q, mp_bitcnt_t b0, mpz_srcptr n, mpz_ptr T1,
                  mpz_ptr T2) noexcept {
  mpz_set_ui(V, 1);
  const mp_bitcnt_t bs = mpz_sizeinbase(n, 2) - 2;
  if (bs < b0) {  // n = 2^b0 - 1, d = 1
    mpz_set_si(Qk, Q);
    return 0;
  }
  mpz_set_ui(Qk, 1);
  // V holds U(k), Qk holds U(k + 1).
  for (mp_bitcnt_t bit = bs;; --bit) {
    mpz_mul(T1, Qk, Qk);  // U(k+1)^2
    mpz_sub(Qk, V, Qk);
    mpz_mul(T2, Qk, Qk);  // (U(k) - U(k+1))^2
    mpz_mul(Qk, V, V);    // U(k)^2
    mpz_sub(T2, T1, T2);  // U(2k)
    addmul_si(T1, Qk, -Q);  // U(2k+1)
    if (mpz_tstbit(n, bit)) {
      mpz_mul_si(T2, T2, Q);
      mpz_sub(T2, T1, T2);  // U(2k+2)
      mpz_swap(T1, T2);
    }
    mpz_tdiv_r(Qk, T1, n);
    mpz_tdiv_r(V, T2, n);
    if (bit == b0) break;
  }
  // V = U(d - 1), Qk = U(d).
  if (mpz_sgn(Qk) == 0) return 1;
  mpz_mul_si(T1, V, -2 * Q);
  mpz_add(T1, T1, Qk);  // V(d), unreduced
  mpz_tdiv_r(V, T1, n);
  if (mpz_sgn(V) == 0) return 1;
  if (b0 > 1) {
    mpz_mul(T2, T1, T1);
    mpz_mul(T1, Qk, Qk);
    mpz_sub(T2, T2, T1);
    mpz_tdiv_q_2exp(T2, T2, 2);
    addmul_si(T2, T1, Q);
    mpz_tdiv_r(Qk, T2, n);  // Q^d
  }
  return 0;
}

int mpz_stronglucas(mpz_srcptr x, mpz_ptr V, mpz_ptr Qk) noexcept {
  mpz_t n_view;
  const mp_size_t nn = ABSIZ(x);
  mp_srcptr np = x->_mp_d;
  mpz_srcptr n = mpz_roinit_n(n_view, np, nn);

  const limb r48 = mpn_mod_34lsub1(np, nn);  // n mod 2^48 - 1, not fully reduced
  if ((r48 % 5) & 2) return mpn_strongfibo(np, nn, MPZ_ENSURE_ALLOC(V, nn));

  limb D;
  const limb r13 = r48 % 13, t13 = (r13 - (r13 >> 3)) & 7, r17 = r48 % 17;
  if (!power_of_two_or_zero(r48 % 7)) {
    D = 7;
  } else if (mpz_kronecker_ui(n, 11) == -1) {
    D = 11;
  } else if (t13 > 4 || t13 == 2) {
    D = 13;
  } else if (r48 % 3 == 2) {
    D = 15;
  } else if (!power_of_two_or_zero(r17) && !power_of_two_or_zero(17 - r17)) {
    D = 17;
  } else {
    if (mpn_is_square(np, nn)) return 0;
    limb max_d;
    if (nn == 1) {
      const int s = std::bit_width(np[0]) / 2;
      max_d = ((limb(1) << s) + (np[0] >> s)) / 2;
    } else if (nn == 2) {
      limb root[1];
      mpn_sqrtrem(root, nullptr, np, 2);
      max_d = root[0];
    } else {
      max_d = LIMB_MAX;
    }
    D = 17;
    int symbol;
    do {
      if (D >= max_d) return 1;
      D += 2;
      limb r;
      if (nn < JACOBI_MOD_1_MIN) {
        r = mpn_hensel_residue_limb(np, nn, D, 0);
        if (r == 0 || r == D) return 0;
        symbol = mpn_jacobi_base(r, D, static_cast<int>(D));
      } else {
        r = mpn_mod_1(np, nn, D);
        if (r == 0) return 0;
        symbol = mpn_jacobi_base(r, D, 0);
      }
    } while (symbol == 1);
  }

  // D = 1 - 4Q.
  const long Q = (D & 2) ? static_cast<long>(D / 4 + 1) : -static_cast<long>(D / 4);
  mp_bitcnt_t b0 = mpz_scan0(n, 0);  // n + 1 = 2^b0 d
  WorkInt T1, T2;
  if (mpz_lucas_mod(V, Qk, Q, b0, n, T1, T2) == 0) {
    // V = V(d) is not zero; the indices 2d, 4d, ..., 2^(s-1) d remain.
    --b0;
    while (b0 > 0) {
      mpz_mul(T2, V, V);
      mpz_submul_ui(T2, Qk, 2);
      mpz_tdiv_r(V, T2, n);  // V(2k) = V(k)^2 - 2 Q^k
      if (mpz_sgn(V) == 0) break;
      if (--b0 == 0) break;
      mpz_mul(T2, Qk, Qk);
      mpz_tdiv_r(Qk, T2, n);
    }
  }
  return b0 != 0;
}

}  // extern "C"
