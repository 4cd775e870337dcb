// Limb vectors to doubles and doubles to limbs.
//
// To a double (mpn_get_d).  The value is sign * {up, n} * 2^exp.  Its 64
// leading bits m (the top limb shifted up to its leading one, the gap
// filled from the next limb) and the weight 2^E of m's lowest bit say
// everything a truncating conversion needs: bits below m would only matter
// for rounding, and a double keeps at most 53.  With lead = E + 63 the
// exponent of the leading one bit:
//   lead >= 1024           the value is at least 2^1024: infinity;
//   -1022 <= lead < 1024   normal: the top 53 bits of m, biased exponent
//                          lead + 1023, the implicit bit dropped;
//   lead < -1022           subnormal: the bits of weight 2^-1074 and up,
//                          m >> (-1074 - E), biased exponent 0 (a value
//                          below 2^-1074 truncates to zero).
// The double is assembled from its bit fields, so no floating-point
// operation rounds anything.  E is formed in 128 bits: exp may be any long
// and 64 (n - 1) is added to it.
//
// From a double (__zrv_extract_double).  |d| = m 2^e with an integer
// mantissa m (53 bits for normal numbers, fewer for subnormal ones).  The
// limb exponent x is the one that puts m's leading bit into the high limb:
// x = floor((e + bitlen(m) - 1) / 64) + 1.  Then |d| / B^x = m 2^(s - 128)
// with s = e - 64x + 128 between 65 - bitlen(m) and 128 - bitlen(m), so
// m << s fits the two limbs and its high limb is non-zero.


#include "zrv-impl.h"

#include <bit>
#include <cstdint>

using namespace zrv;

namespace {

constexpr uint64_t DOUBLE_SIGN = uint64_t(1) << 63;
constexpr uint64_t DOUBLE_FRAC_MASK = (uint64_t(1) << 52) - 1;
constexpr uint64_t DOUBLE_INF = uint64_t(0x7ff) << 52;

}  // namespace

extern "C" {

double mpn_get_d(mp_srcptr up, mp_size_t n, mp_size_t sn, long exp) noexcept {
  const uint64_t sign = sn < 0 ? DOUBLE_SIGN : 0;
  n = normalize(up, n);
  if (n == 0) return std::bit_cast<double>(sign);
  const limb top = up[n - 1];
  const int c = count_leading_zeros(top);
  limb m = top << c;
  if (c != 0 && n >= 2) m |= up[n - 2] >> (64 - c);
  const __int128 e = static_cast<__int128>(exp) + 64 * static_cast<__int128>(n - 1) - c;
  const __int128 lead = e + 63;
  uint64_t bits;
  if (lead >= 1024) {
    bits = DOUBLE_INF;
  } else if (lead >= -1022) {
    bits = (static_cast<uint64_t>(lead + 1023) << 52) | ((m >> 11) & DOUBLE_FRAC_MASK);
  } else {
    const __int128 shift = -1074 - e;  // > 11 here
    bits = shift >= 64 ? 0 : m >> static_cast<int>(shift);
  }
  return std::bit_cast<double>(bits | sign);
}

long __zrv_extract_double(mp_ptr rp, double d) noexcept {
  const uint64_t bits = std::bit_cast<uint64_t>(d) & ~DOUBLE_SIGN;
  const int biased = static_cast<int>(bits >> 52);
  uint64_t m = bits & DOUBLE_FRAC_MASK;
  long e;
  if (biased == 0) {
    e = -1074;  // subnormal or zero
  } else {
    m |= uint64_t(1) << 52;
    e = biased - 1075;
  }
  if (m == 0) {
    rp[0] = rp[1] = 0;
    return 0;
  }
  const long top = e + (63 - count_leading_zeros(m));  // weight of the leading bit
  // floor(top / 64) + 1, rounding toward minus infinity for negative top.
  const long x = (top >= 0 ? top / 64 : -((-top + 63) / 64)) + 1;
  const int s = static_cast<int>(e - 64 * x + 128);
  const unsigned __int128 v = static_cast<unsigned __int128>(m) << s;
  rp[0] = static_cast<limb>(v);
  rp[1] = static_cast<limb>(v >> 64);
  return x;
}

}  // extern "C"
