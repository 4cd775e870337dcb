// Oracle operations of integer text conversion, streams, import/export and
// the radix table.
//
// Operands keep the driver's hexadecimal format.  Texts (which contain
// spaces and signs) travel as the hexadecimal of their bytes, and a text
// operand carries its base in front: "<base>:<text>".  Results that are
// texts are printed as they are; integers parsed from text are printed in
// hexadecimal by the driver's own printer, so each direction of conversion
// is checked against Python on its own.

#include "mpn/radix.h"
#include "oracle.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

using namespace oracle;

std::string unhex_bytes(const std::string &h) {
  std::string hh = h.size() % 2 ? "0" + h : h;
  std::string s;
  for (size_t i = 0; i < hh.size(); i += 2) s += static_cast<char>(std::stoi(hh.substr(i, 2), nullptr, 16));
  return s;
}

std::string hex_bytes(const unsigned char *p, size_t n) {
  std::string s;
  char b[4];
  for (size_t i = 0; i < n; ++i) {
    std::snprintf(b, sizeof b, "%02x", p[i]);
    s += b;
  }
  return s.empty() ? "-" : s;
}

// "<base>:<text>" -> base, text.
int split_text(const std::string &operand, std::string &text) {
  std::string s = unhex_bytes(operand);
  size_t colon = s.find(':');
  text = s.substr(colon + 1);
  return std::atoi(s.substr(0, colon).c_str());
}

// Layout operand: bits 0-7 nails, 8-15 word size, 16-17 endian + 1,
// 20-21 order + 1.
struct Layout {
  int order, endian;
  size_t size, nails;
};
Layout layout(const std::string &hex) {
  unsigned long v = parse_u(hex);
  return {static_cast<int>((v >> 20) & 3) - 1, static_cast<int>((v >> 16) & 3) - 1, (v >> 8) & 0xff, v & 0xff};
}

std::string get_str(Args &x) {
  char *s = mpz_get_str(nullptr, static_cast<int>(parse_s(x.extra.at(0))), x.a);
  if (s == nullptr) return "null";
  std::string r = s;
  __zrv_free_func(s, r.size() + 1);
  return r;
}

std::string set_str(Args &x) {
  std::string text;
  int base = split_text(x.extra.at(0), text);
  if (mpz_set_str(x.r, text.c_str(), base) != 0) return "fail";
  return print_z(x.r);
}

std::string out_str(Args &x) {
  char *buf = nullptr;
  size_t len = 0;
  FILE *f = open_memstream(&buf, &len);
  size_t n = mpz_out_str(f, static_cast<int>(parse_s(x.extra.at(0))), x.a);
  std::fclose(f);
  std::string r = std::string(buf, len) + "|" + std::to_string(n);
  std::free(buf);
  return r;
}

std::string export_words(Args &x) {
  Layout l = layout(x.extra.at(0));
  size_t count = 0;
  void *p = mpz_export(nullptr, &count, l.order, l.size, l.endian, l.nails, x.a);
  std::string r = std::to_string(count) + ":" + hex_bytes(static_cast<unsigned char *>(p), count * l.size);
  if (p) __zrv_free_func(p, count * l.size);
  return r;
}

std::string import_words(Args &x) {
  Layout l = layout(x.extra.at(0));
  std::string data = unhex_bytes(x.extra.at(1));
  // The bytes operand is the array with a leading 01 byte (so that leading
  // zero bytes survive the integer encoding).
  size_t count = (data.size() - 1) / l.size;
  mpz_import(x.r, count, l.order, l.size, l.endian, l.nails, data.data() + 1);
  return print_z(x.r);
}

std::string radix_row_fields(Args &x) {
  const radix_row &r = __zrvn_bases[parse_u(x.extra.at(0))];
  char b[128];
  std::snprintf(b, sizeof b, "%d %lx %lx %lx %lx", r.digits_per_limb, r.logb2, r.log2b, r.big_base,
                r.big_base_inverted);
  return b;
}

OpRegistrar str_ops({
    {"get_str", {1, get_str}},
    {"set_str", {0, set_str}},
    {"out_str", {1, out_str}},
    {"sizeinbase", {1, [](Args &x) { return ret_int(long(mpz_sizeinbase(x.a, int(parse_s(x.extra.at(0)))))); }}},
    {"export", {1, export_words}},
    {"import", {0, import_words}},
    {"radix_row", {0, radix_row_fields}},
});

}  // namespace
