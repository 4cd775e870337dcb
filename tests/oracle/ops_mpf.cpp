// Oracle operations of the float layer.  Floats travel as their record:
//   operand  "<prec>/<exp>/<signed size>/<limbs>"
//   result   "<exp>/<signed size>/<limbs>"
// with the limbs in hexadecimal, least significant first, joined by "."
// (empty for size 0).  The driver builds operand records field by field
// (so operands may carry zero low limbs, any exponent and fewer limbs than
// their precision allows) and prints results as stored, so the script
// compares every limb, the size and the exponent.
//
// The destination's aliasing is part of the name, as in the rational
// family:
//   f_<op>      r separate, with the precision C given first (limbs)
//   f_<op>_ra   r is a          f_<op>_rb   r is b
//   f_<op>_aa   a and b are one record, r separate (C first)
//   f_<op>_raa  r, a and b are one record
// Words are hexadecimal limbs ("s": signed), doubles the hexadecimal of
// their bits, texts "<base>:<hex of the bytes>".

#include "oracle.h"

#include <cstdlib>
#include <cstring>
#include <sstream>

namespace {

using namespace oracle;

struct F {
  mpf_t f;
  explicit F(mp_size_t prec) {
    // 64 (prec - 1) bits give exactly prec limbs for prec >= 2.
    mpf_init2(f, static_cast<mp_bitcnt_t>(64 * (prec - 1)));
  }
  ~F() { mpf_clear(f); }
  F(const F &) = delete;
  F &operator=(const F &) = delete;
};

std::vector<std::string> split(const std::string &s, char sep) {
  std::vector<std::string> out;
  std::string cur;
  for (char c : s) {
    if (c == sep) {
      out.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  out.push_back(cur);
  return out;
}

mp_size_t parse_prec(const std::string &s) { return static_cast<mp_size_t>(parse_u(s)); }

// A record of the operand's precision holding exactly the given fields.
struct Operand : F {
  explicit Operand(const std::string &text) : F(parse_prec(split(text, '/').at(0))) {
    std::vector<std::string> parts = split(text, '/');
    f->_mp_exp = std::stol(parts.at(1));
    f->_mp_size = std::stoi(parts.at(2));
    if (!parts.at(3).empty()) {
      std::vector<std::string> limbs = split(parts.at(3), '.');
      for (size_t i = 0; i < limbs.size(); ++i) f->_mp_d[i] = parse_u(limbs[i]);
    }
  }
};

std::string print_f(mpf_srcptr x) {
  std::string out = std::to_string(x->_mp_exp) + "/" + std::to_string(x->_mp_size) + "/";
  mp_size_t n = x->_mp_size < 0 ? -x->_mp_size : x->_mp_size;
  for (mp_size_t i = 0; i < n; ++i) {
    if (i != 0) out += '.';
    out += print_u(x->_mp_d[i]);
  }
  return out;
}

std::string print_bits(double d) {
  unsigned long b;
  std::memcpy(&b, &d, sizeof b);
  return print_u(b);
}

double parse_double(const std::string &s) {
  unsigned long b = parse_u(s);
  double d;
  std::memcpy(&d, &b, sizeof d);
  return d;
}

std::string unhex_text(const std::string &h) {
  std::string s;
  for (size_t i = 0; i + 1 < h.size(); i += 2) s += static_cast<char>(std::stoi(h.substr(i, 2), nullptr, 16));
  return s;
}

const std::string &arg(Args &x, size_t i) { return x.extra.at(i); }

using Binary = void (*)(mpf_ptr, mpf_srcptr, mpf_srcptr) noexcept;
using Unary = void (*)(mpf_ptr, mpf_srcptr) noexcept;
using WithUi = void (*)(mpf_ptr, mpf_srcptr, unsigned long) noexcept;
using UiWith = void (*)(mpf_ptr, unsigned long, mpf_srcptr) noexcept;

void add_binary(const std::string &name, Binary f) {
  auto &reg = registry();
  reg[name] = {0, [f](Args &x) { F r(parse_prec(arg(x, 0))); Operand a(arg(x, 1)), b(arg(x, 2));
                                 f(r.f, a.f, b.f); return print_f(r.f); }};
  reg[name + "_ra"] = {0, [f](Args &x) { Operand a(arg(x, 0)), b(arg(x, 1)); f(a.f, a.f, b.f); return print_f(a.f); }};
  reg[name + "_rb"] = {0, [f](Args &x) { Operand a(arg(x, 0)), b(arg(x, 1)); f(b.f, a.f, b.f); return print_f(b.f); }};
  reg[name + "_aa"] = {0, [f](Args &x) { F r(parse_prec(arg(x, 0))); Operand a(arg(x, 1));
                                         f(r.f, a.f, a.f); return print_f(r.f); }};
  reg[name + "_raa"] = {0, [f](Args &x) { Operand a(arg(x, 0)); f(a.f, a.f, a.f); return print_f(a.f); }};
}

void add_unary(const std::string &name, Unary f) {
  auto &reg = registry();
  reg[name] = {0, [f](Args &x) { F r(parse_prec(arg(x, 0))); Operand a(arg(x, 1)); f(r.f, a.f); return print_f(r.f); }};
  reg[name + "_ra"] = {0, [f](Args &x) { Operand a(arg(x, 0)); f(a.f, a.f); return print_f(a.f); }};
}

void add_with_ui(const std::string &name, WithUi f) {
  auto &reg = registry();
  reg[name] = {0, [f](Args &x) { F r(parse_prec(arg(x, 0))); Operand a(arg(x, 1));
                                 f(r.f, a.f, parse_u(arg(x, 2))); return print_f(r.f); }};
  reg[name + "_ra"] = {0, [f](Args &x) { Operand a(arg(x, 0)); f(a.f, a.f, parse_u(arg(x, 1))); return print_f(a.f); }};
}

void add_ui_with(const std::string &name, UiWith f) {
  auto &reg = registry();
  reg[name] = {0, [f](Args &x) { F r(parse_prec(arg(x, 0))); Operand a(arg(x, 2));
                                 f(r.f, parse_u(arg(x, 1)), a.f); return print_f(r.f); }};
  reg[name + "_ra"] = {0, [f](Args &x) { Operand a(arg(x, 1)); f(a.f, parse_u(arg(x, 0)), a.f); return print_f(a.f); }};
}

// Text of mpf_get_str (null buffer), then the exponent: "<digits> <exp>".
std::string get_str(Args &x) {
  Operand a(arg(x, 0));
  int base = static_cast<int>(parse_s(arg(x, 1)));
  size_t n = parse_u(arg(x, 2));
  mp_exp_t e = 12345;
  char *s = mpf_get_str(nullptr, &e, base, n, a.f);
  if (s == nullptr) return "(null) " + std::to_string(e);
  std::string out = s;
  __zrv_free_func(s, out.size() + 1);
  return (out.empty() ? "~" : out) + " " + std::to_string(e);
}

std::string set_str(Args &x) {
  F r(parse_prec(arg(x, 0)));
  std::vector<std::string> bt = split(arg(x, 1), ':');
  int base = static_cast<int>(parse_s(bt.at(0)));
  std::string text = unhex_text(bt.at(1));
  mpf_set_si(r.f, -7);
  int ret = mpf_set_str(r.f, text.c_str(), base);
  return std::to_string(ret) + " " + print_f(r.f);
}

std::string out_str(Args &x) {
  Operand a(arg(x, 0));
  int base = static_cast<int>(parse_s(arg(x, 1)));
  size_t n = parse_u(arg(x, 2));
  char *buf = nullptr;
  size_t len = 0;
  FILE *f = open_memstream(&buf, &len);
  size_t w = mpf_out_str(f, base, n, a.f);
  std::fclose(f);
  std::string out(buf, len);
  std::free(buf);
  return (out.empty() ? "~" : out) + " " + std::to_string(w);
}

std::string fits(Args &x) {
  Operand a(arg(x, 0));
  std::string s;
  for (int v : {mpf_fits_ulong_p(a.f), mpf_fits_slong_p(a.f), mpf_fits_uint_p(a.f), mpf_fits_sint_p(a.f),
                mpf_fits_ushort_p(a.f), mpf_fits_sshort_p(a.f)})
    s += static_cast<char>('0' + v);
  return s;
}

// Square root of |a| (a negative radicand would end the driver).
void sqrt_abs(mpf_ptr r, mpf_srcptr a) noexcept {
  if (r == a) {
    mpf_abs(r, r);
    mpf_sqrt(r, r);
    return;
  }
  mpf_struct t = *a;
  if (t._mp_size < 0) t._mp_size = -t._mp_size;
  mpf_sqrt(r, &t);
}

struct Registrar {
  Registrar() {
    add_binary("f_add", mpf_add);
    add_binary("f_sub", mpf_sub);
    add_binary("f_mul", mpf_mul);
    add_binary("f_div", mpf_div);
    add_binary("f_reldiff", mpf_reldiff);
    add_unary("f_set", mpf_set);
    add_unary("f_neg", mpf_neg);
    add_unary("f_abs", mpf_abs);
    add_unary("f_ceil", mpf_ceil);
    add_unary("f_floor", mpf_floor);
    add_unary("f_trunc", mpf_trunc);
    add_with_ui("f_add_ui", mpf_add_ui);
    add_with_ui("f_sub_ui", mpf_sub_ui);
    add_with_ui("f_mul_ui", mpf_mul_ui);
    add_with_ui("f_div_ui", mpf_div_ui);
    add_with_ui("f_mul_2exp", mpf_mul_2exp);
    add_with_ui("f_div_2exp", mpf_div_2exp);
    add_with_ui("f_pow_ui", mpf_pow_ui);
    add_ui_with("f_ui_sub", mpf_ui_sub);
    add_ui_with("f_ui_div", mpf_ui_div);
    add_unary("f_sqrt", sqrt_abs);
    auto &reg = registry();
    reg["f_sqrt_ui"] = {0, [](Args &x) { F r(parse_prec(arg(x, 0))); mpf_sqrt_ui(r.f, parse_u(arg(x, 1)));
                                         return print_f(r.f); }};
    reg["f_set_ui"] = {0, [](Args &x) { F r(parse_prec(arg(x, 0))); mpf_set_ui(r.f, parse_u(arg(x, 1)));
                                        return print_f(r.f); }};
    reg["f_set_si"] = {0, [](Args &x) { F r(parse_prec(arg(x, 0))); mpf_set_si(r.f, parse_s(arg(x, 1)));
                                        return print_f(r.f); }};
    // Infinities would end the driver through the invalid-operation report.
    reg["f_set_d"] = {0, [](Args &x) -> std::string {
      F r(parse_prec(arg(x, 0)));
      double d = parse_double(arg(x, 1));
      if (d - d != 0) return "inf";
      mpf_set_d(r.f, d);
      return print_f(r.f);
    }};
    reg["f_set_z"] = {1, [](Args &x) { F r(parse_prec(arg(x, 0))); mpf_set_z(r.f, x.a); return print_f(r.f); }};
    // The denominator's sign is dropped and a zero one becomes 1.
    reg["f_set_q"] = {2, [](Args &x) {
      F r(parse_prec(arg(x, 0)));
      mpq_t q;
      mpq_init(q);
      mpz_set(mpq_numref(q), x.a);
      mpz_abs(mpq_denref(q), x.b);
      if (mpz_sgn(mpq_denref(q)) == 0) mpz_set_ui(mpq_denref(q), 1);
      mpf_set_q(r.f, q);
      mpq_clear(q);
      return print_f(r.f);
    }};
    reg["f_set_prec"] = {0, [](Args &x) { Operand a(arg(x, 0)); mpf_set_prec(a.f, parse_u(arg(x, 1)));
                                          return std::to_string(a.f->_mp_prec) + " " + print_f(a.f); }};
    reg["f_get_d"] = {0, [](Args &x) { Operand a(arg(x, 0)); return print_bits(mpf_get_d(a.f)); }};
    reg["f_get_d_2exp"] = {0, [](Args &x) { Operand a(arg(x, 0)); long e = 7;
                                            double d = mpf_get_d_2exp(&e, a.f);
                                            return print_bits(d) + " " + std::to_string(e); }};
    reg["f_get_ui"] = {0, [](Args &x) { Operand a(arg(x, 0)); return print_u(mpf_get_ui(a.f)); }};
    reg["f_get_si"] = {0, [](Args &x) { Operand a(arg(x, 0)); return std::to_string(mpf_get_si(a.f)); }};
    reg["f_fits"] = {0, fits};
    reg["f_integer_p"] = {0, [](Args &x) { Operand a(arg(x, 0)); return ret_int(mpf_integer_p(a.f)); }};
    reg["f_cmp"] = {0, [](Args &x) { Operand a(arg(x, 0)), b(arg(x, 1)); return ret_int(mpf_cmp(a.f, b.f)); }};
    reg["f_cmp_d"] = {0, [](Args &x) { Operand a(arg(x, 0)); return ret_int(mpf_cmp_d(a.f, parse_double(arg(x, 1)))); }};
    reg["f_cmp_si"] = {0, [](Args &x) { Operand a(arg(x, 0)); return ret_int(mpf_cmp_si(a.f, parse_s(arg(x, 1)))); }};
    reg["f_cmp_ui"] = {0, [](Args &x) { Operand a(arg(x, 0)); return ret_int(mpf_cmp_ui(a.f, parse_u(arg(x, 1)))); }};
    reg["f_cmp_z"] = {1, [](Args &x) { Operand a(arg(x, 0)); return ret_int(mpf_cmp_z(a.f, x.a)); }};
    reg["f_eq"] = {0, [](Args &x) { Operand a(arg(x, 0)), b(arg(x, 1));
                                    return ret_int(mpf_eq(a.f, b.f, parse_u(arg(x, 2)))); }};
    reg["f_eq_wide"] = reg["f_eq"];  // bit counts up to 2^64 - 1
    // The kernel conversion on its own: limbs of an integer, a binary
    // exponent.
    reg["f_mpn_get_d"] = {1, [](Args &x) {
      return print_bits(mpn_get_d(x.a->_mp_d, ABSIZ(x.a), x.a->_mp_size, parse_s(arg(x, 0))));
    }};
    reg["f_get_str"] = {0, get_str};
    reg["f_set_str"] = {0, set_str};
    reg["f_out_str"] = {0, out_str};
  }
} registrar;

}  // namespace
