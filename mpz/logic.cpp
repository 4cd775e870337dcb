// Two's complement logic on signed integers: AND, inclusive OR, exclusive
// OR and complement.
//
// The record stores sign and magnitude, but the logic behaves as if every
// integer were an infinite two's complement bit string: x >= 0 is its binary
// digits followed by infinitely many 0 bits, x < 0 is ~(|x| - 1) followed by
// infinitely many 1 bits.  Writing m(x) = |x| - 1 for a negative x, the
// identities used below are
//
//   a AND b  = a AND NOT m(b)            (a >= 0, b < 0)
//            = -((m(a) OR  m(b)) + 1)    (a, b < 0)
//   a OR  b  = -((m(b) AND NOT a) + 1)   (a >= 0, b < 0)
//            = -((m(a) AND m(b)) + 1)    (a, b < 0)
//   a XOR b  = -((a XOR m(b)) + 1)       (a >= 0, b < 0)
//            = m(a) XOR m(b)             (a, b < 0)
//   NOT a    = -a - 1
//
// Each operation first orders its operands so that the signed size of a is
// at least that of b: when exactly one is negative it is b, and when both
// are negative a has the shorter magnitude.  m(x) goes to temporary space
// with one mpn_sub_1, and only over the low limbs the result can use; the
// two's complement view is never materialised beyond the operands.  Where
// the result can shrink, its exact length is found by scanning from the top
// before anything is written, so the destination grows only to what the
// result needs and the limbs are produced by one pass of a limb-wise
// primitive.  The destination may be either source: temporaries are formed
// before the destination grows, and source limb pointers are read after.

#include "zrv-impl.h"

using namespace zrv;

namespace {

// Order a and b by signed size, larger first.
inline void order(mpz_srcptr &a, mpz_srcptr &b) {
  if (a->_mp_size < b->_mp_size) std::swap(a, b);
}

// {tp, n} = low n limbs of |x| - 1, for x != 0 and n <= |x.size|.
inline mp_ptr minus_one(mp_ptr tp, mpz_srcptr x, mp_size_t n) {
  mpn_sub_1(tp, x->_mp_d, n, 1);
  return tp;
}

// Highest i < n with f(i) != 0, plus one; 0 when there is none.
template <class F>
inline mp_size_t top_length(mp_size_t n, F f) {
  while (n > 0 && f(n - 1) == 0) --n;
  return n;
}

// rp[0..n) += 1, with rp[n] receiving the carry; returns n plus that carry.
inline mp_size_t increment(mp_ptr rp, mp_size_t n) {
  limb c = n > 0 ? mpn_add_1(rp, rp, n, 1) : 1;
  rp[n] = c;
  return n + static_cast<mp_size_t>(c);
}

// {rp, un} = OP({up, un}, {vp, n}) for n <= un, OP one of OR, XOR and AND
// NOT, which leave u's bits where v is zero: the limbs of u above n pass
// through unchanged.  rp may equal up (those limbs are then in place) or vp.
template <auto OP>
inline void op_low(mp_ptr rp, mp_srcptr up, mp_size_t un, mp_srcptr vp, mp_size_t n) {
  if (rp != up) mpn_copyi(rp + n, up + n, un - n);
  if (n > 0) OP(rp, up, vp, n);
}

inline void set_minus_one(mpz_ptr r) {
  MPZ_ENSURE_ALLOC(r, 1)[0] = 1;
  r->_mp_size = -1;
}

}  // namespace

extern "C" {

void mpz_and(mpz_ptr r, mpz_srcptr a, mpz_srcptr b) noexcept {
  order(a, b);
  TmpScope tmp;
  mp_size_t an = ABSIZ(a), bn = ABSIZ(b);

  if (b->_mp_size >= 0) {
    // Both non-negative: the result is no longer than b.
    mp_srcptr ap = a->_mp_d, bp = b->_mp_d;
    mp_size_t rn = top_length(bn, [&](mp_size_t i) { return ap[i] & bp[i]; });
    mp_ptr rp = MPZ_ENSURE_ALLOC(r, rn);
    mpn_and_n(rp, a->_mp_d, b->_mp_d, rn);
    r->_mp_size = static_cast<int>(rn);
    return;
  }

  if (a->_mp_size >= 0) {
    // a AND NOT m(b): m(b) is needed only over a's length.
    mp_size_t low = std::min(an, bn);
    mp_ptr mb = low > 0 ? minus_one(ZRV_TMP_LIMBS(tmp, low), b, low) : nullptr;
    if (an > bn) {
      // a's limbs above |b| survive (b's sign bits are ones there).
      mp_ptr rp = MPZ_ENSURE_ALLOC(r, an);
      op_low<mpn_andn_n>(rp, a->_mp_d, an, mb, bn);
      r->_mp_size = static_cast<int>(an);
    } else {
      mp_srcptr ap = a->_mp_d;
      mp_size_t rn = top_length(an, [&](mp_size_t i) { return ap[i] & ~mb[i]; });
      mp_ptr rp = MPZ_ENSURE_ALLOC(r, rn);
      mpn_andn_n(rp, a->_mp_d, mb, rn);
      r->_mp_size = static_cast<int>(rn);
    }
    return;
  }

  // Both negative, an <= bn: -((m(a) OR m(b)) + 1), which has bn limbs or
  // bn + 1 when the increment carries out (it is at least |b|).
  mp_ptr ma = minus_one(ZRV_TMP_LIMBS(tmp, an), a, an);
  mp_ptr mb = minus_one(ZRV_TMP_LIMBS(tmp, bn), b, bn);
  mp_ptr rp = MPZ_ENSURE_ALLOC(r, bn + 1);
  op_low<mpn_ior_n>(rp, mb, bn, ma, an);
  r->_mp_size = static_cast<int>(-increment(rp, bn));
}

void mpz_ior(mpz_ptr r, mpz_srcptr a, mpz_srcptr b) noexcept {
  order(a, b);
  TmpScope tmp;
  mp_size_t an = ABSIZ(a), bn = ABSIZ(b);

  if (b->_mp_size >= 0) {
    // Both non-negative: a's length, a's high limbs unchanged.
    mp_ptr rp = MPZ_ENSURE_ALLOC(r, an);
    op_low<mpn_ior_n>(rp, a->_mp_d, an, b->_mp_d, bn);
    r->_mp_size = static_cast<int>(an);
    return;
  }

  if (a->_mp_size >= 0) {
    // -((m(b) AND NOT a) + 1); the AND is no longer than m(b).
    mp_ptr mb = minus_one(ZRV_TMP_LIMBS(tmp, bn), b, bn);
    mp_size_t n = bn - (mb[bn - 1] == 0);
    mp_srcptr ap = a->_mp_d;
    mp_size_t len, low;
    if (an >= n) {
      len = top_length(n, [&](mp_size_t i) { return mb[i] & ~ap[i]; });
      low = len;
    } else {
      len = n;
      low = an;
    }
    if (len == 0) {
      set_minus_one(r);
      return;
    }
    mp_ptr rp = MPZ_ENSURE_ALLOC(r, len + 1);
    op_low<mpn_andn_n>(rp, mb, len, a->_mp_d, low);
    r->_mp_size = static_cast<int>(-increment(rp, len));
    return;
  }

  // Both negative, an <= bn: -((m(a) AND m(b)) + 1) over a's length only.
  mp_ptr ma = minus_one(ZRV_TMP_LIMBS(tmp, an), a, an);
  mp_ptr mb = minus_one(ZRV_TMP_LIMBS(tmp, an), b, an);
  mp_size_t len = top_length(an, [&](mp_size_t i) { return ma[i] & mb[i]; });
  if (len == 0) {
    set_minus_one(r);
    return;
  }
  mp_ptr rp = MPZ_ENSURE_ALLOC(r, len + 1);
  mpn_and_n(rp, ma, mb, len);
  r->_mp_size = static_cast<int>(-increment(rp, len));
}

void mpz_xor(mpz_ptr r, mpz_srcptr a, mpz_srcptr b) noexcept {
  order(a, b);
  TmpScope tmp;
  mp_size_t an = ABSIZ(a), bn = ABSIZ(b);

  if (b->_mp_size >= 0) {
    // Both non-negative: like OR, then drop the high limbs that cancelled.
    mp_ptr rp = MPZ_ENSURE_ALLOC(r, an);
    op_low<mpn_xor_n>(rp, a->_mp_d, an, b->_mp_d, bn);
    r->_mp_size = static_cast<int>(normalize(rp, an));
    return;
  }

  if (a->_mp_size >= 0) {
    // -((a XOR m(b)) + 1) over max(an, bn) limbs.
    mp_ptr mb = minus_one(ZRV_TMP_LIMBS(tmp, bn), b, bn);
    mp_size_t len = std::max(an, bn);
    mp_ptr rp = MPZ_ENSURE_ALLOC(r, len + 1);
    if (an > bn)
      op_low<mpn_xor_n>(rp, a->_mp_d, an, mb, bn);
    else
      op_low<mpn_xor_n>(rp, mb, bn, a->_mp_d, an);
    len = normalize(rp, len);
    r->_mp_size = static_cast<int>(-increment(rp, len));
    return;
  }

  // Both negative, an <= bn: m(a) XOR m(b), non-negative.
  mp_ptr ma = minus_one(ZRV_TMP_LIMBS(tmp, an), a, an);
  mp_ptr mb = minus_one(ZRV_TMP_LIMBS(tmp, bn), b, bn);
  mp_ptr rp = MPZ_ENSURE_ALLOC(r, bn);
  op_low<mpn_xor_n>(rp, mb, bn, ma, an);
  r->_mp_size = static_cast<int>(normalize(rp, bn));
}

void mpz_com(mpz_ptr r, mpz_srcptr a) noexcept {
  mp_size_t size = a->_mp_size;
  if (size == 0) {
    set_minus_one(r);
  } else if (size > 0) {
    // NOT a = -(a + 1).
    mp_ptr rp = MPZ_ENSURE_ALLOC(r, size + 1);
    limb c = mpn_add_1(rp, a->_mp_d, size, 1);
    rp[size] = c;
    r->_mp_size = static_cast<int>(-(size + static_cast<mp_size_t>(c)));
  } else {
    // NOT a = |a| - 1.
    mp_size_t n = -size;
    mp_ptr rp = MPZ_ENSURE_ALLOC(r, n);
    mpn_sub_1(rp, a->_mp_d, n, 1);
    r->_mp_size = static_cast<int>(n - (rp[n - 1] == 0));
  }
}

}  // extern "C"
