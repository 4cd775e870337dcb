// Float stream output and input: mpf_out_str, mpf_inp_str, mpf_dump.
//
// Output is [-]0.DIGITS followed by the exponent, "e%ld" in bases up to 10
// (the negative bases included) and "@%ld" above; the radix point is the
// locale's decimal point string.  Zero prints as "0.e0".  The count
// returned is every character written, or 0 when the stream's error
// indicator is set afterwards.
//
// Input reads one word: white space is skipped (and counted), then
// characters are collected up to end of file or the next white space,
// which is pushed back; the word goes through mpf_set_str.  The buffer
// starts at 100 bytes and grows by half whenever it is full.

#include "mpf/float.h"
#include "mpn/radix.h"

#include <cctype>
#include <clocale>
#include <cstdio>
#include <cstring>

using namespace zrv;

extern "C" {

size_t mpf_out_str(FILE *stream, int base, size_t n_digits, mpf_srcptr u) noexcept {
  if (stream == nullptr) stream = stdout;
  if (base == 0) base = 10;
  int abs_base;
  if (radix_alphabet(base, abs_base) == nullptr) return 0;
  if (n_digits == 0) n_digits = float_significant_digits(abs_base, u->_mp_prec);

  TmpScope tmp;
  char *buf = static_cast<char *>(ZRV_TMP_ALLOC(tmp, n_digits + 2));
  mp_exp_t x;
  mpf_get_str(buf, &x, base, n_digits, u);
  const char *digits = buf;
  size_t written = 0;
  if (*digits == '-') {
    std::fputc('-', stream);
    ++digits;
    ++written;
  }
  const char *point = std::localeconv()->decimal_point;
  const size_t point_len = std::strlen(point);
  const size_t nd = std::strlen(digits);
  std::fputc('0', stream);
  std::fwrite(point, 1, point_len, stream);
  std::fwrite(digits, 1, nd, stream);
  written += 1 + point_len + nd;
  const int n = std::fprintf(stream, base <= 10 ? "e%ld" : "@%ld", static_cast<long>(x));
  if (n > 0) written += static_cast<size_t>(n);
  return std::ferror(stream) ? 0 : written;
}

size_t mpf_inp_str(mpf_ptr x, FILE *stream, int base) noexcept {
  if (stream == nullptr) stream = stdin;
  size_t alloc = 100;
  char *s = static_cast<char *>(__zrv_allocate_func(alloc));
  size_t consumed = 0;
  int c;
  do {
    c = std::getc(stream);
    ++consumed;
  } while (c != EOF && std::isspace(c));
  --consumed;  // the first non-space character is counted with the word
  size_t n = 0;
  while (c != EOF && !std::isspace(c)) {
    if (n == alloc) {
      const size_t grown = alloc * 3 / 2;
      s = static_cast<char *>(__zrv_reallocate_func(s, alloc, grown));
      alloc = grown;
    }
    s[n++] = static_cast<char>(c);
    c = std::getc(stream);
  }
  std::ungetc(c, stream);  // no effect at end of file
  if (n == alloc) {
    s = static_cast<char *>(__zrv_reallocate_func(s, alloc, alloc + 1));
    ++alloc;
  }
  s[n] = '\0';
  const int ret = mpf_set_str(x, s, base);
  __zrv_free_func(s, alloc);
  return ret == -1 ? 0 : consumed + n;
}

void mpf_dump(mpf_srcptr u) noexcept {
  mp_exp_t x;
  char *s = mpf_get_str(nullptr, &x, 10, 0, u);
  const size_t len = std::strlen(s);
  if (s[0] == '-')
    std::printf("-0.%se%ld\n", s + 1, static_cast<long>(x));
  else
    std::printf("0.%se%ld\n", s, static_cast<long>(x));
  __zrv_free_func(s, len + 1);
}

}  // extern "C"
