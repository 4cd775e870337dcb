// Integers to streams, and their length in digits: mpz_out_str,
// mpz_sizeinbase.

#include "mpn/radix.h"

#include <cstdio>

using namespace zrv;

extern "C" {

// Writes x in base (see radix_alphabet) to stream, standard output when
// null.  Returns the characters written, 0 for another base (nothing is
// written) or when the stream reports an error.
size_t mpz_out_str(FILE *stream, int base, mpz_srcptr x) noexcept {
  if (stream == nullptr) stream = stdout;
  const char *alphabet = radix_alphabet(base, base);  // base becomes |radix| or 10
  if (alphabet == nullptr) return 0;
  TmpScope tmp;
  // At most radix_digits_floor + 2 digits, a sign and a terminator.
  size_t cap = radix_digits_floor(base, mp_bitcnt_t(64) * ABSIZ(x)) + 4;
  char *buf = static_cast<char *>(ZRV_TMP_ALLOC(tmp, cap));
  size_t len = write_text(buf, base, alphabet, x);
  size_t written = std::fwrite(buf, 1, len, stream);
  return std::ferror(stream) ? 0 : written;
}

// Digits of |x| in base 2..62: exact for powers of two, at most one too
// many otherwise; 1 for x = 0.  Any other base has no digit count: 0.
size_t mpz_sizeinbase(mpz_srcptr x, int base) noexcept {
  if (base < 2 || base > 62) return 0;
  const mp_size_t n = ABSIZ(x);
  if (n == 0) return 1;
  mp_bitcnt_t bits = mp_bitcnt_t(n) * 64 - count_leading_zeros(PTR(x)[n - 1]);
  const radix_row &row = __zrvn_bases[base];
  if (radix_is_pow2(base)) return (bits + row.big_base - 1) / row.big_base;
  // (logb2 + 1) / 2^64 is above log_b 2, so this never undercounts.
  limb lo;
  return umul_ppmm(lo, row.logb2 + 1, bits) + 1;
}

}  // extern "C"
