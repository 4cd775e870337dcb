// Signed integers divided by 2^cnt: quotients and remainders with
// truncating, floor and ceiling rounding, and divisibility and congruence
// modulo 2^cnt.
//
// With k = cnt / 64 and s = cnt mod 64, the low cnt bits of |n| are limbs
// 0 .. k-1 and the low s bits of limb k.  Truncation works on the
// magnitude directly: the quotient is |n| shifted right, the remainder the
// low cnt bits, both with n's sign.
//
// Floor and ceiling remainders (r = n - 2^cnt * round(n / 2^cnt)) have a
// fixed sign: non-negative for floor, non-positive for ceiling.  When n's
// sign already matches (n >= 0 for floor, n < 0 for ceiling) the remainder
// is the truncating one.  Otherwise, unless the low bits are all zero, it
// is 2^cnt - (low cnt bits of |n|) with the opposite sign of n: the two's
// complement negation of the low bits, formed with mpn_neg over the limbs
// |n| has there and all-ones limbs above them, then masked to cnt bits.
//
// Floor and ceiling quotients are the truncating quotient moved one away
// from zero when n's sign is the rounding's and a discarded bit was set.
//
// Congruence modulo 2^cnt compares the low cnt bits of the two's
// complement forms (x >= 0: |x|; x < 0: 0 below the lowest non-zero limb z
// of |x|, -|x|[z] at z, ~|x|[k] above), limb by limb; above both operands
// only the sign limbs remain.
//
// Any destination may be n.  cnt may exceed any size the record could
// hold; only a result that really has about cnt bits grows the record.

#include "zrv-impl.h"

using namespace zrv;

namespace {

// Whether any of the low cnt bits of {p, n} is set.
bool low_bits_nonzero(mp_srcptr p, mp_size_t n, mp_bitcnt_t cnt) {
  mp_bitcnt_t k = cnt / 64;
  mp_size_t full = k < static_cast<mp_bitcnt_t>(n) ? static_cast<mp_size_t>(k) : n;
  for (mp_size_t i = 0; i < full; ++i)
    if (p[i] != 0) return true;
  if (full == n) return false;
  return (p[full] & ((limb(1) << (cnt % 64)) - 1)) != 0;
}

// Truncating quotient, then one away from zero when n's sign is dir's
// (dir -1 floor, +1 ceiling) and bits were discarded.
void round_q_2exp(mpz_ptr q, mpz_srcptr n, mp_bitcnt_t cnt, int dir) {
  mp_size_t ns = n->_mp_size;
  bool bump = ns != 0 && (ns < 0) == (dir < 0) && low_bits_nonzero(n->_mp_d, ns < 0 ? -ns : ns, cnt);
  mpz_tdiv_q_2exp(q, n, cnt);
  if (!bump) return;
  mp_size_t ql = ABSIZ(q);
  mp_ptr qp = MPZ_ENSURE_ALLOC(q, ql + 1);
  limb c = ql > 0 ? mpn_add_1(qp, qp, ql, 1) : 1;
  qp[ql] = c;
  ql += static_cast<mp_size_t>(c);
  q->_mp_size = static_cast<int>(ns < 0 ? -ql : ql);
}

// Floor (dir -1) or ceiling (dir +1) remainder.
void round_r_2exp(mpz_ptr r, mpz_srcptr n, mp_bitcnt_t cnt, int dir) {
  mp_size_t ns = n->_mp_size;
  if (ns == 0) {
    r->_mp_size = 0;
    return;
  }
  mp_size_t a = ns < 0 ? -ns : ns;
  mp_bitcnt_t kb = cnt / 64;
  limb mask = (limb(1) << (cnt % 64)) - 1;
  mp_ptr rp;
  mp_size_t k;

  if ((ns < 0) != (dir < 0)) {
    // n's sign is not the rounding's: the low cnt bits of |n|, n's sign.
    if (kb >= static_cast<mp_bitcnt_t>(a)) {  // every bit of |n| is low
      if (r != n) mpz_set(r, n);
      return;
    }
    k = static_cast<mp_size_t>(kb);
    rp = MPZ_ENSURE_ALLOC(r, k + 1);
    if (r != n) mpn_copyi(rp, n->_mp_d, k + 1);
  } else {
    // The signs agree: 2^cnt minus the low bits, opposite sign, or 0.
    if (kb < static_cast<mp_bitcnt_t>(a) && !low_bits_nonzero(n->_mp_d, a, cnt)) {
      r->_mp_size = 0;
      return;
    }
    // The result may need k + 1 limbs however short |n| is (a count
    // beyond any record's reach ends in the record-overflow report).
    k = static_cast<mp_size_t>(kb);
    rp = MPZ_ENSURE_ALLOC(r, k + 1);
    mp_size_t m = std::min(a, k + 1);
    mpn_neg(rp, n->_mp_d, m);  // rp may be n's limbs (same direction)
    for (mp_size_t i = m; i <= k; ++i) rp[i] = LIMB_MAX;
    ns = -ns;
  }
  rp[k] &= mask;
  mp_size_t rl = normalize(rp, k + 1);
  r->_mp_size = static_cast<int>(ns < 0 ? -rl : rl);
}

// Limb i of the infinite two's complement form of x, whose magnitude is
// {p, n}, negative when neg; z is the index of its lowest non-zero limb.
inline limb tc_limb(mp_srcptr p, mp_size_t n, bool neg, mp_size_t z, mp_size_t i) {
  if (!neg) return i < n ? p[i] : 0;
  if (i < z) return 0;
  if (i == z) return -p[i];
  return i < n ? ~p[i] : LIMB_MAX;
}

inline mp_size_t lowest_nonzero(mp_srcptr p, mp_size_t n) {
  mp_size_t i = 0;
  while (i < n && p[i] == 0) ++i;
  return i;
}

}  // namespace

extern "C" {

// q = n / 2^cnt rounded toward zero.
void mpz_tdiv_q_2exp(mpz_ptr q, mpz_srcptr n, mp_bitcnt_t cnt) noexcept {
  mp_size_t ns = n->_mp_size;
  mp_size_t nl = ns < 0 ? -ns : ns;
  mp_bitcnt_t k = cnt / 64;
  if (k >= static_cast<mp_bitcnt_t>(nl)) {
    q->_mp_size = 0;
    return;
  }
  mp_size_t m = nl - static_cast<mp_size_t>(k);
  mp_ptr qp = MPZ_ENSURE_ALLOC(q, m);
  mp_srcptr np = n->_mp_d + k;  // q may be n: it starts below the source
  unsigned s = static_cast<unsigned>(cnt % 64);
  if (s != 0) {
    mpn_rshift(qp, np, m, s);
    m -= qp[m - 1] == 0;
  } else {
    mpn_copyi(qp, np, m);
  }
  q->_mp_size = static_cast<int>(ns < 0 ? -m : m);
}

void mpz_fdiv_q_2exp(mpz_ptr q, mpz_srcptr n, mp_bitcnt_t cnt) noexcept { round_q_2exp(q, n, cnt, -1); }
void mpz_cdiv_q_2exp(mpz_ptr q, mpz_srcptr n, mp_bitcnt_t cnt) noexcept { round_q_2exp(q, n, cnt, 1); }

// r = sign(n) * (|n| mod 2^cnt).
void mpz_tdiv_r_2exp(mpz_ptr r, mpz_srcptr n, mp_bitcnt_t cnt) noexcept {
  mp_size_t ns = n->_mp_size;
  mp_size_t a = ns < 0 ? -ns : ns;
  mp_bitcnt_t kb = cnt / 64;
  mp_size_t rl;
  if (kb < static_cast<mp_bitcnt_t>(a)) {
    mp_size_t k = static_cast<mp_size_t>(kb);
    limb x = n->_mp_d[k] & ((limb(1) << (cnt % 64)) - 1);
    if (x != 0) {
      rl = k + 1;
      mp_ptr rp = MPZ_ENSURE_ALLOC(r, rl);
      rp[k] = x;
      if (r != n) mpn_copyi(rp, n->_mp_d, k);
    } else {
      rl = normalize(n->_mp_d, k);
      mp_ptr rp = MPZ_ENSURE_ALLOC(r, rl);
      if (r != n) mpn_copyi(rp, n->_mp_d, rl);
    }
  } else {
    rl = a;  // every bit of |n| is below 2^cnt
    mp_ptr rp = MPZ_ENSURE_ALLOC(r, rl);
    if (r != n) mpn_copyi(rp, n->_mp_d, rl);
  }
  r->_mp_size = static_cast<int>(ns < 0 ? -rl : rl);
}

// r = n mod 2^cnt, in 0 .. 2^cnt - 1.
void mpz_fdiv_r_2exp(mpz_ptr r, mpz_srcptr n, mp_bitcnt_t cnt) noexcept { round_r_2exp(r, n, cnt, -1); }

// r = n - 2^cnt * ceil(n / 2^cnt), in -(2^cnt - 1) .. 0.
void mpz_cdiv_r_2exp(mpz_ptr r, mpz_srcptr n, mp_bitcnt_t cnt) noexcept { round_r_2exp(r, n, cnt, 1); }

// Whether the low cnt bits of n are all zero (2^cnt divides n).
int mpz_divisible_2exp_p(mpz_srcptr n, mp_bitcnt_t cnt) noexcept {
  mp_size_t nn = ABSIZ(n);
  mp_bitcnt_t k = cnt / 64;
  if (k >= static_cast<mp_bitcnt_t>(nn)) return nn == 0;  // all of |n| is low
  mp_srcptr p = n->_mp_d;
  for (mp_size_t i = 0; i < static_cast<mp_size_t>(k); ++i)
    if (p[i] != 0) return 0;
  return (p[k] & ((limb(1) << (cnt % 64)) - 1)) == 0;
}

// Whether a and c agree in their low cnt bits (as two's complement
// numbers), that is, whether 2^cnt divides a - c.
int mpz_congruent_2exp_p(mpz_srcptr a, mpz_srcptr c, mp_bitcnt_t cnt) noexcept {
  mp_size_t an = ABSIZ(a), cn = ABSIZ(c);
  bool aneg = a->_mp_size < 0, cneg = c->_mp_size < 0;
  mp_srcptr ap = a->_mp_d, cp = c->_mp_d;
  mp_size_t za = aneg ? lowest_nonzero(ap, an) : 0;
  mp_size_t zc = cneg ? lowest_nonzero(cp, cn) : 0;
  mp_size_t top = std::max(an, cn);
  mp_bitcnt_t kb = cnt / 64;
  limb mask = (limb(1) << (cnt % 64)) - 1;
  mp_size_t full = kb < static_cast<mp_bitcnt_t>(top) ? static_cast<mp_size_t>(kb) : top;
  for (mp_size_t i = 0; i < full; ++i)
    if (tc_limb(ap, an, aneg, za, i) != tc_limb(cp, cn, cneg, zc, i)) return 0;
  if (full < top)  // limb kb lies inside one of the operands
    return ((tc_limb(ap, an, aneg, za, full) ^ tc_limb(cp, cn, cneg, zc, full)) & mask) == 0;
  // Above both operands only the sign limbs remain: 0 or all ones.  They
  // differ exactly when the signs do, and matter only if bits are left.
  bool bits_left = kb > static_cast<mp_bitcnt_t>(top) || mask != 0;
  return aneg == cneg || !bits_left;
}

}  // extern "C"
