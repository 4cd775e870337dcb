// expr-impl.h -- the evaluation state shared by the generic expression
// evaluator and its number front ends.
//
// A front end fills the first fields of an expr_state (table, result, base,
// precision, text, vars) and the nine type operations, then calls
// expr_evaluate.  The evaluator owns the rest of the record for the length
// of that call: the value stack of number slots, the control stack of
// pending table entries and the current token.  Numbers are handled only
// through the type operations and the table routines, so one parser serves
// integers, rationals and floats alike.

#ifndef ZRV_EXPR_IMPL_H
#define ZRV_EXPR_IMPL_H

#include "zrv.h"

#include <cstdarg>
#include <cstddef>

// Both stacks start with this many entries and grow by it.
constexpr int EXPR_TABLE_STEP = 20;

// Classes of the current token.
enum {
  TOKEN_END = 0,       // no characters left
  TOKEN_VALUE = 1,     // a literal or a variable, now the top value
  TOKEN_OPERATOR = 2,  // token_op is an operator entry (non-zero prec)
  TOKEN_FUNCTION = 3   // token_op is a function entry (prec 0)
};

// One value slot: the same layout serves every front end.
union expr_value {
  mpz_struct z;
  mpq_struct q;
  mpf_struct f;
};

// A pending table entry and the number of arguments gathered for it.
struct expr_control {
  const expr_op *op;
  int argc;
};

struct expr_state {
  // Filled by the front end.
  const expr_op *table;      // first entry of the operator table
  void *result;              // destination, written only on success
  int base;                  // radix for op_read_number (0: the literal decides)
  unsigned long precision;   // handed to op_init (floats)
  const char *text;          // cursor, advanced as tokens are read
  size_t text_len;           // characters left at the cursor (no NUL needed)
  const void *const *vars;   // variables "a" .. "z"; null entries are undefined

  // Owned by the evaluator during one call.
  int error;                 // result code being built
  int token;                 // TOKEN_* class of the current token
  const expr_op *token_op;   // entry of the current operator or function
  expr_value *values;        // value stack
  int values_top;            // index of the top value, -1 when empty
  int values_alloc;          // slots allocated
  int values_ready;          // slots 0 .. values_ready-1 passed op_init
  expr_control *controls;    // control stack
  int controls_top;          // index of the top control entry
  int controls_alloc;        // control entries allocated

  // Type operations of the front end.
  void (*op_clear)(void *x);
  int (*op_fits_ulong)(const void *x);
  unsigned long (*op_get_ulong)(const void *x);
  void (*op_init)(void *x, unsigned long precision);
  size_t (*op_read_number)(void *x, const char *text, size_t len, int base);
  void (*op_set)(void *dst, const void *src);
  void (*op_set_or_swap)(void *dst, void *src);
  void (*op_set_si)(void *dst, long v);
  void (*op_swap)(void *a, void *b);
};

extern "C" {

// Parse and evaluate s->text; returns EXPR_OK (value in s->result) or an
// error code.  Both stacks are released before it returns.
int expr_evaluate(expr_state *s) noexcept;

// Read one token; context is EXPR_PREFIX where an operand is expected and 0
// where an operator is.  Returns 1, or 0 with s->error set.
int expr_next_token(expr_state *s, int context) noexcept;

// Take variable pointers from ap up to a null pointer into vars[0..25];
// EXPR_ERR_VAR when a 27th is met, else the rest are nulled and 0 returned.
int expr_collect_vars(void *vars[26], va_list ap) noexcept;

}  // extern "C"

// The table routines and the type operations are stored under generic
// function types and called through them; the routine behind each is the
// front end's own function for its number type.  Clang's function-type
// sanitizer would report every such call, so the evaluator opts out of it.
#if defined(__clang__)
#define EXPR_GENERIC_CALLS __attribute__((no_sanitize("function")))
#else
#define EXPR_GENERIC_CALLS
#endif

namespace zrv {

// Make sure the slot just above the top value exists and has been through
// op_init (the value stack grows by EXPR_TABLE_STEP slots when full).
void expr_prepare_slot(expr_state *s) noexcept;

// Stack blocks through the current allocation hooks.
void *expr_stack_alloc(size_t bytes) noexcept;
void *expr_stack_grow(void *block, size_t old_bytes, size_t new_bytes) noexcept;
void expr_stack_free(void *block, size_t bytes) noexcept;

}  // namespace zrv

#endif  // ZRV_EXPR_IMPL_H
