// The next prime: a sieve over the gap above n with the small primes, then
// the probable-prime test on the survivors.
//
// Method of mpz_nextprime(p, n).
//   1. n < 2: 2.  Otherwise start at the odd number after n; 3, 5 and 7
//      are returned at once.
//   2. L = min(floor(bits(p)/2), 166) sieving primes (the odd primes from 3,
//      at most 3 .. 991, stepped through by their gaps).
//   3. The residues of p modulo those primes (16-bit values).
//   4. For even increments i below 65536: p + i is skipped if some residue
//      plus i is divisible by its prime; otherwise p moves up to p + i and
//      is tested with mpz_millerrabin (25 reps: Baillie-PSW and one round
//      with a pseudo-random base).  A pass ends the search.
//   5. After 65536, p moves to the end of the window and step 3 restarts.
// The sieving primes stay far below p (they have at most half its bits,
// p >= 9), so a residue of 0 always means a proper factor.

#include "mpz/numtheory.h"

#include <array>

using namespace zrv;

namespace {

// Gaps between consecutive odd primes from 3: 3->5, 5->7, ..., 997->1009.
constexpr std::array<unsigned char, 167> prime_gap_table = [] {
  std::array<unsigned char, 167> t{};
  limb p = 3;
  for (auto &g : t) {
    limb q = p + 2;
    while (!isprime_small(q)) q += 2;
    g = static_cast<unsigned char>(q - p);
    p = q;
  }
  return t;
}();
static_assert(prime_gap_table[0] == 2 && prime_gap_table[8] == 2 && prime_gap_table[166] == 12);

constexpr int SIEVE_PRIMES_MAX = 166;
constexpr unsigned long WINDOW = 65536;
constexpr int NEXTPRIME_REPS = 25;

}  // namespace

extern "C" {

void mpz_nextprime(mpz_ptr p, mpz_srcptr n) noexcept {
  // 1.
  if (mpz_cmp_ui(n, 2) < 0) {
    mpz_set_ui(p, 2);
    return;
  }
  mpz_add_ui(p, n, 1);
  mpz_setbit(p, 0);
  if (mpz_cmp_ui(p, 7) <= 0) return;

  // 2.
  const int L = static_cast<int>(std::min<size_t>(mpz_sizeinbase(p, 2) / 2, SIEVE_PRIMES_MAX));
  unsigned short residue[SIEVE_PRIMES_MAX];
  for (;;) {
    // 3.
    unsigned long prime = 3;
    for (int i = 0; i < L; ++i) {
      residue[i] = static_cast<unsigned short>(mpz_tdiv_ui(p, prime));
      prime += prime_gap_table[static_cast<size_t>(i)];
    }
    // 4.
    unsigned long moved = 0;
    for (unsigned long incr = 0; incr < WINDOW; incr += 2) {
      bool composite = false;
      prime = 3;
      for (int i = 0; i < L; ++i) {
        if ((residue[i] + incr) % prime == 0) {
          composite = true;
          break;
        }
        prime += prime_gap_table[static_cast<size_t>(i)];
      }
      if (composite) continue;
      mpz_add_ui(p, p, incr - moved);
      moved = incr;
      if (mpz_millerrabin(p, NEXTPRIME_REPS)) return;
    }
    // 5.
    mpz_add_ui(p, p, WINDOW - moved);
  }
}

}  // extern "C"
