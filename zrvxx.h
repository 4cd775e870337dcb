/* zrvxx.h -- C++20 value types over the Zorvan C interface.

   Header-only; include it instead of (or after) zrv.h and link libzrv.

     zrv::Integer   signed integer of any size            (mpz)
     zrv::Rational  fraction kept in lowest terms         (mpq)
     zrv::Float     binary float of a chosen precision    (mpf; see its class)

   Each type owns one C record and releases it in its destructor.  Values
   copy, move (a moved-from value stays valid: it may be assigned to,
   read or destroyed), compare with <=> and ==, and combine with each other
   and with the built-in integer types through the usual operators; a
   compound assignment such as a *= b works in place in a's storage, and an
   expression that ends with a temporary (a * b + c) reuses that
   temporary's storage.  Rationals mix with integers, giving rationals.

   Semantics follow the built-in integers: / truncates toward zero, % takes
   the sign of the dividend, >> rounds toward minus infinity, & | ^ ~ act
   on the two's complement of negative values.  Nothing converts silently
   to a narrower type or from a floating-point value: conversions out are
   the members to_long(), to_ulong() (checked, std::overflow_error),
   to_double() (truncated) and to_string(base); a double converts in only
   through an explicit constructor.

   Errors are exceptions, thrown before the C function is called:
     std::domain_error      division or remainder by zero, a zero
                            denominator, a negative shift count, a
                            non-finite double
     std::invalid_argument  malformed text or an unsupported base
     std::overflow_error    a checked conversion that does not fit
   Like the C functions, operations abort the process when memory runs out.

   Free functions: abs, gcd, lcm, jacobi, pow, powm, sqrt, root,
   is_perfect_square, factorial, binomial, fibonacci, is_probable_prime,
   next_prime; for floats abs, sqrt, pow, floor, ceil, trunc.

   Streams: << and >> honour std::dec/std::hex/std::oct (and no basefield
   at all on input: the prefix decides, as for the built-in integers),
   std::showbase, std::uppercase, std::showpos, width, fill and
   adjustment.  std::hash is specialised for both types.  The literal
   suffix _z (namespace zrv::literals) makes an Integer of any length:
   123456789012345678901234567890_z, 0xffff'ffff'ffff'ffff'ff_z. */

#ifndef ZRVXX_H
#define ZRVXX_H

#include "zrv.h"

#if __cplusplus < 202002L
#error "zrvxx.h needs C++20"
#endif

#include <bit>
#include <climits>
#include <cmath>
#include <compare>
#include <concepts>
#include <cstddef>
#include <functional>
#include <istream>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace zrv {

class Integer;
class Rational;

/* The built-in integer types that mix with the value types (bool excluded). */
template <class T>
concept builtin_integer = std::integral<std::remove_cvref_t<T>> && !std::same_as<std::remove_cvref_t<T>, bool> &&
                          sizeof(T) <= sizeof(long);

namespace detail {

template <class T>
inline constexpr bool is_integer_v = std::same_as<std::remove_cvref_t<T>, Integer>;
template <class T>
inline constexpr bool is_rational_v = std::same_as<std::remove_cvref_t<T>, Rational>;

/* An operand of an integer operation: an Integer or a built-in integer. */
template <class T>
concept integer_operand = is_integer_v<T> || builtin_integer<T>;
/* An operand of a rational operation. */
template <class T>
concept rational_operand = is_rational_v<T> || integer_operand<T>;

}  // namespace detail

namespace detail {

template <builtin_integer T>
constexpr mp_limb_t magnitude(T v) noexcept {
  return std::cmp_less(v, 0) ? mp_limb_t(0) - mp_limb_t(v) : mp_limb_t(v);
}

template <builtin_integer T>
constexpr int sign_of(T v) noexcept {
  return std::cmp_less(v, 0) ? -1 : (v != 0 ? 1 : 0);
}

/* The limb 1, the denominator of every integer seen as a rational.  It is
   only ever read (records pointing at it own no storage). */
inline constexpr mp_limb_t one_limb = 1;

inline mpz_struct one_record() noexcept { return mpz_struct{0, 1, const_cast<mp_limb_t *>(&one_limb)}; }

/* Makes z the integer 0 owning no storage, the state mpz_init gives: no
   limbs allocated, the limb pointer at a constant that is only read.  Done
   inline, as moves and temporaries do it often. */
inline constexpr mp_limb_t zero_limb = 0;
inline void init_empty(mpz_ptr z) noexcept { *z = mpz_struct{0, 0, const_cast<mp_limb_t *>(&zero_limb)}; }

[[noreturn]] inline void throw_division_by_zero() { throw std::domain_error("zrv: division by zero"); }

inline void check_text_base(int base, const char *what) {
  if (base != 0 && (base < 2 || base > 62))
    throw std::invalid_argument(std::string(what) + ": base must be 0 or 2 to 62");
}

inline void check_output_base(int base, const char *what) {
  if (!((base >= 2 && base <= 62) || (base <= -2 && base >= -36)))
    throw std::invalid_argument(std::string(what) + ": base must be 2 to 62, or -2 to -36 for upper case");
}

/* Text for the C parsers: a terminated copy, or nothing when the view holds
   a null character (the C parser would stop there and accept a prefix). */
inline bool terminated_copy(std::string_view text, std::string &out) {
  if (text.find('\0') != std::string_view::npos) return false;
  out.assign(text);
  return true;
}

/* Digits of |z| in base (negative: upper-case letters), no sign. */
inline std::string magnitude_digits(mpz_srcptr z, int base) {
  mpz_struct mag = *z;
  if (mag._mp_size < 0) mag._mp_size = -mag._mp_size;
  std::string s(mpz_sizeinbase(&mag, base < 0 ? -base : base) + 1, '\0');
  mpz_get_str(s.data(), base, &mag);
  s.resize(std::char_traits<char>::length(s.data()));
  return s;
}

inline std::string signed_digits(mpz_srcptr z, int base) {
  std::string s = magnitude_digits(z, base);
  if (z->_mp_size < 0) s.insert(s.begin(), '-');
  return s;
}

/* Truncated double of a limb vector of n > 0 limbs: its top 53 bits,
   scaled; infinity beyond the range of double. */
inline double limbs_to_double(const mp_limb_t *d, long n) noexcept {
  mp_limb_t hi = d[n - 1], lo = n > 1 ? d[n - 2] : 0;
  int lz = std::countl_zero(hi);
  mp_limb_t top = lz != 0 ? (hi << lz) | (lo >> (64 - lz)) : hi;
  long exp = 64 * n - lz - 53;
  return std::ldexp(static_cast<double>(top >> 11), exp > INT_MAX ? INT_MAX : static_cast<int>(exp));
}

}  // namespace detail

/* ====================================================================== */
/* Integer                                                                  */

class Integer {
 public:
  /* 0, owning no storage. */
  Integer() noexcept { detail::init_empty(z_); }
  template <builtin_integer T>
  Integer(T v) noexcept {
    if constexpr (std::is_signed_v<T>)
      mpz_init_set_si(z_, static_cast<long>(v));
    else
      mpz_init_set_ui(z_, static_cast<unsigned long>(v));
  }
  /* The integer part of v (truncated toward zero); std::domain_error for
     NaN and infinities.  Explicit: a double never becomes an Integer
     silently. */
  explicit Integer(double v);
  /* Text in base 2 to 62, or base 0 (prefix 0x, 0b, 0 or none decides):
     optional white space, an optional '-', then digits; white space between
     digits is ignored.  std::invalid_argument for anything else. */
  explicit Integer(std::string_view text, int base = 10);
  explicit Integer(const char *text, int base = 10) : Integer(std::string_view(text), base) {}
  explicit Integer(const std::string &text, int base = 10) : Integer(std::string_view(text), base) {}

  Integer(const Integer &other) { mpz_init_set(z_, other.z_); }
  /* Takes other's storage; other is left 0, owning nothing. */
  Integer(Integer &&other) noexcept {
    *z_ = *other.z_;
    detail::init_empty(other.z_);
  }
  /* A value owning no storage (moved from, or never grown) has nothing to
     release. */
  ~Integer() {
    if (z_->_mp_alloc != 0) mpz_clear(z_);
  }

  Integer &operator=(const Integer &other) {
    mpz_set(z_, other.z_);
    return *this;
  }
  /* Exchanges storage with other. */
  Integer &operator=(Integer &&other) noexcept {
    mpz_swap(z_, other.z_);
    return *this;
  }
  template <builtin_integer T>
  Integer &operator=(T v) noexcept {
    if constexpr (std::is_signed_v<T>)
      mpz_set_si(z_, static_cast<long>(v));
    else
      mpz_set_ui(z_, static_cast<unsigned long>(v));
    return *this;
  }

  void swap(Integer &other) noexcept { mpz_swap(z_, other.z_); }

  /* The C record, for calling the C interface directly. */
  mpz_ptr mpz() noexcept { return z_; }
  mpz_srcptr mpz() const noexcept { return z_; }

  /* -1, 0 or 1. */
  int sign() const noexcept { return mpz_sgn(z_); }
  explicit operator bool() const noexcept { return z_->_mp_size != 0; }
  bool is_even() const noexcept { return z_->_mp_size == 0 || (z_->_mp_d[0] & 1) == 0; }
  bool is_odd() const noexcept { return !is_even(); }
  /* Bits of |x| (0 for 0). */
  std::size_t bit_length() const noexcept { return z_->_mp_size == 0 ? 0 : mpz_sizeinbase(z_, 2); }
  /* Limbs of |x|. */
  std::size_t size() const noexcept { return mpz_size(z_); }

  bool fits_long() const noexcept {
    int s = z_->_mp_size;
    if (s == 0) return true;
    if (s != 1 && s != -1) return false;
    return z_->_mp_d[0] <= (s > 0 ? mp_limb_t(LONG_MAX) : mp_limb_t(LONG_MAX) + 1);
  }
  bool fits_ulong() const noexcept { return mpz_fits_ulong_p(z_) != 0; }
  /* The value as a long; std::overflow_error when it does not fit. */
  long to_long() const {
    if (!fits_long()) throw std::overflow_error("zrv::Integer::to_long: value out of range");
    mp_limb_t m = z_->_mp_size == 0 ? 0 : z_->_mp_d[0];
    return z_->_mp_size < 0 ? static_cast<long>(mp_limb_t(0) - m) : static_cast<long>(m);
  }
  /* The value as an unsigned long; std::overflow_error when negative or too large. */
  unsigned long to_ulong() const {
    if (!fits_ulong()) throw std::overflow_error("zrv::Integer::to_ulong: value out of range");
    return mpz_get_ui(z_);
  }
  /* The nearest double toward zero; +-infinity beyond the range of double. */
  double to_double() const noexcept {
    long n = static_cast<long>(mpz_size(z_));
    if (n == 0) return 0.0;
    double r = detail::limbs_to_double(z_->_mp_d, n);
    return z_->_mp_size < 0 ? -r : r;
  }
  /* Digits in base 2 to 62 (lower-case letters up to 36), or -2 to -36
     (upper case), with a leading '-' for negative values; no prefix. */
  std::string to_string(int base = 10) const {
    detail::check_output_base(base, "zrv::Integer::to_string");
    return detail::signed_digits(z_, base);
  }

  Integer &operator++() noexcept {
    mpz_add_ui(z_, z_, 1);
    return *this;
  }
  Integer &operator--() noexcept {
    mpz_sub_ui(z_, z_, 1);
    return *this;
  }
  Integer operator++(int) {
    Integer old(*this);
    ++*this;
    return old;
  }
  Integer operator--(int) {
    Integer old(*this);
    --*this;
    return old;
  }

  /* Compound assignments work in this value's storage; the operand may be
     this value itself.  Defined after the operand views below. */
  template <detail::integer_operand T>
  Integer &operator+=(const T &v);
  template <detail::integer_operand T>
  Integer &operator-=(const T &v);
  template <detail::integer_operand T>
  Integer &operator*=(const T &v);
  template <detail::integer_operand T>
  Integer &operator/=(const T &v);
  template <detail::integer_operand T>
  Integer &operator%=(const T &v);
  template <detail::integer_operand T>
  Integer &operator&=(const T &v);
  template <detail::integer_operand T>
  Integer &operator|=(const T &v);
  template <detail::integer_operand T>
  Integer &operator^=(const T &v);
  template <builtin_integer T>
  Integer &operator<<=(T count);
  template <builtin_integer T>
  Integer &operator>>=(T count);

 private:
  mpz_t z_;
};

/* ====================================================================== */
/* Rational                                                                 */

class Rational {
 public:
  /* 0/1. */
  Rational() noexcept { mpq_init(q_); }
  template <builtin_integer T>
  Rational(T v) noexcept : Rational() {
    *this = v;
  }
  Rational(const Integer &v) : Rational() { mpz_set(mpq_numref(q_), v.mpz()); }
  Rational(Integer &&v) noexcept : Rational() { mpz_swap(mpq_numref(q_), v.mpz()); }
  /* num/den in lowest terms with a positive denominator; each part an
     Integer or a built-in integer.  std::domain_error for a zero den. */
  template <class N, class D>
    requires(std::same_as<std::remove_cvref_t<N>, Integer> || builtin_integer<N>) &&
            (std::same_as<std::remove_cvref_t<D>, Integer> || builtin_integer<D>)
  Rational(N &&num, D &&den);
  /* Explicit: the value of v exactly (every finite double is a fraction
     with a power-of-two denominator); std::domain_error for NaN and
     infinities. */
  explicit Rational(double v);
  /* Text "n" or "n/d", each part as for Integer; the result is brought to
     lowest terms.  std::invalid_argument for malformed text or d = 0. */
  explicit Rational(std::string_view text, int base = 10);
  explicit Rational(const char *text, int base = 10) : Rational(std::string_view(text), base) {}
  explicit Rational(const std::string &text, int base = 10) : Rational(std::string_view(text), base) {}

  Rational(const Rational &other) : Rational() { mpq_set(q_, other.q_); }
  /* Takes other's storage; other is left 0/1. */
  Rational(Rational &&other) noexcept : Rational() { mpq_swap(q_, other.q_); }
  ~Rational() { mpq_clear(q_); }

  Rational &operator=(const Rational &other) {
    mpq_set(q_, other.q_);
    return *this;
  }
  /* Exchanges storage with other. */
  Rational &operator=(Rational &&other) noexcept {
    mpq_swap(q_, other.q_);
    return *this;
  }
  Rational &operator=(const Integer &v) {
    mpz_set(mpq_numref(q_), v.mpz());
    mpz_set_ui(mpq_denref(q_), 1);
    return *this;
  }
  template <builtin_integer T>
  Rational &operator=(T v) noexcept {
    if constexpr (std::is_signed_v<T>)
      mpq_set_si(q_, static_cast<long>(v), 1);
    else
      mpq_set_ui(q_, static_cast<unsigned long>(v), 1);
    return *this;
  }

  void swap(Rational &other) noexcept { mpq_swap(q_, other.q_); }

  mpq_ptr mpq() noexcept { return q_; }
  mpq_srcptr mpq() const noexcept { return q_; }

  Integer num() const { return copy_part(mpq_numref(q_)); }
  Integer den() const { return copy_part(mpq_denref(q_)); }

  int sign() const noexcept { return mpq_sgn(q_); }
  explicit operator bool() const noexcept { return mpq_numref(q_)->_mp_size != 0; }
  bool is_integer() const noexcept { return mpz_cmp_ui(mpq_denref(q_), 1) == 0; }

  /* num / den toward zero as a double; +-infinity beyond its range. */
  double to_double() const;
  /* "n" or "n/d" in the base (as Integer::to_string). */
  std::string to_string(int base = 10) const {
    detail::check_output_base(base, "zrv::Rational::to_string");
    std::string s = detail::signed_digits(mpq_numref(q_), base);
    if (!is_integer()) s += '/' + detail::magnitude_digits(mpq_denref(q_), base);
    return s;
  }

  template <detail::rational_operand T>
  Rational &operator+=(const T &v);
  template <detail::rational_operand T>
  Rational &operator-=(const T &v);
  template <detail::rational_operand T>
  Rational &operator*=(const T &v);
  template <detail::rational_operand T>
  Rational &operator/=(const T &v);
  /* Multiplication and division by 2^count. */
  template <builtin_integer T>
  Rational &operator<<=(T count);
  template <builtin_integer T>
  Rational &operator>>=(T count);

 private:
  static Integer copy_part(mpz_srcptr part) {
    Integer r;
    mpz_set(r.mpz(), part);
    return r;
  }
  mpq_t q_;
};

/* ====================================================================== */
/* Operand views and the generic operation                                  */

namespace detail {

/* Two operands of which at least one is a value type; the result type of
   their arithmetic is the wider value type. */
template <class A, class B>
concept integer_pair = integer_operand<A> && integer_operand<B> && (is_integer_v<A> || is_integer_v<B>);
template <class A, class B>
concept rational_pair = rational_operand<A> && rational_operand<B> && (is_rational_v<A> || is_rational_v<B>);
template <class A, class B>
concept arith_pair = integer_pair<A, B> || rational_pair<A, B>;

template <class A, class B>
using result_t = std::conditional_t<rational_pair<A, B>, Rational, Integer>;

/* The record of an operand as the record type of value type V: the
   value's own record, or a read-only view over local limbs for a built-in
   integer (and for an Integer taking part in a rational operation).  A view
   owns nothing, is never a destination, and must not be copied (it points
   into itself). */
template <class V, class T>
struct Operand;

template <>
struct Operand<Integer, Integer> {
  explicit Operand(const Integer &v) noexcept : p(v.mpz()) {}
  mpz_srcptr get() const noexcept { return p; }
  mpz_srcptr p;
};

template <builtin_integer T>
struct Operand<Integer, T> {
  explicit Operand(T v) noexcept : limb(magnitude(v)), rec{0, sign_of(v), &limb} {}
  Operand(const Operand &) = delete;
  mpz_srcptr get() const noexcept { return &rec; }
  mp_limb_t limb;
  mpz_struct rec;
};

template <>
struct Operand<Rational, Rational> {
  explicit Operand(const Rational &v) noexcept : p(v.mpq()) {}
  mpq_srcptr get() const noexcept { return p; }
  mpq_srcptr p;
};

template <>
struct Operand<Rational, Integer> {
  explicit Operand(const Integer &v) noexcept : rec{*v.mpz(), one_record()} { rec._mp_num._mp_alloc = 0; }
  Operand(const Operand &) = delete;
  mpq_srcptr get() const noexcept { return &rec; }
  mpq_struct rec;
};

template <builtin_integer T>
struct Operand<Rational, T> {
  explicit Operand(T v) noexcept : limb(magnitude(v)), rec{{0, sign_of(v), &limb}, one_record()} {}
  Operand(const Operand &) = delete;
  mpq_srcptr get() const noexcept { return &rec; }
  mp_limb_t limb;
  mpq_struct rec;
};

template <class V, class T>
using operand_t = Operand<V, std::remove_cvref_t<T>>;

/* The record of a value (the destination of an operation). */
inline mpz_ptr record(Integer &v) noexcept { return v.mpz(); }
inline mpq_ptr record(Rational &v) noexcept { return v.mpq(); }

/* r = F(a, b) for a result of type V.  An operand that is a temporary of
   type V becomes the result, so its storage is reused; the C functions
   allow the destination to be one of the sources. */
template <class V, auto F, class A, class B>
V binary(A &&a, B &&b) {
  using TA = std::remove_cvref_t<A>;
  using TB = std::remove_cvref_t<B>;
  if constexpr (std::same_as<TA, V> && !std::is_lvalue_reference_v<A>) {
    operand_t<V, B> vb(b);
    F(record(a), record(a), vb.get());
    return std::move(a);
  } else if constexpr (std::same_as<TB, V> && !std::is_lvalue_reference_v<B>) {
    operand_t<V, A> va(a);
    F(record(b), va.get(), record(b));
    return std::move(b);
  } else {
    operand_t<V, TA> va(a);
    operand_t<V, TB> vb(b);
    V r;
    F(record(r), va.get(), vb.get());
    return r;
  }
}

/* x = F(x, v) in place. */
template <class V, auto F, class T>
V &in_place(V &x, const T &v) {
  operand_t<V, T> view(v);
  F(record(x), record(x), view.get());
  return x;
}

template <class T>
bool is_zero(const T &v) noexcept {
  if constexpr (is_integer_v<T> || is_rational_v<T>)
    return v.sign() == 0;
  else
    return v == 0;
}

template <builtin_integer T>
mp_bitcnt_t shift_count(T count) {
  if (std::cmp_less(count, 0)) throw std::domain_error("zrv: negative shift count");
  return static_cast<mp_bitcnt_t>(count);
}

/* The C functions of each value type, as constants usable as template
   arguments. */
template <class V>
struct fn;
template <>
struct fn<Integer> {
  static constexpr auto add = &mpz_add;
  static constexpr auto sub = &mpz_sub;
  static constexpr auto mul = &mpz_mul;
  static constexpr auto div = &mpz_tdiv_q;
  static constexpr auto cmp = &mpz_cmp;
};
template <>
struct fn<Rational> {
  static constexpr auto add = &mpq_add;
  static constexpr auto sub = &mpq_sub;
  static constexpr auto mul = &mpq_mul;
  static constexpr auto div = &mpq_div;
  static constexpr auto cmp = &mpq_cmp;
};

}  // namespace detail

/* ---------------------------------------------------------------------- */
/* Arithmetic operators (Integer and Rational, mixed with built-ins)        */

template <class A, class B>
  requires detail::arith_pair<A, B>
detail::result_t<A, B> operator+(A &&a, B &&b) {
  using V = detail::result_t<A, B>;
  return detail::binary<V, detail::fn<V>::add>(std::forward<A>(a), std::forward<B>(b));
}

template <class A, class B>
  requires detail::arith_pair<A, B>
detail::result_t<A, B> operator-(A &&a, B &&b) {
  using V = detail::result_t<A, B>;
  return detail::binary<V, detail::fn<V>::sub>(std::forward<A>(a), std::forward<B>(b));
}

template <class A, class B>
  requires detail::arith_pair<A, B>
detail::result_t<A, B> operator*(A &&a, B &&b) {
  using V = detail::result_t<A, B>;
  return detail::binary<V, detail::fn<V>::mul>(std::forward<A>(a), std::forward<B>(b));
}

/* Integer quotient truncated toward zero; rational quotient exact. */
template <class A, class B>
  requires detail::arith_pair<A, B>
detail::result_t<A, B> operator/(A &&a, B &&b) {
  using V = detail::result_t<A, B>;
  if (detail::is_zero(b)) detail::throw_division_by_zero();
  return detail::binary<V, detail::fn<V>::div>(std::forward<A>(a), std::forward<B>(b));
}

/* Remainder of the truncated quotient: the sign of the dividend. */
template <class A, class B>
  requires detail::integer_pair<A, B>
Integer operator%(A &&a, B &&b) {
  if (detail::is_zero(b)) detail::throw_division_by_zero();
  return detail::binary<Integer, &mpz_tdiv_r>(std::forward<A>(a), std::forward<B>(b));
}

/* Bitwise operations on the two's complement (infinitely sign-extended). */
template <class A, class B>
  requires detail::integer_pair<A, B>
Integer operator&(A &&a, B &&b) {
  return detail::binary<Integer, &mpz_and>(std::forward<A>(a), std::forward<B>(b));
}
template <class A, class B>
  requires detail::integer_pair<A, B>
Integer operator|(A &&a, B &&b) {
  return detail::binary<Integer, &mpz_ior>(std::forward<A>(a), std::forward<B>(b));
}
template <class A, class B>
  requires detail::integer_pair<A, B>
Integer operator^(A &&a, B &&b) {
  return detail::binary<Integer, &mpz_xor>(std::forward<A>(a), std::forward<B>(b));
}

namespace detail {
template <class V, class A>
V negate(A &&a) {
  if constexpr (!std::is_lvalue_reference_v<A>) {
    if constexpr (std::same_as<V, Integer>)
      mpz_neg(a.mpz(), a.mpz());
    else
      mpq_neg(a.mpq(), a.mpq());
    return std::move(a);
  } else {
    V r;
    if constexpr (std::same_as<V, Integer>)
      mpz_neg(r.mpz(), a.mpz());
    else
      mpq_neg(r.mpq(), a.mpq());
    return r;
  }
}

/* x * 2^count (left) or x / 2^count (right; for integers rounded toward
   minus infinity, as >> on the built-in types). */
template <class V, bool Left, class A>
V shift(A &&a, mp_bitcnt_t count) {
  auto apply = [count](V &dst, const V &src) {
    if constexpr (std::same_as<V, Integer> && Left)
      mpz_mul_2exp(dst.mpz(), src.mpz(), count);
    else if constexpr (std::same_as<V, Integer>)
      mpz_fdiv_q_2exp(dst.mpz(), src.mpz(), count);
    else if constexpr (Left)
      mpq_mul_2exp(dst.mpq(), src.mpq(), count);
    else
      mpq_div_2exp(dst.mpq(), src.mpq(), count);
  };
  if constexpr (!std::is_lvalue_reference_v<A>) {
    apply(a, a);
    return std::move(a);
  } else {
    V r;
    apply(r, a);
    return r;
  }
}
}  // namespace detail

template <class A>
  requires detail::is_integer_v<A> || detail::is_rational_v<A>
std::remove_cvref_t<A> operator-(A &&a) {
  return detail::negate<std::remove_cvref_t<A>>(std::forward<A>(a));
}

template <class A>
  requires detail::is_integer_v<A> || detail::is_rational_v<A>
std::remove_cvref_t<A> operator+(A &&a) {
  return std::remove_cvref_t<A>(std::forward<A>(a));
}

template <class A>
  requires detail::is_integer_v<A>
Integer operator~(A &&a) {
  if constexpr (!std::is_lvalue_reference_v<A>) {
    mpz_com(a.mpz(), a.mpz());
    return std::move(a);
  } else {
    Integer r;
    mpz_com(r.mpz(), a.mpz());
    return r;
  }
}

template <class A, builtin_integer T>
  requires detail::is_integer_v<A> || detail::is_rational_v<A>
std::remove_cvref_t<A> operator<<(A &&a, T count) {
  return detail::shift<std::remove_cvref_t<A>, true>(std::forward<A>(a), detail::shift_count(count));
}

template <class A, builtin_integer T>
  requires detail::is_integer_v<A> || detail::is_rational_v<A>
std::remove_cvref_t<A> operator>>(A &&a, T count) {
  return detail::shift<std::remove_cvref_t<A>, false>(std::forward<A>(a), detail::shift_count(count));
}

/* ---------------------------------------------------------------------- */
/* Comparison                                                               */

template <class A, class B>
  requires detail::arith_pair<A, B>
std::strong_ordering operator<=>(const A &a, const B &b) noexcept {
  using V = detail::result_t<A, B>;
  detail::operand_t<V, A> va(a);
  detail::operand_t<V, B> vb(b);
  return detail::fn<V>::cmp(va.get(), vb.get()) <=> 0;
}

template <class A, class B>
  requires detail::arith_pair<A, B>
bool operator==(const A &a, const B &b) noexcept {
  return (a <=> b) == 0;
}

/* ---------------------------------------------------------------------- */
/* Compound assignments                                                     */

template <detail::integer_operand T>
Integer &Integer::operator+=(const T &v) {
  return detail::in_place<Integer, &mpz_add>(*this, v);
}
template <detail::integer_operand T>
Integer &Integer::operator-=(const T &v) {
  return detail::in_place<Integer, &mpz_sub>(*this, v);
}
template <detail::integer_operand T>
Integer &Integer::operator*=(const T &v) {
  return detail::in_place<Integer, &mpz_mul>(*this, v);
}
template <detail::integer_operand T>
Integer &Integer::operator/=(const T &v) {
  if (detail::is_zero(v)) detail::throw_division_by_zero();
  return detail::in_place<Integer, &mpz_tdiv_q>(*this, v);
}
template <detail::integer_operand T>
Integer &Integer::operator%=(const T &v) {
  if (detail::is_zero(v)) detail::throw_division_by_zero();
  return detail::in_place<Integer, &mpz_tdiv_r>(*this, v);
}
template <detail::integer_operand T>
Integer &Integer::operator&=(const T &v) {
  return detail::in_place<Integer, &mpz_and>(*this, v);
}
template <detail::integer_operand T>
Integer &Integer::operator|=(const T &v) {
  return detail::in_place<Integer, &mpz_ior>(*this, v);
}
template <detail::integer_operand T>
Integer &Integer::operator^=(const T &v) {
  return detail::in_place<Integer, &mpz_xor>(*this, v);
}
template <builtin_integer T>
Integer &Integer::operator<<=(T count) {
  mpz_mul_2exp(z_, z_, detail::shift_count(count));
  return *this;
}
template <builtin_integer T>
Integer &Integer::operator>>=(T count) {
  mpz_fdiv_q_2exp(z_, z_, detail::shift_count(count));
  return *this;
}

template <detail::rational_operand T>
Rational &Rational::operator+=(const T &v) {
  return detail::in_place<Rational, &mpq_add>(*this, v);
}
template <detail::rational_operand T>
Rational &Rational::operator-=(const T &v) {
  return detail::in_place<Rational, &mpq_sub>(*this, v);
}
template <detail::rational_operand T>
Rational &Rational::operator*=(const T &v) {
  return detail::in_place<Rational, &mpq_mul>(*this, v);
}
template <detail::rational_operand T>
Rational &Rational::operator/=(const T &v) {
  if (detail::is_zero(v)) detail::throw_division_by_zero();
  return detail::in_place<Rational, &mpq_div>(*this, v);
}
template <builtin_integer T>
Rational &Rational::operator<<=(T count) {
  mpq_mul_2exp(q_, q_, detail::shift_count(count));
  return *this;
}
template <builtin_integer T>
Rational &Rational::operator>>=(T count) {
  mpq_div_2exp(q_, q_, detail::shift_count(count));
  return *this;
}

/* ---------------------------------------------------------------------- */
/* Constructors that need the operators                                     */

inline Integer::Integer(std::string_view text, int base) {
  detail::check_text_base(base, "zrv::Integer");
  std::string copy;
  mpz_init(z_);
  if (!detail::terminated_copy(text, copy) || mpz_set_str(z_, copy.c_str(), base) != 0) {
    mpz_clear(z_);
    throw std::invalid_argument("zrv::Integer: malformed number in base " + std::to_string(base));
  }
}

inline Integer::Integer(double v) {
  if (!std::isfinite(v)) throw std::domain_error("zrv::Integer: not a finite number");
  mpz_init(z_);
  int exp;
  double frac = std::frexp(std::trunc(v), &exp);  // |frac| in [0.5, 1), v = frac * 2^exp
  if (exp <= 0) return;
  // 53 significant bits as an integer, then scaled by the remaining power of two.
  auto mant = static_cast<long>(std::ldexp(frac, 53));
  mpz_set_si(z_, mant);
  if (exp >= 53)
    mpz_mul_2exp(z_, z_, static_cast<mp_bitcnt_t>(exp - 53));
  else
    mpz_tdiv_q_2exp(z_, z_, static_cast<mp_bitcnt_t>(53 - exp));
}

template <class N, class D>
  requires(std::same_as<std::remove_cvref_t<N>, Integer> || builtin_integer<N>) &&
          (std::same_as<std::remove_cvref_t<D>, Integer> || builtin_integer<D>)
Rational::Rational(N &&num, D &&den) {
  if (detail::is_zero(den)) throw std::domain_error("zrv::Rational: zero denominator");
  mpq_init(q_);
  detail::operand_t<Integer, N> n(num);
  detail::operand_t<Integer, D> d(den);
  mpz_set(mpq_numref(q_), n.get());
  mpz_set(mpq_denref(q_), d.get());
  mpq_canonicalize(q_);
}

inline Rational::Rational(double v) {
  if (!std::isfinite(v)) throw std::domain_error("zrv::Rational: not a finite number");
  mpq_init(q_);
  int exp;
  double frac = std::frexp(v, &exp);
  // v = mant * 2^(exp - 53) exactly, mant an integer of at most 53 bits.
  auto mant = static_cast<long>(std::ldexp(frac, 53));
  mpq_set_si(q_, mant, 1);
  if (exp >= 53)
    mpq_mul_2exp(q_, q_, static_cast<mp_bitcnt_t>(exp - 53));
  else
    mpq_div_2exp(q_, q_, static_cast<mp_bitcnt_t>(53 - exp));
}

inline Rational::Rational(std::string_view text, int base) {
  detail::check_text_base(base, "zrv::Rational");
  std::string copy;
  mpq_init(q_);
  if (!detail::terminated_copy(text, copy) || mpq_set_str(q_, copy.c_str(), base) != 0 ||
      mpq_denref(q_)->_mp_size == 0) {
    mpq_clear(q_);
    throw std::invalid_argument("zrv::Rational: malformed fraction in base " + std::to_string(base));
  }
  mpq_canonicalize(q_);
}

inline double Rational::to_double() const {
  mpz_srcptr n = mpq_numref(q_), d = mpq_denref(q_);
  if (n->_mp_size == 0) return 0.0;
  // q = floor(|n| 2^s / d) has 54 to 55 bits, enough for a truncated
  // double; the result is q 2^-s.
  long s = 55 - (static_cast<long>(mpz_sizeinbase(n, 2)) - static_cast<long>(mpz_sizeinbase(d, 2)));
  Integer q, scaled;
  mpz_abs(scaled.mpz(), n);
  if (s >= 0) {
    mpz_mul_2exp(scaled.mpz(), scaled.mpz(), static_cast<mp_bitcnt_t>(s));
    mpz_tdiv_q(q.mpz(), scaled.mpz(), d);
  } else {
    Integer dd;
    mpz_mul_2exp(dd.mpz(), d, static_cast<mp_bitcnt_t>(-s));
    mpz_tdiv_q(q.mpz(), scaled.mpz(), dd.mpz());
  }
  // q has at most 55 bits: truncate it to 53 before converting.
  std::size_t bits = q.bit_length();
  if (bits > 53) {
    mpz_tdiv_q_2exp(q.mpz(), q.mpz(), bits - 53);
    s -= static_cast<long>(bits - 53);
  }
  long e = -s < INT_MIN ? INT_MIN : (-s > INT_MAX ? INT_MAX : -s);
  double r = std::ldexp(static_cast<double>(q.to_ulong()), static_cast<int>(e));
  return n->_mp_size < 0 ? -r : r;
}

/* ---------------------------------------------------------------------- */
/* Functions                                                                */

inline Integer abs(const Integer &x) {
  Integer r;
  mpz_abs(r.mpz(), x.mpz());
  return r;
}
inline Integer abs(Integer &&x) noexcept {
  mpz_abs(x.mpz(), x.mpz());
  return std::move(x);
}
inline Rational abs(const Rational &x) {
  Rational r;
  mpq_abs(r.mpq(), x.mpq());
  return r;
}
inline Rational abs(Rational &&x) noexcept {
  mpq_abs(x.mpq(), x.mpq());
  return std::move(x);
}

/* Greatest common divisor (non-negative; gcd(0, 0) = 0). */
template <class A, class B>
  requires detail::integer_pair<A, B>
Integer gcd(A &&a, B &&b) {
  return detail::binary<Integer, &mpz_gcd>(std::forward<A>(a), std::forward<B>(b));
}

/* Least common multiple (non-negative; 0 when either operand is 0). */
template <class A, class B>
  requires detail::integer_pair<A, B>
Integer lcm(A &&a, B &&b) {
  return detail::binary<Integer, &mpz_lcm>(std::forward<A>(a), std::forward<B>(b));
}

/* The Jacobi symbol (a/b) for odd positive b: 1, -1 or 0.  For other b the
   Kronecker symbol, which extends it. */
template <class A, class B>
  requires detail::integer_pair<A, B>
int jacobi(const A &a, const B &b) noexcept {
  detail::operand_t<Integer, A> va(a);
  detail::operand_t<Integer, B> vb(b);
  return mpz_jacobi(va.get(), vb.get());
}

namespace detail {
template <builtin_integer T>
unsigned long checked_count(T v, const char *what) {
  if (std::cmp_less(v, 0)) throw std::domain_error(std::string("zrv::") + what + ": negative argument");
  return static_cast<unsigned long>(v);
}
}  // namespace detail

/* base^exp (0^0 = 1); a negative exponent throws std::domain_error. */
template <class A, builtin_integer T>
  requires detail::is_integer_v<A>
Integer pow(A &&base, T exp) {
  unsigned long e = detail::checked_count(exp, "pow");
  if constexpr (!std::is_lvalue_reference_v<A>) {
    mpz_pow_ui(base.mpz(), base.mpz(), e);
    return std::move(base);
  } else {
    Integer r;
    mpz_pow_ui(r.mpz(), base.mpz(), e);
    return r;
  }
}

/* base^exp mod |m| in [0, |m|).  A negative exponent uses the inverse of
   base modulo m; std::domain_error when m = 0 or that inverse does not
   exist. */
template <class A, class E, class M>
  requires detail::integer_operand<A> && detail::integer_operand<E> && detail::integer_operand<M>
Integer powm(const A &base, const E &exp, const M &mod) {
  detail::operand_t<Integer, A> b(base);
  detail::operand_t<Integer, E> e(exp);
  detail::operand_t<Integer, M> m(mod);
  if (detail::is_zero(mod)) detail::throw_division_by_zero();
  Integer r;
  if (mpz_sgn(e.get()) >= 0) {
    mpz_powm(r.mpz(), b.get(), e.get(), m.get());
    return r;
  }
  if (!mpz_invert(r.mpz(), b.get(), m.get())) throw std::domain_error("zrv::powm: base not invertible modulo m");
  mpz_struct abs_e = *e.get();
  abs_e._mp_size = -abs_e._mp_size;
  mpz_powm(r.mpz(), r.mpz(), &abs_e, m.get());
  return r;
}

/* floor(sqrt(x)); std::domain_error for x < 0. */
inline Integer sqrt(const Integer &x) {
  if (x.sign() < 0) throw std::domain_error("zrv::sqrt: negative argument");
  Integer r;
  mpz_sqrt(r.mpz(), x.mpz());
  return r;
}

/* The n-th root of x truncated toward zero; std::domain_error for n = 0
   and for an even root of a negative x. */
template <builtin_integer T>
Integer root(const Integer &x, T n) {
  unsigned long k = detail::checked_count(n, "root");
  if (k == 0) throw std::domain_error("zrv::root: zeroth root");
  if (x.sign() < 0 && k % 2 == 0) throw std::domain_error("zrv::root: even root of a negative number");
  Integer r;
  mpz_root(r.mpz(), x.mpz(), k);
  return r;
}

inline bool is_perfect_square(const Integer &x) noexcept { return mpz_perfect_square_p(x.mpz()) != 0; }

/* n!; std::domain_error for n < 0. */
template <builtin_integer T>
Integer factorial(T n) {
  Integer r;
  mpz_fac_ui(r.mpz(), detail::checked_count(n, "factorial"));
  return r;
}

/* The binomial coefficient (n over k), for any integer n (negative n by
   the usual extension); std::domain_error for k < 0. */
template <class N, builtin_integer T>
  requires detail::integer_operand<N>
Integer binomial(const N &n, T k) {
  detail::operand_t<Integer, N> vn(n);
  Integer r;
  mpz_bin_ui(r.mpz(), vn.get(), detail::checked_count(k, "binomial"));
  return r;
}

/* The n-th Fibonacci number (F(0) = 0, F(1) = 1); std::domain_error for n < 0. */
template <builtin_integer T>
Integer fibonacci(T n) {
  Integer r;
  mpz_fib_ui(r.mpz(), detail::checked_count(n, "fibonacci"));
  return r;
}

/* 2 when n is certainly prime, 1 when it is probably prime, 0 when it is
   composite; the sign of n is ignored.  Exact for |n| <= 1000000; above,
   trial division and the Baillie-PSW test, plus reps - 24 Miller-Rabin
   rounds with pseudo-random bases when reps > 24.  Non-zero for every
   prime, so it reads as a condition: if (is_probable_prime(n)) ... */
template <class N>
  requires detail::integer_operand<N>
int is_probable_prime(const N &n, int reps = 25) noexcept {
  detail::operand_t<Integer, N> vn(n);
  return mpz_probab_prime_p(vn.get(), reps);
}

/* The smallest probable prime greater than n (2 for n < 2), as certain as
   is_probable_prime(p, 25).  A temporary argument becomes the result. */
template <class N>
  requires detail::integer_operand<N>
Integer next_prime(N &&n) {
  if constexpr (detail::is_integer_v<N> && !std::is_lvalue_reference_v<N>) {
    mpz_nextprime(n.mpz(), n.mpz());
    return std::move(n);
  } else {
    detail::operand_t<Integer, N> vn(n);
    Integer r;
    mpz_nextprime(r.mpz(), vn.get());
    return r;
  }
}

inline void swap(Integer &a, Integer &b) noexcept { a.swap(b); }
inline void swap(Rational &a, Rational &b) noexcept { a.swap(b); }

/* ---------------------------------------------------------------------- */
/* Streams                                                                  */

namespace detail {

/* Base of a stream's basefield for output. */
inline int stream_base(std::ios_base::fmtflags f) noexcept {
  switch (f & std::ios_base::basefield) {
    case std::ios_base::hex: return 16;
    case std::ios_base::oct: return 8;
    default: return 10;
  }
}

/* The sign of a number in the stream's style: '-', or '+' for a
   non-negative decimal number under std::showpos. */
inline std::string stream_sign(const std::ios_base &s, int sign) {
  std::ios_base::fmtflags f = s.flags();
  if (sign < 0) return "-";
  return (f & std::ios_base::showpos) && stream_base(f) == 10 ? "+" : "";
}

/* The base prefix under std::showbase: 0x or 0X, or 0 for octal; none for
   the value 0 (as for the built-in integers). */
inline std::string stream_base_prefix(const std::ios_base &s, bool nonzero) {
  std::ios_base::fmtflags f = s.flags();
  if (!(f & std::ios_base::showbase) || !nonzero) return "";
  switch (stream_base(f)) {
    case 16: return (f & std::ios_base::uppercase) ? "0X" : "0x";
    case 8: return "0";
    default: return "";
  }
}

inline std::string stream_digits(const std::ios_base &s, mpz_srcptr z) {
  std::ios_base::fmtflags f = s.flags();
  int base = stream_base(f);
  return magnitude_digits(z, base == 16 && (f & std::ios_base::uppercase) ? -16 : base);
}

/* Writes prefix and body padded to the stream's width: the fill goes
   before everything (right, the default), after everything (left) or
   between the prefix and the body (internal). */
inline std::ostream &put_padded(std::ostream &os, const std::string &prefix, const std::string &body) {
  std::streamsize width = os.width(0);
  std::size_t len = prefix.size() + body.size();
  std::string out;
  if (width > 0 && static_cast<std::size_t>(width) > len) {
    std::string pad(static_cast<std::size_t>(width) - len, os.fill());
    switch (os.flags() & std::ios_base::adjustfield) {
      case std::ios_base::left: out = prefix + body + pad; break;
      case std::ios_base::internal: out = prefix + pad + body; break;
      default: out = pad + prefix + body; break;
    }
  } else {
    out = prefix + body;
  }
  return os.write(out.data(), static_cast<std::streamsize>(out.size()));
}

constexpr int digit_value(int c) noexcept {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'z') return c - 'a' + 10;
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  return 99;
}

/* Reads an optionally signed integer in the stream's base into text (a
   '-' and digits, ready for mpz_set_str) and returns the base used, or 0
   when no number was there.  With no basefield set, the prefix decides:
   0x or 0X hexadecimal, 0 octal, otherwise decimal; std::hex accepts an
   optional 0x prefix.  Stops at the first character that cannot continue
   the number and leaves it in the stream. */
inline int read_integer_text(std::istream &is, std::string &text, bool allow_sign) {
  using traits = std::istream::traits_type;
  std::ios_base::fmtflags field = is.flags() & std::ios_base::basefield;
  int base = field == std::ios_base::hex ? 16 : field == std::ios_base::oct ? 8 : field == std::ios_base::dec ? 10 : 0;
  auto peek = [&is]() { return is.rdbuf()->sgetc(); };
  auto take = [&is]() { return is.rdbuf()->sbumpc(); };
  text.clear();
  int c = peek();
  if (allow_sign && (c == '-' || c == '+')) {
    if (c == '-') text = "-";
    take();
    c = peek();
  }
  bool digits = false;
  if ((base == 0 || base == 16) && c == '0') {
    take();
    c = peek();
    if (c == 'x' || c == 'X') {
      take();
      base = 16;
      c = peek();
    } else {
      digits = true;
      text += '0';
      if (base == 0) base = 8;
    }
  }
  if (base == 0) base = 10;
  for (; c != traits::eof() && digit_value(c) < base; c = peek()) {
    text += static_cast<char>(take());
    digits = true;
  }
  if (c == traits::eof()) is.setstate(std::ios_base::eofbit);
  return digits ? base : 0;
}

}  // namespace detail

inline std::ostream &operator<<(std::ostream &os, const Integer &x) {
  return detail::put_padded(os, detail::stream_sign(os, x.sign()) + detail::stream_base_prefix(os, x.sign() != 0),
                            detail::stream_digits(os, x.mpz()));
}

/* A fraction as n/d (n alone when d = 1), each part in the stream's base
   and with its prefix; the sign in front. */
inline std::ostream &operator<<(std::ostream &os, const Rational &x) {
  std::string body = detail::stream_digits(os, mpq_numref(x.mpq()));
  if (!x.is_integer()) body += '/' + detail::stream_base_prefix(os, true) + detail::stream_digits(os, mpq_denref(x.mpq()));
  return detail::put_padded(os, detail::stream_sign(os, x.sign()) + detail::stream_base_prefix(os, x.sign() != 0),
                            body);
}

/* Reads an integer (see detail::read_integer_text); on failure sets
   failbit and leaves x unchanged. */
inline std::istream &operator>>(std::istream &is, Integer &x) {
  std::istream::sentry ok(is);
  if (!ok) return is;
  std::string text;
  int base = detail::read_integer_text(is, text, true);
  if (base == 0 || mpz_set_str(x.mpz(), text.c_str(), base) != 0) is.setstate(std::ios_base::failbit);
  return is;
}

/* Reads n or n/d (no white space around the '/'), brought to lowest terms;
   on failure (also d = 0) sets failbit and leaves x unchanged. */
inline std::istream &operator>>(std::istream &is, Rational &x) {
  std::istream::sentry ok(is);
  if (!ok) return is;
  std::string num, den;
  int base = detail::read_integer_text(is, num, true);
  Rational r;
  if (base == 0 || mpz_set_str(mpq_numref(r.mpq()), num.c_str(), base) != 0) {
    is.setstate(std::ios_base::failbit);
    return is;
  }
  if (!is.eof() && is.rdbuf()->sgetc() == '/') {
    is.rdbuf()->sbumpc();
    int dbase = detail::read_integer_text(is, den, false);
    if (dbase == 0 || mpz_set_str(mpq_denref(r.mpq()), den.c_str(), dbase) != 0 ||
        mpq_denref(r.mpq())->_mp_size == 0) {
      is.setstate(std::ios_base::failbit);
      return is;
    }
    mpq_canonicalize(r.mpq());
  }
  x = std::move(r);
  return is;
}

/* ====================================================================== */
/* Float                                                                    */

namespace detail {

/* Releases a string from the allocation hook (strlen + 1 bytes). */
inline void free_text(char *s) noexcept {
  void (*free_fn)(void *, size_t);
  zrv_get_memory_functions(nullptr, nullptr, &free_fn);
  free_fn(s, std::char_traits<char>::length(s) + 1);
}

/* printf of one float through the library's engine, with an int argument
   first when the format has a '*'. */
inline std::string float_printf(const char *format, int digits, mpf_srcptr f) {
  char *s = nullptr;
  const bool star = std::string_view(format).find('*') != std::string_view::npos;
  int n = star ? zrv_asprintf(&s, format, digits, f) : zrv_asprintf(&s, format, f);
  if (n < 0) throw std::length_error("zrv::Float: text longer than INT_MAX characters");
  std::string text(s, static_cast<std::size_t>(n));
  free_text(s);
  return text;
}

}  // namespace detail

/* A binary floating-point number whose precision is chosen per value
   (mpf).  A precision of bits keeps at least max(bits, 53) bits; precision()
   reports what the record holds.  Results of the operators take the larger
   precision of their Float operands (a built-in integer operand adds
   none); compound assignments keep the destination's precision.  Like the
   C layer, results are truncated to their precision, not rounded.  A Float
   never converts implicitly to or from an Integer or a Rational, nor to a
   built-in type: use the explicit constructors and the members to_long(),
   to_double() and to_string(). */
class Float {
 public:
  /* 0 at the default precision (mpf_set_default_prec). */
  Float() noexcept { mpf_init(f_); }
  template <builtin_integer T>
  Float(T v) noexcept {
    mpf_init(f_);
    *this = v;
  }
  /* Exactly v (a double needs 53 bits); std::domain_error for NaN and
     infinities.  bits = 0 means the default precision. */
  explicit Float(double v, mp_bitcnt_t bits = 0) {
    if (!std::isfinite(v)) throw std::domain_error("zrv::Float: not a finite number");
    init(bits);
    mpf_set_d(f_, v);
  }
  explicit Float(const Integer &v, mp_bitcnt_t bits = 0) noexcept {
    init(bits);
    mpf_set_z(f_, v.mpz());
  }
  explicit Float(const Rational &v, mp_bitcnt_t bits = 0) noexcept {
    init(bits);
    mpf_set_q(f_, v.mpq());
  }
  /* Text in base 2 to 62 (0 means 10): optional '-', digits with at most
     one point, then an exponent after '@' (or 'e' in bases up to 10) in
     the base; std::invalid_argument for anything else. */
  explicit Float(std::string_view text, int base = 10, mp_bitcnt_t bits = 0) {
    detail::check_text_base(base, "zrv::Float");
    std::string copy;
    init(bits);
    if (!detail::terminated_copy(text, copy) || mpf_set_str(f_, copy.c_str(), base) != 0) {
      mpf_clear(f_);
      throw std::invalid_argument("zrv::Float: malformed number in base " + std::to_string(base));
    }
  }
  explicit Float(const char *text, int base = 10, mp_bitcnt_t bits = 0) : Float(std::string_view(text), base, bits) {}
  explicit Float(const std::string &text, int base = 10, mp_bitcnt_t bits = 0)
      : Float(std::string_view(text), base, bits) {}
  /* 0 with a precision of bits. */
  static Float with_precision(mp_bitcnt_t bits) noexcept {
    Float r(Raw{});
    r.init(bits);
    return r;
  }

  /* A copy has the source's precision. */
  Float(const Float &other) noexcept {
    init_limbs(other.f_->_mp_prec);
    mpf_set(f_, other.f_);
  }
  /* Takes other's storage; other is left 0 at the default precision. */
  Float(Float &&other) noexcept {
    *f_ = *other.f_;
    mpf_init(other.f_);
  }
  ~Float() { mpf_clear(f_); }

  /* Value and precision of other. */
  Float &operator=(const Float &other) noexcept {
    if (this != &other) {
      if (f_->_mp_prec != other.f_->_mp_prec) mpf_set_prec(f_, mpf_get_prec(other.f_));
      mpf_set(f_, other.f_);
    }
    return *this;
  }
  /* Exchanges storage (value and precision) with other. */
  Float &operator=(Float &&other) noexcept {
    mpf_swap(f_, other.f_);
    return *this;
  }
  template <builtin_integer T>
  Float &operator=(T v) noexcept {
    if constexpr (std::is_signed_v<T>)
      mpf_set_si(f_, static_cast<long>(v));
    else
      mpf_set_ui(f_, static_cast<unsigned long>(v));
    return *this;
  }

  void swap(Float &other) noexcept { mpf_swap(f_, other.f_); }

  mpf_ptr mpf() noexcept { return f_; }
  mpf_srcptr mpf() const noexcept { return f_; }

  /* Bits of precision the record holds (64 (limbs - 1)). */
  mp_bitcnt_t precision() const noexcept { return mpf_get_prec(f_); }
  /* Changes the precision, keeping the value's leading limbs. */
  void set_precision(mp_bitcnt_t bits) noexcept { mpf_set_prec(f_, bits); }

  int sign() const noexcept { return mpf_sgn(f_); }
  explicit operator bool() const noexcept { return f_->_mp_size != 0; }
  bool is_integer() const noexcept { return mpf_integer_p(f_) != 0; }

  /* The integer part as a long; std::overflow_error when it does not fit. */
  long to_long() const {
    if (!mpf_fits_slong_p(f_)) throw std::overflow_error("zrv::Float::to_long: value out of range");
    return mpf_get_si(f_);
  }
  /* The value as a double (0 for 0; +-infinity beyond the range of double). */
  double to_double() const noexcept { return mpf_get_d(f_); }
  /* Base 10: the shortest of fixed and scientific notation with digits
     significant digits (0: all that the precision carries), as printf's
     %g, for instance "1.5", "-0.001", "1.60693804425899027554e+60".  Other
     bases (2 to 62, -2 to -36 for upper case): "[-]0.DIGITS@EXP", meaning
     0.DIGITS times base^EXP.  Either form reads back through Float(text,
     base). */
  std::string to_string(int base = 10, std::size_t digits = 0) const {
    detail::check_output_base(base, "zrv::Float::to_string");
    if (base == 10) {
      if (digits > static_cast<std::size_t>(INT_MAX)) digits = 0;
      return detail::float_printf(digits == 0 ? "%.Fg" : "%.*Fg", static_cast<int>(digits), f_);
    }
    mp_exp_t exp;
    char *s = mpf_get_str(nullptr, &exp, base, digits, f_);
    std::string text(s);
    detail::free_text(s);
    if (text.empty()) return "0";
    std::size_t at = text[0] == '-' ? 1 : 0;
    text.insert(at, "0.");
    return text + "@" + std::to_string(exp);
  }

  Float &operator++() noexcept {
    mpf_add_ui(f_, f_, 1);
    return *this;
  }
  Float &operator--() noexcept {
    mpf_sub_ui(f_, f_, 1);
    return *this;
  }

  template <class T>
    requires std::same_as<T, Float> || builtin_integer<T>
  Float &operator+=(const T &v);
  template <class T>
    requires std::same_as<T, Float> || builtin_integer<T>
  Float &operator-=(const T &v);
  template <class T>
    requires std::same_as<T, Float> || builtin_integer<T>
  Float &operator*=(const T &v);
  template <class T>
    requires std::same_as<T, Float> || builtin_integer<T>
  Float &operator/=(const T &v);
  template <builtin_integer T>
  Float &operator<<=(T count) {
    mpf_mul_2exp(f_, f_, detail::shift_count(count));
    return *this;
  }
  template <builtin_integer T>
  Float &operator>>=(T count) {
    mpf_div_2exp(f_, f_, detail::shift_count(count));
    return *this;
  }

 private:
  struct Raw {};
  explicit Float(Raw) noexcept {}
  void init(mp_bitcnt_t bits) noexcept {
    if (bits == 0)
      mpf_init(f_);
    else
      mpf_init2(f_, bits);
  }
  /* A record of exactly limbs limbs (limbs >= 2). */
  void init_limbs(long limbs) noexcept { mpf_init2(f_, static_cast<mp_bitcnt_t>(64 * (limbs - 1))); }

  mpf_t f_;
};

namespace detail {

template <class T>
inline constexpr bool is_float_v = std::same_as<std::remove_cvref_t<T>, Float>;
template <class A, class B>
concept float_pair = (is_float_v<A> || builtin_integer<A>) && (is_float_v<B> || builtin_integer<B>) &&
                     (is_float_v<A> || is_float_v<B>);

/* The record of a Float operand: the value's own, or a one-limb view of a
   built-in integer (precision 1 limb, so it adds none to a result). */
struct FloatOperand {
  explicit FloatOperand(const Float &v) noexcept : p(v.mpf()) {}
  template <builtin_integer T>
  explicit FloatOperand(T v) noexcept
      : limb(magnitude(v)), rec{1, sign_of(v), v != 0 ? 1 : 0, &limb}, p(&rec) {}
  FloatOperand(const FloatOperand &) = delete;
  mp_limb_t limb = 0;
  mpf_struct rec{};
  mpf_srcptr p;
};

/* r = F(a, b) at the larger precision of the operands. */
template <auto F, class A, class B>
Float float_binary(const A &a, const B &b) {
  FloatOperand va(a), vb(b);
  const int limbs = va.p->_mp_prec > vb.p->_mp_prec ? va.p->_mp_prec : vb.p->_mp_prec;
  Float r = Float::with_precision(64 * static_cast<mp_bitcnt_t>(limbs - 1));
  F(r.mpf(), va.p, vb.p);
  return r;
}

}  // namespace detail

template <class A, class B>
  requires detail::float_pair<A, B>
Float operator+(const A &a, const B &b) {
  return detail::float_binary<&mpf_add>(a, b);
}
template <class A, class B>
  requires detail::float_pair<A, B>
Float operator-(const A &a, const B &b) {
  return detail::float_binary<&mpf_sub>(a, b);
}
template <class A, class B>
  requires detail::float_pair<A, B>
Float operator*(const A &a, const B &b) {
  return detail::float_binary<&mpf_mul>(a, b);
}
/* std::domain_error when b is 0. */
template <class A, class B>
  requires detail::float_pair<A, B>
Float operator/(const A &a, const B &b) {
  if (b == 0) detail::throw_division_by_zero();
  return detail::float_binary<&mpf_div>(a, b);
}

inline Float operator-(const Float &a) {
  Float r = Float::with_precision(a.precision());
  mpf_neg(r.mpf(), a.mpf());
  return r;
}
inline Float operator+(const Float &a) { return a; }

template <class A, class B>
  requires detail::float_pair<A, B>
std::strong_ordering operator<=>(const A &a, const B &b) noexcept {
  detail::FloatOperand va(a), vb(b);
  return mpf_cmp(va.p, vb.p) <=> 0;
}
template <class A, class B>
  requires detail::float_pair<A, B>
bool operator==(const A &a, const B &b) noexcept {
  return (a <=> b) == 0;
}

template <class T>
  requires std::same_as<T, Float> || builtin_integer<T>
Float &Float::operator+=(const T &v) {
  detail::FloatOperand view(v);
  mpf_add(f_, f_, view.p);
  return *this;
}
template <class T>
  requires std::same_as<T, Float> || builtin_integer<T>
Float &Float::operator-=(const T &v) {
  detail::FloatOperand view(v);
  mpf_sub(f_, f_, view.p);
  return *this;
}
template <class T>
  requires std::same_as<T, Float> || builtin_integer<T>
Float &Float::operator*=(const T &v) {
  detail::FloatOperand view(v);
  mpf_mul(f_, f_, view.p);
  return *this;
}
template <class T>
  requires std::same_as<T, Float> || builtin_integer<T>
Float &Float::operator/=(const T &v) {
  if (v == 0) detail::throw_division_by_zero();
  detail::FloatOperand view(v);
  mpf_div(f_, f_, view.p);
  return *this;
}

/* x 2^count and x / 2^count, exact, at x's precision. */
template <builtin_integer T>
Float operator<<(const Float &x, T count) {
  Float r = Float::with_precision(x.precision());
  mpf_mul_2exp(r.mpf(), x.mpf(), detail::shift_count(count));
  return r;
}
template <builtin_integer T>
Float operator>>(const Float &x, T count) {
  Float r = Float::with_precision(x.precision());
  mpf_div_2exp(r.mpf(), x.mpf(), detail::shift_count(count));
  return r;
}

inline Float abs(const Float &x) {
  Float r = Float::with_precision(x.precision());
  mpf_abs(r.mpf(), x.mpf());
  return r;
}
/* The square root at x's precision; std::domain_error for x < 0. */
inline Float sqrt(const Float &x) {
  if (x.sign() < 0) throw std::domain_error("zrv::sqrt: negative argument");
  Float r = Float::with_precision(x.precision());
  mpf_sqrt(r.mpf(), x.mpf());
  return r;
}
/* x^e at x's precision; std::domain_error for e < 0. */
template <builtin_integer T>
Float pow(const Float &x, T e) {
  Float r = Float::with_precision(x.precision());
  mpf_pow_ui(r.mpf(), x.mpf(), detail::checked_count(e, "pow"));
  return r;
}
inline Float floor(const Float &x) {
  Float r = Float::with_precision(x.precision());
  mpf_floor(r.mpf(), x.mpf());
  return r;
}
inline Float ceil(const Float &x) {
  Float r = Float::with_precision(x.precision());
  mpf_ceil(r.mpf(), x.mpf());
  return r;
}
inline Float trunc(const Float &x) {
  Float r = Float::with_precision(x.precision());
  mpf_trunc(r.mpf(), x.mpf());
  return r;
}
inline void swap(Float &a, Float &b) noexcept { a.swap(b); }

/* The stream's float style: std::fixed as %f, std::scientific as %e, both
   (std::hexfloat) as %a, neither as %g, with the stream's precision (for
   %g at least 1), std::showpos, std::showpoint and std::uppercase; then
   width, fill and adjustment (internal: between the sign and the digits). */
inline std::ostream &operator<<(std::ostream &os, const Float &x) {
  std::ios_base::fmtflags f = os.flags();
  std::ios_base::fmtflags style = f & std::ios_base::floatfield;
  const bool upper = (f & std::ios_base::uppercase) != 0;
  char conv = style == std::ios_base::fixed ? 'f'
              : style == std::ios_base::scientific ? (upper ? 'E' : 'e')
              : style == (std::ios_base::fixed | std::ios_base::scientific) ? (upper ? 'A' : 'a')
              : (upper ? 'G' : 'g');
  std::string format = "%";
  if (f & std::ios_base::showpos) format += '+';
  if (f & std::ios_base::showpoint) format += '#';
  std::streamsize prec = os.precision();
  if (conv == 'a' || conv == 'A') format += std::string("F") + conv;
  else format += ".*F" + std::string(1, conv);
  int p = prec < 0 ? 6 : prec > INT_MAX ? INT_MAX : static_cast<int>(prec);
  std::string text = detail::float_printf(format.c_str(), p, x.mpf());
  std::size_t sign = !text.empty() && (text[0] == '-' || text[0] == '+') ? 1 : 0;
  if (conv == 'a' || conv == 'A') sign += 2;  // the 0x prefix stays with the sign
  return detail::put_padded(os, text.substr(0, sign), text.substr(sign));
}

/* Reads one white-space delimited word as a decimal float at x's
   precision; on failure sets failbit and leaves x unchanged. */
inline std::istream &operator>>(std::istream &is, Float &x) {
  std::string word;
  if (!(is >> word)) return is;
  Float r = Float::with_precision(x.precision());
  if (word.find('\0') != std::string::npos || mpf_set_str(r.mpf(), word.c_str(), 10) != 0) {
    is.setstate(std::ios_base::failbit);
    return is;
  }
  x = std::move(r);
  return is;
}


/* ---------------------------------------------------------------------- */
/* Literal                                                                  */

namespace detail {

/* A literal's digits and base, checked at compile time: 0x/0X hexadecimal,
   0b/0B binary, a leading 0 octal, otherwise decimal; digit separators
   removed. */
template <std::size_t N>
struct LiteralText {
  char text[N + 1] = {};
  std::size_t len = 0;
  int base = 10;
  bool ok = true;
};

template <char... Cs>
consteval auto parse_literal() {
  constexpr char in[] = {Cs..., '\0'};
  constexpr std::size_t n = sizeof...(Cs);
  LiteralText<n> out;
  std::size_t i = 0;
  if (n >= 2 && in[0] == '0' && (in[1] == 'x' || in[1] == 'X')) {
    out.base = 16;
    i = 2;
  } else if (n >= 2 && in[0] == '0' && (in[1] == 'b' || in[1] == 'B')) {
    out.base = 2;
    i = 2;
  } else if (n >= 2 && in[0] == '0') {
    out.base = 8;
    i = 1;
  }
  for (; i < n; ++i) {
    if (in[i] == '\'') continue;
    int v = digit_value(in[i]);
    if (v >= out.base) out.ok = false;
    out.text[out.len++] = in[i];
  }
  if (out.len == 0) out.ok = false;
  return out;
}

}  // namespace detail

namespace literals {

/* 123_z, 0x7f_z, 0b101_z, 017_z: an Integer of any length; other
   literals (1.5_z) do not compile. */
template <char... Cs>
Integer operator""_z() {
  static constexpr auto lit = detail::parse_literal<Cs...>();
  static_assert(lit.ok, "the _z suffix takes an integer literal");
  return Integer(std::string_view(lit.text, lit.len), lit.base);
}

}  // namespace literals

}  // namespace zrv

/* ---------------------------------------------------------------------- */
/* Hashes: equal values hash alike.                                         */

namespace zrv::detail {
inline std::size_t hash_limbs(mpz_srcptr z) noexcept {
  std::string_view limbs(reinterpret_cast<const char *>(z->_mp_d), mpz_size(z) * sizeof(mp_limb_t));
  std::size_t h = std::hash<std::string_view>{}(limbs);
  return z->_mp_size < 0 ? ~h : h;
}
}  // namespace zrv::detail

template <>
struct std::hash<zrv::Integer> {
  std::size_t operator()(const zrv::Integer &x) const noexcept { return zrv::detail::hash_limbs(x.mpz()); }
};

template <>
struct std::hash<zrv::Rational> {
  std::size_t operator()(const zrv::Rational &x) const noexcept {
    std::size_t n = zrv::detail::hash_limbs(mpq_numref(x.mpq())), d = zrv::detail::hash_limbs(mpq_denref(x.mpq()));
    return n ^ (d + 0x9e3779b97f4a7c15ULL + (n << 6) + (n >> 2));
  }
};

/* Equal values hash alike whatever their precision: the hash covers the
   sign, the exponent and the limbs above the lowest non-zero one. */
template <>
struct std::hash<zrv::Float> {
  std::size_t operator()(const zrv::Float &x) const noexcept {
    mpf_srcptr f = x.mpf();
    const mp_limb_t *d = f->_mp_d;
    std::size_t n = static_cast<std::size_t>(f->_mp_size < 0 ? -f->_mp_size : f->_mp_size);
    while (n > 0 && d[0] == 0) ++d, --n;
    std::size_t h = std::hash<std::string_view>{}(std::string_view(reinterpret_cast<const char *>(d), n * sizeof(mp_limb_t)));
    h ^= std::hash<long>{}(f->_mp_exp) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
    return f->_mp_size < 0 ? ~h : h;
  }
};

#endif /* ZRVXX_H */
