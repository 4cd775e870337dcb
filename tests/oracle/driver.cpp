// Oracle driver: reads one operation per line from standard input and
// prints its result, one line each, for oracle.py to compare with Python.
//
//   <op>[@<alias>] <operand> ...
//
// Integer operands and results are signed hexadecimal ("-1f", "0"); limb
// operands ("ui", "si", bit counts) are hexadecimal too, with a sign for
// "si".  The alias suffix makes the destination one of the sources:
// "@a" (destination is the first integer operand), "@b" (the second) or
// "@ab" (the first two integer operands are one record, which is also the
// destination).  An unknown operation prints "?", which the script treats
// as a failure.  Operations live in ops_*.cpp.

#include "oracle.h"

#include <iostream>
#include <sstream>

namespace oracle {

std::map<std::string, Op> &registry() {
  static std::map<std::string, Op> table;
  return table;
}

static int hexval(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 0;
}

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

std::string print_u(unsigned long v) {
  char buf[24];
  std::snprintf(buf, sizeof buf, "%lx", v);
  return buf;
}

long parse_s(const std::string &s) {
  if (!s.empty() && s[0] == '-') return static_cast<long>(0 - std::stoul(s.substr(1), nullptr, 16));
  return static_cast<long>(std::stoul(s, nullptr, 16));
}

std::string ret_int(long v) { return std::to_string(v); }

}  // namespace oracle

using namespace oracle;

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
    auto it = registry().find(name);
    if (it == registry().end()) {
      std::cout << "?\n";
      continue;
    }
    const Op &op = it->second;
    Z za, zb, zc, zr, zr2;
    Args args{zr.z, zr2.z, za.z, zb.z, zc.z, {}};
    std::string tok;
    if (op.nz >= 1 && in >> tok) parse_z(za.z, tok);
    if (op.nz >= 2 && in >> tok) parse_z(zb.z, tok);
    if (op.nz >= 3 && in >> tok) parse_z(zc.z, tok);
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
