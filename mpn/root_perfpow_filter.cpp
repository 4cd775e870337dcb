// Power-residue filter for the exponents of the perfect-power search.
//
// If a = x^p and q is a prime with q = 1 (mod p) that does not divide a,
// then a^((q-1)/p) = x^(q-1) = 1 (mod q).  For a number that is not a
// power, a mod q is a p-th power residue modulo q with probability about
// 1/p, so a few such primes q rule an exponent p out for the price of a
// few residues, where the 2-adic p-th root that they save costs about
// log2 p products of root size.  Those roots are expensive for the small
// exponents (at 10^5 digits the primes below 100 take most of the time of
// a non-power), so the filter covers the primes p below
// PERFPOW_FILTER_EXPONENTS:
//
//  - the moduli: for each odd prime p below the limit, the first primes of
//    the form q = 2kp + 1 (three for p < 100, two above), all below 2^16;
//  - every pair (p, q) of a prime p below the limit dividing q - 1 is a
//    test, so p = 2 (every odd q: a quadratic-residue test), 3, 5, 7, ...
//    gather many tests without moduli of their own;
//  - the moduli are packed four to a limb in the order of the exponents
//    that chose them, so the exponents below the search's bound need only
//    a prefix of them; one mpn_mod_1 of a by each packed product gives four
//    residues, taken only when a test of a still open exponent needs one
//    (the caller may have excluded most exponents already), and the small
//    powers reduce by a stored reciprocal.
//
// Everything but the residues and the small powers is a table built at
// compile time.  An exponent that fails one test is excluded; a modulus
// that divides a tells nothing and is skipped.  The filter only ever
// removes exponents for which a is certainly not a power, so the search
// gives the same answers with it as without it.

#include "mpn/prime_small.h"
#include "mpn/root.h"

#include <algorithm>
#include <array>
#include <cstdint>

using namespace zrv;

namespace {

// Prime test of every number the tables consider (2, or odd).
constexpr bool small_prime(uint32_t x) { return x == 2 || (x % 2 == 1 && x > 1 && isprime_small(x)); }

// The primes below the limit: the exponents the filter speaks about.
constexpr size_t count_exponents() {
  size_t c = 0;
  for (uint32_t p = 2; p < PERFPOW_FILTER_EXPONENTS; ++p) c += small_prime(p);
  return c;
}

constexpr size_t NEXPONENTS = count_exponents();

constexpr std::array<uint16_t, NEXPONENTS> EXPONENTS = [] {
  std::array<uint16_t, NEXPONENTS> e{};
  size_t c = 0;
  for (uint32_t p = 2; p < PERFPOW_FILTER_EXPONENTS; ++p)
    if (small_prime(p)) e[c++] = static_cast<uint16_t>(p);
  return e;
}();

constexpr unsigned moduli_wanted(uint32_t p) { return p < 100 ? 3 : 2; }

// The moduli in the order of the exponents that chose them (no repeats),
// and for each exponent the number of moduli chosen up to and including
// its own: the moduli that the exponents below a bound need form a prefix.
struct moduli_selection {
  std::array<uint32_t, 3 * NEXPONENTS> q{};
  std::array<uint16_t, NEXPONENTS> end{};
  size_t n = 0;
};

constexpr moduli_selection SELECTION = [] {
  moduli_selection s;
  for (size_t e = 0; e < NEXPONENTS; ++e) {
    const uint32_t p = EXPONENTS[e];
    for (uint32_t q = 2 * p + 1, found = 0; p != 2 && found < moduli_wanted(p); q += 2 * p) {
      if (!small_prime(q)) continue;
      ++found;
      bool present = false;
      for (size_t i = 0; i < s.n; ++i) present = present || s.q[i] == q;
      if (!present) s.q[s.n++] = q;
    }
    s.end[e] = static_cast<uint16_t>(s.n);
  }
  return s;
}();

constexpr size_t NMODULI = SELECTION.n;

constexpr std::array<uint32_t, NMODULI> MODULI = [] {
  std::array<uint32_t, NMODULI> m{};
  for (size_t i = 0; i < NMODULI; ++i) m[i] = SELECTION.q[i];
  return m;
}();

// floor(2^64 / q) + 1: x mod q for x < 2^32 from two products.
constexpr std::array<uint64_t, NMODULI> RECIPROCALS = [] {
  std::array<uint64_t, NMODULI> r{};
  for (size_t i = 0; i < NMODULI; ++i) r[i] = ~uint64_t(0) / MODULI[i] + 1;
  return r;
}();

inline uint32_t mod_small(uint64_t x, size_t qi) {
  const uint64_t low = RECIPROCALS[qi] * x;
  return static_cast<uint32_t>((static_cast<unsigned __int128>(low) * MODULI[qi]) >> 64);
}

// Products of four consecutive moduli (fewer in the last one).
constexpr size_t NGROUPS = (NMODULI + 3) / 4;

constexpr std::array<limb, NGROUPS> GROUPS = [] {
  std::array<limb, NGROUPS> g{};
  for (size_t i = 0; i < NGROUPS; ++i) {
    limb prod = 1;
    for (size_t j = 4 * i; j < 4 * i + 4 && j < NMODULI; ++j) prod *= MODULI[j];
    g[i] = prod;
  }
  return g;
}();

static_assert(MODULI[NMODULI - 1] < (uint32_t(1) << 16), "four moduli per limb");

// The tests: (p, index of q) for every prime p below the limit with
// p | q - 1.
struct residue_test {
  uint16_t p;
  uint16_t qi;
};

constexpr size_t build_tests(residue_test *out) {
  size_t count = 0;
  for (size_t i = 0; i < NMODULI; ++i)
    for (uint16_t p : EXPONENTS)
      if ((MODULI[i] - 1) % p == 0) {
        if (out) out[count] = {p, static_cast<uint16_t>(i)};
        ++count;
      }
  return count;
}

constexpr size_t NTESTS = build_tests(nullptr);

constexpr std::array<residue_test, NTESTS> TESTS = [] {
  std::array<residue_test, NTESTS> t{};
  build_tests(t.data());
  return t;
}();

// b^e mod q_i for b < q_i < 2^16.
uint32_t pow_mod_small(uint32_t b, uint32_t e, size_t qi) {
  uint64_t r = 1, x = b;
  for (; e != 0; e >>= 1) {
    if (e & 1) r = mod_small(r * x, qi);
    x = mod_small(x * x, qi);
  }
  return static_cast<uint32_t>(r);
}

}  // namespace

namespace zrv {

void perfect_power_exponent_filter(mp_srcptr a, mp_size_t n, limb dmax, perfpow_exponent_set &excluded) {
  // The exponents below min(dmax, the limit) and the prefix of moduli they
  // chose.
  const limb bound = std::min<limb>(dmax, PERFPOW_FILTER_EXPONENTS);
  size_t e = 0;
  while (e < NEXPONENTS && EXPONENTS[e] < bound) ++e;
  if (e == 0) return;
  const size_t nmoduli = SELECTION.end[e - 1];
  // The residues of a group of four moduli come from one remainder of the
  // whole number, taken only when a test of a still open exponent needs
  // one of them: exponents that are already excluded cost nothing.
  std::array<uint32_t, NMODULI> residue;
  std::array<bool, NGROUPS> have{};
  for (const residue_test &t : TESTS) {
    if (t.qi >= nmoduli) break;  // the tests are in the order of the moduli
    if (t.p >= bound || excluded[t.p]) continue;
    const size_t g = t.qi / 4;
    if (!have[g]) {
      const limb r = mpn_mod_1(a, n, GROUPS[g]);
      for (size_t j = 4 * g; j < 4 * g + 4 && j < NMODULI; ++j) residue[j] = static_cast<uint32_t>(r % MODULI[j]);
      have[g] = true;
    }
    const uint32_t r = residue[t.qi];
    if (r != 0 && pow_mod_small(r, (MODULI[t.qi] - 1) / t.p, t.qi) != 1) excluded[t.p] = true;
  }
}

bool perfect_power_exponent_ruled_out(mp_srcptr a, mp_size_t n, limb p) {
  if (p >= PERFPOW_FILTER_EXPONENTS) return false;
  // The tests of p in the order of the moduli; the residues of a group of
  // four come from one remainder, taken when first needed.
  size_t have = NGROUPS;
  std::array<uint32_t, 4> residue{};
  for (const residue_test &t : TESTS) {
    if (t.p != p) continue;
    const size_t g = t.qi / 4;
    if (g != have) {
      const limb r = mpn_mod_1(a, n, GROUPS[g]);
      for (size_t j = 4 * g; j < 4 * g + 4 && j < NMODULI; ++j) residue[j - 4 * g] = static_cast<uint32_t>(r % MODULI[j]);
      have = g;
    }
    const uint32_t r = residue[t.qi - 4 * g];
    if (r != 0 && pow_mod_small(r, (MODULI[t.qi] - 1) / t.p, t.qi) != 1) return true;
  }
  return false;
}

}  // namespace zrv
