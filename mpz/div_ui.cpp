// Signed integers divided by an unsigned limb: truncating, floor and
// ceiling quotients and remainders, the non-negative remainder, exact
// division, divisibility and congruence.
//
// The kernel divides |n| by d, giving the truncating quotient and the
// magnitude rt of the truncating remainder.  Rounding toward -infinity for
// a negative n, or toward +infinity for a positive n, moves a quotient with
// a non-zero remainder one further from zero, and the remainder becomes
// d - rt with the other sign (see mpz/div.cpp for the general rule; here d
// is positive, so only n's sign matters).  The bump cannot overflow the
// quotient's limbs: a non-zero remainder means d >= 2, so |q| + 1 <= |n|.
//
// Divisibility and congruence reduce |n| with one mpn_mod_1; a zero
// modulus is allowed (only n = 0 is divisible by 0, and n = c (mod 0)
// means n = c).  Exact division runs the kernel's multiply-only loop.
//
// Every division returns the magnitude of the remainder it defines; a
// remainder destination receives it with its sign.  q may be n, and r may
// be n; q and r must differ.  A zero divisor reaches the division-by-zero
// routine before anything is written.

#include "zrv-impl.h"

using namespace zrv;

namespace {

// dir: 0 truncate, -1 floor, +1 ceiling.  q and r may be null.
limb div_ui(mpz_ptr q, mpz_ptr r, mpz_srcptr n, limb d, int dir) {
  if (d == 0) __zrv_divide_by_zero();
  mp_size_t ns = n->_mp_size;
  mp_size_t nl = ns < 0 ? -ns : ns;
  if (nl == 0) {
    if (q != nullptr) q->_mp_size = 0;
    if (r != nullptr) r->_mp_size = 0;
    return 0;
  }
  limb rem;
  mp_size_t ql = 0;
  mp_ptr qp = nullptr;
  if (q != nullptr) {
    qp = MPZ_ENSURE_ALLOC(q, nl);
    rem = mpn_divrem_1(qp, 0, n->_mp_d, nl, d);  // qp may be n's limbs
    ql = nl - (qp[nl - 1] == 0);
  } else {
    rem = mpn_mod_1(n->_mp_d, nl, d);
  }

  bool bump = rem != 0 && dir != 0 && (dir < 0) == (ns < 0);
  if (bump) {
    rem = d - rem;
    if (q != nullptr) {
      if (ql == 0) {
        qp[0] = 1;
        ql = 1;
      } else if (mpn_add_1(qp, qp, ql, 1) != 0) {
        qp[ql++] = 1;
      }
    }
  }
  if (q != nullptr) q->_mp_size = static_cast<int>(ns < 0 ? -ql : ql);
  if (r != nullptr) {
    // Sign of the remainder: n's when truncating, else the rounding's.
    bool negative = rem != 0 && (dir == 0 ? ns < 0 : dir > 0);
    MPZ_ENSURE_ALLOC(r, 1)[0] = rem;
    r->_mp_size = rem == 0 ? 0 : negative ? -1 : 1;
  }
  return rem;
}

}  // namespace

extern "C" {

unsigned long mpz_tdiv_ui(mpz_srcptr n, unsigned long d) noexcept {
  if (d == 0) __zrv_divide_by_zero();
  mp_size_t nl = ABSIZ(n);
  return nl == 0 ? 0 : mpn_mod_1(n->_mp_d, nl, d);
}

unsigned long mpz_tdiv_q_ui(mpz_ptr q, mpz_srcptr n, unsigned long d) noexcept {
  return div_ui(q, nullptr, n, d, 0);
}
unsigned long mpz_tdiv_r_ui(mpz_ptr r, mpz_srcptr n, unsigned long d) noexcept {
  return div_ui(nullptr, r, n, d, 0);
}
unsigned long mpz_tdiv_qr_ui(mpz_ptr q, mpz_ptr r, mpz_srcptr n, unsigned long d) noexcept {
  ZRV_ASSERT_ALWAYS(q != r);
  return div_ui(q, r, n, d, 0);
}

unsigned long mpz_fdiv_ui(mpz_srcptr n, unsigned long d) noexcept { return div_ui(nullptr, nullptr, n, d, -1); }
unsigned long mpz_fdiv_q_ui(mpz_ptr q, mpz_srcptr n, unsigned long d) noexcept {
  return div_ui(q, nullptr, n, d, -1);
}
unsigned long mpz_fdiv_r_ui(mpz_ptr r, mpz_srcptr n, unsigned long d) noexcept {
  return div_ui(nullptr, r, n, d, -1);
}
unsigned long mpz_fdiv_qr_ui(mpz_ptr q, mpz_ptr r, mpz_srcptr n, unsigned long d) noexcept {
  ZRV_ASSERT_ALWAYS(q != r);
  return div_ui(q, r, n, d, -1);
}

unsigned long mpz_cdiv_ui(mpz_srcptr n, unsigned long d) noexcept { return div_ui(nullptr, nullptr, n, d, 1); }
unsigned long mpz_cdiv_q_ui(mpz_ptr q, mpz_srcptr n, unsigned long d) noexcept {
  return div_ui(q, nullptr, n, d, 1);
}
unsigned long mpz_cdiv_r_ui(mpz_ptr r, mpz_srcptr n, unsigned long d) noexcept {
  return div_ui(nullptr, r, n, d, 1);
}
unsigned long mpz_cdiv_qr_ui(mpz_ptr q, mpz_ptr r, mpz_srcptr n, unsigned long d) noexcept {
  ZRV_ASSERT_ALWAYS(q != r);
  return div_ui(q, r, n, d, 1);
}

// r = n mod d, in 0 .. d - 1 (the floor remainder, d being positive).
unsigned long mpz_mod_ui(mpz_ptr r, mpz_srcptr n, unsigned long d) noexcept {
  return div_ui(nullptr, r, n, d, -1);
}

// q = n / d, where the limb d divides n.
void mpz_divexact_ui(mpz_ptr q, mpz_srcptr n, unsigned long d) noexcept {
  if (d == 0) __zrv_divide_by_zero();
  mp_size_t ns = n->_mp_size;
  mp_size_t nn = ns < 0 ? -ns : ns;
  if (nn == 0) {
    q->_mp_size = 0;
    return;
  }
  mp_ptr qp = MPZ_ENSURE_ALLOC(q, nn);
  mpn_divexact_limb(qp, n->_mp_d, nn, d);  // qp may be n's limbs
  nn = normalize(qp, nn);
  q->_mp_size = static_cast<int>(ns < 0 ? -nn : nn);
}

// Whether d divides n (d = 0: only n = 0 is divisible).
int mpz_divisible_ui_p(mpz_srcptr n, unsigned long d) noexcept {
  mp_size_t nn = ABSIZ(n);
  if (d == 0) return nn == 0;
  return nn == 0 || mpn_mod_1(n->_mp_d, nn, d) == 0;
}

// Whether n = c (mod d) (d = 0: whether n = c).
int mpz_congruent_ui_p(mpz_srcptr n, unsigned long c, unsigned long d) noexcept {
  if (d == 0) return mpz_cmp_ui(n, c) == 0;
  mp_size_t ns = n->_mp_size;
  mp_size_t nn = ns < 0 ? -ns : ns;
  limb r = nn == 0 ? 0 : mpn_mod_1(n->_mp_d, nn, d);
  if (ns < 0 && r != 0) r = d - r;  // n mod d, non-negative
  return r == c % d;
}

}  // extern "C"
