// Exact division by one limb.
//
// When d divides N exactly, the quotient can be produced from the bottom up
// with multiplications only: for odd d with inverse x = d^-1 mod B, the low
// quotient limb is q0 = x * n0 mod B, and q0 * d agrees with N in limb 0, so
// subtracting q0 * d from N clears limb 0 and leaves high(q0 * d) to borrow
// from limb 1.  Each step therefore costs two multiplications and no
// division.  An even divisor 2^s * d' is handled by shifting N right by s on
// the fly and dividing by the odd d'.
//
// The inverse itself comes from an 8-bit table and Newton's iteration
// x' = 2x - x^2 d, which doubles the number of correct low bits per step
// (8 -> 16 -> 32 -> 64).
//
// Division by a divisor d of B - 1 (3, 5, 15, 17, 255, ...) is cheaper
// still: with m = (B - 1)/d, the running value h carries the remainder-like
// state and each step is one multiplication a_i * m (mpn_divexact_dbm1).

#include "zrv-impl.h"

using namespace zrv;

namespace {

// Entry i is (2i + 1)^-1 mod 256.
constexpr unsigned char byte_inverse(unsigned i) {
  unsigned d = 2 * i + 1;
  for (unsigned x = 1; x < 256; x += 2)
    if (((x * d) & 255) == 1) return static_cast<unsigned char>(x);
  return 0;
}

struct InverseTable {
  unsigned char v[128];
  constexpr InverseTable() : v() {
    for (unsigned i = 0; i < 128; ++i) v[i] = byte_inverse(i);
  }
};

constexpr InverseTable inverse_table;
static_assert(inverse_table.v[0] == 1 && inverse_table.v[1] == 171 && inverse_table.v[15] == 223);

// {q, nn} = ({n, nn} >> s) / d exactly, with x = d^-1 mod B, d odd.  q may
// equal n: limb i+1 of n is read before limb i of q is stored.
inline void divexact_odd(mp_ptr q, mp_srcptr n, mp_size_t nn, limb d, limb x, int s) {
  limb c = 0;  // high(q_prev * d) plus the borrow of the previous step
  if (s == 0) {
    for (mp_size_t i = 0; i < nn; ++i) {
      limb b;
      limb l = subb(n[i], c, 0, b);
      limb qi = l * x;
      q[i] = qi;
      limb lo;
      c = umul_ppmm(lo, qi, d) + b;
    }
    return;
  }
  limb cur = n[0];
  for (mp_size_t i = 0; i + 1 < nn; ++i) {
    limb next = n[i + 1];
    limb l0 = (cur >> s) | (next << (64 - s));
    cur = next;
    limb b;
    limb l = subb(l0, c, 0, b);
    limb qi = l * x;
    q[i] = qi;
    limb lo;
    c = umul_ppmm(lo, qi, d) + b;
  }
  q[nn - 1] = ((cur >> s) - c) * x;
}

}  // namespace

extern "C" {

// Returns d^-1 mod B; d must be odd.
mp_limb_t mpn_limb_inverse(mp_limb_t d) noexcept {
  ZRV_ASSERT((d & 1) == 1);
  limb x = inverse_table.v[(d >> 1) & 127];  // 8 bits
  x = 2 * x - x * x * d;                     // 16 bits
  x = 2 * x - x * x * d;                     // 32 bits
  x = 2 * x - x * x * d;                     // 64 bits
  return x;
}

// {q, nn} = {n, nn} / d where d != 0 divides {n, nn} exactly; q may equal n.
void mpn_divexact_limb(mp_ptr q, mp_srcptr n, mp_size_t nn, mp_limb_t d) noexcept {
  ZRV_ASSERT(d != 0 && nn >= 1);
  int s = 0;
  if ((d & 1) == 0) {
    s = count_trailing_zeros(d);
    d >>= s;
  }
  divexact_odd(q, n, nn, d, mpn_limb_inverse(d), s);
}

// {q, nn} = {n, nn} / (d * 2^shift) exactly, d odd with dinv = d^-1 mod B;
// q may equal n.
void mpn_divexact_limb_pi(mp_ptr q, mp_srcptr n, mp_size_t nn, mp_limb_t d, mp_limb_t dinv,
                             int shift) noexcept {
  ZRV_ASSERT((d & 1) == 1 && d * dinv == 1 && shift >= 0 && shift < 64 && nn >= 1);
  divexact_odd(q, n, nn, d, dinv, shift);
}

// {q, n} from {a, n} and m = (B - 1)/d: with h = 0 on entry this is
// {a, n} / d when d divides it, and the returned h is then 0.  q may equal a.
mp_limb_t mpn_divexact_dbm1(mp_ptr q, mp_srcptr a, mp_size_t n, mp_limb_t m, mp_limb_t h) noexcept {
  for (mp_size_t i = 0; i < n; ++i) {
    limb p0;
    limb p1 = umul_ppmm(p0, a[i], m);
    limb c;
    limb qi = subb(h, p0, 0, c);
    q[i] = qi;
    h = qi - p1 - c;
  }
  return h;
}

}  // extern "C"
