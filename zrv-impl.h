// zrv-impl.h -- internal helpers shared by every file of the library.
//
// Limb arithmetic (128-bit products, add/sub with carry, bit counts), the
// in-place increment/decrement, normalisation, the internal check, the
// runtime-support globals and the temporary-space mechanism, and through
// mpn/kernel.h the algorithm-level kernel routines.  Not installed; only
// the library, its programs, tests and benchmarks include it.

#ifndef ZRV_IMPL_H
#define ZRV_IMPL_H

#include "zrv.h"
#include "mpn/kernel.h"

#include <alloca.h>
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#if defined(__x86_64__)
#include <x86intrin.h>
#endif

// ---------------------------------------------------------------------------
// Runtime-support globals and routines (exported with C linkage so that the
// shared float library can bind them from the process that loads it).

extern "C" {

using zrv_alloc_fn = void *(*)(size_t);
using zrv_realloc_fn = void *(*)(void *, size_t, size_t);
using zrv_free_fn = void (*)(void *, size_t);

extern zrv_alloc_fn __zrv_allocate_func;
extern zrv_realloc_fn __zrv_reallocate_func;
extern zrv_free_fn __zrv_free_func;

void *__zrv_default_allocate(size_t size) noexcept;
void *__zrv_default_reallocate(void *block, size_t old_size, size_t new_size) noexcept;
void __zrv_default_free(void *block, size_t size) noexcept;

extern int __zrv_error_flags;

// A heap block of temporary space: the header, then the caller's data.
struct tmp_block {
  tmp_block *next;  // block allocated before this one, or null
  size_t size;      // total bytes including this 16-byte header
};
using tmp_marker = tmp_block *;

void *__zrv_tmp_reentrant_alloc(tmp_marker *marker, size_t size) noexcept;
void __zrv_tmp_reentrant_free(tmp_marker marker) noexcept;

ZRV_NORETURN void __zrv_divide_by_zero() noexcept;
ZRV_NORETURN void __zrv_sqrt_of_negative() noexcept;
ZRV_NORETURN void __zrv_signal_error(int bits) noexcept;
ZRV_NORETURN void __zrv_invalid_operation() noexcept;
// A size or exponent beyond what its record field holds: prints
// "zrv: overflow in <what>" on standard error and aborts.
ZRV_NORETURN void __zrv_overflow(const char *what) noexcept;

void __zrv_assert_header(const char *file, int line) noexcept;
ZRV_NORETURN void __zrv_assert_fail(const char *file, int line, const char *expr) noexcept;

// Shared read-only limb that fresh integer records point at.
extern const mp_limb_t __zrv_dummy_limb;

}  // extern "C"

constexpr int ZRV_ERR_DIVIDE_BY_ZERO = 2;
constexpr int ZRV_ERR_SQRT_OF_NEGATIVE = 4;

// Always-compiled internal check: one line "Zorvan assertion failed: <expr>".
#define ZRV_ASSERT_ALWAYS(expr) \
  do { \
    if (__builtin_expect(!(expr), 0)) __zrv_assert_fail("", __LINE__, #expr); \
  } while (0)

// Debug-only precondition check.
#ifdef ZRV_DEBUG
#define ZRV_ASSERT(expr) ZRV_ASSERT_ALWAYS(expr)
#else
#define ZRV_ASSERT(expr) do { } while (0)
#endif

#define ZRV_LIKELY(x) __builtin_expect(!!(x), 1)
#define ZRV_UNLIKELY(x) __builtin_expect(!!(x), 0)

// ---------------------------------------------------------------------------
// Temporary space.
//
// One TmpScope per operation owns the marker of its heap chain and releases
// the whole chain when it goes out of scope (every return path).  Requests of
// at most ZRV_TMP_STACK_MAX bytes are carved from the *calling* function's
// frame with alloca, which is why allocation is a macro and not a member
// function.  Do not allocate inside loops: stack areas live until return.

constexpr size_t ZRV_TMP_STACK_MAX = 0x7f00;  // 32512 bytes = 4064 limbs

struct TmpScope {
  tmp_marker marker = nullptr;
  TmpScope() = default;
  TmpScope(const TmpScope &) = delete;
  TmpScope &operator=(const TmpScope &) = delete;
  ~TmpScope() {
    if (marker) __zrv_tmp_reentrant_free(marker);
  }
  void *heap(size_t bytes) noexcept { return __zrv_tmp_reentrant_alloc(&marker, bytes); }
};

#define ZRV_TMP_ROUND16(n) (((n) + 15) & ~static_cast<size_t>(15))

// n bytes: stack when small, the scope's heap chain otherwise.
#define ZRV_TMP_ALLOC(scope, n) \
  ((static_cast<size_t>(n) <= ZRV_TMP_STACK_MAX) \
       ? alloca(ZRV_TMP_ROUND16(static_cast<size_t>(n))) \
       : (scope).heap(static_cast<size_t>(n)))
// n limbs, as a limb pointer.
#define ZRV_TMP_LIMBS(scope, n) \
  static_cast<mp_ptr>(ZRV_TMP_ALLOC(scope, static_cast<size_t>(n) * sizeof(mp_limb_t)))
// Areas without a useful size bound always come from the heap.
#define ZRV_TMP_HEAP_LIMBS(scope, n) \
  static_cast<mp_ptr>((scope).heap(static_cast<size_t>(n) * sizeof(mp_limb_t)))

// ---------------------------------------------------------------------------
// Limb arithmetic.

namespace zrv {

using limb = mp_limb_t;
using u128 = unsigned __int128;

constexpr int LIMB_BITS = 64;
constexpr limb LIMB_MAX = ~limb(0);
constexpr limb LIMB_HIGHBIT = limb(1) << 63;

// Full product: returns the high limb, stores the low limb in lo.
constexpr inline limb umul_ppmm(limb &lo, limb a, limb b) {
  u128 p = u128(a) * b;
  lo = limb(p);
  return limb(p >> 64);
}

// a + b + cin (cin 0/1): returns the sum, cout receives the carry.  On x86-64
// the intrinsic keeps the carry in the flags register across a chain of
// calls, so an unrolled loop of these compiles to an adc chain.
inline limb addc(limb a, limb b, limb cin, limb &cout) {
#if defined(__x86_64__)
  unsigned long long s;
  cout = _addcarry_u64(static_cast<unsigned char>(cin), a, b, &s);
  return s;
#else
  u128 s = u128(a) + b + cin;
  cout = limb(s >> 64);
  return limb(s);
#endif
}

// a - b - bin (bin 0/1): returns the difference, bout receives the borrow.
inline limb subb(limb a, limb b, limb bin, limb &bout) {
#if defined(__x86_64__)
  unsigned long long d;
  bout = _subborrow_u64(static_cast<unsigned char>(bin), a, b, &d);
  return d;
#else
  limb d = a - b;
  limb b1 = a < b;
  limb r = d - bin;
  bout = b1 | (d < bin);
  return r;
#endif
}

// Two-limb add/sub: (sh:sl) = (ah:al) +/- (bh:bl), modulo B^2.
constexpr inline void add_ssaaaa(limb &sh, limb &sl, limb ah, limb al, limb bh, limb bl) {
  u128 s = ((u128(ah) << 64) | al) + ((u128(bh) << 64) | bl);
  sh = limb(s >> 64);
  sl = limb(s);
}
constexpr inline void sub_ddmmss(limb &dh, limb &dl, limb ah, limb al, limb bh, limb bl) {
  u128 d = ((u128(ah) << 64) | al) - ((u128(bh) << 64) | bl);
  dh = limb(d >> 64);
  dl = limb(d);
}

constexpr inline int count_leading_zeros(limb x) { return std::countl_zero(x); }
constexpr inline int count_trailing_zeros(limb x) { return std::countr_zero(x); }
constexpr inline int popcount(limb x) { return std::popcount(x); }

// Lower n while the top limb is zero.
inline mp_size_t normalize(mp_srcptr p, mp_size_t n) {
  while (n > 0 && p[n - 1] == 0) --n;
  return n;
}

// {p, ...} += v in place; the caller guarantees the carry stops inside.
inline void incr_u(mp_ptr p, limb v) {
  limb x = p[0] + v;
  p[0] = x;
  if (x < v) {
    while (++(*++p) == 0) {
    }
  }
}

// {p, ...} -= v in place; the caller guarantees the borrow stops inside.
inline void decr_u(mp_ptr p, limb v) {
  limb x = p[0];
  p[0] = x - v;
  if (x < v) {
    while ((*++p)-- == 0) {
    }
  }
}

inline limb abs_size(mp_size_t n) { return n < 0 ? limb(-n) : limb(n); }

// {r, an + bn} = {a, an} * {b, bn} with the operands in either order:
// mpn_mul with the longer one first.  an, bn >= 1; r must not overlap a, b.
inline void mul_any(mp_ptr r, mp_srcptr a, mp_size_t an, mp_srcptr b, mp_size_t bn) {
  if (an >= bn)
    mpn_mul(r, a, an, b, bn);
  else
    mpn_mul(r, b, bn, a, an);
}

}  // namespace zrv

// Integer-record helpers.
#define SIZ(z) ((z)->_mp_size)
#define ALLOC(z) ((z)->_mp_alloc)
#define PTR(z) ((z)->_mp_d)
#define ABSIZ(z) ((z)->_mp_size < 0 ? -(z)->_mp_size : (z)->_mp_size)


namespace zrv {

// The most limbs an integer record may hold (its size field is an int).
constexpr mp_size_t MPZ_MAX_ALLOC = 2147483647;

// Reports a record grown beyond MPZ_MAX_ALLOC limbs and aborts
// (mpz/init.cpp).
[[noreturn]] void record_size_overflow() noexcept;

}  // namespace zrv

// An integer record over temporary limbs, for intermediate results of the
// integer and rational layers:
//
//   mp_size_t gn = ...;  // a bound on every value the record will hold
//   TmpInt g(ZRV_TMP_LIMBS(tmp, gn), gn);
//   mpz_gcd(g, u, v);
//
// The record starts at 0 with room for cap >= 1 limbs and converts to
// mpz_ptr, so integer operations take it like any record.  No operation may
// grow it: a growth would hand a stack or temporary block to the
// reallocation hook, so each use sizes cap from its operands and says why
// the bound holds.  The destructor checks (in debug builds) that the limbs
// are still the temporary ones.
class TmpInt {
 public:
  TmpInt(mp_ptr limbs, mp_size_t cap) : z_{static_cast<int>(cap), 0, limbs} { ZRV_ASSERT(cap >= 1); }
  TmpInt(const TmpInt &) = delete;
  TmpInt &operator=(const TmpInt &) = delete;
#ifdef ZRV_DEBUG
  ~TmpInt() { ZRV_ASSERT_ALWAYS(z_._mp_d == limbs_); }
#endif
  operator mpz_ptr() { return &z_; }
  operator mpz_srcptr() const { return &z_; }
  mpz_struct *operator->() { return &z_; }
  const mpz_struct *operator->() const { return &z_; }

 private:
  mpz_struct z_;
#ifdef ZRV_DEBUG
  mp_ptr limbs_ = z_._mp_d;
#endif
};

// Grow z to at least n limbs (exactly n when it must grow); returns _mp_d.
inline mp_ptr MPZ_ENSURE_ALLOC(mpz_ptr z, mp_size_t n) {
  return ZRV_LIKELY(z->_mp_alloc >= n) ? z->_mp_d : mpz_realloc(z, n);
}

#endif  // ZRV_IMPL_H
