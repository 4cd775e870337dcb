// Mersenne Twister generator (MT19937: 624 words of 32 bits, middle offset
// 397, twist matrix 0x9908B0DF) behind the random-state interface.
//
// Output.  Words are tempered one at a time from mt[mti]; when the index
// passes the last word the whole array is regenerated (the standard twist)
// and the index restarts at 0.  A full limb takes two words, the first as
// its low half; a tail of r < 64 bits takes one word (r <= 32, masked to r
// bits) or two (the second masked to r - 32 bits).
//
// Seeding.  The seed may be any integer, and every bit of it counts: the
// seed is mapped to a residue s1 = (s mod (2^19937 - 20027)) + 2 and raised
// to the fixed power e = 0x40118124 by left-to-right square-and-multiply.
// After every product the value is folded below 2^19937 with
//     v = lo + 2^19937 hi  ->  lo + 20023 hi
// (repeated until no bit at or above 19937 remains), a reduction modulo
// 2^19937 - 20023 that leaves a representative below 2^19937 but not
// necessarily the least one.  Bit 19936 of the result selects the top bit
// of mt[0] (the only bit of mt[0] the twist reads); the remaining 19936
// bits fill mt[1..623] least significant word first.  Three regenerations
// then mix the state and output starts at index 128.  The procedure is part
// of the interface: the same seed gives the same sequence everywhere.

#include "rand/rand.h"

#include <cstring>

using namespace zrv;

namespace {

constexpr int MT_M = 397;
constexpr uint32_t MATRIX_A = 0x9908B0DFu;
constexpr uint32_t UPPER_MASK = 0x80000000u;
constexpr uint32_t LOWER_MASK = 0x7FFFFFFFu;

constexpr mp_bitcnt_t SEED_BITS = 19937;
constexpr unsigned long SEED_MOD_OFFSET = 20027;   // s mod 2^19937 - 20027
constexpr unsigned long SEED_FOLD = 20023;         // 2^19937 = 20023 when folding
constexpr unsigned long SEED_EXPONENT = 0x40118124; // bits 30 .. 0
constexpr int MT_SEEDED_INDEX = 128;

inline mt_data *data_of(zrv_randstate *s) { return reinterpret_cast<mt_data *>(s->seed_header._mp_d); }
inline const mt_data *data_of(const zrv_randstate *s) {
  return reinterpret_cast<const mt_data *>(s->seed_header._mp_d);
}

inline uint32_t twist_word(uint32_t hi, uint32_t lo, uint32_t far) {
  const uint32_t y = (hi & UPPER_MASK) | (lo & LOWER_MASK);
  return far ^ (y >> 1) ^ ((0u - (y & 1u)) & MATRIX_A);
}

// Regenerates all 624 words in place; split in three runs so that no index
// wraps inside a loop.
void regenerate(uint32_t *mt) {
  int k = 0;
  for (; k < MT_N - MT_M; ++k) mt[k] = twist_word(mt[k], mt[k + 1], mt[k + MT_M]);
  for (; k < MT_N - 1; ++k) mt[k] = twist_word(mt[k], mt[k + 1], mt[k + MT_M - MT_N]);
  mt[MT_N - 1] = twist_word(mt[MT_N - 1], mt[0], mt[MT_M - 1]);
}

inline uint32_t temper(uint32_t y) {
  y ^= y >> 11;
  y ^= (y << 7) & 0x9D2C5680u;
  y ^= (y << 15) & 0xEFC60000u;
  y ^= y >> 18;
  return y;
}

inline uint32_t next_word(mt_data *d) {
  if (ZRV_UNLIKELY(d->mti >= MT_N)) {
    regenerate(d->mt);
    d->mti = 0;
  }
  return temper(d->mt[d->mti++]);
}

// {dest, ceil(nbits/64)} = the next nbits bits; bits above nbits cleared.
void mt_get(zrv_randstate *s, mp_ptr dest, unsigned long nbits) {
  mt_data *d = data_of(s);
  const unsigned long full = nbits / 64;
  unsigned long i = 0;
  while (i < full) {
    // Fast path: as many limbs as the words left before a regeneration
    // allow, with no index check per word.
    if (d->mti >= MT_N) {
      regenerate(d->mt);
      d->mti = 0;
    }
    unsigned long run = static_cast<unsigned long>(MT_N - d->mti) / 2;
    if (run == 0) {  // one word left: this limb straddles a regeneration
      const mp_limb_t lo = next_word(d);
      dest[i++] = lo | (static_cast<mp_limb_t>(next_word(d)) << 32);
      continue;
    }
    if (run > full - i) run = full - i;
    const uint32_t *w = d->mt + d->mti;
    for (unsigned long j = 0; j < run; ++j)
      dest[i + j] = temper(w[2 * j]) | (static_cast<mp_limb_t>(temper(w[2 * j + 1])) << 32);
    d->mti += static_cast<int>(2 * run);
    i += run;
  }
  const unsigned r = static_cast<unsigned>(nbits % 64);
  if (r == 0) return;
  mp_limb_t tail = next_word(d);
  if (r < 32)
    tail &= (mp_limb_t(1) << r) - 1;
  else if (r > 32)
    tail |= static_cast<mp_limb_t>(next_word(d) & ((uint32_t(1) << (r - 32)) - 1)) << 32;
  dest[full] = tail;
}

// v := v folded below 2^19937 (see the essay); t is scratch.
void fold(mpz_ptr v, mpz_ptr t) {
  while (mpz_sizeinbase(v, 2) > SEED_BITS) {
    mpz_tdiv_q_2exp(t, v, SEED_BITS);
    mpz_tdiv_r_2exp(v, v, SEED_BITS);
    mpz_addmul_ui(v, t, SEED_FOLD);
  }
}

void mt_seed(zrv_randstate *s, mpz_srcptr seed) {
  mt_data *d = data_of(s);
  mpz_t mod, s1, base, t;
  mpz_init(mod);
  mpz_init(s1);
  mpz_init(base);
  mpz_init(t);

  // 1. s1 = (seed mod (2^19937 - 20027)) + 2, the floor remainder.
  mpz_set_ui(mod, 1);
  mpz_mul_2exp(mod, mod, SEED_BITS);
  mpz_sub_ui(mod, mod, SEED_MOD_OFFSET);
  mpz_fdiv_r(base, seed, mod);
  mpz_add_ui(base, base, 2);

  // 2. s1 = base^e, left to right from bit 29 (bit 30 is the start value).
  mpz_set(s1, base);
  for (int bit = 29; bit >= 0; --bit) {
    mpz_mul(t, s1, s1);
    mpz_swap(t, s1);
    fold(s1, t);
    if ((SEED_EXPONENT >> bit) & 1) {
      mpz_mul(t, s1, base);
      mpz_swap(t, s1);
      fold(s1, t);
    }
  }

  // 3. Bit 19936 becomes the top bit of mt[0].
  d->mt[0] = mpz_tstbit(s1, SEED_BITS - 1) ? UPPER_MASK : 0;
  mpz_clrbit(s1, SEED_BITS - 1);

  // 4. The other 19936 bits fill mt[1..623], low word first; zero above.
  const mp_size_t n = ABSIZ(s1);
  const mp_limb_t *p = PTR(s1);
  for (int k = 1; k < MT_N; ++k) {
    const mp_size_t li = (k - 1) / 2;
    const mp_limb_t limb = li < n ? p[li] : 0;
    d->mt[k] = static_cast<uint32_t>((k - 1) % 2 == 0 ? limb : limb >> 32);
  }

  // 5. Mix.
  for (int r = 0; r < 3; ++r) regenerate(d->mt);
  d->mti = MT_SEEDED_INDEX;

  mpz_clear(mod);
  mpz_clear(s1);
  mpz_clear(base);
  mpz_clear(t);
}

void mt_clear(zrv_randstate *s) {
  __zrv_free_func(s->seed_header._mp_d, static_cast<size_t>(s->seed_header._mp_alloc) * sizeof(mp_limb_t));
  s->seed_header._mp_d = nullptr;
  s->seed_header._mp_alloc = 0;
}

mt_data *alloc_data(zrv_randstate *s) {
  void *block = __zrv_allocate_func(MT_DATA_LIMBS * sizeof(mp_limb_t));
  std::memset(block, 0, MT_DATA_LIMBS * sizeof(mp_limb_t));
  s->seed_header._mp_d = static_cast<mp_limb_t *>(block);
  s->seed_header._mp_alloc = static_cast<int>(MT_DATA_LIMBS);
  s->seed_header._mp_size = 0;
  return static_cast<mt_data *>(block);
}

void mt_iset(zrv_randstate *dst, const zrv_randstate *src) {
  dst->ops = src->ops;
  dst->algorithm = src->algorithm;
  mt_data *d = alloc_data(dst);
  const mt_data *sd = data_of(src);
  std::memcpy(d->mt, sd->mt, sizeof d->mt);
  d->mti = sd->mti;
}

const rand_ops mt_ops = {mt_seed, mt_get, mt_clear, mt_iset};
// The unseeded table: the same generator without a seed operation.
const rand_ops mt_noseed_ops = {nullptr, mt_get, mt_clear, mt_iset};

}  // namespace

extern "C" {

void __zrv_randinit_mt_noseed(zrv_randstate *s) noexcept {
  s->ops = &mt_noseed_ops;
  s->algorithm = 0;
  mt_data *d = alloc_data(s);
  std::memcpy(d->mt, mt_default_state, sizeof d->mt);
  d->mti = MT_SEEDED_INDEX;
}

void zrv_randinit_mt(zrv_randstate *s) noexcept {
  __zrv_randinit_mt_noseed(s);
  s->ops = &mt_ops;
}

void zrv_randinit_default(zrv_randstate *s) noexcept { zrv_randinit_mt(s); }

}  // extern "C"
