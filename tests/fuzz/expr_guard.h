// A guarded copy of a front end's operator table for the expression fuzz
// targets.
//
// Arbitrary expressions can ask for numbers of astronomical size ("1 <<
// (1 << 60)", repeated squaring) or for a division by zero, which the
// library answers by ending the process.  Neither is a fault of the
// evaluator, so the target evaluates with a copy of the standard table in
// which every routine entry (argument count 1 to 3, special code 0) calls a
// wrapper first.  The wrapper refuses the call when
//   - a number operand holds more than max_limbs limbs;
//   - the entry's rule says so: a zero last operand for a division, a bit
//     count above 64 * max_limbs for shifts and bit setting, an exponent
//     whose product with the operand's size passes that for powers, a
//     zero index or an even root of a negative number for roots, an operand
//     of more than costly_limbs limbs for the searches whose time grows
//     much faster than the size (next prime, probable-prime test); and for an
//     entry this file does not know (added to the table later), any zero
//     or negative operand, or a count whose product with the operands'
//     size passes the limit;
//   - for a number type with an exponent (floats), an operand's exponent
//     lies beyond max_exponent, a bound chosen so that no single operation
//     on operands within it can leave the type's exponent range, or a
//     power's count times the operand's exponent (plus one) passes it;
// and a refused call stores 1 (a routine that returns an int returns 0)
// and marks the evaluation as cut, so its result is not compared with
// anything.  The parser, the stacks and the cleanup run exactly as with the
// standard table.
//
// The wrappers are function templates indexed by a slot, one family per
// calling signature (the signature follows from the kind word exactly as
// the evaluator derives it); each slot holds the routine it replaces.

#ifndef ZRV_FUZZ_EXPR_GUARD_H
#define ZRV_FUZZ_EXPR_GUARD_H

#include "zrv.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <type_traits>
#include <utility>
#include <vector>

namespace fuzz {

enum class Rule {
  plain,         // any operands of bounded size
  divisor_last,  // the last number operand must not be zero
  count_grows,   // the unsigned long count adds bits to the result
  count_free,    // the count never makes the result larger
  power,         // x^count: count times the operand's size must stay small
  root,          // count-th root: count 0 and even roots of negatives fail
  costly,        // a search: operands of at most costly_limbs limbs
  unknown,       // an entry without a rule here: see above
};

struct NameRule {
  const char *name;
  Rule rule;
};

// What the guard needs from the number type.
struct NumberOps {
  size_t (*limbs)(const void *);  // limbs held (both parts of a rational)
  int (*sign)(const void *);
  void (*set_one)(void *);
  uint64_t (*exponent)(const void *);  // exponent magnitude (null: none)
};

// Wrappers available per calling signature; a table with more entries of
// one signature stops the target with a message.
constexpr size_t kMaxPerSignature = 40;

struct Guard {
  NumberOps ops;
  size_t max_limbs = 0;
  size_t costly_limbs = 8;
  uint64_t max_exponent = 0;  // for a type with an exponent
  bool cut = false;
};

inline Guard guard;

// True when the call must not happen.  nums are the number arguments (the
// destination included: it holds the first operand), count the unsigned
// long argument if the signature has one.
inline bool refuse(Rule rule, const void *const *nums, int n, bool has_count, unsigned long count) {
  size_t total = 0;
  uint64_t max_exp = 0;
  for (int k = 0; k < n; ++k) {
    size_t l = guard.ops.limbs(nums[k]);
    if (l > guard.max_limbs) return true;
    total += l;
    if (guard.ops.exponent != nullptr) {
      const uint64_t e = guard.ops.exponent(nums[k]);
      if (e > guard.max_exponent) return true;
      if (e > max_exp) max_exp = e;
    }
  }
  const unsigned long bit_limit = 64 * guard.max_limbs;
  switch (rule) {
    case Rule::plain:
    case Rule::count_free:
      return false;
    case Rule::divisor_last:
      return n > 0 && guard.ops.sign(nums[n - 1]) == 0;
    case Rule::count_grows:
      return has_count && count > bit_limit;
    case Rule::power:
      // A float's power keeps its limbs and multiplies its exponent.
      if (has_count && guard.ops.exponent != nullptr) return count > guard.max_exponent / (max_exp + 1);
      return has_count && (count > bit_limit || count * (total + 1) > bit_limit);
    case Rule::root:
      return has_count && (count == 0 || (count % 2 == 0 && n > 0 && guard.ops.sign(nums[n - 1]) < 0));
    case Rule::costly:
      for (int k = 0; k < n; ++k)
        if (guard.ops.limbs(nums[k]) > guard.costly_limbs) return true;
      return false;
    case Rule::unknown:
      for (int k = 0; k < n; ++k)
        if (guard.ops.sign(nums[k]) <= 0) return true;
      return has_count && (count > bit_limit || count * (total + 1) > bit_limit);
  }
  return true;
}

// The wrappers of one calling signature.  Slot k holds the routine and
// rule of the k-th table entry with this signature; wrapper k, a function
// of its own, reads slot k, so the evaluator's plain call reaches the right
// routine without any context.
template <bool ReturnsInt, class... A>
struct Signature {
  using Result = std::conditional_t<ReturnsInt, int, void>;
  struct Slot {
    expr_fn_t original;
    Rule rule;
  };
  static inline Slot slot[kMaxPerSignature];
  static inline size_t used = 0;

  template <size_t K>
  static Result wrapped(A... args) {
    const void *nums[4] = {};
    int n = 0;
    bool has_count = false;
    unsigned long count = 0;
    auto collect = [&](auto a) {
      if constexpr (std::is_same_v<decltype(a), unsigned long>) {
        has_count = true;
        count = a;
      } else {
        nums[n++] = a;
      }
    };
    (collect(args), ...);
    if (refuse(slot[K].rule, nums, n, has_count, count)) {
      guard.cut = true;
      if constexpr (ReturnsInt) {
        return 0;
      } else {
        // The first argument of a routine without int result is the
        // destination.
        guard.ops.set_one(const_cast<void *>(nums[0]));
        return;
      }
    }
    return reinterpret_cast<Result (*)(A...)>(slot[K].original)(args...);
  }

  template <size_t... K>
  static std::array<expr_fn_t, sizeof...(K)> make(std::index_sequence<K...>) {
    return {reinterpret_cast<expr_fn_t>(&wrapped<K>)...};
  }

  // The next free wrapper, bound to original under rule.
  static expr_fn_t take(expr_fn_t original, Rule rule) {
    static const std::array<expr_fn_t, kMaxPerSignature> all = make(std::make_index_sequence<kMaxPerSignature>());
    if (used == kMaxPerSignature) {
      std::fprintf(stderr, "expr_guard.h: more than %zu table entries of one signature; raise kMaxPerSignature\n",
                   kMaxPerSignature);
      std::abort();
    }
    slot[used] = Slot{original, rule};
    return all[used++];
  }
};

using P = void *;
using C = const void *;
using U = unsigned long;

// A wrapper for a table entry of the given kind bound to its routine, or
// null when the evaluator handles the entry itself or calls it with a
// signature that cannot fail (sign tests, comparisons, logic, conditional,
// maximum and minimum).
inline expr_fn_t wrapper_for(unsigned kind, expr_fn_t fn, Rule rule) {
  if ((kind & EXPR_SPECIAL_MASK) != 0) return nullptr;
  const bool int_result = (kind & EXPR_INT_RESULT) != 0, count = (kind & EXPR_LAST_ULONG) != 0;
  switch (kind & EXPR_NARGS_MASK) {
    case 0x100:
      if (int_result) return count ? Signature<true, U>::take(fn, rule) : Signature<true, C>::take(fn, rule);
      return count ? Signature<false, P, U>::take(fn, rule) : Signature<false, P, C>::take(fn, rule);
    case 0x200:
      if (int_result) return count ? Signature<true, C, U>::take(fn, rule) : Signature<true, C, C>::take(fn, rule);
      return count ? Signature<false, P, C, U>::take(fn, rule) : Signature<false, P, C, C>::take(fn, rule);
    case 0x300:
      if (int_result)
        return count ? Signature<true, C, C, U>::take(fn, rule) : Signature<true, C, C, C>::take(fn, rule);
      return count ? Signature<false, P, C, C, U>::take(fn, rule) : Signature<false, P, C, C, C>::take(fn, rule);
    default:
      return nullptr;
  }
}

// The guarded copy of standard (up to its null-name end), with the rules
// given by name; names not listed get Rule::unknown.
inline std::vector<expr_op> guarded_table(const expr_op *standard, const NameRule *rules, size_t nrules,
                                          const NumberOps &ops, size_t max_limbs) {
  guard.ops = ops;
  guard.max_limbs = max_limbs;
  std::vector<expr_op> table;
  for (size_t i = 0; standard[i].name != nullptr; ++i) {
    expr_op e = standard[i];
    if (e.fn != nullptr && e.kind != EXPR_KIND_CHAIN) {
      Rule rule = Rule::unknown;
      for (size_t r = 0; r < nrules; ++r)
        if (std::strcmp(rules[r].name, e.name) == 0) rule = rules[r].rule;
      if (expr_fn_t w = wrapper_for(e.kind, e.fn, rule)) e.fn = w;
    }
    table.push_back(e);
  }
  table.push_back(expr_op{nullptr, nullptr, 0, 0});
  return table;
}

}  // namespace fuzz

#endif  // ZRV_FUZZ_EXPR_GUARD_H
