// zrv_vformat: the printf format engine.
//
// Method.  The engine walks a private copy of the format (it writes into
// it) and keeps a *pending stretch*: format text from the end of the last
// conversion it handled itself up to the scan position, together with a
// copy of the argument list taken where the stretch starts.  The
// conversions of the C library (d, f, s, %, ...) stay in the stretch: the
// engine only steps its own argument list past their arguments, by type,
// so that it always knows where the next argument is.  When it meets a
// conversion it must do itself -- one of the library's types (Z, Q, N, F)
// or "%n" -- it first hands the pending stretch with its argument copy to
// the sink's vformat routine (cut off at the '%'), then formats the
// conversion through zrv_format_integer (or zrv_format_float), and starts
// a new stretch after it with a fresh copy of the argument list.  At the
// end of the format the last stretch is handed over.  "M" (a limb) is a
// C-library "l" and is rewritten so in the copy.
//
// Reading a conversion.  After '%' come, in any order the engine accepts,
// the flags "+", " ", "-", "#", "'" and "0", a width, a precision after
// ".", each as digits or "*", type modifiers, and the conversion
// character; the parameters land in a format_spec (see zrv.h).  A "0"
// read while digits go to the precision sets the precision to 0; "*"
// takes an int argument (a negative width means left alignment, a
// negative precision counts as 0); "-" wins over "0" (left padding is
// never zeros).  For an integer conversion without a precision the
// precision is -1 (all digits, no zero fill).
//
// Safety.  Every conversion that goes to the C library must consume
// exactly the arguments the engine stepped over, or every later argument
// would be misread.  So the engine passes on only conversions in the
// standard shape -- flags, then a width, then a precision, then one type
// modifier (or hh, ll), then a conversion character the engine knows --
// and treats everything else as *literal text*: an unknown conversion
// character, a conversion cut off by the end of the format, positional
// arguments ("%1$d"), flags after the width, two widths, mixed modifiers,
// a library type with a conversion it does not have.  Literal text is
// written out unchanged and consumes no argument, which is why each
// conversion is read twice: once to classify it without touching the
// arguments, and once more, only when it is a real conversion, to take
// its "*" arguments.  A width or precision beyond INT_MAX (or a "*" width
// of INT_MIN) ends the call with -1, as an output longer than INT_MAX
// characters does.  "%q..." integer conversions and "%qn" are not
// available and end the program with the internal-check report.

#include "printf/printf.h"

#include <clocale>
#include <cstdint>
#include <cstring>

using namespace zrv;

namespace {

// What a conversion turns out to be.
enum class Kind {
  Standard,  // a C-library conversion: stays in the pending stretch
  Integer,   // Z, Q or N with d i u o x X
  Float,     // F with e E f g G a A
  Count,     // %n, of any type
  Literal,   // not a conversion: written out as text
  Overflow,  // width or precision beyond INT_MAX
  Quad,      // the unavailable quad type
};

// Tracks whether the characters of a conversion come in the standard
// shape that every C library reads the same way.
struct Shape {
  enum Phase { FLAGS, WIDTH, DOT, PREC, MODS } phase = FLAGS;
  bool width_star = false, prec_star = false, library_type = false, bad = false;
  char mod = 0;
  int nmods = 0;

  void flag() { bad |= phase != FLAGS; }
  void digits(bool to_prec) {
    if (!to_prec) {
      if (phase == FLAGS) phase = WIDTH;
      else bad = true;
    } else if (phase == DOT) {
      phase = PREC;
    } else {
      bad |= !(phase == PREC && !prec_star);
    }
  }
  void star(bool to_prec) {
    if (!to_prec && phase == FLAGS) {
      phase = WIDTH;
      width_star = true;
    } else if (to_prec && phase == DOT) {
      phase = PREC;
      prec_star = true;
    } else {
      bad = true;
    }
  }
  void dot() {
    if (phase == FLAGS || phase == WIDTH) phase = DOT;
    else bad = true;
  }
  // One modifier, or "hh" / "ll"; M counts as l.
  void modifier(char c) {
    library_type |= c == 'F' || c == 'N' || c == 'Q' || c == 'Z';
    if (nmods == 0) {
      mod = c;
      nmods = 1;
      phase = MODS;
    } else if (nmods == 1 && c == mod && (c == 'h' || c == 'l')) {
      nmods = 2;
    } else {
      bad = true;
    }
  }
};

struct Conversion {
  format_spec fspec;
  char type = 0;  // 0, or h H(hh) l L(ll, L) j q t z F N Q Z
  char conv = 0;
  bool have_prec = false;
  bool overflow = false;
  char *end = nullptr;  // one past the last character of the conversion
};

constexpr format_spec initial_spec = {10, 0, "e%c%02ld", 0, ' ', ALIGN_RIGHT, 6, PREFIX_NO, 0, 1, 0, 0};

// Reads the decimal number at p (advancing p) into value, saturating at
// INT_MAX; false when it exceeds INT_MAX.
bool read_number(char *&p, int &value) {
  long long v = 0;
  for (; *p >= '0' && *p <= '9'; ++p)
    if (v <= INT_MAX) v = v * 10 + (*p - '0');
  value = v > INT_MAX ? INT_MAX : static_cast<int>(v);
  return v <= INT_MAX;
}

bool is_library_type(char t) { return t == 'F' || t == 'N' || t == 'Q' || t == 'Z'; }

// Reads the conversion that starts at p (just after the '%').  With args
// null only the syntax is read (a "*" counts as 0); otherwise the "*"
// arguments are taken from *args, and with rewrite an "M" becomes "l" in
// the text.
Kind read_conversion(char *p, Conversion &c, va_list *args, bool rewrite) {
  c = Conversion{};
  c.fspec = initial_spec;
  Shape shape;
  bool to_prec = false;
  for (;; ++p) {
    const char ch = *p;
    switch (ch) {
      case '\0':  // cut off by the end of the format
        c.end = p;
        return Kind::Literal;
      case '+':
      case ' ':
        c.fspec.sign_char = ch;
        shape.flag();
        continue;
      case '-':
        c.fspec.align = ALIGN_LEFT;
        shape.flag();
        continue;
      case '#':
        c.fspec.base_prefix = PREFIX_NONZERO;
        shape.flag();
        continue;
      case '\'':
        shape.flag();
        continue;
      case '0':
        if (to_prec) {
          c.fspec.prec_digits = 0;
          shape.digits(true);
        } else {
          c.fspec.pad_char = '0';
          if (c.fspec.align == ALIGN_RIGHT) c.fspec.align = ALIGN_INTERNAL;
          shape.flag();
        }
        continue;
      case '1': case '2': case '3': case '4': case '5':
      case '6': case '7': case '8': case '9': {
        int v;
        c.overflow |= !read_number(p, v);
        (to_prec ? c.fspec.prec_digits : c.fspec.min_width) = v;
        shape.digits(to_prec);
        --p;  // the loop steps onto the character after the number
        continue;
      }
      case '.':
        c.have_prec = true;
        c.fspec.prec_digits = -1;
        to_prec = true;
        shape.dot();
        continue;
      case '*': {
        const int v = args != nullptr ? va_arg(*args, int) : 0;
        if (to_prec) {
          c.fspec.prec_digits = v < 0 ? 0 : v;
        } else if (v < 0) {
          c.fspec.align = ALIGN_LEFT;
          c.overflow |= v == INT_MIN;
          c.fspec.min_width = v == INT_MIN ? INT_MAX : -v;
        } else {
          c.fspec.min_width = v;
        }
        shape.star(to_prec);
        continue;
      }
      case 'h':
        c.type = c.type == 'h' ? 'H' : 'h';
        shape.modifier(ch);
        continue;
      case 'l':
        c.type = c.type == 'l' ? 'L' : 'l';
        shape.modifier(ch);
        continue;
      case 'L': case 'F': case 'N': case 'Q': case 'Z':
      case 'j': case 'q': case 't': case 'z':
        c.type = ch;
        shape.modifier(ch);
        continue;
      case 'M':  // a limb is an unsigned long to the C library
        if (rewrite) *p = 'l';
        c.type = 'l';
        shape.modifier('l');
        continue;
      default:
        break;
    }

    // The conversion character.
    c.conv = ch;
    c.end = p + 1;
    const bool library = is_library_type(c.type);
    Kind kind;
    switch (ch) {
      case 'd': case 'i': case 'u': case 'o': case 'x': case 'X':
        c.fspec.radix = ch == 'o' ? 8 : ch == 'x' ? 16 : ch == 'X' ? -16 : 10;
        if (!c.have_prec) c.fspec.prec_digits = -1;
        kind = c.type == 'q' ? Kind::Quad
               : c.type == 'F' ? Kind::Literal
               : library ? Kind::Integer : Kind::Standard;
        break;
      case 'e': case 'E': case 'f': case 'g': case 'G': case 'a': case 'A':
        c.fspec.style = ch == 'e' || ch == 'E' || ch == 'a' || ch == 'A' ? STYLE_SCIENTIFIC
                       : ch == 'f' ? STYLE_FIXED : STYLE_GENERAL;
        if (ch == 'E' || ch == 'G') {
          c.fspec.radix = -10;
          c.fspec.exp_format = "E%c%02ld";
        }
        if (ch == 'g' || ch == 'G') c.fspec.keep_trailing = 0;
        if (ch == 'a' || ch == 'A') {
          c.fspec.radix = ch == 'a' ? 16 : -16;
          c.fspec.exp_format = ch == 'a' ? "p%c%ld" : "P%c%ld";
        }
        // The C libraries disagree on the argument of "%qf"; it is text.
        kind = c.type == 'F' ? Kind::Float : library || c.type == 'q' ? Kind::Literal : Kind::Standard;
        break;
      case 'c': case 'p': case 's': case 'm':
        kind = library ? Kind::Literal : Kind::Standard;
        break;
      case '%':  // only the plain "%%"
        kind = p[-1] == '%' ? Kind::Standard : Kind::Literal;
        break;
      case 'n':
        kind = c.type == 'q' ? Kind::Quad : Kind::Count;
        break;
      default:
        return Kind::Literal;
    }
    if (kind == Kind::Standard && (shape.bad || shape.library_type)) return Kind::Literal;
    if (c.overflow && kind != Kind::Literal) return Kind::Overflow;
    return kind;
  }
}

// Steps args past the argument of a C-library conversion.
void skip_standard_argument(const Conversion &c, va_list *args) {
  switch (c.conv) {
    case 'd': case 'i': case 'u': case 'o': case 'x': case 'X':
      switch (c.type) {
        case 'l': (void)va_arg(*args, long); break;
        case 'L': (void)va_arg(*args, long long); break;
        case 'j': (void)va_arg(*args, intmax_t); break;
        case 't': (void)va_arg(*args, ptrdiff_t); break;
        case 'z': (void)va_arg(*args, size_t); break;
        default: (void)va_arg(*args, int); break;  // none, h, hh: promoted to int
      }
      break;
    case 'e': case 'E': case 'f': case 'g': case 'G': case 'a': case 'A':
      if (c.type == 'L') (void)va_arg(*args, long double);
      else (void)va_arg(*args, double);
      break;
    case 'c': (void)va_arg(*args, int); break;
    case 'p': case 's': (void)va_arg(*args, void *); break;
    default: break;  // % and m take nothing
  }
}

// The size argument of N: an mp_size_t of which the low 32 bits count.
int read_limb_count(va_list *args) { return static_cast<int>(va_arg(*args, long)); }

// One call of the engine.
class Engine {
 public:
  Engine(const format_sink *sink, void *data, char *format, va_list *args)
      : sink_(sink), data_(data), pending_(format), args_(args) {
    va_copy(pending_args_, *args_);
  }
  ~Engine() { va_end(pending_args_); }
  Engine(const Engine &) = delete;
  Engine &operator=(const Engine &) = delete;

  int run() {
    char *scan = pending_;
    while (char *pct = std::strchr(scan, '%')) {
      Conversion c;
      const Kind kind = read_conversion(pct + 1, c, nullptr, false);
      if (kind == Kind::Standard) {
        read_conversion(pct + 1, c, args_, true);
        skip_standard_argument(c, args_);
        scan = c.end;
        continue;
      }
      if (kind == Kind::Quad) __zrv_assert_fail("", -1, "quad_t not available");
      if (kind == Kind::Overflow || !flush(pct)) return -1;
      if (kind == Kind::Literal) {
        if (!write(pct, size_t(c.end - pct))) return -1;
      } else if (read_conversion(pct + 1, c, args_, false) == Kind::Overflow) {
        return -1;  // a "*" width of INT_MIN
      } else if (kind == Kind::Count) {
        store_count(c);
      } else if (!(kind == Kind::Float ? format_float(c) : format_integer(c))) {
        return -1;
      }
      pending_ = scan = c.end;
      va_end(pending_args_);
      va_copy(pending_args_, *args_);
    }
    if (!flush(pending_ + std::strlen(pending_))) return -1;
    if (sink_->sink_finish != nullptr && !total_.add(sink_->sink_finish(data_))) return -1;
    return total_.result();
  }

 private:
  // Hands the pending stretch up to stop (not included) to the sink.
  bool flush(char *stop) {
    if (stop == pending_) return true;
    const char saved = *stop;
    *stop = '\0';
    const int r = sink_->sink_vformat(data_, pending_, pending_args_);
    *stop = saved;
    return total_.add(r);
  }

  bool write(const char *p, size_t n) {
    if (n > size_t(INT_MAX)) return total_.add(-1);
    return total_.add(sink_->sink_write(data_, p, n));
  }

  bool format_integer(Conversion &c) {
    char *digits;
    if (c.type == 'Z') {
      digits = mpz_get_str(nullptr, c.fspec.radix, va_arg(*args_, mpz_srcptr));
    } else if (c.type == 'Q') {
      digits = mpq_get_str(nullptr, c.fspec.radix, va_arg(*args_, mpq_srcptr));
    } else {
      // N: a limb vector and a signed size; high zero limbs drop.
      mp_srcptr p = va_arg(*args_, mp_srcptr);
      const int size = read_limb_count(args_);
      const mp_size_t n = normalize(p, size < 0 ? -static_cast<mp_size_t>(size) : size);
      if (n > INT_MAX) return total_.add(-1);
      mpz_struct z = {0, static_cast<int>(size < 0 ? -n : n), n != 0 ? const_cast<mp_ptr>(p) : nullptr};
      if (n == 0) z._mp_d = const_cast<mp_ptr>(&__zrv_dummy_limb);
      digits = mpz_get_str(nullptr, c.fspec.radix, &z);
    }
    if (c.fspec.align == ALIGN_LEFT) c.fspec.pad_char = ' ';  // "-" wins over "0"
    const int r = zrv_format_integer(sink_, data_, &c.fspec, digits);
    __zrv_free_func(digits, std::strlen(digits) + 1);
    return total_.add(r);
  }

  // F: "#" forces the point and the trailing zeros, except for "a" and
  // "A", which always print every significant hexadecimal digit (unless
  // a precision is given) after a "0x" with a binary exponent.
  bool format_float(Conversion &c) {
    mpf_srcptr f = va_arg(*args_, mpf_srcptr);
    format_spec &fs = c.fspec;
    if (c.conv == 'a' || c.conv == 'A') {
      fs.style = STYLE_SCIENTIFIC;
      fs.exp_times4 = 1;
      fs.base_prefix = PREFIX_YES;
      fs.keep_trailing = 1;
      if (!c.have_prec) fs.prec_digits = -1;
    } else if (fs.base_prefix == PREFIX_NONZERO) {  // "#"
      fs.force_point = 1;
      fs.keep_trailing = 1;
    }
    if (fs.align == ALIGN_LEFT) fs.pad_char = ' ';  // "-" wins over "0"
    const char *point = std::localeconv()->decimal_point;
    return total_.add(zrv_format_float(sink_, data_, &fs, point != nullptr ? point : ".", f));
  }

  // "%n": the count so far, through the pointer argument of the type.
  void store_count(const Conversion &c) {
    const long n = static_cast<long>(total_.total);
    switch (c.type) {
      case 0: *va_arg(*args_, int *) = static_cast<int>(n); break;
      case 'H': *va_arg(*args_, signed char *) = static_cast<signed char>(n); break;
      case 'h': *va_arg(*args_, short *) = static_cast<short>(n); break;
      case 'Z': mpz_set_si(va_arg(*args_, mpz_ptr), n); break;
      case 'Q': mpq_set_si(va_arg(*args_, mpq_ptr), n, 1); break;
      case 'F': mpf_set_si(va_arg(*args_, mpf_ptr), n); break;
      case 'N': {
        mp_ptr p = va_arg(*args_, mp_ptr);
        const int size = read_limb_count(args_);
        const mp_size_t limbs = size < 0 ? -static_cast<mp_size_t>(size) : size;
        if (limbs != 0) {
          p[0] = static_cast<mp_limb_t>(n);
          for (mp_size_t i = 1; i < limbs; ++i) p[i] = 0;
        }
        break;
      }
      default: *va_arg(*args_, long *) = n; break;  // l, L, j, t, z
    }
  }

  const format_sink *sink_;
  void *data_;
  char *pending_;        // start of the pending stretch
  va_list *args_;        // the argument list, at the scan position
  va_list pending_args_; // the argument list where the pending stretch starts
  FormatTotal total_;
};

}  // namespace

extern "C" int zrv_vformat(const format_sink *sink, void *data, const char *format, va_list args) noexcept {
  const size_t size = std::strlen(format) + 1;
  char *copy = static_cast<char *>(__zrv_allocate_func(size));
  std::memcpy(copy, format, size);
  va_list ap;
  va_copy(ap, args);
  int result;
  {
    Engine engine(sink, data, copy, &ap);
    result = engine.run();
  }
  va_end(ap);
  __zrv_free_func(copy, size);
  return result;
}
