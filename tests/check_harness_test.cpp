// The check harness: the debugging allocator's red zones, size checks and
// leak report (death tests with the exact messages), the block list, the
// seeding of the global random state from ZRV_CHECK_RANDOMIZE, the
// floating-point trap, and the helpers for checks.

#include "check/tests.h"
#include "rand/rand.h"
#include "support/emulator.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <regex>
#include <string>
#include <vector>

// The block of tests_allocate_aligned lives to the end of the process.
void *aligned_block_for_the_process = nullptr;

namespace {

// Installs the debugging allocator for a test and puts the default hooks
// back afterwards; the test must free everything it allocated.
struct DebugHooks {
  // tests_install_allocator points the library's three hooks at the debugging allocator, so the
  // limbs of any record built during the test are recorded on tests_blocks along with the blocks
  // the test takes itself.
  DebugHooks() { tests_install_allocator(); }
  ~DebugHooks() {
    // The list is checked before the hooks are reset, while it still describes what the test
    // allocated; passing three nulls to zrv_set_memory_functions puts each default hook back.
    EXPECT_EQ(tests_blocks, nullptr) << "blocks left on the list";
    zrv_set_memory_functions(nullptr, nullptr, nullptr);
  }
  // Copying is refused so that each install is paired with exactly one destructor, which checks
  // the list and resets the hooks once.
  DebugHooks(const DebugHooks &) = delete;
  DebugHooks &operator=(const DebugHooks &) = delete;
};

// Formats p with %p and backslash-escapes any parenthesis so the text can sit inside a death-test
// regular expression; "$&" in the replacement is the matched character, so "(" becomes "\(".
std::string hex_pointer(const void *p) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%p", p);
  return std::regex_replace(std::string(buf), std::regex("[()]"), "\\$&");  // "(nil)" as a pattern
}

// ------------------------------------------------------------ allocator

TEST(CheckAllocator, BlocksLiveOnAListNewestFirst) {
  DebugHooks hooks;
  char *a = static_cast<char *>(tests_allocate(10));
  char *b = static_cast<char *>(tests_allocate(1));
  char *c = static_cast<char *>(tests_allocate(33));
  // Each new record goes to the head of a singly linked list: c, the last allocated, comes first,
  // then b, then a.
  ASSERT_NE(tests_blocks, nullptr);
  EXPECT_EQ(tests_blocks->ptr, c);
  EXPECT_EQ(tests_blocks->next->ptr, b);
  EXPECT_EQ(tests_blocks->next->next->ptr, a);
  // tests_find_block returns the address of the link that points at the record, not the record
  // itself: &tests_blocks for the newest block, and the next field of b's record for a.
  EXPECT_EQ(tests_find_block(c), &tests_blocks);
  EXPECT_EQ(tests_find_block(a), &tests_blocks->next->next);
  // Only the exact start of a block is found; an interior pointer such as a + 1 gives null, and
  // tests_block_known gives 0 for null.
  EXPECT_EQ(tests_find_block(a + 1), nullptr);
  EXPECT_EQ(tests_block_known(b), 1);
  EXPECT_EQ(tests_block_known(nullptr), 0);

  // A reallocation keeps the contents and the record's place in the list.
  std::memset(b, 'x', 1);
  // Growing b from 1 to 5000 bytes; the old size passed must equal the size on record.
  b = static_cast<char *>(tests_reallocate(b, 1, 5000));
  EXPECT_EQ(b[0], 'x');
  EXPECT_EQ(tests_blocks->next->ptr, b);
  EXPECT_EQ(tests_blocks->next->nbytes, 5000u);
  // If the trailing red zone were still at the old 1-byte end, filling all 5000 bytes would
  // overwrite it and the free below would report it.
  std::memset(b, 'y', 5000);  // the whole area belongs to the caller
  // The size given to tests_free must equal the record's nbytes; once freed, b is no longer known.
  tests_free(b, 5000);
  EXPECT_EQ(tests_block_known(b), 0);
  tests_free(a, 10);
  // tests_free_unsized releases c without a size, so no size check applies to it.
  tests_free_unsized(c);
  tests_memory_end();  // silent: nothing left
}

TEST(CheckAllocator, LibraryRecordsRunThroughIt) {
  DebugHooks hooks;
  mpz_t z;
  // A 30-digit number squared into a record whose limbs come from the hooks, so the check below
  // finds them on the list.
  mpz_init_set_str(z, "123456789012345678901234567890", 10);
  mpz_mul(z, z, z);
  EXPECT_EQ(tests_block_known(z->_mp_d), 1);
  char *s = mpz_get_str(nullptr, 16, z);
  // mpz_get_str with a null buffer allocates the string through the hooks; it goes back with
  // strlen + 1 bytes, which the debugging allocator checks against its record.
  tests_free(s, std::strlen(s) + 1);
  mpz_clear(z);
}

using CheckAllocatorDeathTest = testing::Test;

// Each statement runs in a child process with the debugging allocator.
#define EXPECT_HARNESS_DEATH(statement, message) \
  EXPECT_DEATH({ tests_install_allocator(); statement; }, std::string("^") + (message) + ZT_STDERR_END)

// Each write lands just outside the caller's area and is reported at the next tests_reallocate or
// tests_free of that block, not at the write: p[13] is the first byte after a 13-byte area, p[-1]
// the last byte before it, a single flipped bit is enough, and a record's limbs are checked the
// same way at mpz_realloc.
TEST_F(CheckAllocatorDeathTest, RedZonesCatchOneByteOverrunsAndUnderruns) {
  EXPECT_HARNESS_DEATH(
      {
        char *p = static_cast<char *>(tests_allocate(13));
        p[13] = 1;
        tests_reallocate(p, 13, 20);
      },
      "in realloc: redzone clobbered after block\n");
  EXPECT_HARNESS_DEATH(
      {
        char *p = static_cast<char *>(tests_allocate(13));
        p[-1] = 1;
        tests_reallocate(p, 13, 20);
      },
      "in realloc: redzone clobbered before block\n");
  EXPECT_HARNESS_DEATH(
      {
        char *p = static_cast<char *>(tests_allocate(8));
        p[8] ^= 0x80;
        tests_free(p, 8);
      },
      "in free: redzone clobbered after block\n");
  EXPECT_HARNESS_DEATH(
      {
        char *p = static_cast<char *>(tests_allocate(8));
        p[-8] ^= 1;  // the far end of the leading zone
        tests_free(p, 8);
      },
      "in free: redzone clobbered before block\n");
  // A library record's limbs: one limb written past the allocation shows
  // at its next resize.
  EXPECT_HARNESS_DEATH(
      {
        mpz_t z;
        mpz_init(z);
        mp_ptr d = mpz_realloc(z, 2);
        d[2] = 1;
        mpz_realloc(z, 3);
      },
      "in realloc: redzone clobbered after block\n");
}

TEST_F(CheckAllocatorDeathTest, BadRequestsAreReported) {
  // A zero-byte request is refused outright; the expected texts are regular expressions, so the
  // parentheses of the function names are escaped.
  EXPECT_HARNESS_DEATH(tests_allocate(0), "tests_allocate\\(\\): attempt to allocate 0 bytes\n");
  static char *p = nullptr;
  p = static_cast<char *>(tests_allocate(4));  // in this process, for the messages
  // The regex-ready text of p's address, for every message that names p itself.
  const std::string where = hex_pointer(p);
  EXPECT_HARNESS_DEATH(tests_reallocate(p, 4, 0),
                       "tests_reallocate\\(\\): attempt to reallocate " + where + " to 0 bytes\n");
  // Pointers that are not the start of a recorded block, p + 1 and null, are reported as bad
  // before any size is looked at.
  EXPECT_HARNESS_DEATH(tests_reallocate(p + 1, 4, 8),
                       "tests_reallocate\\(\\): attempt to reallocate bad pointer " + hex_pointer(p + 1) + "\n");
  EXPECT_HARNESS_DEATH(tests_reallocate(nullptr, 4, 8),
                       "tests_reallocate\\(\\): attempt to reallocate bad pointer " + hex_pointer(nullptr) + "\n");
  // A wrong old size names both the size given and the size on record.
  EXPECT_HARNESS_DEATH(tests_reallocate(p, 5, 8), "tests_reallocate\\(\\): bad old size 5, should be 4\n");
  EXPECT_HARNESS_DEATH(tests_free(p + 1, 4),
                       "tests_free\\(\\): attempt to free bad pointer " + hex_pointer(p + 1) + "\n");
  EXPECT_HARNESS_DEATH(tests_free_unsized(p + 1),
                       "tests_free\\(\\): attempt to free bad pointer " + hex_pointer(p + 1) + "\n");
  EXPECT_HARNESS_DEATH(tests_free(p, 3), "tests_free\\(\\): bad size 3, should be 4\n");
  // Freed twice: the second release no longer finds the block.
  EXPECT_HARNESS_DEATH({ tests_free(p, 4); tests_free(p, 4); },
                       "tests_free\\(\\): attempt to free bad pointer " + where + "\n");
  // Each death-test statement ran in a child process, so in this process p is still allocated once
  // and is released here with its size.
  tests_free(p, 4);
}

TEST_F(CheckAllocatorDeathTest, LeakedBlocksFailTheEnd) {
  // tests_memory_end counts the records still on the list: one 100-byte block left gives "1 blocks
  // remaining".
  EXPECT_HARNESS_DEATH(
      {
        tests_allocate(100);
        tests_memory_end();
      },
      "tests_memory_end\\(\\): not all memory freed\n    1 blocks remaining\n");
  // a's block and the tests_strdup string remain while mpz_clear released b's block, so two blocks
  // are counted.
  EXPECT_HARNESS_DEATH(
      {
        mpz_t a;
        mpz_t b;
        mpz_init_set_ui(a, 5);
        mpz_init_set_ui(b, 7);
        char *s = tests_strdup("leak");
        (void)s;
        mpz_clear(b);
        tests_memory_end();
      },
      "tests_memory_end\\(\\): not all memory freed\n    2 blocks remaining\n");
}

// ---------------------------------------------------------- start, seed

// Runs tests_seed_randoms with ZRV_CHECK_RANDOMIZE set to value (unset
// for null) on a released global state; returns what it printed.
std::string seed_with(const char *value) {
  // Releasing first hands tests_seed_randoms an unused global state; seeding a state already drawn
  // from aborts (see StartMustComeFirst).
  tests_release_randoms();
  if (value != nullptr) setenv("ZRV_CHECK_RANDOMIZE", value, 1);
  else unsetenv("ZRV_CHECK_RANDOMIZE");
  // The re-seeding line goes to standard output, so only standard output is captured.
  testing::internal::CaptureStdout();
  tests_seed_randoms();
  // Flushed before the capture ends so that text still in the stdio buffer is included.
  std::fflush(stdout);
  // Unset again so later tests start with no value in the environment.
  unsetenv("ZRV_CHECK_RANDOMIZE");
  return testing::internal::GetCapturedStdout();
}

// The next words of a default state seeded with seed (unseeded for null).
std::vector<mp_limb_t> words_of_default_state(const char *seed) {
  zrv_randstate s;
  zrv_randinit_default(&s);
  if (seed != nullptr) {
    mpz_t z;
    // Base 0 lets callers pass the seed as the decimal text the harness printed.
    mpz_init_set_str(z, seed, 0);
    zrv_randseed(&s, z);
    mpz_clear(z);
  }
  std::vector<mp_limb_t> w(4);
  // Each get call fills one word with 64 bits; these first four words are what the global state
  // must reproduce.
  for (auto &x : w) s.ops->get(&s, &x, 64);
  zrv_randclear(&s);
  return w;
}

std::vector<mp_limb_t> global_words() {
  std::vector<mp_limb_t> w(4);
  // tests_random_word draws from the global __zrv_rands that seed_with just seeded.
  for (auto &x : w) x = tests_random_word();
  return w;
}

TEST(CheckSeeding, UnsetKeepsTheFixedDefaultSeed) {
  EXPECT_EQ(seed_with(nullptr), "");
  // With the variable unset nothing is printed, and the global state draws like a default state
  // that was never seeded.
  EXPECT_EQ(global_words(), words_of_default_state(nullptr));
  tests_release_randoms();
  // After release the global state reads as uninitialized, which seed_with relies on.
  EXPECT_EQ(__zrv_rands_initialized, 0);
}

TEST(CheckSeeding, AFixedValueReseeds) {
  // The printed seed is the parsed value in decimal, "0x10" as 16 and "-0b101" as -5, and the
  // words match a default state seeded with that decimal.
  EXPECT_EQ(seed_with("123"), "Re-seeding with ZRV_CHECK_RANDOMIZE=123\n");
  EXPECT_EQ(global_words(), words_of_default_state("123"));
  EXPECT_EQ(seed_with("0x10"), "Re-seeding with ZRV_CHECK_RANDOMIZE=16\n");
  EXPECT_EQ(global_words(), words_of_default_state("16"));
  EXPECT_EQ(seed_with("-0b101"), "Re-seeding with ZRV_CHECK_RANDOMIZE=-5\n");
  EXPECT_EQ(seed_with("123456789012345678901234567890"),
            "Re-seeding with ZRV_CHECK_RANDOMIZE=123456789012345678901234567890\n");
  EXPECT_EQ(global_words(), words_of_default_state("123456789012345678901234567890"));
  tests_release_randoms();
}

TEST(CheckSeeding, ZeroOrOneDrawsAPrintedSeedThatRepeatsTheRun) {
  // The values 0 and 1 both ask for a drawn seed, printed on one line in decimal.
  const std::regex line("Seed ZRV_CHECK_RANDOMIZE=([0-9]+) \\(include this in bug reports\\)\n");
  std::vector<std::string> seeds;
  for (const char *value : {"1", "0", "1"}) {
    const std::string out = seed_with(value);
    std::smatch m;
    ASSERT_TRUE(std::regex_match(out, m, line)) << out;
    const std::vector<mp_limb_t> drawn = global_words();
    // The drawn seed stays below 2^48, and seeding a default state with the printed digits
    // reproduces the drawn words, so the printed line is enough to repeat a run.
    EXPECT_LT(std::stoull(m[1].str()), 1ull << 48);
    EXPECT_EQ(drawn, words_of_default_state(m[1].str().c_str()));
    seeds.push_back(m[1].str());
  }
  // Fails only if three separate draws all gave the same seed.
  EXPECT_FALSE(seeds[0] == seeds[1] && seeds[1] == seeds[2]) << "48 random bits three times alike";
  tests_release_randoms();
}

TEST(CheckSeedingDeathTest, StartMustComeFirst) {
  // Standard output is pointed at the error stream by dup2 and left unbuffered, so the report
  // reaches the text EXPECT_DEATH matches before the child dies; drawing a word first puts the
  // global state in use, and seeding after that aborts.
  EXPECT_DEATH(
      {
        std::fflush(stdout);  // the report goes to standard output: send it to the error stream
        dup2(2, 1);
        std::setvbuf(stdout, nullptr, _IONBF, 0);
        (void)tests_random_word();
        tests_seed_randoms();
      },
      "Please let tests_start\\(\\) initialize the global __zrv_rands.\n"
      "ie. ensure that function is called before the first use of RANDS.\n");
}

TEST(CheckSeedingDeathTest, AWholeRunEndsCleanly) {
  // "^$" requires an empty error stream: a run of tests_start and tests_finish around a record
  // that is cleared prints nothing, and std::exit(0) gives the exit code EXPECT_EXIT checks.
  EXPECT_EXIT(
      {
        tests_release_randoms();
        unsetenv("ZRV_CHECK_RANDOMIZE");
        tests_start();
        mpz_t z;
        mpz_init(z);
        tests_mpz_random_bits(z, &__zrv_rands, 500);
        mpz_clear(z);
        tests_finish();
        std::exit(0);
      },
      testing::ExitedWithCode(0), "^$");
  // A record left uncleared makes tests_finish fail with the leak report, so the block taken after
  // tests_start is tracked and tests_finish ends with the memory check.
  EXPECT_DEATH(
      {
        tests_release_randoms();
        tests_start();
        mpz_t z;
        mpz_init_set_ui(z, 1);
        tests_finish();
      },
      "^tests_memory_end\\(\\): not all memory freed\n    1 blocks remaining\n" ZT_STDERR_END);
}

// Names of the states in the order tests_for_each_random_state passed them.
std::vector<std::string> visited;
void visit(const char *name, zrv_randstate *state) {
  mp_limb_t w;
  state->ops->get(state, &w, 64);
  visited.push_back(name);
  // 24 is the length of the prefix "zrv_randinit_lc_2exp a=0", so both a = 0 states take this
  // check.
  if (std::strncmp(name, "zrv_randinit_lc_2exp a=0", 24) == 0) {
    // a = 0: every step yields the high half of c.
    const mp_limb_t nibble = std::strstr(name, "0xFF") != nullptr ? 15 : 0;
    // The expected word repeats one 4-bit value sixteen times: 15 gives all ones for c = 0xFF, and
    // 0 gives zero for c = 0.
    mp_limb_t expect = 0;
    for (int i = 0; i < 16; ++i) expect |= nibble << (4 * i);
    EXPECT_EQ(w, expect) << name;
  }
}

// Seven states in a fixed order; the DebugHooks destructor then finds no block on the list, so
// each state's storage was released.
TEST(CheckSeeding, EveryGeneratorKindIsVisitedAndReleased) {
  DebugHooks hooks;
  visited.clear();
  tests_for_each_random_state(visit);
  EXPECT_EQ(visited, (std::vector<std::string>{"zrv_randinit_default", "zrv_randinit_mt",
                                               "zrv_randinit_lc_2exp_size 8", "zrv_randinit_lc_2exp_size 16",
                                               "zrv_randinit_lc_2exp_size 128", "zrv_randinit_lc_2exp a=0 c=0 m=8",
                                               "zrv_randinit_lc_2exp a=0 c=0xFF m=8"}));
}

// ------------------------------------------------------- floating point

TEST(CheckFloat, MantissaInfinityAndRounding) {
  // The second call must give the same 53 as the first.
  EXPECT_EQ(tests_dbl_mant_bits(), 53);
  EXPECT_EQ(tests_dbl_mant_bits(), 53);
  const double inf = tests_double_inf();
  EXPECT_TRUE(std::isinf(inf) && inf > 0);
  EXPECT_EQ(tests_double_is_inf(inf), 1);
  EXPECT_EQ(tests_double_is_inf(-inf), 1);
  // 1e308 is finite, and NaN is not an infinity.
  EXPECT_EQ(tests_double_is_inf(1e308), 0);
  EXPECT_EQ(tests_double_is_inf(std::nan("")), 0);
  // Pins both results: setting mode 1 reports 0, and the mode then reads back as -1.
  EXPECT_EQ(tests_set_fp_rounding(1), 0);
  EXPECT_EQ(tests_get_fp_rounding(), -1);
}

// The trap catches the library's division by zero, and catches it again:
// leaving a handler by a long jump must not leave the signal blocked.
TEST(CheckFloat, TrapJumpsBackEveryTime) {
  // tests_fpe_jump long-jumps to tests_fpe_target, so setjmp returns nonzero and the else branch
  // records the trap raised by the division by zero.
  std::signal(SIGFPE, tests_fpe_jump);
  mpz_t q, zero;
  mpz_init_set_ui(q, 5);
  mpz_init(zero);
  for (int round = 0; round < 3; ++round) {
    volatile int trapped = 0;
    if (setjmp(tests_fpe_target) == 0) mpz_tdiv_q(q, q, zero);
    else trapped = 1;
    EXPECT_EQ(trapped, 1) << "round " << round;
  }
  // tests_fpe_restore puts the default action back, which sigaction then shows.
  tests_fpe_restore();
  struct sigaction now;
  sigaction(SIGFPE, nullptr, &now);
  EXPECT_EQ(now.sa_handler, SIG_DFL);
  mpz_clear(q);
  mpz_clear(zero);
}

// ---------------------------------------------------------------- helpers

TEST(CheckHelpers, ConversionsAbortWithTheirReports) {
  mpz_t z;
  mpz_init(z);
  // Base 0 reads the 0x prefix: 0x1f is 31.
  tests_mpz_set_str_checked(z, "0x1f", 0);
  EXPECT_EQ(mpz_cmp_ui(z, 31), 0);
  mpz_clear(z);
  // Text that does not parse makes the checked setter print the string and base and abort.
  EXPECT_DEATH(
      {
        mpz_t y;
        mpz_init(y);
        tests_mpz_set_str_checked(y, "12z", 10);
      },
      "^ERROR: mpz_set_str failed\n   str  = \"12z\"\n   base = 10\n" ZT_STDERR_END);
  EXPECT_DEATH(
      {
        mpq_t y;
        mpq_init(y);
        tests_mpq_set_str_checked(y, "1/", 7);
      },
      "^ERROR: mpq_set_str failed\n   str  = \"1/\"\n   base = 7\n" ZT_STDERR_END);
  mpf_t f;
  mpf_init(f);
  // In base 16 the exponent after @ counts powers of 16: -1@2 is -1 × 16² = -256.
  tests_mpf_set_str_checked(f, "-1@2", 16);
  EXPECT_EQ(mpf_cmp_si(f, -256), 0);
  mpf_clear(f);
  EXPECT_DEATH(
      {
        mpf_t y;
        mpf_init(y);
        tests_mpf_set_str_checked(y, "1e", 10);
      },
      "^ERROR mpf_set_str failed\n   str  = \"1e\"\n   base = 10\n" ZT_STDERR_END);
}

TEST(CheckHelpers, LimbsAndRecords) {
  const mp_limb_t a[5] = {1, 2, 3, 4, 5}, b[5] = {1, 9, 3, 9, 5};
  // Index of the first and last differing limb: a and b differ at 1 and 3; equal ranges, including
  // a range of one equal limb, give -1.
  EXPECT_EQ(tests_limbs_first_diff(a, b, 5), 1);
  EXPECT_EQ(tests_limbs_last_diff(a, b, 5), 3);
  EXPECT_EQ(tests_limbs_first_diff(a, a, 5), -1);
  EXPECT_EQ(tests_limbs_last_diff(a, b, 1), -1);
  // "abcdef" and "abXdeY" differ at bytes 2 and 5.
  EXPECT_EQ(tests_bytes_first_diff("abcdef", "abXdeY", 6), 2);
  EXPECT_EQ(tests_bytes_last_diff("abcdef", "abXdeY", 6), 5);
  EXPECT_EQ(tests_bytes_last_diff("abc", "abc", 3), -1);

  DebugHooks hooks;
  const mp_limb_t v[4] = {0, 0, 1ul << 40, 0};
  mpz_t z, w;
  // The top zero limb is dropped: v holds four limbs but the record gets size 3 with exactly 3
  // allocated; one bit is set, so the value is a power of two, and so is its negation.
  tests_mpz_init_set_limbs(z, v, 4);
  EXPECT_EQ(z->_mp_size, 3);
  EXPECT_EQ(z->_mp_alloc, 3);
  EXPECT_EQ(tests_mpz_is_pow2abs(z), 1);
  mpz_neg(z, z);
  EXPECT_EQ(tests_mpz_is_pow2abs(z), 1);
  // The value becomes b's five limbs exactly as given, which is not a power of two.
  tests_mpz_set_limbs(z, b, 5);
  EXPECT_EQ(tests_limbs_first_diff(z->_mp_d, b, 5), -1);
  EXPECT_EQ(tests_mpz_is_pow2abs(z), 0);
  // Only v's first limb, a zero, is used: size 0, and zero is not a power of two.
  tests_mpz_set_limbs(z, v, 1);
  EXPECT_EQ(z->_mp_size, 0);
  EXPECT_EQ(tests_mpz_is_pow2abs(z), 0);
  tests_mpz_init_set_limbs(w, v, 2);  // zero: one limb all the same
  EXPECT_EQ(w->_mp_alloc, 1);
  EXPECT_EQ(w->_mp_size, 0);
  mpz_clear(w);
  mpz_init(w);  // a fresh record owns no limb; poisoning gives it one
  tests_mpz_poison(w);
  // Poisoning writes 0xDEADBEEF into limb 0, zeroes the other limbs and sets the size to 0xDEFACE,
  // so the size is set back to 0 before the record is used again.
  EXPECT_EQ(w->_mp_d[0], 0xDEADBEEFu);
  EXPECT_EQ(w->_mp_size, 0xDEFACE);
  w->_mp_size = 0;
  tests_mpz_poison(z);
  EXPECT_EQ(z->_mp_d[0], 0xDEADBEEFu);
  for (int i = 1; i < z->_mp_alloc; ++i) EXPECT_EQ(z->_mp_d[i], 0u);
  z->_mp_size = 0;
  mpz_clear(z);
  mpz_clear(w);
}

TEST(CheckHelpers, RandomOperands) {
  DebugHooks hooks;
  zrv_randstate s;
  zrv_randinit_mt(&s);
  mpz_t z;
  mpz_init(z);
  bool zero_seen = false, negative_seen = false;
  for (int i = 0; i < 300; ++i) {
    // 130 random bits must give fewer than 130 binary digits, and over 300 draws at least one zero
    // must appear.
    tests_mpz_random_bits(z, &s, 130);
    EXPECT_LT(mpz_sizeinbase(z, 2), 130u);
    zero_seen |= z->_mp_size == 0;
    // Nonzero runs of at most 3 bits lie in [1, 3].
    tests_mpz_random_runs_nonzero(z, &s, 3);
    EXPECT_TRUE(mpz_cmp_ui(z, 1) >= 0 && mpz_cmp_ui(z, 3) <= 0);
    tests_mpz_random_bits_nonzero(z, &s, 1);  // only 0 bits: replaced by 1
    EXPECT_EQ(mpz_cmp_ui(z, 1), 0);
    tests_mpz_random_runs(z, &s, 200);
    if (z->_mp_size != 0) {
      EXPECT_EQ(mpz_tstbit(z, mpz_sizeinbase(z, 2) - 1), 1);
    }
    tests_mpz_random_sign(z, &s);
    // Over 300 draws, random_sign must make some value negative.
    negative_seen |= z->_mp_size < 0;
  }
  EXPECT_TRUE(zero_seen);
  EXPECT_TRUE(negative_seen);
  mpz_clear(z);
  zrv_randclear(&s);
}

TEST(CheckHelpers, MemoryAndStrings) {
  // tests_align_up rounds up to the next multiple: 17 becomes 32, while 0 and 64 are already
  // multiples.
  EXPECT_EQ(tests_align_up(0, 16), 0u);
  EXPECT_EQ(tests_align_up(17, 16), 32u);
  EXPECT_EQ(tests_align_up(64, 64), 64u);
  void *p = tests_allocate_aligned(100, 64);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 64, 0u);
  std::memset(p, 0, 100);  // the aligned area is usable; the block is never released
  aligned_block_for_the_process = p;  // reachable to the end, as the leak checker expects

  DebugHooks hooks;
  // tests_strtoupper works in place and returns its argument.
  char *s = tests_strdup("Mixed Case 123 xyz");
  EXPECT_EQ(tests_strtoupper(s), s);
  EXPECT_STREQ(s, "MIXED CASE 123 XYZ");
  // 19 bytes: 18 characters plus the terminator, the size tests_strdup recorded.
  tests_free(s, 19);
  // A null block makes tests_realloc_or_alloc allocate 8 fresh bytes; a known block is then
  // resized from 8 to 16.
  char *q = static_cast<char *>(tests_realloc_or_alloc(nullptr, 0, 8));
  EXPECT_EQ(tests_block_known(q), 1);
  q = static_cast<char *>(tests_realloc_or_alloc(q, 8, 16));
  tests_free(q, 16);
}

}  // namespace
