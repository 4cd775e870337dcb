// Powers modulo B^n: {r, n} = b^e mod B^n.
//
// The same sliding window as the odd-modulus exponentiation
// (mpn/powm_odd.cpp), with low-half products in place of Montgomery
// products: reducing modulo B^n is just dropping the high half, so each
// square is mpn_sqr_low and each table product mpn_mul_low.  Used for the
// power-of-two part of an even modulus and by the 2-adic root and
// perfect-power code.
//
// Buffers: the running value lives in r or in tp[0..n) and moves to the
// other one with every product (the low-half products need a destination
// apart from their sources); at the end it is copied to r if it finished
// in tp.  The table of odd powers b, b^3, ..., b^(2^k-1) is a temporary;
// with k = 1 it is b alone, copied to tp[n..2n) so that r may equal b.

#include "mpn/powm.h"

using namespace zrv;

extern "C" {

// Scratch limbs of mpn_pow_low for n-limb powers.
mp_size_t mpn_pow_low_scratch(mp_size_t n) noexcept { return 2 * n; }

// {r, n} = {b, n}^{e, en} mod B^n; e[en-1] != 0 (e = 1 gives b); tp has
// mpn_pow_low_scratch(n) limbs.  r may equal b; it must not overlap e or tp.
void mpn_pow_low(mp_ptr r, mp_srcptr b, mp_srcptr e, mp_size_t en, mp_size_t n, mp_ptr tp) noexcept {
  ZRV_ASSERT(n >= 1 && en >= 1 && e[en - 1] != 0);
  TmpScope tmp;
  mp_bitcnt_t eb = exponent_bits(e, en);
  const unsigned k = powm_window_size(eb);

  mp_ptr table;
  if (k > 1) {
    // T[0] = b, T[i] = T[i-1] b^2, with b^2 in tp.
    const mp_size_t entries = mp_size_t(1) << (k - 1);
    table = ZRV_TMP_LIMBS(tmp, n * entries);
    mpn_copyi(table, b, n);
    mpn_sqr_low(tp, b, n);
    for (mp_size_t i = 1; i < entries; ++i) mpn_mul_low(table + i * n, table + (i - 1) * n, tp, n);
    // The leading window; its trailing zeros go back to the scan.
    limb bits = mpn_getbits(e, eb, k);
    eb = eb > k ? eb - k : 0;
    const int c = count_trailing_zeros(bits);
    eb += static_cast<mp_bitcnt_t>(c);
    bits >>= c;
    mpn_copyi(r, table + static_cast<mp_size_t>(bits >> 1) * n, n);
  } else {
    table = tp + n;
    mpn_copyi(table, b, n);
    if (r != b) mpn_copyi(r, b, n);
    eb -= 1;
  }

  mp_ptr a = r, t = tp;  // a holds the value, t receives the next one
  while (eb > 0) {
    while (!exponent_bit(e, eb - 1)) {
      mpn_sqr_low(t, a, n);
      std::swap(a, t);
      if (--eb == 0) goto done;
    }
    {
      limb bits = mpn_getbits(e, eb, k);
      unsigned w = static_cast<unsigned>(std::min<mp_bitcnt_t>(eb, k));
      eb -= w;
      const int c = count_trailing_zeros(bits);
      w -= static_cast<unsigned>(c);
      eb += static_cast<mp_bitcnt_t>(c);
      bits >>= c;
      for (; w > 0; --w) {
        mpn_sqr_low(t, a, n);
        std::swap(a, t);
      }
      mpn_mul_low(t, a, table + static_cast<mp_size_t>(bits >> 1) * n, n);
      std::swap(a, t);
    }
  }
done:
  if (a != r) mpn_copyi(r, a, n);
}

}  // extern "C"
