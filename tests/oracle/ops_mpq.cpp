// Oracle operations of the rational layer.  Rational operands and results
// are "num/den" with both parts in signed hexadecimal ("-1f/3", "0/1"),
// printed from the record as it stands, so a result that is not canonical
// shows as a mismatch.  The destination's aliasing is part of the name:
//   q_<op>     r, a, b distinct records
//   q_<op>_ra  r is a          q_<op>_rb   r is b
//   q_<op>_aa  a and b are one record, r distinct
//   q_<op>_raa r, a and b are one record
// Integer operands ("q_cmp_z", "q_set_z", "q_canon") are signed hex, bit
// counts and bases hexadecimal limbs as in the other families.

#include "oracle.h"

#include <cstdlib>
#include <cstring>

namespace {

using namespace oracle;

struct Q {
  mpq_t q;
  Q() { mpq_init(q); }
  ~Q() { mpq_clear(q); }
  Q(const Q &) = delete;
  Q &operator=(const Q &) = delete;
};

void parse_q(mpq_ptr q, const std::string &s) {
  size_t slash = s.find('/');
  parse_z(mpq_numref(q), s.substr(0, slash));
  parse_z(mpq_denref(q), slash == std::string::npos ? "1" : s.substr(slash + 1));
}

std::string print_q(mpq_srcptr q) { return print_z(mpq_numref(q)) + "/" + print_z(mpq_denref(q)); }

using Unary = void (*)(mpq_ptr, mpq_srcptr) noexcept;

using Binary = void (*)(mpq_ptr, mpq_srcptr, mpq_srcptr) noexcept;

// Registers op, op_ra, op_rb, op_aa and op_raa for a binary operation.
void add_binary(const std::string &name, Binary f) {
  auto &reg = registry();
  reg[name] = {0, [f](Args &x) { Q r, a, b; parse_q(a.q, x.extra.at(0)); parse_q(b.q, x.extra.at(1));
                                 f(r.q, a.q, b.q); return print_q(r.q); }};
  reg[name + "_ra"] = {0, [f](Args &x) { Q a, b; parse_q(a.q, x.extra.at(0)); parse_q(b.q, x.extra.at(1));
                                         f(a.q, a.q, b.q); return print_q(a.q); }};
  reg[name + "_rb"] = {0, [f](Args &x) { Q a, b; parse_q(a.q, x.extra.at(0)); parse_q(b.q, x.extra.at(1));
                                         f(b.q, a.q, b.q); return print_q(b.q); }};
  reg[name + "_aa"] = {0, [f](Args &x) { Q r, a; parse_q(a.q, x.extra.at(0));
                                         f(r.q, a.q, a.q); return print_q(r.q); }};
  reg[name + "_raa"] = {0, [f](Args &x) { Q a; parse_q(a.q, x.extra.at(0));
                                          f(a.q, a.q, a.q); return print_q(a.q); }};
}

// Registers op and op_ra for a unary operation.
void add_unary(const std::string &name, Unary f) {
  auto &reg = registry();
  reg[name] = {0, [f](Args &x) { Q r, a; parse_q(a.q, x.extra.at(0)); f(r.q, a.q); return print_q(r.q); }};
  reg[name + "_ra"] = {0, [f](Args &x) { Q a; parse_q(a.q, x.extra.at(0)); f(a.q, a.q); return print_q(a.q); }};
}

using Pow2 = void (*)(mpq_ptr, mpq_srcptr, mp_bitcnt_t) noexcept;

void add_pow2(const std::string &name, Pow2 f) {
  auto &reg = registry();
  reg[name] = {0, [f](Args &x) { Q r, a; parse_q(a.q, x.extra.at(0));
                                 f(r.q, a.q, parse_u(x.extra.at(1))); return print_q(r.q); }};
  reg[name + "_ra"] = {0, [f](Args &x) { Q a; parse_q(a.q, x.extra.at(0));
                                         f(a.q, a.q, parse_u(x.extra.at(1))); return print_q(a.q); }};
}

// Text in the base given as the second operand: "~" starts the text (which
// may be empty) and "#" stands for a space, since the line is split at
// spaces.  The result is the return value and both parts as stored.
std::string set_str(Args &x) {
  Q r;
  std::string text = x.extra.at(0).substr(1);
  for (char &c : text)
    if (c == '#') c = ' ';
  int base = static_cast<int>(parse_s(x.extra.at(1)));
  int ret = mpq_set_str(r.q, text.c_str(), base);
  return std::to_string(ret) + " " + print_q(r.q);
}

std::string get_str(Args &x) {
  Q a;
  parse_q(a.q, x.extra.at(0));
  int base = static_cast<int>(parse_s(x.extra.at(1)));
  char *s = mpq_get_str(nullptr, base, a.q);
  if (s == nullptr) return "(null)";
  std::string out = s;
  __zrv_free_func(s, out.size() + 1);
  return out;
}

// Through a memory stream; the count must match the text.
std::string out_str(Args &x) {
  Q a;
  parse_q(a.q, x.extra.at(0));
  int base = static_cast<int>(parse_s(x.extra.at(1)));
  char *buf = nullptr;
  size_t len = 0;
  FILE *f = open_memstream(&buf, &len);
  size_t n = mpq_out_str(f, base, a.q);
  std::fclose(f);
  std::string out(buf, len);
  std::free(buf);
  return n == out.size() ? out : "count " + std::to_string(n) + " for " + out;
}

struct Registrar {
  Registrar() {
    add_binary("q_add", mpq_add);
    add_binary("q_sub", mpq_sub);
    add_binary("q_mul", mpq_mul);
    add_binary("q_div", mpq_div);
    add_unary("q_set", mpq_set);
    add_unary("q_neg", mpq_neg);
    add_unary("q_abs", mpq_abs);
    add_unary("q_inv", mpq_inv);
    add_pow2("q_mul_2exp", mpq_mul_2exp);
    add_pow2("q_div_2exp", mpq_div_2exp);
    auto &reg = registry();
    reg["q_cmp"] = {0, [](Args &x) { Q a, b; parse_q(a.q, x.extra.at(0)); parse_q(b.q, x.extra.at(1));
                                     return ret_int(mpq_cmp(a.q, b.q)); }};
    reg["q_cmp_aa"] = {0, [](Args &x) { Q a; parse_q(a.q, x.extra.at(0)); return ret_int(mpq_cmp(a.q, a.q)); }};
    reg["q_equal"] = {0, [](Args &x) { Q a, b; parse_q(a.q, x.extra.at(0)); parse_q(b.q, x.extra.at(1));
                                       return ret_int(mpq_equal(a.q, b.q)); }};
    reg["q_cmp_z"] = {1, [](Args &x) { Q a; parse_q(a.q, x.extra.at(0)); return ret_int(mpq_cmp_z(a.q, x.a)); }};
    reg["q_set_z"] = {1, [](Args &x) { Q r; mpq_set_z(r.q, x.a); return print_q(r.q); }};
    // Arbitrary parts (any signs, common factors) into canonical form.
    reg["q_canon"] = {2, [](Args &x) { Q r; mpz_set(mpq_numref(r.q), x.a); mpz_set(mpq_denref(r.q), x.b);
                                       mpq_canonicalize(r.q); return print_q(r.q); }};
    reg["q_set_str"] = {0, set_str};
    reg["q_get_str"] = {0, get_str};
    reg["q_out_str"] = {0, out_str};
  }
} registrar;

}  // namespace
