// Modular exponentiation modulo any modulus: an even modulus is split into
// its odd part and a power of two, and the two powers are combined by the
// Chinese remainder theorem.
//
// Split
// -----
// m = m_odd 2^t.  z whole zero limbs sit at the bottom of m; if the lowest
// nonzero limb is even with c trailing zeros, m_odd is m without those
// limbs shifted right by c (its top limb dropped when it becomes zero) and
// the power of two spans z' = z + 1 limbs of which the top one is partial
// (t = 64 z + c); otherwise c = 0, z' = z and t = 64 z.  With z' = 0 the
// modulus is odd and the odd-modulus routine does everything.
//
// Combination
// -----------
//   r1 = b^e mod m_odd            (mpn_powm_odd)
//   r2 = b^e mod B^z'             (mpn_pow_low, or 0 when 2^t divides b^e)
//   y  = (r2 - r1) m_odd^-1 mod 2^t
//   r  = r1 + m_odd y
// r = r1 modulo m_odd, and modulo 2^t, r1 + m_odd y = r1 + (r2 - r1) = r2;
// since r1 < m_odd and y < 2^t, r < m_odd + m_odd (2^t - 1) = m.  The
// arithmetic for y runs modulo B^z' and is truncated to t bits by masking
// the top limb.  For an even base the power of two is often a factor of
// b^e already: b^e is divisible by 2^(e l), l = trailing zeros of b
// (counted up to 3 from b's low three bits), so r2 = 0 when e l >= t, and
// always when e has more than one limb.
//
// Scratch layout (n = modulus length, on = length of m_odd):
//   A  tp[0..n)      m_odd (when shifted or zero-extended to z' limbs)
//   R1 tp[n..2n)     r1
//   C  tp[2n..3n]    the inverse x = m_odd^-1 mod B^z', later m_odd y
//                    (on + z' <= n + 1 limbs, spilling one limb into D)
//   D  tp[3n..)      scratch of the odd power, the inverse and the power
//                    modulo B^z'; y at D + n once those are done
// r itself holds b zero-extended to z' limbs (when b is shorter) and r2.

#include "mpn/powm.h"

using namespace zrv;

namespace {

struct Split {
  mp_size_t z;       // whole zero limbs at the bottom of m
  unsigned c;        // trailing zeros of the lowest nonzero limb
  mp_size_t zp;      // limbs of the power of two, z'
  mp_size_t on;      // limbs of m_odd
  mp_bitcnt_t t;     // bits of the power of two
};

Split split_modulus(mp_srcptr m, mp_size_t n) {
  Split s{};
  while (m[s.z] == 0) ++s.z;
  const limb low = m[s.z];
  s.on = n - s.z;
  if (low & 1) {
    s.c = 0;
    s.zp = s.z;
    s.t = static_cast<mp_bitcnt_t>(s.z) * LIMB_BITS;
  } else {
    s.c = static_cast<unsigned>(count_trailing_zeros(low));
    s.zp = s.z + 1;
    s.t = static_cast<mp_bitcnt_t>(s.z) * LIMB_BITS + s.c;
    if ((m[n - 1] >> s.c) == 0) --s.on;  // the shifted top limb vanishes
  }
  return s;
}

}  // namespace

extern "C" {

// Scratch limbs of mpn_powm_even_combine for the modulus {m, n}.
mp_size_t mpn_powm_even_combine_scratch(mp_srcptr m, mp_size_t n) noexcept {
  const Split s = split_modulus(m, n);
  const mp_size_t inv_odd = mpn_inverse_mod_bpow_scratch(s.on);
  if (s.zp == 0) return n + std::max(inv_odd, 2 * n);
  const mp_size_t inv = std::max(mpn_inverse_mod_bpow_scratch(s.zp), inv_odd);
  return 3 * n + std::max(inv, 2 * n);
}

// {r, n} = {b, bn}^{e, en} mod {m, n}, fully reduced, for any modulus with
// m[n-1] != 0; e[en-1] != 0, bn >= 1; tp has
// mpn_powm_even_combine_scratch(m, n) limbs.  r may equal b; it must not
// overlap e, m or tp.
void mpn_powm_even_combine(mp_ptr r, mp_srcptr b, mp_size_t bn, mp_srcptr e, mp_size_t en, mp_srcptr m,
                              mp_size_t n, mp_ptr tp) noexcept {
  ZRV_ASSERT(n >= 1 && m[n - 1] != 0 && en >= 1 && e[en - 1] != 0 && bn >= 1);
  const Split s = split_modulus(m, n);
  if (s.zp == 0) {
    mpn_powm_odd(r, b, bn, e, en, m, n, tp + n);
    return;
  }
  const mp_size_t zp = s.zp, on = s.on;
  mp_ptr A = tp, R1 = tp + n, C = tp + 2 * n, D = tp + 3 * n;

  // m_odd: in place when no shift and no extension is needed.
  mp_srcptr mo = m + s.z;
  if (s.c != 0) {
    mpn_rshift(A, m + s.z, n - s.z, s.c);
    mo = A;
  }
  if (on < zp) {  // zero-extend m_odd for the inverse modulo B^z'
    if (mo != A) mpn_copyi(A, mo, on);
    mpn_zero(A + on, zp - on);
    mo = A;
  }

  // 1. r1 = b^e mod m_odd.
  mpn_powm_odd(R1, b, bn, e, en, mo, on, D);

  // 2. r2 = b^e mod B^z' into r.
  bool r2_zero;
  if (b[0] & 1) {
    r2_zero = false;
  } else if (en == 1) {
    const unsigned l = (0x1213u >> ((b[0] & 7) * 2)) & 3;  // trailing zeros of b's low 3 bits, 3 for none set
    r2_zero = static_cast<u128>(e[0]) * l >= s.t;
  } else {
    r2_zero = true;  // e >= B > t
  }
  if (r2_zero) {
    mpn_zero(r, zp);
  } else {
    mp_srcptr bz = b;
    if (bn < zp) {
      mpn_copyi(r, b, bn);  // r may equal b: an ascending copy onto itself
      mpn_zero(r + bn, zp - bn);
      bz = r;
    }
    mpn_pow_low(r, bz, e, en, zp, D);
  }

  // 3. x = m_odd^-1 mod B^z'.
  mpn_inverse_mod_bpow(C, mo, zp, D);

  // 4. y = (r2 - r1) x mod 2^t.
  mpn_sub(r, r, zp, R1, std::min(zp, on));  // modulo B^z'
  mp_ptr y = D + n;
  mpn_mul_low(y, r, C, zp);
  if (s.c != 0) y[zp - 1] &= (limb(1) << s.c) - 1;

  // 5. r = r1 + m_odd y, below m (so C[n], if written, is zero).
  mp_size_t yn = normalize(y, zp);
  if (yn == 0) {
    mpn_copyi(r, R1, on);
    mpn_zero(r + on, n - on);
    return;
  }
  mul_any(C, mo, on, y, yn);
  if (on + yn < n) mpn_zero(C + on + yn, n - on - yn);
  mpn_add(r, C, n, R1, on);
}

}  // extern "C"
