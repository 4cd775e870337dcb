// expr-front.h -- what every number front end of the evaluator shares.
//
// A front end is a number type, its operator table and nine typed routines
// (clear, fits-ulong test, get-ulong, init, literal reader, set,
// set-or-swap into the result, set from a signed long, swap).  The
// evaluator calls them through generic pointers taking void *, so each
// routine needs a thin wrapper that casts the slot back to the type; the
// template below writes those wrappers once for all types:
//
//   using mpq_front = zrv::expr_front<mpq_struct, mpq_clear, ..., mpq_swap>;
//
// and its run() and run_va() are the bodies of the explicit entry point
// (mpX_expr_ex: table, text length, 26 variables) and of the variadic one
// (mpX_expr: variables as a null-terminated argument list).  Both leave
// the result untouched unless the code returned is EXPR_OK.

#ifndef ZRV_EXPR_FRONT_H
#define ZRV_EXPR_FRONT_H

#include "expr-impl.h"
#include "zrv-impl.h"

#include <cstdarg>
#include <cstring>

namespace zrv {

// Value of a digit character for the literal readers (0-9, then letters
// of either case from 10 to 35), or 255 for anything else: never below
// any usable limit.
inline int expr_digit_value(unsigned char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'z') return c - 'a' + 10;
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  return 255;
}

// Converts the n characters at text (a literal's extent, not
// NUL-terminated) with set_str(x, copy, base), the copy in a block of its
// own from the allocation hooks, freed whatever the outcome; returns what
// set_str returned (0 for a valid literal).
template <class T, class SetStr>
int expr_convert_extent(T *x, const char *text, size_t n, int base, SetStr set_str) {
  char *buffer = static_cast<char *>((*__zrv_allocate_func)(n + 1));
  std::memcpy(buffer, text, n);
  buffer[n] = '\0';
  const int r = set_str(x, buffer, base);
  (*__zrv_free_func)(buffer, n + 1);
  return r;
}

// A table stores every routine under the generic function type; the
// evaluator casts it back to the signature that the kind word implies.
template <class F>
expr_fn_t expr_fn(F *f) {
  return reinterpret_cast<expr_fn_t>(f);
}

template <class T, auto Clear, auto FitsUlong, auto GetUlong, auto Init, auto ReadNumber, auto Set,
          auto SetOrSwap, auto SetSi, auto Swap>
struct expr_front {
  static T *num(void *x) { return static_cast<T *>(x); }
  static const T *num(const void *x) { return static_cast<const T *>(x); }

  static void clear(void *x) { Clear(num(x)); }
  static int fits_ulong(const void *x) { return FitsUlong(num(x)); }
  static unsigned long get_ulong(const void *x) { return GetUlong(num(x)); }
  static void init(void *x, unsigned long precision) { Init(num(x), precision); }
  static size_t read_number(void *x, const char *text, size_t len, int base) {
    return ReadNumber(num(x), text, len, base);
  }
  static void set(void *dst, const void *src) { Set(num(dst), num(src)); }
  static void set_or_swap(void *dst, void *src) { SetOrSwap(num(dst), num(src)); }
  static void set_si(void *dst, long v) { SetSi(num(dst), v); }
  static void swap(void *a, void *b) { Swap(num(a), num(b)); }

  // Evaluates text (len characters, no NUL needed) with the given table
  // into result.  vars holds 26 pointers to numbers of type T, the
  // variables "a" to "z" (null: undefined); a null vars defines none.
  // precision is handed to Init for every value slot.
  template <class VarPtr>
  static int run(const expr_op *table, T *result, int base, unsigned long precision, const char *text, size_t len,
                 const VarPtr *vars) noexcept {
    const void *v[26];
    for (int i = 0; i < 26; ++i) v[i] = vars != nullptr ? static_cast<const void *>(vars[i]) : nullptr;

    expr_state s;
    std::memset(&s, 0, sizeof s);
    s.table = table;
    s.result = result;
    s.base = base;
    s.precision = precision;
    s.text = text;
    s.text_len = len;
    s.vars = v;
    s.op_clear = clear;
    s.op_fits_ulong = fits_ulong;
    s.op_get_ulong = get_ulong;
    s.op_init = init;
    s.op_read_number = read_number;
    s.op_set = set;
    s.op_set_or_swap = set_or_swap;
    s.op_set_si = set_si;
    s.op_swap = swap;
    return expr_evaluate(&s);
  }

  // The variadic form: the variables come from ap up to a null pointer
  // (more than 26 is EXPR_ERR_VAR before anything is read), the text runs
  // to its NUL.
  static int run_va(const expr_op *table, T *result, int base, unsigned long precision, const char *text,
                    va_list ap) noexcept {
    void *vars[26];
    int r = expr_collect_vars(vars, ap);
    if (r != EXPR_OK) return r;
    return run(table, result, base, precision, text, std::strlen(text), vars);
  }
};

}  // namespace zrv

#endif  // ZRV_EXPR_FRONT_H
