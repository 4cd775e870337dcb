// Signed integer division: truncating, floor and ceiling quotients and
// remainders, and the non-negative remainder mpz_mod.
//
// Rounding.  For n divided by d the three families differ only in the
// direction the quotient is rounded, and the remainder is always
// r = n - q*d:
//
//   t  q rounded toward zero       r has the sign of n (or is 0)
//   f  q rounded toward -infinity  r has the sign of d
//   c  q rounded toward +infinity  r has the opposite sign of d
//
// The kernel divides magnitudes, which gives the truncating pair directly.
// The other two are derived from it: when the truncating remainder is not
// zero and the exact quotient lies on the wrong side of the truncated one
// (negative for floor, positive for ceiling), the quotient moves by one
// away from zero and the remainder by d toward the other sign:
//
//   floor,   n and d of opposite signs:  q = qt - 1,  r = rt + d
//   ceiling, n and d of the same sign:   q = qt + 1,  r = rt - d
//
// Since |rt| < |d| and rt and d have opposite signs in the first line (the
// same in the second), the new remainder stays below |d| in magnitude.
//
// Aliasing.  Any destination may be any operand.  Destinations grow first;
// a source whose limbs turn out to be a destination's limbs is then copied
// into temporary space, and only that one.  The signs of n and d are read
// before anything is written.  A zero divisor reaches the division-by-zero
// routine before any destination changes.

#include "zrv-impl.h"

using namespace zrv;

namespace {

// {dst, n} = {src, n}; returns dst.
inline mp_ptr tmp_copy(mp_ptr dst, mp_srcptr src, mp_size_t n) {
  mpn_copyi(dst, src, n);
  return dst;
}

// Quotient and remainder rounded in direction dir (-1 floor, +1 ceiling);
// q or r is null when that result is not wanted (not both).
void round_div(mpz_ptr q, mpz_ptr r, mpz_srcptr n, mpz_srcptr d, int dir) {
  mp_size_t ns = n->_mp_size, ds = d->_mp_size;
  mp_size_t nl = ns < 0 ? -ns : ns, dl = ds < 0 ? -ds : ds;
  if (dl == 0) __zrv_divide_by_zero();
  // The exact quotient is negative when the signs differ; the truncated
  // one needs the adjustment when the exact one lies beyond it in the
  // direction of rounding.
  bool toward = dir < 0 ? (ns ^ ds) < 0 : (ns ^ ds) >= 0;

  TmpScope tmp;
  if (!toward) {
    // Truncation already rounds this way.
    if (q == nullptr)
      mpz_tdiv_r(r, n, d);
    else if (r == nullptr)
      mpz_tdiv_q(q, n, d);
    else
      mpz_tdiv_qr(q, r, n, d);
    return;
  }

  // r + d or r - d reads d after q and r are written: keep d's limbs apart
  // when it shares a record with either.
  mp_srcptr dlimbs = d->_mp_d;
  if (r != nullptr && (d == q || d == r)) dlimbs = tmp_copy(ZRV_TMP_LIMBS(tmp, dl), d->_mp_d, dl);
  mpz_struct dview;
  mpz_roinit_n(&dview, dlimbs, ds);

  // The remainder decides the adjustment: without r, divide into a
  // temporary that is large enough for it (it never reaches the allocator).
  const mp_size_t rcap = r == nullptr ? std::max<mp_size_t>(std::min(nl, dl), 1) : 1;
  TmpInt rt(ZRV_TMP_LIMBS(tmp, rcap), rcap);
  if (q == nullptr)
    mpz_tdiv_r(r, n, d);
  else if (r == nullptr)
    mpz_tdiv_qr(q, rt, n, d);
  else
    mpz_tdiv_qr(q, r, n, d);

  mpz_srcptr rem = r != nullptr ? r : rt;
  if (rem->_mp_size == 0) return;  // exact: nothing to adjust
  if (dir < 0) {
    if (q != nullptr) mpz_sub_ui(q, q, 1);
    if (r != nullptr) mpz_add(r, r, &dview);
  } else {
    if (q != nullptr) mpz_add_ui(q, q, 1);
    if (r != nullptr) mpz_sub(r, r, &dview);
  }
}

}  // namespace

extern "C" {

// q = n / d rounded toward zero.
void mpz_tdiv_q(mpz_ptr q, mpz_srcptr n, mpz_srcptr d) noexcept {
  mp_size_t ns = n->_mp_size, ds = d->_mp_size;
  mp_size_t nl = ns < 0 ? -ns : ns, dl = ds < 0 ? -ds : ds;
  if (dl == 0) __zrv_divide_by_zero();
  mp_size_t ql = nl - dl + 1;
  if (ql <= 0) {
    q->_mp_size = 0;
    return;
  }
  mp_ptr qp = MPZ_ENSURE_ALLOC(q, ql);
  TmpScope tmp;
  mp_srcptr dp = d->_mp_d;
  if (dp == qp) dp = tmp_copy(ZRV_TMP_LIMBS(tmp, dl), dp, dl);
  // The kernel may use the dividend's own storage as its scratch, so a
  // dividend that is q's storage is copied into the scratch area itself.
  mp_ptr scratch = ZRV_TMP_LIMBS(tmp, nl + 1);
  mp_srcptr np = n->_mp_d;
  if (np == qp) np = tmp_copy(scratch, np, nl);
  mpn_div_q(qp, np, nl, dp, dl, scratch);
  ql -= qp[ql - 1] == 0;
  q->_mp_size = static_cast<int>((ns ^ ds) < 0 ? -ql : ql);
}

// r = n - d * trunc(n / d); r has n's sign.
void mpz_tdiv_r(mpz_ptr r, mpz_srcptr n, mpz_srcptr d) noexcept {
  mp_size_t ns = n->_mp_size, ds = d->_mp_size;
  mp_size_t nl = ns < 0 ? -ns : ns, dl = ds < 0 ? -ds : ds;
  if (dl == 0) __zrv_divide_by_zero();
  mp_size_t ql = nl - dl + 1;
  if (ql <= 0) {
    if (r != n) mpz_set(r, n);
    return;
  }
  mp_ptr rp = MPZ_ENSURE_ALLOC(r, dl);
  TmpScope tmp;
  mp_ptr qp = ZRV_TMP_LIMBS(tmp, ql);  // the quotient is discarded
  mp_srcptr dp = d->_mp_d, np = n->_mp_d;
  if (dp == rp) dp = tmp_copy(ZRV_TMP_LIMBS(tmp, dl), dp, dl);
  if (np == rp) np = tmp_copy(ZRV_TMP_LIMBS(tmp, nl), np, nl);
  mpn_tdiv_qr(qp, rp, 0, np, nl, dp, dl);
  mp_size_t rl = normalize(rp, dl);
  r->_mp_size = static_cast<int>(ns < 0 ? -rl : rl);
}

// q = trunc(n / d), r = n - q * d; q and r must be different records.
void mpz_tdiv_qr(mpz_ptr q, mpz_ptr r, mpz_srcptr n, mpz_srcptr d) noexcept {
  ZRV_ASSERT_ALWAYS(q != r);
  mp_size_t ns = n->_mp_size, ds = d->_mp_size;
  mp_size_t nl = ns < 0 ? -ns : ns, dl = ds < 0 ? -ds : ds;
  if (dl == 0) __zrv_divide_by_zero();
  mp_size_t ql = nl - dl + 1;
  if (ql <= 0) {
    // |n| < |d|: the remainder is n itself (set before q, which may be n).
    if (r != n) mpz_set(r, n);
    q->_mp_size = 0;
    return;
  }
  mp_ptr qp = MPZ_ENSURE_ALLOC(q, ql);
  mp_ptr rp = MPZ_ENSURE_ALLOC(r, dl);
  TmpScope tmp;
  mp_srcptr dp = d->_mp_d, np = n->_mp_d;
  if (dp == qp || dp == rp) dp = tmp_copy(ZRV_TMP_LIMBS(tmp, dl), dp, dl);
  if (np == qp || np == rp) np = tmp_copy(ZRV_TMP_LIMBS(tmp, nl), np, nl);
  mpn_tdiv_qr(qp, rp, 0, np, nl, dp, dl);
  ql -= qp[ql - 1] == 0;
  mp_size_t rl = normalize(rp, dl);
  q->_mp_size = static_cast<int>((ns ^ ds) < 0 ? -ql : ql);
  r->_mp_size = static_cast<int>(ns < 0 ? -rl : rl);
}

void mpz_fdiv_q(mpz_ptr q, mpz_srcptr n, mpz_srcptr d) noexcept { round_div(q, nullptr, n, d, -1); }
void mpz_fdiv_r(mpz_ptr r, mpz_srcptr n, mpz_srcptr d) noexcept { round_div(nullptr, r, n, d, -1); }
void mpz_fdiv_qr(mpz_ptr q, mpz_ptr r, mpz_srcptr n, mpz_srcptr d) noexcept {
  ZRV_ASSERT_ALWAYS(q != r);
  round_div(q, r, n, d, -1);
}

void mpz_cdiv_q(mpz_ptr q, mpz_srcptr n, mpz_srcptr d) noexcept { round_div(q, nullptr, n, d, 1); }
void mpz_cdiv_r(mpz_ptr r, mpz_srcptr n, mpz_srcptr d) noexcept { round_div(nullptr, r, n, d, 1); }
void mpz_cdiv_qr(mpz_ptr q, mpz_ptr r, mpz_srcptr n, mpz_srcptr d) noexcept {
  ZRV_ASSERT_ALWAYS(q != r);
  round_div(q, r, n, d, 1);
}

// r = n mod |d|, in 0 .. |d| - 1.
void mpz_mod(mpz_ptr r, mpz_srcptr n, mpz_srcptr d) noexcept {
  mp_size_t dl = ABSIZ(d);
  TmpScope tmp;
  // A non-negative view of d; its limbs are copied when r is d, since the
  // remainder overwrites them before the final addition reads them.
  mp_srcptr dlimbs = d->_mp_d;
  if (r == d && dl > 0) dlimbs = tmp_copy(ZRV_TMP_LIMBS(tmp, dl), d->_mp_d, dl);
  mpz_struct view;
  mpz_roinit_n(&view, dlimbs, dl);
  mpz_tdiv_r(r, n, &view);
  if (r->_mp_size < 0) mpz_add(r, r, &view);
}

}  // extern "C"
