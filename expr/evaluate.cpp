// Operator-precedence parser and evaluator of infix expressions.
//
// Method.  Two stacks: the value stack holds numbers of the front end's
// type (slots initialised once and reused), the control stack holds table
// entries still waiting for arguments, each with the count of arguments
// gathered so far.  The bottom control entry is the end marker "DONE",
// whose precedence -1 is below every table entry, so no operator ever
// reduces it; reducing it ends the evaluation.  Evaluation is done during
// parsing: an entry is applied (its routine called on the top values, the
// result written in place into the lowest argument's slot) as soon as the
// token after its last operand has a lower precedence, or an equal one and
// the entry associates to the left.
//
// The parser is a loop over four states:
//   OPERAND   an operand is expected: a value, a function name, or a prefix
//             operator (pushed; prefix operators stack up: "--1", "!~1").
//   CALL      a function name was read: it is pushed and then stands for
//             its own opening parenthesis; commas count its arguments.  A
//             function of no arguments, or one written without parentheses
//             (EXPR_PREFIX, a named constant), is applied at once.
//   OPERATOR  an operand is complete and the current token should be an
//             operator or the end: reduce while the top entry binds
//             tighter, then push the token (binary and "?": wait for the
//             right operand; postfix, such as ")": apply at once).
//   REDUCE    apply the top entry and pop it.
//
// Invariants.  In OPERATOR the value stack holds exactly one complete
// operand above the values of every pending entry, so an entry that is
// reduced always finds its arguments: one for a prefix or postfix entry,
// two for a binary one, argc for a function (argc counts the operand just
// completed), three for ":" (condition, then-branch, else-branch).  An
// entry reduced with the wrong argument count is a syntax error, never a
// read outside the stack.  Parentheses: ")" is pushed as a postfix entry;
// reducing it pops the matching "(" or applies the function below it;
// reducing a "(" means its ")" never came.
//
// Precedence examples with the standard tables: "-2**2**2" is -16 ("**",
// 220, binds tighter than prefix "-", 210, and associates to the right);
// "1 ? 4+5 : 6+7" reduces "+" when ":" (101) arrives above "?" (100), and
// reducing ":" picks the branch by the truth of the condition; in
// "gcd(4,6,9)" the second comma folds 4 and 6 into 2 before 9 is read.
//
// Every path, success or failure, ends in the cleanup of FINISH: each
// initialised slot goes through op_clear and both stacks are released with
// their exact byte sizes.  The result record is written only on success.

#include "expr-impl.h"

#include "zrv-impl.h"

namespace {

constexpr expr_op end_marker = {"DONE", nullptr, EXPR_KIND_END, -1};

enum class Step { Operand, Call, Operator, Reduce, Finish };

// Routine signatures by calling style ("x" numbers are value slots).
using fn_r = void (*)(void *);                                        // r
using fn_int = int (*)();                                             // -> int
using fn_rx = void (*)(void *, const void *);                         // r, x
using fn_ru = void (*)(void *, unsigned long);                        // r, u
using fn_x_int = int (*)(const void *);                               // x -> int
using fn_u_int = int (*)(unsigned long);                              // u -> int
using fn_rxy = void (*)(void *, const void *, const void *);          // r, x, y
using fn_rxu = void (*)(void *, const void *, unsigned long);         // r, x, u
using fn_xy_int = int (*)(const void *, const void *);                // x, y -> int
using fn_xu_int = int (*)(const void *, unsigned long);               // x, u -> int
using fn_rxyz = void (*)(void *, const void *, const void *, const void *);
using fn_rxyu = void (*)(void *, const void *, const void *, unsigned long);
using fn_xyz_int = int (*)(const void *, const void *, const void *);
using fn_xyu_int = int (*)(const void *, const void *, unsigned long);

template <class F>
inline F routine(const expr_op *op) {
  return reinterpret_cast<F>(op->fn);
}

inline void *slot(expr_state *s, int i) { return &s->values[i]; }

inline Step fail(expr_state *s, int code) {
  s->error = code;
  return Step::Finish;
}

inline unsigned int nargs(const expr_op *op) { return op->kind & EXPR_NARGS_MASK; }

inline bool is_entry(const expr_state *s, unsigned int kind) {
  return (s->token == TOKEN_OPERATOR || s->token == TOKEN_FUNCTION) && s->token_op->kind == kind;
}

void push_control(expr_state *s, const expr_op *op, int argc) {
  if (s->controls_top + 1 >= s->controls_alloc) {
    size_t old_bytes = static_cast<size_t>(s->controls_alloc) * sizeof(expr_control);
    s->controls_alloc += EXPR_TABLE_STEP;
    size_t new_bytes = static_cast<size_t>(s->controls_alloc) * sizeof(expr_control);
    s->controls = static_cast<expr_control *>(zrv::expr_stack_grow(s->controls, old_bytes, new_bytes));
  }
  ++s->controls_top;
  s->controls[s->controls_top] = {op, argc};
}

// The fits check: a value passed as unsigned long must be one.
EXPR_GENERIC_CALLS bool get_ulong(expr_state *s, const void *v, unsigned long &u) {
  if (s->op_fits_ulong(v) == 0) {
    s->error = EXPR_ERR_RANGE;
    return false;
  }
  u = s->op_get_ulong(v);
  return true;
}

Step operand(expr_state *s) {
  if (expr_next_token(s, EXPR_PREFIX) == 0) return Step::Finish;
  switch (s->token) {
    case TOKEN_FUNCTION:
      return Step::Call;
    case TOKEN_OPERATOR:
      if ((s->token_op->kind & EXPR_PREFIX) == 0) return fail(s, EXPR_ERR_SYNTAX);
      push_control(s, s->token_op, 1);
      return Step::Operand;
    case TOKEN_VALUE:
      if (expr_next_token(s, 0) == 0) return Step::Finish;
      return Step::Operator;
    default:  // the text ended where an operand was due
      return fail(s, EXPR_ERR_SYNTAX);
  }
}

Step call(expr_state *s) {
  const expr_op *f = s->token_op;
  push_control(s, f, 1);
  if ((f->kind & EXPR_PREFIX) != 0) {
    // Written without parentheses: only a function of no arguments can be
    // applied before anything follows it.
    if (nargs(f) != 0) return fail(s, EXPR_ERR_TABLE);
  } else {
    if (expr_next_token(s, EXPR_PREFIX) == 0) return Step::Finish;
    if (!is_entry(s, EXPR_KIND_OPEN)) return fail(s, EXPR_ERR_SYNTAX);
    if (nargs(f) != 0) return Step::Operand;  // f stands for the "("
    if (expr_next_token(s, 0) == 0) return Step::Finish;
    if (!is_entry(s, EXPR_KIND_CLOSE)) return fail(s, EXPR_ERR_SYNTAX);
  }
  if (expr_next_token(s, 0) == 0) return Step::Finish;
  return Step::Reduce;
}

Step operator_step(expr_state *s) {
  if (s->token != TOKEN_OPERATOR) return s->token == TOKEN_END ? Step::Reduce : fail(s, EXPR_ERR_SYNTAX);

  const expr_op *t = s->token_op;
  expr_control *p = &s->controls[s->controls_top];
  if (t->prec < p->op->prec || (t->prec == p->op->prec && (t->kind & EXPR_PREFIX) == 0)) return Step::Reduce;

  if (t->kind == EXPR_KIND_COMMA) {
    if (p->op->prec != 0) return fail(s, EXPR_ERR_SYNTAX);
    if ((p->op->kind & 0xF80) == (0x200 | EXPR_PAIRWISE) && p->argc >= 2) {
      // Fold the two arguments gathered so far; the comma comes back after.
      --p->argc;
      push_control(s, p->op, 2);
      return Step::Reduce;
    }
    ++p->argc;
    return Step::Operand;
  }

  switch (nargs(t)) {
    case 0x100:
      if ((t->kind & EXPR_PREFIX) != 0) return fail(s, EXPR_ERR_SYNTAX);
      push_control(s, t, 1);  // postfix: applied at once
      if (expr_next_token(s, 0) == 0) return Step::Finish;
      return Step::Reduce;
    case 0x200:
      push_control(s, t, 2);
      return Step::Operand;
    case 0x300:  // never gathers three arguments: ends in a syntax error
      push_control(s, t, 1);
      return Step::Operand;
    default:
      return fail(s, EXPR_ERR_SYNTAX);
  }
}

// Applies the top control entry P.  Unless a case returns otherwise, P is
// popped and the parser continues in OPERATOR with the same token.
EXPR_GENERIC_CALLS Step reduce(expr_state *s) {
  const expr_control p = s->controls[s->controls_top];
  const expr_op *op = p.op;
  const unsigned int kind = op->kind;
  const unsigned int style = kind & (EXPR_INT_RESULT | EXPR_LAST_ULONG);
  const unsigned int special = kind & EXPR_SPECIAL_MASK;
  unsigned long u;

  switch (nargs(op)) {
    case 0x000: {
      if (style != 0 && style != EXPR_INT_RESULT) return fail(s, EXPR_ERR_TABLE);
      if (op->fn == nullptr) return fail(s, EXPR_ERR_TABLE);
      zrv::expr_prepare_slot(s);
      ++s->values_top;
      void *r = slot(s, s->values_top);
      if (style == 0)
        routine<fn_r>(op)(r);
      else
        s->op_set_si(r, routine<fn_int>(op)());
      break;
    }

    case 0x100: {
      if (p.argc != 1) return fail(s, EXPR_ERR_SYNTAX);
      if (special == 5) {  // parenthesis
        --s->controls_top;
        if (kind == EXPR_KIND_CLOSE) {
          const expr_op *below = s->controls[s->controls_top].op;
          if (below->kind == EXPR_KIND_OPEN) {
            --s->controls_top;
            return Step::Operator;
          }
          if (below->prec == 0) return Step::Reduce;  // a function's ")"
        }
        return fail(s, EXPR_ERR_SYNTAX);
      }
      if (special == 2) {  // the end marker; no table may hold one
        if (op != &end_marker) return fail(s, EXPR_ERR_TABLE);
        return Step::Finish;
      }
      if (special != 0 && special != 4) return fail(s, EXPR_ERR_TABLE);
      if (op->fn == nullptr) return fail(s, EXPR_ERR_TABLE);
      ZRV_ASSERT(s->values_top >= 0);
      void *x = slot(s, s->values_top);
      if (special == 4) {  // logical not, through the sign routine
        s->op_set_si(x, routine<fn_x_int>(op)(x) == 0);
        break;
      }
      switch (style) {
        case 0:
          routine<fn_rx>(op)(x, x);
          break;
        case EXPR_LAST_ULONG:
          if (!get_ulong(s, x, u)) return Step::Finish;
          routine<fn_ru>(op)(x, u);
          break;
        case EXPR_INT_RESULT:
          s->op_set_si(x, routine<fn_x_int>(op)(x));
          break;
        default:
          if (!get_ulong(s, x, u)) return Step::Finish;
          s->op_set_si(x, routine<fn_u_int>(op)(u));
          break;
      }
      break;
    }

    case 0x200: {
      if ((kind & EXPR_PAIRWISE) != 0 && op->prec == 0 && p.argc == 1) {
        --s->controls_top;  // a single argument is the result unchanged
        return Step::Operator;
      }
      if (p.argc != 2) return fail(s, EXPR_ERR_SYNTAX);
      if (op->fn == nullptr && special != 4 && special != 5) return fail(s, EXPR_ERR_TABLE);
      ZRV_ASSERT(s->values_top >= 1);
      --s->values_top;
      void *x = slot(s, s->values_top);
      void *y = slot(s, s->values_top + 1);

      if ((kind & EXPR_COMPARE) != 0) {
        int r = routine<fn_xy_int>(op)(x, y);
        bool t = (r < 0 && (kind & 1)) || (r == 0 && (kind & 2)) || (r > 0 && (kind & 4));
        s->op_set_si(x, t);
        break;
      }
      switch (special) {
        case 0:
          switch (style) {
            case 0:
              routine<fn_rxy>(op)(x, x, y);
              break;
            case EXPR_LAST_ULONG:
              if (!get_ulong(s, y, u)) return Step::Finish;
              routine<fn_rxu>(op)(x, x, u);
              break;
            case EXPR_INT_RESULT:
              s->op_set_si(x, routine<fn_xy_int>(op)(x, y));
              break;
            default:
              if (!get_ulong(s, y, u)) return Step::Finish;
              s->op_set_si(x, routine<fn_xu_int>(op)(x, u));
              break;
          }
          break;
        case 1: {  // logical and: y's truth is not tested when x is false
          fn_x_int sgn = routine<fn_x_int>(op);
          s->op_set_si(x, sgn(x) != 0 && sgn(y) != 0);
          break;
        }
        case 2: {  // logical or: y's truth is not tested when x is true
          fn_x_int sgn = routine<fn_x_int>(op);
          s->op_set_si(x, sgn(x) != 0 || sgn(y) != 0);
          break;
        }
        case 4:  // "?" reduced before its ":"
          return fail(s, EXPR_ERR_SYNTAX);
        case 5: {  // ":" completes "?": condition c, branches x and y
          --s->controls_top;
          const expr_op *query = s->controls[s->controls_top].op;
          if (query->kind != EXPR_KIND_QUERY) return fail(s, EXPR_ERR_SYNTAX);
          if (query->fn == nullptr) return fail(s, EXPR_ERR_TABLE);
          ZRV_ASSERT(s->values_top >= 1);
          --s->values_top;
          void *c = slot(s, s->values_top);
          s->op_set(c, routine<fn_x_int>(query)(c) != 0 ? x : y);
          break;  // the "?" entry is popped below
        }
        case 6:  // maximum; the left operand stays on a tie
          if (routine<fn_xy_int>(op)(x, y) < 0) s->op_swap(x, y);
          break;
        case 7:  // minimum
          if (routine<fn_xy_int>(op)(x, y) > 0) s->op_swap(x, y);
          break;
        default:
          return fail(s, EXPR_ERR_TABLE);
      }
      break;
    }

    case 0x300: {
      if (p.argc != 3) return fail(s, EXPR_ERR_SYNTAX);
      if (op->fn == nullptr) return fail(s, EXPR_ERR_TABLE);
      ZRV_ASSERT(s->values_top >= 2);
      s->values_top -= 2;
      void *x = slot(s, s->values_top);
      void *y = slot(s, s->values_top + 1);
      void *z = slot(s, s->values_top + 2);
      switch (style) {
        case 0:
          routine<fn_rxyz>(op)(x, x, y, z);
          break;
        case EXPR_LAST_ULONG:
          if (!get_ulong(s, z, u)) return Step::Finish;
          routine<fn_rxyu>(op)(x, x, y, u);
          break;
        case EXPR_INT_RESULT:
          s->op_set_si(x, routine<fn_xyz_int>(op)(x, y, z));
          break;
        default:
          if (!get_ulong(s, z, u)) return Step::Finish;
          s->op_set_si(x, routine<fn_xyu_int>(op)(x, y, u));
          break;
      }
      break;
    }

    default:
      return fail(s, EXPR_ERR_SYNTAX);
  }

  --s->controls_top;
  return Step::Operator;
}

// Moves the value out on success, then releases every slot and both stacks.
EXPR_GENERIC_CALLS int finish(expr_state *s) {
  if (s->error == EXPR_OK) {
    if (s->values_top == 0)
      s->op_set_or_swap(s->result, slot(s, 0));
    else
      s->error = EXPR_ERR_SYNTAX;
  }
  for (int i = 0; i < s->values_ready; ++i) s->op_clear(slot(s, i));
  zrv::expr_stack_free(s->values, static_cast<size_t>(s->values_alloc) * sizeof(expr_value));
  zrv::expr_stack_free(s->controls, static_cast<size_t>(s->controls_alloc) * sizeof(expr_control));
  s->values = nullptr;
  s->controls = nullptr;
  s->values_top = -1;
  s->values_alloc = s->values_ready = 0;
  s->controls_top = -1;
  s->controls_alloc = 0;
  return s->error;
}

}  // namespace

extern "C" int expr_evaluate(expr_state *s) noexcept {
  s->controls_alloc = EXPR_TABLE_STEP;
  s->controls = static_cast<expr_control *>(
      zrv::expr_stack_alloc(static_cast<size_t>(EXPR_TABLE_STEP) * sizeof(expr_control)));
  s->controls_top = -1;
  push_control(s, &end_marker, 1);

  s->values_alloc = EXPR_TABLE_STEP;
  s->values = static_cast<expr_value *>(
      zrv::expr_stack_alloc(static_cast<size_t>(EXPR_TABLE_STEP) * sizeof(expr_value)));
  s->values_ready = 0;
  s->values_top = -1;
  s->error = EXPR_OK;
  s->token = TOKEN_END;
  s->token_op = nullptr;

  Step step = Step::Operand;
  while (step != Step::Finish) {
    switch (step) {
      case Step::Operand:
        step = operand(s);
        break;
      case Step::Call:
        step = call(s);
        break;
      case Step::Operator:
        step = operator_step(s);
        break;
      case Step::Reduce:
        step = reduce(s);
        break;
      case Step::Finish:
        break;
    }
  }
  return finish(s);
}
