// Single bits of signed integers: set, clear, test, scan for the next 0 or
// 1 bit, population count and Hamming distance.
//
// Bits are those of the infinite two's complement form: x >= 0 is its
// binary digits followed by 0 bits, x < 0 is ~(|x| - 1) followed by 1 bits.
// For x < 0 let z be the index of the lowest non-zero limb of |x|.  Limb by
// limb the two's complement form of x is
//
//   below z    0                (|x| has zero limbs there, and so has -|x|)
//   at z       -|x|[z]          = ~(|x|[z] - 1)
//   above z    ~|x|[k]          (the borrow of |x| - 1 stopped at z)
//
// so every operation touches only the limbs around the bit and the low
// limbs up to z; nothing forms |x| - 1 in full.  Bit b lives in limb
// k = b / 64 as the bit b mod 64.  Counts that would be infinite (bits of a
// negative number, distance between numbers of opposite signs, a scan that
// finds nothing) return the all-ones bit count.

#include "zrv-impl.h"

using namespace zrv;

namespace {

constexpr mp_bitcnt_t ALL_ONES = ~mp_bitcnt_t(0);

// Index of the lowest non-zero limb of {p, ...}; one must exist.
inline mp_size_t lowest_nonzero(mp_srcptr p) {
  mp_size_t i = 0;
  while (p[i] == 0) ++i;
  return i;
}

// True when limbs 0 .. k-1 of p are all zero.
inline bool low_limbs_zero(mp_srcptr p, mp_size_t k) {
  for (mp_size_t i = 0; i < k; ++i)
    if (p[i] != 0) return false;
  return true;
}

inline mp_bitcnt_t bit_index(mp_size_t k, limb x) {
  return static_cast<mp_bitcnt_t>(k) * 64 + static_cast<mp_bitcnt_t>(count_trailing_zeros(x));
}

}  // namespace

extern "C" {

void mpz_setbit(mpz_ptr x, mp_bitcnt_t bit) noexcept {
  mp_size_t k = static_cast<mp_size_t>(bit / 64);
  limb mask = limb(1) << (bit % 64);
  mp_size_t size = x->_mp_size;

  if (size >= 0) {
    if (k < size) {
      x->_mp_d[k] |= mask;
    } else {
      mp_ptr p = MPZ_ENSURE_ALLOC(x, k + 1);
      mpn_zero(p + size, k - size);
      p[k] = mask;
      x->_mp_size = static_cast<int>(k + 1);
    }
    return;
  }

  // x < 0: setting a bit of x adds to x, so it takes from |x|.
  mp_size_t n = -size;
  if (k >= n) return;  // a sign bit: already set
  mp_ptr p = x->_mp_d;
  mp_size_t z = lowest_nonzero(p);
  if (k > z) {
    // The bit of x is the complement of |x|'s bit.
    p[k] &= ~mask;
    if (k == n - 1 && p[k] == 0) x->_mp_size = static_cast<int>(-normalize(p, n));
  } else if (k == z) {
    // Bits of -p[k] = ~(p[k] - 1): set the bit in it by clearing it in
    // p[k] - 1.  The result stays non-zero, so no limb count changes.
    p[k] = ((p[k] - 1) & ~mask) + 1;
  } else {
    // Below z the bits of x are 0: x + 2^bit, so |x| - 2^bit; the borrow
    // runs up to limb z and may empty the top limb.
    decr_u(p + k, mask);
    x->_mp_size = static_cast<int>(-(n - (p[n - 1] == 0)));
  }
}

void mpz_clrbit(mpz_ptr x, mp_bitcnt_t bit) noexcept {
  mp_size_t k = static_cast<mp_size_t>(bit / 64);
  limb mask = limb(1) << (bit % 64);
  mp_size_t size = x->_mp_size;

  if (size >= 0) {
    if (k < size) {
      mp_ptr p = x->_mp_d;
      p[k] &= ~mask;
      if (k == size - 1 && p[k] == 0) x->_mp_size = static_cast<int>(normalize(p, size));
    }
    return;
  }

  // x < 0: clearing a bit of x subtracts from x, so it adds to |x|.
  mp_size_t n = -size;
  if (k >= n) {
    // A sign bit: |x| + 2^bit, with the new bit above every limb of |x|.
    mp_ptr p = MPZ_ENSURE_ALLOC(x, k + 1);
    mpn_zero(p + n, k - n);
    p[k] = mask;
    x->_mp_size = static_cast<int>(-(k + 1));
    return;
  }
  mp_ptr p = x->_mp_d;
  mp_size_t z = lowest_nonzero(p);
  if (k > z) {
    p[k] |= mask;
  } else if (k == z) {
    // Clear the bit of ~(p[k] - 1) by setting it in p[k] - 1.  When that
    // gives all ones the limb wraps to zero and the carry goes upward,
    // possibly into a new top limb.
    limb v = ((p[k] - 1) | mask) + 1;
    p[k] = v;
    if (v == 0) {
      p = MPZ_ENSURE_ALLOC(x, n + 1);
      p[n] = 0;
      incr_u(p + k + 1, 1);
      x->_mp_size = static_cast<int>(-(n + static_cast<mp_size_t>(p[n])));
    }
  }
  // k < z: the bit of x is already 0.
}

int mpz_tstbit(mpz_srcptr x, mp_bitcnt_t bit) noexcept {
  mp_size_t k = static_cast<mp_size_t>(bit / 64);
  unsigned s = static_cast<unsigned>(bit % 64);
  mp_size_t size = x->_mp_size;
  mp_size_t n = size < 0 ? -size : size;
  if (k >= n) return size < 0;
  mp_srcptr p = x->_mp_d;
  limb w = p[k];
  if (size < 0) w = low_limbs_zero(p, k) ? -w : ~w;
  return static_cast<int>((w >> s) & 1);
}

mp_bitcnt_t mpz_scan0(mpz_srcptr x, mp_bitcnt_t start) noexcept {
  mp_size_t k = static_cast<mp_size_t>(start / 64);
  unsigned s = static_cast<unsigned>(start % 64);
  mp_size_t size = x->_mp_size;
  mp_size_t n = size < 0 ? -size : size;
  if (k >= n) return size >= 0 ? start : ALL_ONES;
  mp_srcptr p = x->_mp_d;

  if (size > 0) {
    // The first 0 of |x| at or above start; beyond the top limb all are 0.
    limb w = p[k] | ((limb(1) << s) - 1);
    while (w == LIMB_MAX) {
      if (++k == n) return static_cast<mp_bitcnt_t>(n) * 64;
      w = p[k];
    }
    return bit_index(k, ~w);
  }

  // x < 0: a 0 of x is a 1 of |x| - 1.  Limb k of |x| - 1 differs from
  // |x|'s only when every lower limb is zero.
  limb w = p[k];
  if (low_limbs_zero(p, k)) w -= 1;
  w &= LIMB_MAX << s;
  if (w == 0) {
    // No borrow reaches above k (limb k was non-zero), so the limbs above
    // are |x|'s own; the top one is non-zero.
    if (++k == n) return ALL_ONES;
    while (p[k] == 0) ++k;
    w = p[k];
  }
  return bit_index(k, w);
}

mp_bitcnt_t mpz_scan1(mpz_srcptr x, mp_bitcnt_t start) noexcept {
  mp_size_t k = static_cast<mp_size_t>(start / 64);
  unsigned s = static_cast<unsigned>(start % 64);
  mp_size_t size = x->_mp_size;
  mp_size_t n = size < 0 ? -size : size;
  if (k >= n) return size >= 0 ? ALL_ONES : start;
  mp_srcptr p = x->_mp_d;

  if (start == 0) {
    // The lowest 1 of -|x| is the lowest 1 of |x|.
    mp_size_t z = lowest_nonzero(p);
    return bit_index(z, p[z]);
  }

  if (size > 0) {
    limb w = p[k] & (LIMB_MAX << s);
    if (w == 0) {
      if (k == n - 1) return ALL_ONES;
      do ++k;
      while (p[k] == 0);
      w = p[k];
    }
    return bit_index(k, w);
  }

  // x < 0: a 1 of x is a 0 of |x| - 1.
  limb w = p[k];
  if (low_limbs_zero(p, k)) {
    if (w == 0) {
      // x has no 1 bit up to limb k; its first is the first of |x|.
      mp_size_t z = k + 1 + lowest_nonzero(p + k + 1);
      return bit_index(z, p[z]);
    }
    w -= 1;
  }
  w |= (limb(1) << s) - 1;
  while (w == LIMB_MAX) {
    if (++k == n) return static_cast<mp_bitcnt_t>(n) * 64;
    w = p[k];
  }
  return bit_index(k, ~w);
}

mp_bitcnt_t mpz_popcount(mpz_srcptr x) noexcept {
  mp_size_t size = x->_mp_size;
  if (size < 0) return ALL_ONES;
  return mpn_popcount(x->_mp_d, size);
}

mp_bitcnt_t mpz_hamdist(mpz_srcptr a, mpz_srcptr b) noexcept {
  mp_size_t as = a->_mp_size, bs = b->_mp_size;
  if ((as < 0) != (bs < 0)) return ALL_ONES;
  mp_srcptr ap = a->_mp_d, bp = b->_mp_d;

  if (as >= 0) {
    if (as < bs) {
      std::swap(ap, bp);
      std::swap(as, bs);
    }
    return mpn_hamdist(ap, bp, bs) + mpn_popcount(ap + bs, as - bs);
  }

  // Both negative: the sign bits agree, so the distance is that of
  // m(a) = |a| - 1 and m(b) = |b| - 1 as natural numbers.  With z the
  // lowest non-zero limb, m(x) has all-ones limbs below z, x[z] - 1 at z
  // and x's own limbs above.  Skip the positions where both are all ones,
  // then let a be the operand whose lowest non-zero limb comes first.
  mp_size_t an = -as, bn = -bs;
  mp_size_t i = 0;
  while (ap[i] == 0 && bp[i] == 0) ++i;
  if (ap[i] == 0) {
    std::swap(ap, bp);
    std::swap(an, bn);
  }
  mp_bitcnt_t count;
  mp_size_t p;
  if (bp[i] != 0) {
    count = static_cast<mp_bitcnt_t>(popcount((ap[i] - 1) ^ (bp[i] - 1)));
    p = i + 1;
  } else {
    // m(b) stays all ones until b's first non-zero limb j; m(a) there is
    // a's own limbs (zero beyond its length).
    auto alimb = [&](mp_size_t q) { return q < an ? ap[q] : limb(0); };
    count = static_cast<mp_bitcnt_t>(64 - popcount(ap[i] - 1));
    mp_size_t j = i + 1;
    while (bp[j] == 0) {
      count += static_cast<mp_bitcnt_t>(64 - popcount(alimb(j)));
      ++j;
    }
    count += static_cast<mp_bitcnt_t>(popcount(alimb(j) ^ (bp[j] - 1)));
    p = j + 1;
  }
  // Above both lowest non-zero limbs m(a) and m(b) are a's and b's limbs.
  mp_size_t common = std::min(an, bn);
  if (p < common) count += mpn_hamdist(ap + p, bp + p, common - p);
  p = std::max(p, common);
  if (an > p) count += mpn_popcount(ap + p, an - p);
  if (bn > p) count += mpn_popcount(bp + p, bn - p);
  return count;
}

}  // extern "C"
