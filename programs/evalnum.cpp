// evalnum: evaluates the expressions given on its command line and prints
// each result.
//
//   evalnum [-z] [-q] [-f] [-p prec] [-b base] expression...
//
// Options and expressions are read left to right; each expression is
// evaluated with the settings in force when it is reached.  -z, -q and -f
// choose integers, rationals or floats (letters combine: -zq is rationals,
// the last letter wins), -b N / -bN sets the base of input and output, -p
// N / -pN the float precision in bits (64 at the start), "--" makes every
// later argument an expression and "-" is ignored.  A base the output
// routines cannot print in (outside -36 .. 62) is an option error, since
// its results would print as nothing; so is a negative precision, or one
// whose record could not even be allocated, since the allocator would
// abort on it.  Every expression sees the variables a = 55 and b = 99
// (floats: at the default float precision; the evaluation itself runs at
// the precision set with -p).
//
// Each expression prints one line:
//   "<text>" base <base>: result <value>
//   "<text>" base <base>: invalid (return code <code>)
// Floats print as 0.DIGITSeEXP (with "@" above base 10), with as many
// digits as the precision warrants.
// The exit status is 0 once every argument has been handled, 1 for an
// option error or a command line without any expression, and 2 when an
// arithmetic error (a zero divisor, the root of a negative number) stopped
// an evaluation.  The library signals such an error by recording its kind
// in __zrv_error_flags and raising SIGFPE; the handler here names the error
// and the expression on standard error and ends the program.  A result too
// large to hold (the library reports it and aborts) also ends with status 2
// and a line naming the expression.  Standard
// output is flushed before each evaluation, so no earlier result is lost.
//
// Number types are rows of a small table of evaluators.

#include "zrv.h"
#include "zrv-impl.h"

#include <unistd.h>

#include <cctype>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

struct settings {
  char type = 'z';               // 'z', 'q' or 'f'
  int base = 0;                  // 0: decided by the literal, printed in 10
  unsigned long precision = 64;  // bits, for floats
};

// Evaluates text and prints its line; the heading has been printed.
using run_fn = void (*)(const settings &, const char *text);

void print_code(int code) { std::printf("invalid (return code %d)\n", code); }

int output_base(int base) { return base == 0 ? 10 : base; }

// The heading, then "result <value>" or the invalid line.
template <class PrintValue>
void report(const settings &set, const char *text, int code, PrintValue print_value) {
  std::printf("\"%s\" base %d: ", text, set.base);
  if (code == EXPR_OK) {
    std::fputs("result ", stdout);
    print_value(output_base(set.base));
    std::fputc('\n', stdout);
  } else {
    print_code(code);
  }
}

void run_integer(const settings &set, const char *text) {
  mpz_t result, a, b;
  mpz_init(result);
  mpz_init_set_ui(a, 55);
  mpz_init_set_ui(b, 99);
  int code = mpz_expr(result, set.base, text, a, b, static_cast<mpz_ptr>(nullptr));
  report(set, text, code, [&](int base) { mpz_out_str(stdout, base, result); });
  mpz_clear(result);
  mpz_clear(a);
  mpz_clear(b);
}

// Rationals print as "num/den", or "num" alone over 1.
void run_rational(const settings &set, const char *text) {
  mpq_t result, a, b;
  mpq_init(result);
  mpq_init(a);
  mpq_init(b);
  mpq_set_ui(a, 55, 1);
  mpq_set_ui(b, 99, 1);
  int code = mpq_expr(result, set.base, text, a, b, static_cast<mpq_ptr>(nullptr));
  report(set, text, code, [&](int base) { mpq_out_str(stdout, base, result); });
  mpq_clear(result);
  mpq_clear(a);
  mpq_clear(b);
}

// Floats: the result at the precision set with -p, a and b at the default
// precision; the front end evaluates at the result's precision.
void run_float(const settings &set, const char *text) {
  mpf_t result, a, b;
  mpf_init2(result, set.precision);
  mpf_init_set_ui(a, 55);
  mpf_init_set_ui(b, 99);
  int code = mpf_expr(result, set.base, text, a, b, static_cast<mpf_ptr>(nullptr));
  report(set, text, code, [&](int base) { mpf_out_str(stdout, base, 0, result); });
  mpf_clears(result, a, b, static_cast<mpf_ptr>(nullptr));
}

struct number_type {
  char letter;
  run_fn run;
};

const number_type number_types[] = {
    {'z', run_integer},
    {'q', run_rational},
    {'f', run_float},
};

// Messages of this program start with its name; the usage line shows the
// command as it was typed.
const char *const program = "evalnum";

// ---------------------------------------------------------------------------
// Arithmetic errors.  The handler runs inside the library's raise(), in the
// middle of an evaluation: it uses only write() and _exit().

const char *volatile current_text = nullptr;

void write_all(const char *p, size_t n) {
  while (n > 0) {
    ssize_t w = write(STDERR_FILENO, p, n);
    if (w <= 0) return;
    p += w;
    n -= static_cast<size_t>(w);
  }
}

void write_str(const char *s) { write_all(s, std::strlen(s)); }

extern "C" void on_arithmetic_error(int) {
  const int flags = __zrv_error_flags;
  const char *what = (flags & ZRV_ERR_DIVIDE_BY_ZERO) != 0     ? "division by zero"
                     : (flags & ZRV_ERR_SQRT_OF_NEGATIVE) != 0 ? "root of a negative number"
                                                                    : "arithmetic error";
  write_str(program);
  write_str(": ");
  write_str(what);
  const char *text = current_text;
  if (text != nullptr) {
    write_str(" in \"");
    write_str(text);
    write_str("\"");
  }
  write_str("\n");
  _exit(2);
}

// A result too large for a record (or for memory) ends the program through
// the library's overflow or allocation report, which prints its own line and
// aborts.  While an expression is being evaluated the abort is turned into
// the same kind of line and exit status as an arithmetic error, instead of a
// raw signal and a core dump; outside an evaluation it keeps its default
// action.
extern "C" void on_abort(int) {
  const char *text = current_text;
  if (text == nullptr) {
    std::signal(SIGABRT, SIG_DFL);
    std::raise(SIGABRT);
    return;
  }
  write_str(program);
  write_str(": evaluation aborted in \"");
  write_str(text);
  write_str("\"\n");
  _exit(2);
}

void evaluate(const settings &set, const char *text) {
  const number_type *t = &number_types[0];  // any other letter is integer
  for (const number_type &n : number_types)
    if (n.letter == set.type) t = &n;
  // Results printed so far must reach their destination before an
  // arithmetic error can end the program from inside the evaluation.
  std::fflush(stdout);
  current_text = text;
  t->run(set, text);
  current_text = nullptr;
}

// A decimal int: leading white space and a sign, digits up to the first
// non-digit, 0 when there are none.  Values beyond the range of int
// saturate at its ends.
int read_int(const char *s) {
  while (std::isspace(static_cast<unsigned char>(*s))) ++s;
  bool neg = *s == '-';
  if (*s == '-' || *s == '+') ++s;
  long long v = 0;
  for (; *s >= '0' && *s <= '9'; ++s) {
    v = v * 10 + (*s - '0');
    if (v > static_cast<long long>(INT_MAX) + 1) v = static_cast<long long>(INT_MAX) + 1;
  }
  if (neg) v = -v;
  if (v > INT_MAX) v = INT_MAX;
  return static_cast<int>(v);
}

// The output routine prints in bases 2 to 62 and -36 to -2 (upper-case
// digits); -1, 0 and 1 print in decimal.
bool printable_base(int base) { return base >= -36 && base <= 62; }

// A precision in bits whose float record can be allocated: not negative,
// and its block of limbs (one more than floor((bits + 127) / 64)) is
// obtainable now.  Widening a negative int would ask the allocator for
// about 2^58 limbs.
bool usable_precision(int bits) {
  if (bits < 0) return false;
  const size_t bytes = (static_cast<size_t>(bits < 53 ? 53 : bits) + 127) / 64 * sizeof(mp_limb_t) + sizeof(mp_limb_t);
  void *probe = std::malloc(bytes);
  std::free(probe);
  return probe != nullptr;
}

[[noreturn]] void option_error() {
  std::fflush(stdout);
  std::exit(1);
}

}  // namespace

int main(int argc, char **argv) {
  const char *command = argc > 0 && argv[0] != nullptr ? argv[0] : program;
  std::signal(SIGFPE, on_arithmetic_error);
  std::signal(SIGABRT, on_abort);

  settings set;
  bool evaluated = false;

  for (int i = 1; i < argc; ++i) {
    const char *arg = argv[i];
    if (arg[0] != '-') {
      evaluate(set, arg);
      evaluated = true;
      continue;
    }
    for (const char *p = arg + 1;; ++p) {
      const char c = *p;
      if (c == '\0') break;
      if (c == '-') {
        if (p[1] != '\0') {
          std::fprintf(stderr, "Unrecognised option --%s\n", p + 1);
          option_error();
        }
        for (++i; i < argc; ++i) {
          evaluate(set, argv[i]);
          evaluated = true;
        }
        break;
      }
      if (c == 'z' || c == 'q' || c == 'f') {
        set.type = c;
        continue;
      }
      if (c == 'b' || c == 'p') {
        const char *value = p + 1;
        if (*value == '\0') {
          if (i + 1 >= argc) {
            std::fprintf(stderr, "Need argument for -%c\n", c);
            option_error();
          }
          value = argv[++i];
        }
        const int v = read_int(value);
        if (c == 'b') {
          if (!printable_base(v)) {
            std::fprintf(stderr, "Unsupported base %d\n", v);
            option_error();
          }
          set.base = v;
        } else {
          if (!usable_precision(v)) {
            std::fprintf(stderr, "Unsupported precision %d\n", v);
            option_error();
          }
          set.precision = static_cast<unsigned long>(v);
        }
        break;
      }
      std::fprintf(stderr, "Unrecognised option -%c\n", c);
      option_error();
    }
  }

  if (!evaluated) {
    std::printf("Usage: %s [-z] [-q] [-f] [-p prec] [-b base] expression...\n", command);
    option_error();
  }
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "%s: error writing standard output\n", program);
    return 1;
  }
  return 0;
}
