// Oracle driver: reads one operation per line from standard input and
// prints its result, one line each, for oracle.py to compare with Python.
//
//   <op>[@<alias>] <operand> ...
//
// Integer operands and results are signed hexadecimal ("-1f", "0"); limb
// operands ("ui", "si", bit counts) are hexadecimal too, with a sign for
// "si".  The alias suffix makes the destination one of the sources:
// "@a" (destination is the first integer operand), "@b" (the second) or
// "@ab" (both integer operands are the destination record itself).
// An unknown operation prints "?"; the script treats it as a failure.

#include "zrv-impl.h"

#include <cstdio>
#include <cstring>
#include <functional>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Z {
  mpz_t z;
  Z() { mpz_init(z); }
  ~Z() { mpz_clear(z); }
  Z(const Z &) = delete;
  Z &operator=(const Z &) = delete;
};

int hexval(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Signed hexadecimal text into a record, built limb by limb.
void parse_z(mpz_ptr z, const std::string &s) {
  size_t i = 0;
  bool neg = false;
  if (i < s.size() && s[i] == '-') {
    neg = true;
    ++i;
  }
  size_t digits = s.size() - i;
  mp_size_t n = static_cast<mp_size_t>((digits + 15) / 16);
  mp_ptr p = mpz_realloc(z, n > 0 ? n : 1);
  for (mp_size_t k = 0; k < n; ++k) p[k] = 0;
  for (size_t d = 0; d < digits; ++d) {
    size_t pos = s.size() - 1 - d;  // d-th digit from the right
    p[d / 16] |= static_cast<mp_limb_t>(hexval(s[pos])) << (4 * (d % 16));
  }
  n = zrv::normalize(p, n);
  z->_mp_size = static_cast<int>(neg ? -n : n);
}

std::string print_z(mpz_srcptr z) {
  mp_size_t n = ABSIZ(z);
  if (n == 0) return "0";
  std::string out = z->_mp_size < 0 ? "-" : "";
  char buf[32];
  std::snprintf(buf, sizeof buf, "%lx", z->_mp_d[n - 1]);
  out += buf;
  for (mp_size_t i = n - 2; i >= 0; --i) {
    std::snprintf(buf, sizeof buf, "%016lx", z->_mp_d[i]);
    out += buf;
  }
  return out;
}

unsigned long parse_u(const std::string &s) { return std::stoul(s, nullptr, 16); }
long parse_s(const std::string &s) {
  if (!s.empty() && s[0] == '-') return -static_cast<long>(std::stoul(s.substr(1), nullptr, 16));
  return static_cast<long>(std::stoul(s, nullptr, 16));
}

// Operation arguments: integer records a, b (already aliased as requested),
// the destination record r, and the remaining text operands.
struct Args {
  mpz_ptr r;
  mpz_ptr a;
  mpz_ptr b;
  std::vector<std::string> extra;
};

using Handler = std::function<std::string(Args &)>;
struct Op {
  int nz;  // number of integer operands (0, 1 or 2)
  Handler run;
};

std::string ret_int(long v) { return std::to_string(v); }

const std::map<std::string, Op> &ops() {
  static const std::map<std::string, Op> table = {
      {"set", {1, [](Args &x) { mpz_set(x.r, x.a); return print_z(x.r); }}},
      {"neg", {1, [](Args &x) { mpz_neg(x.r, x.a); return print_z(x.r); }}},
      {"abs", {1, [](Args &x) { mpz_abs(x.r, x.a); return print_z(x.r); }}},
      {"add", {2, [](Args &x) { mpz_add(x.r, x.a, x.b); return print_z(x.r); }}},
      {"sub", {2, [](Args &x) { mpz_sub(x.r, x.a, x.b); return print_z(x.r); }}},
      {"cmp", {2, [](Args &x) { return ret_int(mpz_cmp(x.a, x.b)); }}},
      {"cmpabs", {2, [](Args &x) { return ret_int(mpz_cmpabs(x.a, x.b)); }}},
      {"add_ui", {1, [](Args &x) { mpz_add_ui(x.r, x.a, parse_u(x.extra.at(0))); return print_z(x.r); }}},
      {"sub_ui", {1, [](Args &x) { mpz_sub_ui(x.r, x.a, parse_u(x.extra.at(0))); return print_z(x.r); }}},
      {"mul_ui", {1, [](Args &x) { mpz_mul_ui(x.r, x.a, parse_u(x.extra.at(0))); return print_z(x.r); }}},
      {"mul_si", {1, [](Args &x) { mpz_mul_si(x.r, x.a, parse_s(x.extra.at(0))); return print_z(x.r); }}},
      {"mul_2exp", {1, [](Args &x) { mpz_mul_2exp(x.r, x.a, parse_u(x.extra.at(0))); return print_z(x.r); }}},
      {"cmp_ui", {1, [](Args &x) { return ret_int(mpz_cmp_ui(x.a, parse_u(x.extra.at(0)))); }}},
      {"cmpabs_ui", {1, [](Args &x) { return ret_int(mpz_cmpabs_ui(x.a, parse_u(x.extra.at(0)))); }}},
      {"get_ui", {1, [](Args &x) { char b[32]; std::snprintf(b, sizeof b, "%lx", mpz_get_ui(x.a)); return std::string(b); }}},
      {"fits_ulong_p", {1, [](Args &x) { return ret_int(mpz_fits_ulong_p(x.a)); }}},
      // addmul/submul: r starts as the first operand (the accumulator), the
      // second is the multiplicand; "@b" makes the multiplicand the
      // accumulator record itself.
      {"addmul_ui", {2, [](Args &x) { mpz_addmul_ui(x.a, x.b, parse_u(x.extra.at(0))); return print_z(x.a); }}},
      {"submul_ui", {2, [](Args &x) { mpz_submul_ui(x.a, x.b, parse_u(x.extra.at(0))); return print_z(x.a); }}},
  };
  return table;
}

}  // namespace

int main() {
  std::ios::sync_with_stdio(false);
  std::string line;
  while (std::getline(std::cin, line)) {
    std::istringstream in(line);
    std::string name;
    if (!(in >> name)) continue;
    std::string alias;
    if (auto at = name.find('@'); at != std::string::npos) {
      alias = name.substr(at + 1);
      name = name.substr(0, at);
    }
    auto it = ops().find(name);
    if (it == ops().end()) {
      std::cout << "?\n";
      continue;
    }
    const Op &op = it->second;
    Z za, zb, zr;
    Args args{zr.z, za.z, zb.z, {}};
    std::string tok;
    if (op.nz >= 1 && in >> tok) parse_z(za.z, tok);
    if (op.nz >= 2 && in >> tok) parse_z(zb.z, tok);
    while (in >> tok) args.extra.push_back(tok);
    if (alias == "a") {
      args.r = za.z;
    } else if (alias == "b") {
      args.r = zb.z;
    } else if (alias == "ab") {
      args.r = za.z;
      args.b = za.z;
    }
    std::cout << op.run(args) << '\n';
  }
  return 0;
}
