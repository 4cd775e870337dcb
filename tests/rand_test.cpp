// Random states and generators: the Mersenne Twister against the standard
// MT19937 (std::mt19937 and its published outputs), seeding properties,
// the linear congruential generator against a direct recurrence, the
// bit-generation contract with canary limbs, ranges of the uniform and
// long-runs functions, copies, the global state and the failure paths.
// Exact sequences for seeds of every size are compared with a Python model
// in tests/oracle/ops_rand.py.

#include "rand/rand.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <map>
#include <random>
#include <set>
#include <vector>

namespace {

struct Z {
  mpz_t z;
  Z() { mpz_init(z); }
  explicit Z(const char *hex) { mpz_init_set_str(z, hex, 16); }
  ~Z() { mpz_clear(z); }
  Z(const Z &) = delete;
  Z &operator=(const Z &) = delete;
};

struct State {
  zrv_randstate s;
  State() { zrv_randinit_mt(&s); }
  explicit State(unsigned long seed) {
    zrv_randinit_mt(&s);
    zrv_randseed_ui(&s, seed);
  }
  ~State() { zrv_randclear(&s); }
  State(const State &) = delete;
  State &operator=(const State &) = delete;
};

// An LC state for a (hex), c, m2exp.
struct LcState {
  zrv_randstate s;
  LcState(const char *a, unsigned long c, mp_bitcnt_t m2exp) {
    Z za(a);
    zrv_randinit_lc_2exp(&s, za.z, c, m2exp);
  }
  ~LcState() { zrv_randclear(&s); }
  LcState(const LcState &) = delete;
  LcState &operator=(const LcState &) = delete;
};

uint32_t word(zrv_randstate *s) {
  mp_limb_t w = 0;
  s->ops->get(s, &w, 32);
  return static_cast<uint32_t>(w);
}

std::vector<mp_limb_t> bits(zrv_randstate *s, unsigned long nbits) {
  std::vector<mp_limb_t> v((nbits + 63) / 64);
  s->ops->get(s, v.data(), nbits);
  return v;
}

std::string hex(mpz_srcptr z) {
  char *p = mpz_get_str(nullptr, 16, z);
  std::string out(p);
  void (*free_fn)(void *, size_t);
  zrv_get_memory_functions(nullptr, nullptr, &free_fn);
  free_fn(p, out.size() + 1);
  return out;
}

// Loads the classic MT19937 initialisation (init_genrand(seed)) into a
// state, bypassing the library's seeding, with the index at the end so
// the first draw regenerates: the state std::mt19937(seed) starts from.
void load_init_genrand(zrv_randstate *s, uint32_t seed) {
  auto *d = reinterpret_cast<zrv::mt_data *>(s->seed_header._mp_d);
  d->mt[0] = seed;
  for (int i = 1; i < zrv::MT_N; ++i)
    d->mt[i] = 1812433253u * (d->mt[i - 1] ^ (d->mt[i - 1] >> 30)) + static_cast<uint32_t>(i);
  d->mti = zrv::MT_N;
}

// ------------------------------------------------------------ Mersenne Twister

TEST(MersenneTwister, MatchesStandardMt19937) {
  State st;
  load_init_genrand(&st.s, 5489);
  // The published first outputs of MT19937 for seed 5489, and the
  // 10000th, which the C++ standard fixes for std::mt19937.
  const uint32_t first[] = {3499211612u, 581869302u, 3890346734u, 3586334585u, 545404204u};
  for (uint32_t w : first) ASSERT_EQ(word(&st.s), w);
  for (int i = 6; i < 10000; ++i) word(&st.s);
  EXPECT_EQ(word(&st.s), 4123659995u);

  // Limb packing over several regenerations against std::mt19937: low word
  // first, and tails of every width r masked to r bits.
  load_init_genrand(&st.s, 20260101);
  std::mt19937 ref(20260101);
  for (unsigned long nbits : {64ul * 700, 1ul, 31ul, 32ul, 33ul, 63ul, 64ul, 65ul, 64ul * 311 + 17, 96ul, 5000ul}) {
    std::vector<mp_limb_t> v = bits(&st.s, nbits);
    for (size_t i = 0; i < nbits / 64; ++i) {
      const mp_limb_t lo = ref();
      ASSERT_EQ(v[i], lo | (mp_limb_t(ref()) << 32)) << "nbits " << nbits << " limb " << i;
    }
    const unsigned r = nbits % 64;
    if (r == 0) continue;
    mp_limb_t tail = ref();
    if (r < 32) tail &= (mp_limb_t(1) << r) - 1;
    if (r > 32) tail |= (mp_limb_t(ref()) & ((mp_limb_t(1) << (r - 32)) - 1)) << 32;
    ASSERT_EQ(v.back(), tail) << "nbits " << nbits;
  }
}

TEST(MersenneTwister, UnseededStateIsTheStateOfSeed5489) {
  State fresh, seeded(5489);
  zrv_randstate noseed;
  __zrv_randinit_mt_noseed(&noseed);
  Z a, b, c;
  for (int i = 0; i < 5; ++i) {
    mpz_urandomb(a.z, &fresh.s, 9000);
    mpz_urandomb(b.z, &seeded.s, 9000);
    mpz_urandomb(c.z, &noseed, 9000);
    ASSERT_EQ(mpz_cmp(a.z, b.z), 0) << i;
    ASSERT_EQ(mpz_cmp(a.z, c.z), 0) << i;
  }
  EXPECT_EQ(noseed.ops->seed, nullptr);
  zrv_randclear(&noseed);

  // The default initialiser is the seedable Twister.
  zrv_randstate def;
  zrv_randinit_default(&def);
  State mt;
  EXPECT_EQ(def.ops, mt.s.ops);
  EXPECT_EQ(bits(&def, 3000), bits(&mt.s, 3000));
  zrv_randseed_ui(&def, 77);
  zrv_randseed_ui(&mt.s, 77);
  EXPECT_EQ(bits(&def, 3000), bits(&mt.s, 3000));
  zrv_randclear(&def);
}

// Known answers of the seeding procedure (from the Python model): the first
// 128 bits after seeding, for small, negative, one-limb and huge seeds.
TEST(MersenneTwister, SeededKnownAnswers) {
  struct Case {
    const char *seed;  // hex; "big" is 2^20000 + 12345
    const char *first;
  } cases[] = {
      {"0", "45558c7335696741d41c91186caf806b"},
      {"1", "61972675da0d7d2c6edf0ce8277b93b"},
      {"1571", "7647f3c382902d2f58d2754b39bca874"},
      {"-5", "66c89778897d14858b0b208829d4972d"},
      {"ffffffffffffffff", "45c4f7810535dfc5bdae63239d4e5532"},
      {"big", "41c98ba3ce31c1abe28c059b6aba0691"},
  };
  for (const Case &c : cases) {
    Z seed, r;
    if (std::string(c.seed) == "big") {
      mpz_set_ui(seed.z, 1);
      mpz_mul_2exp(seed.z, seed.z, 20000);
      mpz_add_ui(seed.z, seed.z, 12345);
    } else {
      mpz_set_str(seed.z, c.seed, 16);
    }
    State st;
    zrv_randseed(&st.s, seed.z);
    mpz_urandomb(r.z, &st.s, 128);
    EXPECT_EQ(hex(r.z), c.first) << c.seed;
  }
}

// Draws of 2000 bits after seeding with s, as text.
std::string after_seed(mpz_srcptr s) {
  State st;
  zrv_randseed(&st.s, s);
  Z r;
  mpz_urandomb(r.z, &st.s, 2000);
  return hex(r.z);
}

TEST(MersenneTwister, SeedsActModuloTheResidueModulus) {
  // P = 2^19937 - 20027: seeds congruent modulo P give one sequence,
  // negative seeds count by their floor residue, and every bit of a big
  // seed matters.
  Z p, t, u;
  mpz_set_ui(p.z, 1);
  mpz_mul_2exp(p.z, p.z, 19937);
  mpz_sub_ui(p.z, p.z, 20027);
  mpz_set_ui(t.z, 0);
  const std::string s0 = after_seed(t.z);
  EXPECT_EQ(after_seed(p.z), s0);
  mpz_add_ui(t.z, p.z, 12345);
  mpz_set_ui(u.z, 12345);
  EXPECT_EQ(after_seed(t.z), after_seed(u.z));
  mpz_set_si(t.z, -1);
  mpz_sub_ui(u.z, p.z, 1);
  EXPECT_EQ(after_seed(t.z), after_seed(u.z));
  EXPECT_NE(after_seed(t.z), s0);

  std::set<std::string> seen{s0};
  for (mp_bitcnt_t bit : {0ul, 1ul, 63ul, 64ul, 5000ul, 19935ul, 19936ul}) {
    mpz_set_ui(t.z, 0);
    mpz_setbit(t.z, bit);
    EXPECT_TRUE(seen.insert(after_seed(t.z)).second) << "bit " << bit;
  }
}

TEST(MersenneTwister, SeedUiMatchesIntegerSeedAndReseedingRestarts) {
  for (unsigned long n : {0ul, 1ul, 5489ul, ~0ul}) {
    Z z;
    mpz_set_ui(z.z, n);
    State a, b;
    zrv_randseed_ui(&a.s, n);
    zrv_randseed(&b.s, z.z);
    Z ra, rb;
    mpz_urandomb(ra.z, &a.s, 777);
    mpz_urandomb(rb.z, &b.s, 777);
    EXPECT_EQ(mpz_cmp(ra.z, rb.z), 0) << n;
    // Reseeding in mid-stream starts the sequence over.
    zrv_randseed_ui(&a.s, n);
    mpz_urandomb(rb.z, &a.s, 777);
    EXPECT_EQ(mpz_cmp(ra.z, rb.z), 0) << n;
  }
}

// ----------------------------------------------------------- LC generator

TEST(LinearCongruential, SizeTableSelection) {
  struct Case {
    unsigned long size;
    mp_bitcnt_t m2exp;
  } cases[] = {{0, 32}, {8, 32}, {16, 32}, {17, 34}, {20, 40}, {21, 56}, {32, 64}, {33, 100},
               {64, 128}, {65, 156}, {100, 200}, {101, 256}, {128, 256}};
  for (const Case &c : cases) {
    zrv_randstate s;
    ASSERT_EQ(zrv_randinit_lc_2exp_size(&s, c.size), 1) << c.size;
    EXPECT_EQ(reinterpret_cast<zrv::lc_data *>(s.seed_header._mp_d)->m2exp, c.m2exp) << c.size;
    zrv_randclear(&s);
  }
  zrv_randstate untouched;
  std::memset(&untouched, 0xA5, sizeof untouched);
  EXPECT_EQ(zrv_randinit_lc_2exp_size(&untouched, 129), 0);
  const unsigned char *b = reinterpret_cast<const unsigned char *>(&untouched);
  for (size_t i = 0; i < sizeof untouched; ++i) ASSERT_EQ(b[i], 0xA5) << i;
}

TEST(LinearCongruential, DegenerateMultipliers) {
  {
    LcState g("0", 0, 8);  // every step yields 0
    EXPECT_EQ(bits(&g.s, 64)[0], 0u);
  }
  {
    LcState g("0", 255, 8);  // every step yields the high 4 bits of 255
    EXPECT_EQ(bits(&g.s, 4)[0], 15u);
    EXPECT_EQ(bits(&g.s, 64)[0], ~mp_limb_t(0));
    EXPECT_EQ(bits(&g.s, 10)[0], 0x3FFu);
  }
  {
    LcState g("1", 0, 20);  // X stays 1: high half always 0
    EXPECT_EQ(bits(&g.s, 100), std::vector<mp_limb_t>(2, 0));
  }
}

// m2exp 64: X fits a word, outputs are X >> 32 laid down 32 bits apart.
// m2exp 128: outputs are the high 64 bits, one limb each.
TEST(LinearCongruential, MatchesDirectRecurrence) {
  const uint64_t a64 = 0xBAECD515DAF0B49Dull;
  zrv_randstate s;
  ASSERT_EQ(zrv_randinit_lc_2exp_size(&s, 32), 1);
  uint64_t x = 1;
  std::vector<mp_limb_t> v = bits(&s, 64 * 9 + 32);
  for (size_t i = 0; i < 19; ++i) {
    x = a64 * x + 1;
    const mp_limb_t got = (v[i / 2] >> (32 * (i % 2))) & 0xFFFFFFFFu;
    ASSERT_EQ(got, x >> 32) << i;
  }
  Z seed("123456789abcdef0fedcba9876543210");
  zrv_randseed(&s, seed.z);
  x = 0xfedcba9876543210ull;
  v = bits(&s, 64);
  x = a64 * x + 1;
  EXPECT_EQ(v[0] & 0xFFFFFFFFu, x >> 32);
  zrv_randclear(&s);

  using u128 = unsigned __int128;
  LcState g("48A74F367FA7B5C8ACBB36901308FA85", 12345, 128);
  const u128 a = (u128(0x48A74F367FA7B5C8ull) << 64) | 0xACBB36901308FA85ull;
  u128 y = 1;
  v = bits(&g.s, 64 * 20);
  for (size_t i = 0; i < 20; ++i) {
    y = a * y + 12345;
    ASSERT_EQ(v[i], static_cast<mp_limb_t>(y >> 64)) << i;
  }
}

TEST(LinearCongruential, MultiplierAndSeedReducedModulo) {
  // a = -3 acts as 2^m2exp - 3; a seed above 2^m2exp or negative acts by its
  // floor residue.
  for (mp_bitcnt_t m : {13ul, 64ul, 100ul}) {
    Z neg, pos, big, small;
    mpz_set_si(neg.z, -3);
    mpz_set_ui(pos.z, 1);
    mpz_mul_2exp(pos.z, pos.z, m);
    mpz_sub_ui(pos.z, pos.z, 3);
    mpz_set_si(big.z, -77);
    mpz_sub_ui(small.z, pos.z, 74);  // 2^m - 77
    zrv_randstate s1, s2;
    zrv_randinit_lc_2exp(&s1, neg.z, 7, m);
    zrv_randinit_lc_2exp(&s2, pos.z, 7, m);
    zrv_randseed(&s1, big.z);
    zrv_randseed(&s2, small.z);
    EXPECT_EQ(bits(&s1, 500), bits(&s2, 500)) << m;
    zrv_randclear(&s1);
    zrv_randclear(&s2);
  }
}

TEST(LinearCongruential, OneBitModulusTerminates) {
  LcState g("1", 1, 1);  // X = 0, 1, 0, 1, ... after X0 = 1; one bit per step
  EXPECT_EQ(bits(&g.s, 8)[0], 0xAAu);
}

// ------------------------------------------------ the bit-generation contract

// Every generator writes exactly ceil(nbits/64) limbs with the bits above
// nbits cleared: garbage-filled destinations with canary limbs beyond.
TEST(GetContract, ExactLimbsAndClearedTopBits) {
  constexpr mp_limb_t CANARY = 0xC0FFEE0DDF00D5EDull;
  constexpr mp_limb_t GARBAGE = 0xDEADBEEFDEADBEEFull;
  std::vector<zrv_randstate> states(1);
  zrv_randinit_mt(&states[0]);
  for (mp_bitcnt_t m : {1ul, 2ul, 7ul, 8ul, 33ul, 64ul, 65ul, 100ul, 101ul, 127ul, 128ul, 129ul, 130ul, 191ul,
                        193ul, 257ul, 300ul}) {
    Z a;
    mpz_set_ui(a.z, 1);
    mpz_mul_2exp(a.z, a.z, m + 5);
    mpz_sub_ui(a.z, a.z, 0x2545F4914F6CDD1Dul);  // all bits busy after reduction
    states.emplace_back();
    zrv_randinit_lc_2exp(&states.back(), a.z, 0x9E3779B97F4A7C15ul, m);
  }
  for (zrv_randstate &s : states) {
    for (unsigned long nbits = 0; nbits <= 400; ++nbits) {
      const size_t n = (nbits + 63) / 64;
      std::vector<mp_limb_t> v(n + 2, GARBAGE);
      v[n] = v[n + 1] = CANARY;
      s.ops->get(&s, v.data(), nbits);
      ASSERT_EQ(v[n], CANARY) << "nbits " << nbits;
      ASSERT_EQ(v[n + 1], CANARY) << "nbits " << nbits;
      if (nbits % 64) {
        ASSERT_EQ(v[n - 1] >> (nbits % 64), 0u) << "nbits " << nbits;
      }
    }
    zrv_randclear(&s);
  }
}

// ----------------------------------------------------------------- urandomb

TEST(Urandomb, RangeAndEveryBitLengthReached) {
  State st(42);
  Z r;
  mpz_urandomb(r.z, &st.s, 0);
  EXPECT_EQ(mpz_sgn(r.z), 0);
  for (mp_bitcnt_t nbits : {1ul, 2ul, 63ul, 64ul, 65ul, 129ul, 1000ul}) {
    std::set<size_t> lengths;
    mp_limb_t ored = 0;  // OR of the top limbs: every top-limb bit is reached
    for (int i = 0; i < 400; ++i) {
      mpz_urandomb(r.z, &st.s, nbits);
      ASSERT_GE(mpz_sgn(r.z), 0);
      const size_t len = mpz_sgn(r.z) ? mpz_sizeinbase(r.z, 2) : 0;
      ASSERT_LE(len, nbits);
      lengths.insert(len);
      if (mpz_size(r.z) == (nbits + 63) / 64) ored |= PTR(r.z)[mpz_size(r.z) - 1];
    }
    EXPECT_TRUE(lengths.count(nbits)) << nbits;
    EXPECT_TRUE(lengths.count(nbits - 1)) << nbits;
    const mp_limb_t all = nbits % 64 ? (mp_limb_t(1) << (nbits % 64)) - 1 : ~mp_limb_t(0);
    EXPECT_EQ(ored, all) << nbits;
  }
}

// ----------------------------------------------------------------- urandomm

TEST(Urandomm, AlwaysBelowTheBound) {
  const char *bounds[] = {"2", "3", "7", "-7", "ffffffffffffffff", "10000000000000000", "10000000000000001",
                          "-10000000000000000000000000", "1fffffffffffffffffffffffffffffffe",
                          "123456789abcdef0123456789abcdef0123456789abcdef"};
  State st(7);
  Z r, absn;
  for (const char *b : bounds) {
    Z n(b);
    mpz_abs(absn.z, n.z);
    bool top_half = false;
    for (int i = 0; i < 300; ++i) {
      mpz_urandomm(r.z, &st.s, n.z);
      ASSERT_GE(mpz_sgn(r.z), 0) << b;
      ASSERT_LT(mpz_cmp(r.z, absn.z), 0) << b;
      Z twice;
      mpz_mul_2exp(twice.z, r.z, 1);
      top_half |= mpz_cmp(twice.z, absn.z) >= 0;
    }
    EXPECT_TRUE(top_half) << b;
  }
}

TEST(Urandomm, EveryResidueReached) {
  State st(3);
  Z r, n;
  for (unsigned long b : {2ul, 5ul, 8ul, 13ul}) {
    mpz_set_ui(n.z, b);
    std::set<unsigned long> seen;
    for (int i = 0; i < 400; ++i) {
      mpz_urandomm(r.z, &st.s, n.z);
      seen.insert(mpz_get_ui(r.z));
    }
    EXPECT_EQ(seen.size(), b) << b;
  }
}

// A counting generator: X := X + 256 mod 2^16 hands out X >> 8, one more
// per 8-bit draw.  With the bound 129 (8-bit draws) the draws 129 .. 255
// are rejected, so the number of draws and the fallback are visible.
TEST(Urandomm, RejectionCountAndFallbackAfter80Draws) {
  struct Case {
    unsigned long first_draw;  // output of the first step after seeding
    unsigned long result;
    unsigned long next_draw;   // the draw after the call: counts its draws
  } cases[] = {
      {130, 209 - 129, 210},  // 80 rejections (130 .. 209): last draw minus 129
      {131, 210 - 129, 211},  // the same window one further
      {210, 0, 1},            // 210 .. 255 rejected (46), then 0 after the wrap
      {250, 0, 1},            // 250 .. 255 rejected, then 0
      {5, 5, 6},              // accepted at once
  };
  for (const Case &c : cases) {
    for (int ui = 0; ui < 2; ++ui) {
      LcState g("1", 256, 16);
      zrv_randseed_ui(&g.s, (c.first_draw - 1) << 8);
      unsigned long got;
      if (ui) {
        got = zrv_urandomm_ui(&g.s, 129);
      } else {
        Z n, r;
        mpz_set_ui(n.z, 129);
        mpz_urandomm(r.z, &g.s, n.z);
        got = mpz_get_ui(r.z);
      }
      EXPECT_EQ(got, c.result) << c.first_draw << (ui ? " ui" : "");
      EXPECT_EQ(bits(&g.s, 8)[0], c.next_draw) << c.first_draw << (ui ? " ui" : "");
    }
  }
}

TEST(Urandomm, UnitBoundDrawsNothing) {
  State a(9), b(9);
  Z r, one, minus_one;
  mpz_set_ui(r.z, 99);
  mpz_set_ui(one.z, 1);
  mpz_set_si(minus_one.z, -1);
  mpz_urandomm(r.z, &a.s, one.z);
  EXPECT_EQ(mpz_sgn(r.z), 0);
  mpz_urandomm(r.z, &a.s, minus_one.z);
  EXPECT_EQ(mpz_sgn(r.z), 0);
  EXPECT_EQ(zrv_urandomm_ui(&a.s, 1), 0u);
  EXPECT_EQ(bits(&a.s, 256), bits(&b.s, 256));  // no state was consumed
}

TEST(Urandomm, DestinationMayBeTheBound) {
  for (const char *b : {"3", "10000000000000000", "-fffffffffffffffffffffffff1"}) {
    State a(11), c(11);
    Z n(b), r, same(b);
    mpz_urandomm(r.z, &a.s, n.z);
    mpz_urandomm(same.z, &c.s, same.z);
    EXPECT_EQ(mpz_cmp(r.z, same.z), 0) << b;
  }
}

TEST(Urandomm, UiRangeAndResidues) {
  State st(5);
  for (unsigned long n : {2ul, 3ul, 6ul, 1ul << 63, (1ul << 63) + 1, ~0ul, ~0ul - 1}) {
    bool top_half = false;
    for (int i = 0; i < 300; ++i) {
      const unsigned long r = zrv_urandomm_ui(&st.s, n);
      ASSERT_LT(r, n);
      top_half |= r >= n - n / 2;
    }
    EXPECT_TRUE(top_half) << n;
  }
  std::set<unsigned long> seen;
  for (int i = 0; i < 300; ++i) seen.insert(zrv_urandomm_ui(&st.s, 6));
  EXPECT_EQ(seen.size(), 6u);
}

void urandomm_zero() {
  State st;
  Z r, zero;
  mpz_urandomm(r.z, &st.s, zero.z);
}
void urandomm_ui_zero() {
  State st;
  zrv_urandomm_ui(&st.s, 0);
}

TEST(UrandommDeathTest, ZeroBoundIsDivisionByZero) {
  EXPECT_EXIT(urandomm_zero(), testing::KilledBySignal(SIGFPE), "");
  EXPECT_EXIT(urandomm_ui_zero(), testing::KilledBySignal(SIGFPE), "");
}

// ----------------------------------------------------------------- rrandomb

// Runs of equal bits, counted from the top.
size_t count_runs(mpz_srcptr z, mp_bitcnt_t nbits) {
  size_t runs = 1;
  for (mp_bitcnt_t i = 1; i < nbits; ++i) runs += mpz_tstbit(z, i) != mpz_tstbit(z, i - 1);
  return runs;
}

TEST(Rrandomb, TopBitSetAndSizeExact) {
  State st(1);
  Z r;
  mpz_rrandomb(r.z, &st.s, 0);
  EXPECT_EQ(mpz_sgn(r.z), 0);
  mpz_rrandomb(r.z, &st.s, 1);
  EXPECT_EQ(mpz_cmp_ui(r.z, 1), 0);
  for (mp_bitcnt_t nbits = 1; nbits <= 300; ++nbits) {
    for (int i = 0; i < 5; ++i) {
      mpz_rrandomb(r.z, &st.s, nbits);
      ASSERT_EQ(mpz_sizeinbase(r.z, 2), nbits);
      ASSERT_EQ(mpz_size(r.z), (nbits + 63) / 64);
    }
  }
}

TEST(Rrandomb, LongRunsOfBothKinds) {
  State st(2);
  Z r;
  size_t total_runs = 0, draws = 0, zero_runs_seen = 0;
  for (int i = 0; i < 200; ++i) {
    mpz_rrandomb(r.z, &st.s, 2000);
    const size_t runs = count_runs(r.z, 2000);
    total_runs += runs;
    ++draws;
    zero_runs_seen += runs > 1;
  }
  // Uniform bits would give about 1000 runs; long runs give far fewer, and
  // most draws contain zero runs as well as one runs.
  EXPECT_LT(total_runs / draws, 100u);
  EXPECT_GT(zero_runs_seen, draws * 9 / 10);
}

// ---------------------------------------------------------- copies and life

TEST(Copy, IndependentCopiesOfBothGenerators) {
  zrv_randstate src[3], dst[3];
  zrv_randinit_mt(&src[0]);
  zrv_randseed_ui(&src[0], 31337);
  ASSERT_EQ(zrv_randinit_lc_2exp_size(&src[1], 100), 1);
  zrv_randseed_ui(&src[1], 31337);
  __zrv_randinit_mt_noseed(&src[2]);
  for (int k = 0; k < 3; ++k) {
    bits(&src[k], 1000);  // copy from mid-stream
    zrv_randinit_set(&dst[k], &src[k]);
    EXPECT_EQ(dst[k].ops, src[k].ops) << k;
    EXPECT_NE(dst[k].seed_header._mp_d, src[k].seed_header._mp_d) << k;
    const std::vector<mp_limb_t> expect = bits(&src[k], 3000);
    bits(&src[k], 5000);  // drawing from the source does not move the copy
    zrv_randclear(&src[k]);
    EXPECT_EQ(bits(&dst[k], 3000), expect) << k;
    zrv_randclear(&dst[k]);
  }
}

// Live blocks of the hooks, by address, with the size given at allocation;
// a free must name a live block with its exact size.
std::map<void *, size_t> live_blocks;
size_t bad_frees = 0;
void *count_alloc(size_t n) {
  void *p = std::malloc(n);
  live_blocks[p] = n;
  return p;
}
void *count_realloc(void *p, size_t old_n, size_t n) {
  bad_frees += live_blocks[p] != old_n;
  live_blocks.erase(p);
  void *q = std::realloc(p, n);
  live_blocks[q] = n;
  return q;
}
void count_free(void *p, size_t n) {
  bad_frees += live_blocks[p] != n;
  live_blocks.erase(p);
  std::free(p);
}

TEST(Lifecycle, PrivateDataThroughTheHooksWithExactSizes) {
  live_blocks.clear();
  bad_frees = 0;
  zrv_set_memory_functions(count_alloc, count_realloc, count_free);
  zrv_randstate s, copy;
  zrv_randinit_mt(&s);
  const size_t mt_size = live_blocks[s.seed_header._mp_d];
  const int mt_alloc = s.seed_header._mp_alloc;
  zrv_randseed_ui(&s, 1);
  zrv_randinit_set(&copy, &s);
  zrv_randclear(&s);
  zrv_randclear(&copy);
  ASSERT_EQ(zrv_randinit_lc_2exp_size(&s, 64), 1);
  const size_t lc_size = live_blocks[s.seed_header._mp_d];
  zrv_randseed_ui(&s, 1);
  zrv_randinit_set(&copy, &s);
  bits(&copy, 1000);
  zrv_randclear(&s);
  zrv_randclear(&copy);
  zrv_set_memory_functions(nullptr, nullptr, nullptr);
  EXPECT_EQ(mt_alloc, 313);
  EXPECT_EQ(mt_size, 313u * 8);
  EXPECT_EQ(lc_size, 56u);
  EXPECT_EQ(bad_frees, 0u);
  EXPECT_TRUE(live_blocks.empty());
}

TEST(GlobalState, InitialisedOnFirstUseAsUnseededTwister) {
  ASSERT_EQ(__zrv_rands_initialized, 0);
  zrv_randstate *g = zrv::global_rands();
  EXPECT_EQ(g, &__zrv_rands);
  EXPECT_EQ(__zrv_rands_initialized, 1);
  EXPECT_EQ(g->ops->seed, nullptr);
  EXPECT_EQ(zrv::global_rands(), g);  // second use: no new initialisation
  State ref;
  EXPECT_EQ(bits(g, 5000), bits(&ref.s, 5000));
  zrv_randclear(&__zrv_rands);
  __zrv_rands_initialized = 0;
}

void lc_zero_modulus() {
  zrv_randstate s;
  Z a;
  zrv_randinit_lc_2exp(&s, a.z, 1, 0);
}
void reseed_unseeded() {
  zrv_randstate s;
  __zrv_randinit_mt_noseed(&s);
  zrv_randseed_ui(&s, 1);
}

TEST(RandDeathTest, FatalChecks) {
  EXPECT_DEATH(lc_zero_modulus(), "^Zorvan assertion failed: m2exp != 0\n");
  EXPECT_DEATH(reseed_unseeded(), "Zorvan assertion failed: s->ops->seed != nullptr");
}

}  // namespace
