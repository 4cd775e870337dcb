// float.h -- internals shared by the float files (mpf/*.cpp).
//
// A float record {_mp_prec, _mp_size, _mp_exp, _mp_d} holds the value
//     sign(_mp_size) * 0.d[n-1] d[n-2] ... d[0] (base B = 2^64) * B^_mp_exp
// with n = |_mp_size| <= _mp_prec + 1 limbs, the top limb non-zero (low
// limbs may be zero) and zero recognised by a size of 0 alone.  In the
// comments of these files u = {up, un, ue} names an operand by its limb
// pointer, its limb count and its exponent, p is the destination's
// _mp_prec and P = p + 1 the number of limbs its block holds.
//
// Every operation truncates: it decides which limbs of each operand it
// reads and which limbs of the exact result it keeps, and drops the rest
// without rounding.  Which limbs those are is part of each operation's
// contract (written above it).
//
// Aliasing.  A destination may be any source.  Views (a record whose limb
// pointer is borrowed from another record, with another sign or exponent)
// are used internally, so overlap is always decided on limb pointers,
// never on record addresses.  Limbs are moved inside one block only in the
// directions the kernel allows: mpn_copyi and mpn_rshift to a lower or
// equal address, mpn_copyd and mpn_lshift to a higher or equal one; every
// other kernel call gets either the same pointer or disjoint areas.
//
// Exponents.  _mp_exp is a 64-bit count of limbs; an operation whose
// result exponent leaves that range (products of huge exponents, shifts by
// huge bit counts, powers, texts with huge exponents) stops through the
// library's overflow report instead of wrapping.  Exponent arithmetic
// therefore runs in 128 bits and goes through exp_checked.

#ifndef ZRV_MPF_FLOAT_H
#define ZRV_MPF_FLOAT_H

#include "mpn/radix.h"
#include "zrv-impl.h"

#include <bit>
#include <climits>

extern "C" {
// The precision in limbs of every record initialised without an explicit
// precision; 2 limbs (53 bits) at program start.
extern long __zrv_default_fp_limb_precision;
}

#define PREC(x) ((x)->_mp_prec)
#define EXP(x) ((x)->_mp_exp)

namespace zrv {

using i128 = __int128;

// The exponent e, or the overflow report when e does not fit _mp_exp.
inline mp_exp_t exp_checked(i128 e) {
  if (ZRV_UNLIKELY(e > LONG_MAX || e < LONG_MIN)) __zrv_overflow("mpf exponent");
  return static_cast<mp_exp_t>(e);
}

// Limbs for a precision of bits: one limb more than max(bits, 53) needs,
// floor((max(bits, 53) + 127) / 64).  A precision whose block of p + 1
// limbs could not be described by the record's int fields is reported.
inline mp_size_t prec_bits_to_limbs(mp_bitcnt_t bits) {
  const unsigned __int128 p = (static_cast<unsigned __int128>(bits < 53 ? 53 : bits) + 127) / 64;
  if (ZRV_UNLIKELY(p > static_cast<unsigned __int128>(INT_MAX - 1))) __zrv_overflow("mpf precision");
  return static_cast<mp_size_t>(p);
}

inline mp_bitcnt_t prec_limbs_to_bits(mp_size_t p) { return static_cast<mp_bitcnt_t>(64 * p - 64); }

inline void set_zero(mpf_ptr r) {
  r->_mp_size = 0;
  r->_mp_exp = 0;
}

// The record's fields as a value with the sign split off.
struct fview {
  mp_srcptr d;    // limbs, least significant first
  mp_size_t n;    // |size|
  mp_exp_t e;     // exponent in limbs
  bool neg;       // sign
  explicit fview(mpf_srcptr x)
      : d(x->_mp_d), n(x->_mp_size < 0 ? -mp_size_t(x->_mp_size) : x->_mp_size), e(x->_mp_exp),
        neg(x->_mp_size < 0) {}
  // Keeps the top k limbs when there are more.
  void keep_top(mp_size_t k) {
    if (n > k) {
      d += n - k;
      n = k;
    }
  }
};

// r = {sp, n} (top limb non-zero, n <= r's P) with the given sign and
// exponent.  sp may lie anywhere at or above r's block start, or outside it.
inline void store(mpf_ptr r, mp_srcptr sp, mp_size_t n, bool neg, mp_exp_t e) {
  if (r->_mp_d != sp) mpn_copyi(r->_mp_d, sp, n);
  r->_mp_size = static_cast<int>(neg ? -n : n);
  r->_mp_exp = e;
}

// The truncating copy: the top min(|size|, P) limbs of u into r, with u's
// exponent and the given sign.  r may be u.
inline void copy_truncated(mpf_ptr r, mpf_srcptr u, bool neg) {
  fview v(u);
  v.keep_top(r->_mp_prec + 1);
  if (v.n == 0) {
    set_zero(r);
    return;
  }
  store(r, v.d, v.n, neg, v.e);
}

// A one-limb view of a machine word w: 0.w * B^1 (size 1, exponent 1), or
// zero.  The record addresses w, so w must outlive it.
inline mpf_struct word_view(const mp_limb_t &w) {
  mpf_struct x;
  x._mp_prec = 1;
  x._mp_size = w != 0;
  x._mp_exp = w != 0;
  x._mp_d = const_cast<mp_ptr>(&w);
  return x;
}

// NaN or an infinity (exponent field all ones).
inline bool double_is_special(double d) {
  return ((std::bit_cast<unsigned long>(d) >> 52) & 0x7ff) == 0x7ff;
}

// u with its sign flipped, sharing u's limbs.
inline mpf_struct negated_view(mpf_srcptr u) {
  mpf_struct x = *u;
  x._mp_size = -x._mp_size;
  return x;
}

// ---------------------------------------------------------------------------
// Text conversion (mpf/str_*.cpp).

using u128 = unsigned __int128;

// Significant digits of a precision of p limbs in a base (2 to 62):
// floor(log_b(2) 64 (p - 1)) + 2, from the radix table.
inline size_t float_significant_digits(int base, mp_size_t p) {
  return radix_digits_floor(base, static_cast<mp_bitcnt_t>(64) * static_cast<mp_bitcnt_t>(p > 1 ? p - 1 : 0)) + 2;
}

// b^e cut to its top `limit` limbs (limit >= 1): {rp, result} B^ignored is
// b^e less the dropped low limbs.  e = 0 gives the limb 1.  rp and scratch
// hold 2 limit + 3 limbs each and must not overlap.  (mpf/str_power.cpp)
mp_size_t pow_base_truncated(mp_ptr rp, mp_ptr scratch, int b, u128 e, mp_size_t limit, i128 &ignored) noexcept;

// Below this many digits a fraction is converted by products by the
// largest power of the base in a limb (cutting the fraction as digits
// come out) rather than split.  In bench_mpf any value from 1500 to 8000
// gives the same times within the noise; 600 was 5% slower at 10^4 digits.
constexpr size_t FRACTION_DIGITS_DC_MIN = 4000;

// The first m base-b digits of the fraction {fp, fn} / B^fn (fn >= 0,
// top limb may be zero), i.e. floor of it times b^m written as exactly m
// digit values at str, leading zeros included; base 3 to 62, not a power
// of two.  Returns false, with str undefined, when it cannot prove the
// digits exact (rare; mpf/str_get_frac.cpp).
bool fraction_digits(unsigned char *str, int base, mp_srcptr fp, mp_size_t fn, size_t m) noexcept;

}  // namespace zrv

#endif  // ZRV_MPF_FLOAT_H
