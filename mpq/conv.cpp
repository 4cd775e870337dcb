// Rational text input and output: "num/den" or, for a denominator of 1,
// just "num", in any base the integer conversions accept.
//
// Reading stores the two parts as the text gives them, unreduced and with
// their signs as written ("3/6" stays 3/6, "1/-2" keeps the negative
// denominator); mpq_canonicalize makes such a value canonical.  Each part
// follows the integer syntax: leading white space, an optional '-', digits
// with white space allowed between them.

#include "mpn/radix.h"
#include "zrv-impl.h"

#include <cstdio>
#include <cstring>

using namespace zrv;

namespace {

inline bool is_one(mpz_srcptr z) { return z->_mp_size == 1 && z->_mp_d[0] == 1; }

inline bool base_supported(int base) { return base <= 62 && base >= -36; }

}  // namespace

extern "C" {

// Without a '/' the whole text is the numerator over 1.  With one, the
// numerator text is copied out and terminated; when it does not parse, the
// failure is returned with the denominator untouched, otherwise the result
// is that of parsing the denominator.  On failure the integer parser
// leaves the part it rejected unchanged.
int mpq_set_str(mpq_ptr q, const char *str, int base) noexcept {
  const char *slash = std::strchr(str, '/');
  if (slash == nullptr) {
    mpz_set_ui(mpq_denref(q), 1);
    return mpz_set_str(mpq_numref(q), str, base);
  }
  size_t len = static_cast<size_t>(slash - str);
  char *num = static_cast<char *>(__zrv_allocate_func(len + 1));
  std::memcpy(num, str, len);
  num[len] = '\0';
  int ret = mpz_set_str(mpq_numref(q), num, base);
  __zrv_free_func(num, len + 1);
  if (ret != 0) return ret;
  return mpz_set_str(mpq_denref(q), slash + 1, base);
}

// The numerator, then "/" and the denominator unless it is 1.  A null buf
// gets a block from the allocation hook, sized from the radix table for
// the limbs of both parts together plus six bytes, and shrunk to the
// string when it came out shorter.  Why six: with X and Y the parts' bit
// capacities times log_b 2, the parts have at most floor(X) + 1 and
// floor(Y) + 1 digits, and the table's estimate is at least
// floor(X + Y) - 1, so the digits exceed it by at most three; the sign,
// the slash and the terminator take the other three.
char *mpq_get_str(char *buf, int base, mpq_srcptr q) noexcept {
  if (!base_supported(base)) return nullptr;
  mpz_srcptr num = mpq_numref(q), den = mpq_denref(q);
  size_t alloc = 0;
  if (buf == nullptr) {
    int abase = base < 0 ? -base : base;
    if (abase < 2) abase = 10;
    mp_bitcnt_t bits = 64 * static_cast<mp_bitcnt_t>(ABSIZ(num) + ABSIZ(den));
    // A negative denominator (parts stored as read) needs a second sign.
    alloc = radix_digits_floor(abase, bits) + 6 + (den->_mp_size < 0);
    buf = static_cast<char *>(__zrv_allocate_func(alloc));
  }
  mpz_get_str(buf, base, num);
  size_t len = std::strlen(buf);
  if (!is_one(den)) {
    buf[len++] = '/';
    mpz_get_str(buf + len, base, den);
    len += std::strlen(buf + len);
  }
  if (alloc != 0 && len + 1 < alloc) buf = static_cast<char *>(__zrv_reallocate_func(buf, alloc, len + 1));
  return buf;
}

// Writes the numerator, then "/" and the denominator unless it is 1, to
// stream (standard output when null).  Returns the characters written, or
// 0 when the stream reports an error or the base is not supported (nothing
// is written then).
size_t mpq_out_str(FILE *stream, int base, mpq_srcptr q) noexcept {
  if (!base_supported(base)) return 0;
  if (stream == nullptr) stream = stdout;
  size_t written = mpz_out_str(stream, base, mpq_numref(q));
  if (!is_one(mpq_denref(q))) {
    std::fputc('/', stream);
    written += 1 + mpz_out_str(stream, base, mpq_denref(q));
  }
  return std::ferror(stream) ? 0 : written;
}

}  // extern "C"
