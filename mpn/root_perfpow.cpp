// Perfect powers: is the number N = +-a equal to x^k for some integer x and
// some k >= 2?
//
// 1. Powers of two.  With twos = the index of a's lowest set bit, twos = 1
//    rules a power out (the exponent of 2 in x^k is a multiple of k).  A
//    number that is exactly 2^twos is a power (2^twos = 4^(twos/2) or
//    8^(twos/3), ...), except -2^twos when twos is a power of two: a
//    negative power needs an odd exponent k > 1 dividing twos.  Otherwise
//    the twos are shifted out and g = twos.
//
// 2. Trial division of the odd part by the first 100, 500 or 1000 odd
//    primes, for numbers of at most 20, at most 100 and more limbs.  The
//    primes are grouped so that each group's product is below 2^62; one
//    four-limb-fold remainder by the product serves every prime of the
//    group, and p divides that remainder r exactly when
//    r p^-1 mod 2^64 <= floor((2^64 - 1)/p).  For each prime found its
//    multiplicity e is divided out (mpn_remove_factor) and g becomes e, or
//    gcd(g, e): every exponent k must divide g, so g = 1 ends the test,
//    and when nothing remains N is a power unless it is negative with g a
//    power of two (no odd k > 1 divides g).  The remainder of the same
//    group is then recomputed for the quotient and the scan goes on.  A
//    prime that divides only once (one remainder modulo p^2) ends the
//    test before any division: on a random number that is the usual way
//    out.
//
// 3. What remains has no prime factor up to the last prime tried, so its
//    k-th root exceeds that prime p_t and k <= nb / log2 p_t for a number of
//    nb bits: the exponents to try are the primes below
//    dmax = floor(nb factor + 1e-9) + 1 (factor = 1/log2 of the 100th, 500th
//    and 1000th odd prime), and only those dividing g when g > 0, and only
//    odd ones for a negative N.  A prime exponent suffices: x^k = (x^(k/p))^p.
//
// 4. For each prime p the candidate root comes from 2-adic arithmetic: with
//    y = a^-1 mod 2^((nb + 3)/2), an odd p has exactly one r with
//    r^p y = 1 (a 2-adic p-th root of a), taken on 1 + (nb - 1)/p bits,
//    the most a p-th root of an nb-bit number can have; p = 2 has the
//    roots +-r of r^2 y = 1 modulo 2^((nb + 1)/2) when a = 1 mod 8.  Each
//    candidate is checked by mpn_pow_equals: cheap comparisons of x^p with
//    a modulo B, B^2, B^4, ..., a bit-length test, and only then the full
//    power.
//
// 5. The 2-adic root always agrees with a in its low bits, so on a number
//    that is not a power the low comparisons of step 4 pass up to the
//    root's own precision and cost a few powers of root size per exponent.
//    Before them each candidate x meets a test on the other end of the
//    number: x^p = a needs p log2 x = log2 a.  Both logarithms are taken
//    from the top 53 bits (an integer part that is exact and a fraction
//    within 2^-51), so for a true root the difference stays below
//    (p + 1) 2^-50; a candidate whose difference exceeds (p + 1) 2^-40 is
//    rejected at once.  On a random number this ends almost every
//    exponent after the 2-adic root, and no power is ever rejected.
//
// 6. Before the roots, when every prime below dmax is to be tried, the
//    exponents below PERFPOW_FILTER_EXPONENTS, whose 2-adic roots are
//    long, are screened by power residues: first modulo the trial primes,
//    whose residues the trial division left behind (free), then for the
//    few exponents left by mpn/root_perfpow_filter.cpp (whole remainders).
//    Exponents whose root has at most FLOAT_ROOT_BITS bits are screened
//    from the top: 2^(log2(a)/p) in floating point must be next to an
//    integer.  And y is computed lazily, on the limbs that the first
//    exponent to get through needs (the exponents grow, so the later ones
//    need fewer).

#include "mpn/mod_fold.h"
#include "mpn/root.h"
#include "mpn/thresholds.h"
#include "zrv-impl.h"

#include <array>
#include <cmath>
#include <cstdint>

using namespace zrv;

namespace {

// ------------------------------------------------ trial-division table

constexpr int TRIAL_PRIMES = 1002;  // odd primes from 3
constexpr limb GROUP_PRODUCT_LIMIT = limb(1) << 62;  // the four-limb fold's bound on b

struct TrialPrime {
  limb p;
  limb inverse;  // p^-1 mod 2^64
  limb limit;    // floor((2^64 - 1)/p)
  limb recip;    // floor(2^64 / p) + 1: x mod p for x < 2^32 by two products
};

struct TrialGroup {
  limb product;
  FoldPre<5> fold;     // four-limb-fold precomputation of product
  uint32_t first_count;  // index of the first prime << 8 | number of primes
};

constexpr std::array<limb, TRIAL_PRIMES> first_odd_primes() {
  std::array<limb, TRIAL_PRIMES> out{};
  int n = 0;
  for (limb c = 3; n < TRIAL_PRIMES; c += 2) {
    bool prime = true;
    for (int i = 0; i < n && out[i] * out[i] <= c; ++i)
      if (c % out[i] == 0) {
        prime = false;
        break;
      }
    if (prime) out[n++] = c;
  }
  return out;
}

constexpr limb limb_inverse_of(limb p) {
  limb x = p;  // correct to 3 bits for odd p; each step doubles
  for (int i = 0; i < 5; ++i) x *= 2 - p * x;
  return x;
}

constexpr std::array<TrialPrime, TRIAL_PRIMES> make_trial_primes() {
  const auto ps = first_odd_primes();
  std::array<TrialPrime, TRIAL_PRIMES> out{};
  for (int i = 0; i < TRIAL_PRIMES; ++i) out[i] = {ps[i], limb_inverse_of(ps[i]), ~limb(0) / ps[i], ~limb(0) / ps[i] + 1};
  return out;
}

constexpr auto TRIAL = make_trial_primes();

constexpr int count_groups() {
  int groups = 0;
  limb product = 1;
  for (int i = 0; i < TRIAL_PRIMES; ++i) {
    if (i == 0 || product > (GROUP_PRODUCT_LIMIT - 1) / TRIAL[i].p) {
      ++groups;
      product = 1;
    }
    product *= TRIAL[i].p;
  }
  return groups;
}

constexpr int TRIAL_GROUPS = count_groups();

constexpr std::array<TrialGroup, TRIAL_GROUPS> make_trial_groups() {
  std::array<TrialGroup, TRIAL_GROUPS> out{};
  int g = -1;
  limb product = 1;
  for (int i = 0; i < TRIAL_PRIMES; ++i) {
    if (i == 0 || product > (GROUP_PRODUCT_LIMIT - 1) / TRIAL[i].p) {
      ++g;
      product = 1;
      out[g].first_count = static_cast<uint32_t>(i) << 8;
    }
    product *= TRIAL[i].p;
    out[g].product = product;
    ++out[g].first_count;
  }
  for (auto &group : out) group.fold = fold_precompute<5>(group.product);
  return out;
}

constexpr auto GROUPS = make_trial_groups();

// Every group's fold sums fit in two limbs: 1 + R_1 + ... + R_5 <= B.
static_assert([] {
  for (const auto &group : GROUPS) {
    u128 sum = 1;
    for (int i = 1; i <= 5; ++i) sum += group.fold.R[i];
    if (sum > (u128(1) << 64) || group.product >= GROUP_PRODUCT_LIMIT) return false;
  }
  return true;
}());
static_assert(TRIAL[0].p == 3 && TRIAL[99].p == 547 && TRIAL[499].p == 3581 && TRIAL[999].p == 7927);

// The group of every trial prime.
constexpr std::array<uint8_t, TRIAL_PRIMES> GROUP_OF = [] {
  static_assert(TRIAL_GROUPS <= 256);
  std::array<uint8_t, TRIAL_PRIMES> out{};
  for (int g = 0; g < TRIAL_GROUPS; ++g)
    for (uint32_t k = 0; k < (GROUPS[g].first_count & 0xff); ++k)
      out[(GROUPS[g].first_count >> 8) + k] = static_cast<uint8_t>(g);
  return out;
}();

// ------------------------------------- exponent screen by the trial primes
//
// When the trial division finds nothing, the remainders of the number by
// every group of trial primes are at hand, and with them its residue
// modulo every trial prime q.  A p-th power has a^((q-1)/p) = 1 (mod q)
// for each q = 1 (mod p) that does not divide it, so those residues rule
// out most small exponents for free, before the power-residue screen of
// mpn/root_perfpow_filter.cpp takes whole remainders for the ones left.
// Each exponent gets the first few trial primes of its residue class; a
// random number fails the first one with probability 1 - 1/p.

constexpr int SCREEN_PRIMES_PER_EXPONENT = 6;

struct ExponentScreen {
  uint16_t p;
  uint8_t count;
  uint16_t trial[SCREEN_PRIMES_PER_EXPONENT];  // indices into TRIAL, ascending
};

constexpr int count_screen_exponents() {
  int c = 0;
  for (unsigned p = 2; p < PERFPOW_FILTER_EXPONENTS; ++p) {
    bool prime = true;
    for (unsigned d = 2; d * d <= p; ++d) prime = prime && p % d != 0;
    c += prime;
  }
  return c;
}

constexpr int SCREEN_EXPONENTS = count_screen_exponents();

constexpr std::array<ExponentScreen, SCREEN_EXPONENTS> SCREEN = [] {
  std::array<ExponentScreen, SCREEN_EXPONENTS> out{};
  int c = 0;
  for (unsigned p = 2; p < PERFPOW_FILTER_EXPONENTS; ++p) {
    bool prime = true;
    for (unsigned d = 2; d * d <= p; ++d) prime = prime && p % d != 0;
    if (!prime) continue;
    ExponentScreen e{static_cast<uint16_t>(p), 0, {}};
    for (int j = 0; j < TRIAL_PRIMES && e.count < SCREEN_PRIMES_PER_EXPONENT; ++j)
      if ((TRIAL[j].p - 1) % p == 0) e.trial[e.count++] = static_cast<uint16_t>(j);
    out[c++] = e;
  }
  return out;
}();

// x mod q for x < 2^32, q a trial prime.
inline limb mod_trial(limb x, const TrialPrime &q) { return limb((u128(q.recip * x) * q.p) >> 64); }

// b^e mod q for b < q.
limb pow_mod_trial(limb b, limb e, const TrialPrime &q) {
  limb r = 1;
  for (; e != 0; e >>= 1) {
    if (e & 1) r = mod_trial(r * b, q);
    b = mod_trial(b * b, q);
  }
  return r;
}

// Sets bit p of `excluded` for the prime exponents p < min(dmax,
// PERFPOW_FILTER_EXPONENTS) that the residues modulo the first `primes`
// trial primes rule out; rem holds the number's remainder by every group
// of those primes.
void screen_by_trial_residues(const limb *rem, int primes, limb dmax, perfpow_exponent_set &excluded) {
  for (const ExponentScreen &e : SCREEN) {
    if (e.p >= dmax) break;
    for (int k = 0; k < e.count && e.trial[k] < primes; ++k) {
      const TrialPrime &q = TRIAL[e.trial[k]];
      const limb r = rem[GROUP_OF[e.trial[k]]] % q.p;
      if (r != 0 && pow_mod_trial(r, (q.p - 1) / e.p, q) != 1) {
        excluded[e.p] = true;
        break;
      }
    }
  }
}

// Primes tried and the exponent-bound factors (1/log2 of the last prime
// tried) by size class.
constexpr int CLASS_PRIMES[3] = {100, 500, 1000};
constexpr double CLASS_FACTOR[3] = {0.109945722819362, 0.0847016403115322, 0.0772048195144415};

inline mp_bitcnt_t bit_length(mp_srcptr p, mp_size_t n) {
  return static_cast<mp_bitcnt_t>(n) * LIMB_BITS - static_cast<mp_bitcnt_t>(count_leading_zeros(p[n - 1]));
}

inline bool power_of_two(limb x) { return (x & (x - 1)) == 0; }

// Result when nothing but the factors behind g is left: N = +-x^g'.
inline int power_with_exponents(limb g, bool negative) { return !(negative && power_of_two(g)); }

// Keeps the top bits of {x, xn} below bit `bits` and normalizes.
mp_size_t mask_bits(mp_ptr x, mp_size_t xn, mp_bitcnt_t bits) {
  const mp_size_t keep = static_cast<mp_size_t>((bits + 63) / 64);
  if (keep < xn) xn = keep;
  if (bits % 64 != 0 && keep == xn) x[xn - 1] &= (limb(1) << (bits % 64)) - 1;
  return normalize(x, xn);
}

// log2 of {p, n} as an exact integer part and a fraction in [0, 1) taken
// from the top 53 bits (error below 2^-51).
struct log2_parts {
  mp_bitcnt_t whole;
  double frac;
};

log2_parts approx_log2(mp_srcptr p, mp_size_t n) {
  const unsigned lz = static_cast<unsigned>(count_leading_zeros(p[n - 1]));
  limb top = p[n - 1] << lz;
  if (lz != 0 && n > 1) top |= p[n - 2] >> (LIMB_BITS - lz);
  const double m = std::ldexp(static_cast<double>(top >> 11), -52);  // in [1, 2)
  return {static_cast<mp_bitcnt_t>(n) * LIMB_BITS - lz - 1, std::log2(m)};
}

// False only when x^k != a for certain: |k log2 x - log2 a| is far beyond
// the error of the two approximations.
bool root_magnitude_fits(mp_srcptr a, mp_size_t n, mp_srcptr x, mp_size_t xn, limb k) {
  if (k > (limb(1) << 50)) return true;  // no double has room for the test
  const log2_parts la = approx_log2(a, n), lx = approx_log2(x, xn);
  const __int128 whole = static_cast<__int128>(k) * lx.whole - static_cast<__int128>(la.whole);
  const double kd = static_cast<double>(k);
  // The fractions contribute k lx.frac - la.frac, inside (-1, k).
  if (whole > 1 || whole < -static_cast<__int128>(k) - 1) return false;
  const double diff = static_cast<double>(whole) + kd * lx.frac - la.frac;
  return std::fabs(diff) <= (kd + 1) * 0x1p-40;
}

// Roots of at most this many bits are screened from the top before any
// 2-adic arithmetic (see root_near_integer).
constexpr mp_bitcnt_t FLOAT_ROOT_BITS = 40;

// False only when a = x^p is impossible for an integer x below
// 2^FLOAT_ROOT_BITS: with log2 a = whole + frac (la), x would be
// 2^(whole/p + frac/p), and y = 2^(q + (r + frac)/p), q = floor(whole/p),
// r = whole mod p, has a relative error below 2^-50 (the logarithm's
// 2^-51, the quotients' and exp2's roundings), so an absolute one below
// 2^-10.  A y farther than 2^-6 from every integer is no root.
bool root_near_integer(const log2_parts &la, limb p) {
  const double f = static_cast<double>(la.whole % p) / static_cast<double>(p) + la.frac / static_cast<double>(p);
  const double y = std::ldexp(std::exp2(f), static_cast<int>(la.whole / p));
  return std::fabs(y - std::nearbyint(y)) <= 0x1p-6;
}

// The candidate x (xn limbs, normalized) as a k-th root of a: the magnitude
// test first, then the exact check.
int candidate_is_root(mp_srcptr a, mp_size_t n, mp_bitcnt_t nb, mp_srcptr x, mp_size_t xn, limb k) {
  return root_magnitude_fits(a, n, x, xn, k) && mpn_pow_equals(a, n, nb, x, xn, k);
}

// The exponent search of mpn_perfect_power_search; trial_rem, when not
// null, holds the remainders of {a, n} by the products of the groups of
// the first trial_primes trial primes (none of which divides a).
int perfect_power_search_with(mp_srcptr a, mp_size_t n, limb dmax, limb g, mp_bitcnt_t nb, int negative,
                              const limb *trial_rem, int trial_primes) {
  ZRV_ASSERT(n >= 1 && (a[0] & 1) && a[n - 1] != 0);
  TmpScope tmp;
  // y = a^-1 mod 2^f.  The exponent p reads y on the limbs of its root's
  // precision (all yn for p = 2, ceil((1 + (nb - 1)/p) / 64) for odd p),
  // and the exponents come in increasing order, so y is computed when the
  // first exponent that gets past the screen needs it, on just its limbs:
  // when the screen removes every small exponent, the inverse is a few
  // limbs long instead of half the number.  A shorter inverse is the
  // longer one's low part, so every root is the same.
  const mp_bitcnt_t f = (nb + 3) / 2;
  const mp_size_t yn = static_cast<mp_size_t>((f + 63) / 64);
  mp_ptr y = ZRV_TMP_LIMBS(tmp, yn);
  mp_size_t y_ready = 0;
  auto need_inverse = [&](limb p) {
    const mp_size_t want =
        p == 2 ? yn : std::min(yn, static_cast<mp_size_t>((1 + (nb - 1) / p + 63) / 64));
    if (want <= y_ready) return;
    TmpScope inv;
    mpn_inverse_mod_bpow(y, a, want, ZRV_TMP_LIMBS(inv, mpn_inverse_mod_bpow_scratch(want)));
    if (want == yn && f % 64 != 0) y[yn - 1] &= (limb(1) << (f % 64)) - 1;
    y_ready = want;
  };

  const log2_parts la = approx_log2(a, n);
  zrv_prime_sieve ps;
  __zrv_prime_sieve_init(&ps);
  limb p = __zrv_prime_sieve_next(&ps);
  if (negative) p = __zrv_prime_sieve_next(&ps);  // even exponents cannot give a negative number
  const limb stop = g > 0 ? std::min(dmax, g + 1) : dmax;
  // With every prime below dmax to try, the power-residue screen removes
  // most small exponents before their (costly) roots; with g > 0 only its
  // few prime factors are tried and the screen would not pay.
  perfpow_exponent_set excluded;
  const bool screened = g == 0 && n >= PERFPOW_FILTER_MIN;
  if (screened) {
    if (trial_rem != nullptr) screen_by_trial_residues(trial_rem, trial_primes, stop, excluded);
    perfect_power_exponent_filter(a, n, stop, excluded);
  }
  for (; p < stop; p = __zrv_prime_sieve_next(&ps)) {
    if (g > 0 && g % p != 0) continue;
    if (screened && p < PERFPOW_FILTER_EXPONENTS && excluded[p]) continue;
    if (1 + (nb - 1) / p <= FLOAT_ROOT_BITS && !root_near_integer(la, p)) continue;
    need_inverse(p);
    if (mpn_is_kth_power(a, n, nb, y, p)) return 1;
  }
  return 0;
}

// True when no exponent is left: every prime p dividing g is one that
// {w, wn} (odd) certainly is not a p-th power of, by the power-residue
// tests, or 2 for a negative number.  False when g has a prime factor at
// or above PERFPOW_FILTER_EXPONENTS, which the tests do not cover.
bool exponents_ruled_out(mp_srcptr w, mp_size_t wn, limb g, bool negative) {
  for (const ExponentScreen &e : SCREEN) {
    if (g == 1) return true;
    if (g % e.p != 0) continue;
    while (g % e.p == 0) g /= e.p;
    if (!(negative && e.p == 2) && !perfect_power_exponent_ruled_out(w, wn, e.p)) return false;
  }
  return g == 1;
}

}  // namespace

extern "C" {

int __zrvn_pow_equals(mp_srcptr a, mp_size_t n, mp_bitcnt_t nb, mp_srcptr x, mp_size_t xn, mp_limb_t k) noexcept {
  ZRV_ASSERT(n >= 1 && xn >= 1 && a[n - 1] != 0 && x[xn - 1] != 0 && k >= 2);
  if (xn == 1 && x[0] == 1) return 0;
  TmpScope tmp;
  // Low limbs first: x^k mod B^i against a mod B^i, i = 1, 2, 4, ...  A
  // candidate that is not the root almost always fails at the first i
  // beyond its 2-adic precision, and the search calls this once per
  // candidate exponent (thousands of times on a large number), so a
  // rejection must cost O(i), not O(n): the buffers start small, grow once
  // to the largest i the loop can reach (n/2), and only the i limbs a
  // check reads are set up.
  constexpr mp_size_t small = 8;
  mp_size_t cap = small, ready = 0;  // xe holds x zero-extended to `ready` limbs
  mp_ptr xe = ZRV_TMP_LIMBS(tmp, small), xk = ZRV_TMP_LIMBS(tmp, small),
         pt = ZRV_TMP_LIMBS(tmp, mpn_pow_low_scratch(small));
  for (mp_size_t i = 1; i < 1 + n / 2; i *= 2) {
    if (i > cap) {
      cap = n / 2;
      mp_ptr grown = ZRV_TMP_LIMBS(tmp, cap);
      mpn_copyi(grown, xe, ready);
      xe = grown;
      xk = ZRV_TMP_LIMBS(tmp, cap);
      pt = ZRV_TMP_LIMBS(tmp, mpn_pow_low_scratch(cap));
    }
    const mp_size_t xc = std::min(xn, i);
    if (ready < xc) mpn_copyi(xe + ready, x + ready, xc - ready);
    if (std::max(ready, xc) < i) mpn_zero(xe + std::max(ready, xc), i - std::max(ready, xc));
    ready = i;
    mpn_pow_low(xk, xe, &k, 1, i, pt);
    if (mpn_cmp(xk, a, i) != 0) return 0;
  }
  // x^k has between k y + 1 and k (y + 1) bits, y = bitlen(x) - 1.
  const mp_bitcnt_t y = bit_length(x, xn) - 1;
  const u128 ky1 = u128(k) * y - 1;
  if ((ky1 >> 64) != 0 || limb(ky1) > nb - 1) return 0;
  const mp_bitcnt_t size = limb(ky1) + k;
  ZRV_ASSERT_ALWAYS(size >= k);
  const mp_size_t tn = 2 + static_cast<mp_size_t>(size / 64);
  mp_ptr r = ZRV_TMP_LIMBS(tmp, tn), t = ZRV_TMP_LIMBS(tmp, tn);
  const mp_size_t rn = mpn_pow_limb_vec(r, x, xn, k, t);
  return rn == n && mpn_cmp(r, a, n) == 0;
}

int __zrvn_is_kth_power(mp_srcptr a, mp_size_t n, mp_bitcnt_t nb, mp_srcptr y, mp_limb_t p) noexcept {
  TmpScope tmp;
  if (p == 2) {
    const mp_bitcnt_t bits = (nb + 1) / 2;
    const mp_size_t rn = 1 + static_cast<mp_size_t>((bits + 1) / 64);
    mp_ptr r = ZRV_TMP_LIMBS(tmp, rn);
    mp_ptr scratch = ZRV_TMP_LIMBS(tmp, mpn_sqrt_inv_2adic_scratch(bits));
    if (!mpn_sqrt_inv_2adic(r, y, bits, scratch)) return 0;
    mp_size_t xn = mask_bits(r, rn, bits);
    if (xn != 0 && candidate_is_root(a, n, nb, r, xn, 2)) return 1;
    mpn_neg(r, r, rn);  // the other root, 2^bits - r
    xn = mask_bits(r, rn, bits);
    return xn != 0 && candidate_is_root(a, n, nb, r, xn, 2);
  }
  const mp_bitcnt_t bits = 1 + (nb - 1) / p;
  const mp_size_t rn = static_cast<mp_size_t>((bits + 63) / 64);
  mp_ptr r = ZRV_TMP_LIMBS(tmp, rn);
  mp_ptr scratch = ZRV_TMP_LIMBS(tmp, mpn_root_inv_2adic_scratch(rn));
  mpn_root_inv_2adic(r, y, rn, p, scratch);
  const mp_size_t xn = mask_bits(r, rn, bits);
  return xn != 0 && candidate_is_root(a, n, nb, r, xn, p);
}

int __zrvn_perfect_power_search(mp_srcptr a, mp_size_t n, mp_limb_t dmax, mp_limb_t g, mp_bitcnt_t nb,
                                int negative) noexcept {
  return perfect_power_search_with(a, n, dmax, g, nb, negative, nullptr, 0);
}

int __zrvn_is_perfect_power(mp_srcptr a, mp_size_t n) noexcept {
  if (n == 0) return 1;
  const bool negative = n < 0;
  mp_size_t un = negative ? -n : n;
  ZRV_ASSERT(a[un - 1] != 0);
  if (un == 1 && a[0] == 1) return 1;

  // 1. The power of two.
  mp_size_t zl = 0;
  while (a[zl] == 0) ++zl;
  const unsigned tz = static_cast<unsigned>(count_trailing_zeros(a[zl]));
  const limb twos = static_cast<limb>(zl) * LIMB_BITS + tz;
  if (twos == 1) return 0;
  if (twos > 0 && zl == un - 1 && power_of_two(a[zl])) return power_with_exponents(twos, negative);
  TmpScope tmp;
  mp_ptr w = ZRV_TMP_LIMBS(tmp, un - zl);
  mp_size_t wn = un - zl;
  if (tz != 0) {
    mpn_rshift(w, a + zl, wn, tz);
    wn -= w[wn - 1] == 0;
  } else {
    mpn_copyi(w, a + zl, wn);
  }
  limb g = twos;

  // 2. Trial division by groups of small primes.  rem[gi] keeps each
  //    group's remainder for the exponent screen.  A prime found to divide
  //    w only once makes g = 1, so one remainder modulo p^2 settles the
  //    common case before any division.  Once g > 0 only its prime factors
  //    can be exponents; when a group has passed and the power-residue
  //    tests rule out every one of them, the rest of the trial division
  //    is not needed (checked once for each new g).
  const int cls = (wn > 20) + (wn > 100);
  const int primes = CLASS_PRIMES[cls];
  limb rem[TRIAL_GROUPS];
  limb g_checked = 0;
  for (int gi = 0; gi < TRIAL_GROUPS && static_cast<int>(GROUPS[gi].first_count >> 8) < primes; ++gi) {
    const TrialGroup &group = GROUPS[gi];
    const int first = static_cast<int>(group.first_count >> 8);
    const int last = std::min(first + static_cast<int>(group.first_count & 0xff), primes);
    limb r = mod_1_fold4(w, wn, group.fold);
    for (int j = first; j < last; ++j) {
      const TrialPrime &tp = TRIAL[j];
      if (r * tp.inverse > tp.limit) continue;
      if (mpn_mod_1(w, wn, tp.p * tp.p) != 0) return 0;  // multiplicity 1
      const limb e = mpn_remove_factor(w, &wn, w, wn, tp.p, ~mp_bitcnt_t(0));
      g = g == 0 ? e : mpn_gcd_1(&g, 1, e);
      if (g == 1) return 0;
      if (wn == 1 && w[0] == 1) return power_with_exponents(g, negative);
      r = mod_1_fold4(w, wn, group.fold);
    }
    rem[gi] = r;
    if (g != 0 && g != g_checked && wn >= PERFPOW_FILTER_MIN) {
      if (exponents_ruled_out(w, wn, g, negative)) return 0;
      g_checked = g;
    }
  }

  // 3. Prime exponents below the bound.
  const mp_bitcnt_t nb = bit_length(w, wn);
  const limb dmax = static_cast<limb>(static_cast<double>(nb) * CLASS_FACTOR[cls] + 1e-9) + 1;
  return perfect_power_search_with(w, wn, dmax, g, nb, negative, g == 0 ? rem : nullptr, primes);
}

}  // extern "C"
