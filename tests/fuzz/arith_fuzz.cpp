// Fuzz target: arithmetic identities that need no oracle.
//
// Input: a selector byte choosing one family of identities, then the
// operands (fuzz::operand: raw limbs, long pseudo-random values, runs of
// one-bits and zero-bits, powers of two plus or minus a little, ...).
// Operands range up to past the Newton division sizes (a few levels of
// half-GCD recursion for the GCD family); the product family takes
// operands past the FFT threshold.
//
//   0 product and exact quotient: (a*b)/b == a with remainder 0, also by
//     mpz_divexact; a*a by the squaring path equals a times a copy of a
//   1 division with each rounding (truncate, floor, ceiling): q*d + r == n,
//     |r| < |d|, r has the sign the rounding implies; the q-only and r-only
//     forms and the forms writing over the dividend agree; mpz_mod
//   2 the same for one-limb divisors (the returned |r| included)
//   3 the same for divisors 2^k
//   4 gcd: gcdext's g equals mpz_gcd, divides both, and s*a + t*b == g; the
//     s-only form agrees; lcm * g == |a*b|; mpz_invert exactly when g == 1
//   5 square roots: s^2 + r == a with 0 <= r <= 2s (mpn_sqrtrem), exact
//     for squares, mpn_is_square agrees, the remainder-free form agrees
//   6 k-th roots: r^k <= a < (r+1)^k and the remainder is a - r^k
//     (mpn_rootrem), exact for k-th powers, the remainder-free form agrees
//   7 text: mpz_get_str in a base from 2 to 62 (or -2 to -36) reads back
//     with mpz_set_str; mpz_sizeinbase is the digit count or one more; the
//     caller-buffer form writes the same text
//   8 FFT-size products and squares: the residues modulo three primes and
//     modulo 2^64 agree with the products of the operands' residues

#include "fuzz_util.h"
#include "mpn/thresholds.h"

#include <memory>
#include <string>

using fuzz::Z;

namespace {

constexpr mp_size_t kLarge = 2 * DIV_QR_NEWTON_MIN + 200;  // past Newton division
constexpr mp_size_t kGcdLarge = 3 * GCD_HALFGCD_MIN;         // a few levels of half-GCD recursion

std::string pair(mpz_srcptr a, mpz_srcptr b) { return "a=" + fuzz::hex(a) + " b=" + fuzz::hex(b); }

void free_text(char *s) {
  void (*free_func)(void *, size_t);
  zrv_get_memory_functions(nullptr, nullptr, &free_func);
  free_func(s, std::strlen(s) + 1);
}

// ---------------------------------------------------------------- 0
void product_quotient(fuzz::Bytes &in) {
  Z a, b, p, q, r, s, copy;
  fuzz::operand(in, a, kLarge);
  fuzz::operand(in, b, kLarge);
  if (mpz_sgn(b) == 0) mpz_set_ui(b, 1);
  mpz_mul(p, a, b);
  mpz_tdiv_qr(q, r, p, b);
  FUZZ_CHECK(mpz_cmp(q, a) == 0 && mpz_sgn(r) == 0, "(a*b)/b: " + pair(a, b));
  mpz_divexact(q, p, b);
  FUZZ_CHECK(mpz_cmp(q, a) == 0, "divexact(a*b, b): " + pair(a, b));
  FUZZ_CHECK(mpz_divisible_p(p, b), "divisible_p(a*b, b): " + pair(a, b));
  mpz_mul(s, a, a);
  mpz_set(copy, a);
  mpz_mul(p, a, copy);
  FUZZ_CHECK(mpz_cmp(s, p) == 0, "a*a by squaring: " + pair(a, a));
}

// Sign rule of a remainder: r is 0 or has the sign given.
bool remainder_sign(mpz_srcptr r, int sign) { return mpz_sgn(r) == 0 || mpz_sgn(r) == sign; }

// ---------------------------------------------------------------- 1
using QR = void (*)(mpz_ptr, mpz_ptr, mpz_srcptr, mpz_srcptr);
using Q1 = void (*)(mpz_ptr, mpz_srcptr, mpz_srcptr);

void division(fuzz::Bytes &in) {
  Z n, d, q, r, check, q1, r1, alias;
  fuzz::operand(in, n, kLarge);
  fuzz::operand(in, d, kLarge);
  if (mpz_sgn(d) == 0) mpz_set_si(d, -3);
  const struct {
    const char *name;
    QR qr;
    Q1 q, r;
    int rsign;
  } forms[] = {
      {"tdiv", mpz_tdiv_qr, mpz_tdiv_q, mpz_tdiv_r, mpz_sgn(n)},
      {"fdiv", mpz_fdiv_qr, mpz_fdiv_q, mpz_fdiv_r, mpz_sgn(d)},
      {"cdiv", mpz_cdiv_qr, mpz_cdiv_q, mpz_cdiv_r, -mpz_sgn(d)},
  };
  for (const auto &f : forms) {
    const std::string what = std::string(f.name) + ": n=" + fuzz::hex(n) + " d=" + fuzz::hex(d);
    f.qr(q, r, n, d);
    FUZZ_CHECK(fuzz::well_formed(q) && fuzz::well_formed(r), what);
    mpz_mul(check, q, d);
    mpz_add(check, check, r);
    FUZZ_CHECK(mpz_cmp(check, n) == 0, what + ": q*d + r != n");
    FUZZ_CHECK(mpz_cmpabs(r, d) < 0, what + ": |r| >= |d|");
    FUZZ_CHECK(remainder_sign(r, f.rsign), what + ": sign of r");
    f.q(q1, n, d);
    f.r(r1, n, d);
    FUZZ_CHECK(mpz_cmp(q1, q) == 0 && mpz_cmp(r1, r) == 0, what + ": q-only or r-only form differs");
    mpz_set(alias, n);
    f.qr(alias, r1, alias, d);  // quotient over the dividend
    FUZZ_CHECK(mpz_cmp(alias, q) == 0 && mpz_cmp(r1, r) == 0, what + ": quotient written over the dividend");
    mpz_set(alias, d);
    f.qr(q1, alias, n, alias);  // remainder over the divisor
    FUZZ_CHECK(mpz_cmp(q1, q) == 0 && mpz_cmp(alias, r) == 0, what + ": remainder written over the divisor");
  }
  mpz_mod(r, n, d);
  mpz_abs(check, d);
  mpz_fdiv_r(r1, n, check);
  FUZZ_CHECK(mpz_cmp(r, r1) == 0 && mpz_sgn(r) >= 0, "mod: n=" + fuzz::hex(n) + " d=" + fuzz::hex(d));
}

// ---------------------------------------------------------------- 2
using QRU = unsigned long (*)(mpz_ptr, mpz_ptr, mpz_srcptr, unsigned long);

void division_limb(fuzz::Bytes &in) {
  Z n, q, r, check;
  fuzz::operand(in, n, kLarge);
  unsigned long d = in.word(8);
  if ((in.byte() & 1) != 0) d >>= in.byte() % 64;
  if (d == 0) d = 7;
  const struct {
    const char *name;
    QRU qr;
    int rsign;
  } forms[] = {
      {"tdiv_qr_ui", mpz_tdiv_qr_ui, mpz_sgn(n)},
      {"fdiv_qr_ui", mpz_fdiv_qr_ui, 1},
      {"cdiv_qr_ui", mpz_cdiv_qr_ui, -1},
  };
  for (const auto &f : forms) {
    const std::string what = std::string(f.name) + ": n=" + fuzz::hex(n) + " d=" + std::to_string(d);
    unsigned long rabs = f.qr(q, r, n, d);
    FUZZ_CHECK(fuzz::well_formed(q) && fuzz::well_formed(r), what);
    mpz_mul_ui(check, q, d);
    mpz_add(check, check, r);
    FUZZ_CHECK(mpz_cmp(check, n) == 0, what + ": q*d + r != n");
    FUZZ_CHECK(mpz_cmpabs_ui(r, d) < 0 && mpz_cmpabs_ui(r, rabs) == 0, what + ": |r| or the returned value");
    FUZZ_CHECK(remainder_sign(r, f.rsign), what + ": sign of r");
  }
}

// ---------------------------------------------------------------- 3
using D2 = void (*)(mpz_ptr, mpz_srcptr, mp_bitcnt_t);

void division_2exp(fuzz::Bytes &in) {
  Z n, q, r, check, bound;
  fuzz::operand(in, n, kLarge);
  const mp_bitcnt_t k = in.word(2) % (64 * 40 + 130);
  const struct {
    const char *name;
    D2 q, r;
    int rsign;
  } forms[] = {
      {"tdiv_2exp", mpz_tdiv_q_2exp, mpz_tdiv_r_2exp, mpz_sgn(n)},
      {"fdiv_2exp", mpz_fdiv_q_2exp, mpz_fdiv_r_2exp, 1},
      {"cdiv_2exp", mpz_cdiv_q_2exp, mpz_cdiv_r_2exp, -1},
  };
  mpz_set_ui(bound, 0);
  mpz_setbit(bound, k);
  for (const auto &f : forms) {
    const std::string what = std::string(f.name) + ": n=" + fuzz::hex(n) + " k=" + std::to_string(k);
    f.q(q, n, k);
    f.r(r, n, k);
    FUZZ_CHECK(fuzz::well_formed(q) && fuzz::well_formed(r), what);
    mpz_mul_2exp(check, q, k);
    mpz_add(check, check, r);
    FUZZ_CHECK(mpz_cmp(check, n) == 0, what + ": q*2^k + r != n");
    FUZZ_CHECK(mpz_cmpabs(r, bound) < 0, what + ": |r| >= 2^k");
    FUZZ_CHECK(remainder_sign(r, f.rsign), what + ": sign of r");
  }
}

// ---------------------------------------------------------------- 4
void gcd(fuzz::Bytes &in) {
  Z a, b, g, s, t, g2, s2, check, l, inv;
  fuzz::operand(in, a, kGcdLarge);
  fuzz::operand(in, b, kGcdLarge);
  if ((in.byte() & 3) == 0) {  // a common factor
    Z c;
    fuzz::operand(in, c, 64);
    mpz_mul(a, a, c);
    mpz_mul(b, b, c);
  }
  const std::string what = pair(a, b);
  mpz_gcdext(g, s, t, a, b);
  FUZZ_CHECK(fuzz::well_formed(g) && fuzz::well_formed(s) && fuzz::well_formed(t), what);
  mpz_gcd(g2, a, b);
  FUZZ_CHECK(mpz_cmp(g, g2) == 0 && mpz_sgn(g) >= 0, what + ": gcdext and gcd differ");
  if (mpz_sgn(g) == 0) {
    FUZZ_CHECK(mpz_sgn(a) == 0 && mpz_sgn(b) == 0, what + ": gcd 0");
  } else {
    FUZZ_CHECK(mpz_divisible_p(a, g) && mpz_divisible_p(b, g), what + ": g does not divide both");
  }
  Z tb;
  mpz_mul(check, s, a);
  mpz_mul(tb, t, b);
  mpz_add(check, check, tb);
  FUZZ_CHECK(mpz_cmp(check, g) == 0, what + ": s*a + t*b != g (s=" + fuzz::hex(s) + " t=" + fuzz::hex(t) + ")");
  mpz_gcdext(g2, s2, nullptr, a, b);
  FUZZ_CHECK(mpz_cmp(g2, g) == 0 && mpz_cmp(s2, s) == 0, what + ": s-only form differs");

  mpz_lcm(l, a, b);
  mpz_mul(check, l, g);
  Z ab;
  mpz_mul(ab, a, b);
  mpz_abs(ab, ab);
  FUZZ_CHECK(mpz_sgn(l) >= 0 && mpz_cmp(check, ab) == 0, what + ": lcm * gcd != |a*b|");

  if (mpz_cmpabs_ui(b, 1) > 0) {
    int ok = mpz_invert(inv, a, b);
    FUZZ_CHECK(ok == (mpz_cmp_ui(g, 1) == 0), what + ": invert's success");
    if (ok) {
      FUZZ_CHECK(mpz_sgn(inv) >= 0 && mpz_cmpabs(inv, b) < 0, what + ": inverse out of range");
      mpz_mul(check, a, inv);
      mpz_sub_ui(check, check, 1);
      FUZZ_CHECK(mpz_divisible_p(check, b), what + ": a * inverse != 1 mod b");
    }
  }
}

// ---------------------------------------------------------------- 5
void square_root(fuzz::Bytes &in) {
  Z a, x;
  fuzz::operand(in, x, kLarge / 2);
  const bool square = (in.byte() & 1) != 0;
  if (mpz_sgn(x) == 0) mpz_set_ui(x, 5);  // the kernel takes no zero
  if (square) {
    mpz_mul(a, x, x);
  } else {
    mpz_abs(a, x);
  }
  const mp_size_t n = a.z->_mp_size;
  const std::string what = "sqrt of " + fuzz::hex(a);

  Z s, r, check;
  mp_ptr sp = mpz_realloc(s, (n + 1) / 2);
  mp_ptr rp = mpz_realloc(r, n);
  mp_size_t rn = mpn_sqrtrem(sp, rp, a.z->_mp_d, n);
  mp_size_t sn = (n + 1) / 2;
  while (sn > 0 && sp[sn - 1] == 0) --sn;
  s.z->_mp_size = static_cast<int>(sn);
  FUZZ_CHECK(rn >= 0 && rn <= n && (rn == 0 || rp[rn - 1] != 0), what + ": remainder size");
  r.z->_mp_size = static_cast<int>(rn);
  mpz_mul(check, s, s);
  mpz_add(check, check, r);
  FUZZ_CHECK(mpz_cmp(check, a) == 0, what + ": s^2 + r != a");
  mpz_mul_2exp(check, s, 1);
  FUZZ_CHECK(mpz_cmp(r, check) <= 0, what + ": r > 2s");
  if (square) FUZZ_CHECK(rn == 0 && mpz_cmpabs(s, x) == 0, what + ": square not exact");
  FUZZ_CHECK((mpn_is_square(a.z->_mp_d, n) != 0) == (rn == 0), what + ": mpn_is_square disagrees");

  Z s2;
  mp_ptr s2p = mpz_realloc(s2, (n + 1) / 2);
  mp_size_t inexact = mpn_sqrtrem(s2p, nullptr, a.z->_mp_d, n);
  s2.z->_mp_size = static_cast<int>(sn);
  FUZZ_CHECK(mpz_cmp(s2, s) == 0 && (inexact != 0) == (rn != 0), what + ": remainder-free form differs");
}

// ---------------------------------------------------------------- 6
// r = x^k by squaring and multiplying.
void power(mpz_ptr r, mpz_srcptr x, unsigned long k) {
  Z base;
  mpz_set(base, x);
  mpz_set_ui(r, 1);
  for (; k != 0; k >>= 1) {
    if (k & 1) mpz_mul(r, r, base);
    if (k > 1) mpz_mul(base, base, base);
  }
}

void kth_root(fuzz::Bytes &in) {
  Z a, x;
  uint8_t kb = in.byte();
  unsigned long k = (kb & 0x80) ? 2 + in.word(2) % 5000 : 2 + kb % 70;
  const bool exact = (in.byte() & 1) != 0;
  if (exact) {
    fuzz::operand(in, x, 2 + kLarge / static_cast<mp_size_t>(k));
    mpz_abs(x, x);
    if (mpz_sgn(x) == 0) mpz_set_ui(x, 3);  // the kernel takes no zero
    power(a, x, k);
  } else {
    fuzz::operand(in, a, kLarge);
    mpz_abs(a, a);
    if (mpz_sgn(a) == 0) mpz_set_ui(a, 9);
  }
  const mp_size_t n = a.z->_mp_size;
  const std::string what = "root " + std::to_string(k) + " of " + fuzz::hex(a);

  const mp_size_t rootn = (n + static_cast<mp_size_t>(k) - 1) / static_cast<mp_size_t>(k);
  Z root, rem, check;
  mp_ptr rootp = mpz_realloc(root, rootn);
  mp_ptr remp = mpz_realloc(rem, n);
  mp_size_t remn = mpn_rootrem(rootp, remp, a.z->_mp_d, n, k);
  mp_size_t sn = rootn;
  while (sn > 0 && rootp[sn - 1] == 0) --sn;
  root.z->_mp_size = static_cast<int>(sn);
  FUZZ_CHECK(remn >= 0 && remn <= n && (remn == 0 || remp[remn - 1] != 0), what + ": remainder size");
  rem.z->_mp_size = static_cast<int>(remn);

  power(check, root, k);
  mpz_add(check, check, rem);
  FUZZ_CHECK(mpz_cmp(check, a) == 0, what + ": r^k + rem != a");
  mpz_add_ui(check, root, 1);
  power(check, check, k);
  FUZZ_CHECK(mpz_cmp(check, a) > 0, what + ": (r+1)^k <= a");
  if (exact) FUZZ_CHECK(remn == 0 && mpz_cmp(root, x) == 0, what + ": power not exact");

  Z root2;
  mp_ptr root2p = mpz_realloc(root2, rootn);
  mp_size_t inexact = mpn_rootrem(root2p, nullptr, a.z->_mp_d, n, k);
  root2.z->_mp_size = static_cast<int>(sn);
  FUZZ_CHECK(mpz_cmp(root2, root) == 0 && (inexact != 0) == (remn != 0), what + ": remainder-free form differs");
}

// ---------------------------------------------------------------- 7
void text(fuzz::Bytes &in) {
  Z a, back;
  fuzz::operand(in, a, kLarge);
  uint8_t sel = in.byte();
  int base = (sel & 0x80) ? -(2 + sel % 35) : 2 + sel % 61;
  const int abase = base < 0 ? -base : base;
  const std::string what = "base " + std::to_string(base) + " a=" + fuzz::hex(a);

  char *s = mpz_get_str(nullptr, base, a);
  FUZZ_CHECK(s != nullptr, what);
  const size_t len = std::strlen(s);
  const size_t digits = len - (s[0] == '-');
  const size_t estimate = mpz_sizeinbase(a, abase);
  FUZZ_CHECK(estimate == digits || estimate == digits + 1, what + ": sizeinbase " + std::to_string(estimate) +
                                                               " for " + std::to_string(digits) + " digits");
  FUZZ_CHECK(digits == 1 || s[len - digits] != '0', what + ": leading zero digit");
  FUZZ_CHECK(mpz_set_str(back, s, abase) == 0 && mpz_cmp(back, a) == 0, what + ": text does not read back");

  // Into a caller's buffer of the size the estimate promises.
  std::unique_ptr<char[]> buf(new char[estimate + 2]);
  FUZZ_CHECK(mpz_get_str(buf.get(), base, a) == buf.get() && std::strcmp(buf.get(), s) == 0,
             what + ": caller-buffer form differs");
  free_text(s);
}

// ---------------------------------------------------------------- 8
using u128 = unsigned __int128;

void fft_product(fuzz::Bytes &in) {
  uint8_t sel = in.byte();
  const bool square = (sel & 1) != 0;
  const mp_size_t min = square ? SQR_FFT_MIN : MUL_FFT_MIN;
  const mp_size_t na = min + static_cast<mp_size_t>(in.word(2) % static_cast<uint64_t>(2 * min));
  // b: as long as a, or shorter down to half the threshold (unbalanced).
  const mp_size_t nb =
      (sel & 2) ? na : min / 2 + static_cast<mp_size_t>(in.word(2) % static_cast<uint64_t>(na - min / 2 + 1));
  Z a, b, p;
  fuzz::operand(in, a, na, na);
  if (square) {
    mpz_mul(p, a, a);
  } else {
    fuzz::operand(in, b, nb, nb);
    mpz_mul(p, a, b);
  }
  mpz_srcptr bb = square ? static_cast<mpz_srcptr>(a) : static_cast<mpz_srcptr>(b);
  const std::string what = std::string(square ? "square" : "product") + " of " + std::to_string(na) + " x " +
                           std::to_string(square ? na : nb) + " limbs: " + pair(a, bb);
  FUZZ_CHECK(fuzz::well_formed(p), what);

  static const unsigned long primes[] = {0xffffffffffffffc5UL, 0x1fffffffffffffffUL, 4294967291UL};
  for (unsigned long m : primes) {
    u128 want = static_cast<u128>(mpz_fdiv_ui(a, m)) * mpz_fdiv_ui(bb, m) % m;
    FUZZ_CHECK(mpz_fdiv_ui(p, m) == static_cast<unsigned long>(want), what + ": residue mod " + std::to_string(m));
  }
  mp_limb_t low = a.z->_mp_d[0] * bb->_mp_d[0];
  FUZZ_CHECK(p.z->_mp_d[0] == low, what + ": low limb");
  FUZZ_CHECK(mpz_sgn(p) == mpz_sgn(a) * mpz_sgn(bb), what + ": sign");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  fuzz::Bytes in(data, size);
  switch (in.byte() % 9) {
    case 0: product_quotient(in); break;
    case 1: division(in); break;
    case 2: division_limb(in); break;
    case 3: division_2exp(in); break;
    case 4: gcd(in); break;
    case 5: square_root(in); break;
    case 6: kth_root(in); break;
    case 7: text(in); break;
    default: fft_product(in); break;
  }
  return 0;
}
