// Tokeniser of the expression evaluator, the variable list of the variadic
// front-end entries, and the stack blocks.
//
// A token is, in this order of preference:
//   1. the longest table name at the cursor that is allowed there.  A
//      function name must be a whole word (letters, digits, "_") unless the
//      entry has EXPR_PREFIX_NAME; an operator name may be followed by
//      anything unless the entry has EXPR_WORD_OP, which asks for a whole
//      word.  Between two names of the same length the entry whose
//      EXPR_PREFIX bit suits the context wins, so "-" is negation where an
//      operand is expected and subtraction after one; otherwise the first
//      in table order wins.  "$" (EXPR_KIND_VAR) introduces a variable;
//   2. a literal, read by the front end into the slot above the top value;
//   3. a single lowercase letter, the variable of that name.
// Names are tried before literals, so a table name shadows a literal spelt
// the same, and literals before variables, so in base 16 "b" is eleven and
// "$b" names the variable.
//
// The tokeniser never looks beyond text_len: the text need not end in NUL.

#include "expr-impl.h"

#include "zrv-impl.h"

#include <cstdio>

namespace {

// ASCII white space only: bytes above 127 are never blanks.
inline bool is_blank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

inline bool is_word_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

inline void *slot(expr_state *s, int i) { return &s->values[i]; }

inline int fail(expr_state *s, int code) {
  s->error = code;
  return 0;
}

// Length of the entry's name when the text starts with it, else 0.  An
// empty name never matches (it would match everywhere without consuming).
inline size_t match_name(const char *name, const char *p, size_t len) {
  size_t i = 0;
  for (; name[i] != '\0'; ++i)
    if (i == len || p[i] != name[i]) return 0;
  return i;
}

// The variable named by the letter at the cursor becomes the top value.
EXPR_GENERIC_CALLS int read_variable(expr_state *s) {
  int index = *s->text - 'a';
  ++s->text;
  --s->text_len;
  const void *v = s->vars != nullptr ? s->vars[index] : nullptr;
  if (v == nullptr) return fail(s, EXPR_ERR_VAR);
  ++s->values_top;
  s->op_set(slot(s, s->values_top), v);
  s->token = TOKEN_VALUE;
  return 1;
}

}  // namespace

namespace zrv {

void *expr_stack_alloc(size_t bytes) noexcept {
  void *(*alloc_fn)(size_t);
  zrv_get_memory_functions(&alloc_fn, nullptr, nullptr);
  return alloc_fn(bytes);
}

void *expr_stack_grow(void *block, size_t old_bytes, size_t new_bytes) noexcept {
  void *(*realloc_fn)(void *, size_t, size_t);
  zrv_get_memory_functions(nullptr, &realloc_fn, nullptr);
  return realloc_fn(block, old_bytes, new_bytes);
}

void expr_stack_free(void *block, size_t bytes) noexcept {
  void (*free_fn)(void *, size_t);
  zrv_get_memory_functions(nullptr, nullptr, &free_fn);
  free_fn(block, bytes);
}

// Slots are initialised lazily, once each, in index order, so
// values_top + 1 <= values_ready always holds.
EXPR_GENERIC_CALLS void expr_prepare_slot(expr_state *s) noexcept {
  int above = s->values_top + 1;
  if (above >= s->values_alloc) {
    size_t old_bytes = static_cast<size_t>(s->values_alloc) * sizeof(expr_value);
    s->values_alloc += EXPR_TABLE_STEP;
    size_t new_bytes = static_cast<size_t>(s->values_alloc) * sizeof(expr_value);
    s->values = static_cast<expr_value *>(expr_stack_grow(s->values, old_bytes, new_bytes));
  }
  ZRV_ASSERT(above <= s->values_ready);
  if (above == s->values_ready) {
    s->op_init(slot(s, above), s->precision);
    ++s->values_ready;
  }
}

}  // namespace zrv

extern "C" {

EXPR_GENERIC_CALLS int expr_next_token(expr_state *s, int context) noexcept {
  const unsigned int want = static_cast<unsigned int>(context) & EXPR_PREFIX;

  // 1. Skip blanks; nothing left is the end token.
  const char *p = s->text;
  size_t len = s->text_len;
  while (len > 0 && is_blank(*p)) {
    ++p;
    --len;
  }
  s->text = p;
  s->text_len = len;
  if (len == 0) {
    s->token = TOKEN_END;
    return 1;
  }

  // 2. A literal or a variable lands in the slot above the top value.
  zrv::expr_prepare_slot(s);

  // 3. The word at the cursor.
  size_t word = 0;
  while (word < len && is_word_char(p[word])) ++word;

  // 4. Longest suitable name; a chain entry continues in another table.
  const expr_op *best = nullptr;
  size_t best_len = 0;
  for (const expr_op *op = s->table; op->name != nullptr;) {
    if (op->kind == EXPR_KIND_CHAIN) {
      std::fputs("new\n", stdout);
      op = reinterpret_cast<const expr_op *>(op->name);
      continue;
    }
    size_t n = match_name(op->name, p, len);
    if (n != 0) {
      bool allowed = op->prec == 0 ? (word == n || (op->kind & EXPR_PREFIX_NAME) != 0)
                                   : ((op->kind & EXPR_WORD_OP) == 0 || word == n);
      if (allowed &&
          (best == nullptr || n > best_len ||
           (n == best_len && (best->kind & EXPR_PREFIX) != want && (op->kind & EXPR_PREFIX) == want))) {
        best = op;
        best_len = n;
      }
    }
    ++op;
  }

  // 5. A table entry; "$" must be followed by a lowercase letter.
  if (best != nullptr) {
    s->text = p + best_len;
    s->text_len = len - best_len;
    if (best->kind == EXPR_KIND_VAR) {
      if (s->text_len == 0) return fail(s, EXPR_ERR_SYNTAX);
      if (*s->text < 'a' || *s->text > 'z') return fail(s, EXPR_ERR_VAR);
      return read_variable(s);
    }
    s->token_op = best;
    s->token = best->prec != 0 ? TOKEN_OPERATOR : TOKEN_FUNCTION;
    return 1;
  }

  // 6. A literal.
  size_t n = s->op_read_number(slot(s, s->values_top + 1), p, len, s->base);
  if (n > 0) {
    ZRV_ASSERT(n <= len);
    s->text = p + n;
    s->text_len = len - n;
    ++s->values_top;
    s->token = TOKEN_VALUE;
    return 1;
  }

  // 7. A variable: a word of exactly one lowercase letter.
  if (word != 1 || *p < 'a' || *p > 'z') return fail(s, EXPR_ERR_SYNTAX);
  return read_variable(s);
}

int expr_collect_vars(void *vars[26], va_list ap) noexcept {
  int count = 0;
  for (void *v = va_arg(ap, void *); v != nullptr; v = va_arg(ap, void *)) {
    if (count == 26) return EXPR_ERR_VAR;
    vars[count++] = v;
  }
  while (count < 26) vars[count++] = nullptr;
  return EXPR_OK;
}

}  // extern "C"
