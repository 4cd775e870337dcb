// The global random state of a checked run and the random states a check
// can iterate over.
//
// Seeding follows ZRV_CHECK_RANDOMIZE: unset, the default state keeps its
// fixed seed and every run draws the same numbers; "0" or "1" seeds from
// 48 bits of /dev/urandom (or, without it, from the time of day) and
// prints the seed; any other value is read as an integer with base 0
// ("0x" hexadecimal, "0b" binary, a leading "0" octal) and used as the
// seed, so a printed seed repeats its run exactly.

#include "check/tests.h"
#include "rand/rand.h"

#include <sys/time.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

extern "C" {

void tests_seed_randoms(void) noexcept {
  if (__zrv_rands_initialized) {
    std::printf("Please let tests_start() initialize the global __zrv_rands.\n");
    std::printf("ie. ensure that function is called before the first use of RANDS.\n");
    std::abort();
  }
  zrv_randinit_default(&__zrv_rands);
  __zrv_rands_initialized = 1;

  const char *env = std::getenv("ZRV_CHECK_RANDOMIZE");
  if (env == nullptr) return;
  if (std::strcmp(env, "0") == 0 || std::strcmp(env, "1") == 0) {
    if (FILE *device = std::fopen("/dev/urandom", "rb")) {
      unsigned char bytes[6] = {};  // a short read (never seen) leaves zeros
      [[maybe_unused]] const size_t got = std::fread(bytes, 1, sizeof bytes, device);
      unsigned long value = 0;
      for (unsigned char b : bytes) value = (value << 8) | b;  // most significant first
      mpz_t seed;
      mpz_init_set_ui(seed, value);
      zrv_randseed(&__zrv_rands, seed);
      zrv_printf("Seed ZRV_CHECK_RANDOMIZE=%Zd (include this in bug reports)\n", static_cast<mpz_srcptr>(seed));
      mpz_clear(seed);
      std::fclose(device);
    } else {
      struct timeval tv;
      gettimeofday(&tv, nullptr);
      const unsigned long value =
          (static_cast<unsigned long>(tv.tv_sec) ^ (static_cast<unsigned long>(tv.tv_usec) << 12)) & 0xFFFFFFFFul;
      zrv_randseed_ui(&__zrv_rands, value);
      std::printf("Seed ZRV_CHECK_RANDOMIZE=%lu (include this in bug reports)\n", value);
    }
  } else {
    mpz_t seed;
    mpz_init(seed);
    mpz_set_str(seed, env, 0);  // a text that does not parse leaves 0
    zrv_printf("Re-seeding with ZRV_CHECK_RANDOMIZE=%Zd\n", static_cast<mpz_srcptr>(seed));
    zrv_randseed(&__zrv_rands, seed);
    mpz_clear(seed);
  }
  std::fflush(stdout);
}

void tests_release_randoms(void) noexcept {
  if (__zrv_rands_initialized) {
    __zrv_rands_initialized = 0;
    zrv_randclear(&__zrv_rands);
  }
}

mp_limb_t tests_random_word(void) noexcept {
  zrv_randstate *state = zrv::global_rands();
  mp_limb_t word;
  state->ops->get(state, &word, 64);
  return word;
}

void tests_for_each_random_state(void (*routine)(const char *name, zrv_randstate *state)) noexcept {
  zrv_randstate state;
  zrv_randinit_default(&state);
  routine("zrv_randinit_default", &state);
  zrv_randclear(&state);

  zrv_randinit_mt(&state);
  routine("zrv_randinit_mt", &state);
  zrv_randclear(&state);

  static const struct {
    const char *name;
    mp_bitcnt_t size;
  } sized[] = {{"zrv_randinit_lc_2exp_size 8", 8},
               {"zrv_randinit_lc_2exp_size 16", 16},
               {"zrv_randinit_lc_2exp_size 128", 128}};
  for (const auto &s : sized) {
    zrv_randinit_lc_2exp_size(&state, s.size);
    routine(s.name, &state);
    zrv_randclear(&state);
  }

  mpz_t a;
  mpz_init(a);
  static const struct {
    const char *name;
    unsigned long c;
  } plain[] = {{"zrv_randinit_lc_2exp a=0 c=0 m=8", 0}, {"zrv_randinit_lc_2exp a=0 c=0xFF m=8", 0xFF}};
  for (const auto &p : plain) {
    mpz_set_ui(a, 0);
    zrv_randinit_lc_2exp(&state, a, p.c, 8);
    routine(p.name, &state);
    zrv_randclear(&state);
  }
  mpz_clear(a);
}

}  // extern "C"
