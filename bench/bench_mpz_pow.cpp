// Integer powers, modular powers, roots and the perfect-power test.
//
//   BM_powm/bits        mpz_powm with an odd modulus of 1024, 2048 or 4096
//                       bits and a full-size exponent (random base below m)
//   BM_powm_ui/bits     mpz_powm_ui with e = 19 (the plain binary method)
//   BM_pow_ui/digits    mpz_pow_ui(3^e) with a result of about 10^3 .. 10^6
//                       decimal digits
//   BM_sqrt/digits      mpz_sqrt of a number of 10^3 .. 10^6 digits
//   BM_root3/digits     mpz_root(., ., 3) of the same numbers
//   BM_perfpow/digits   mpz_perfect_power_p of an odd non-power with no
//                       prime factor below 8000, as a product of two large
//                       primes looks to the test: the whole trial division,
//                       the exponent screens and the 2-adic roots run
//   BM_perfpow_random/digits  the same on uniformly random numbers of that
//                       size (the common case), 64 of them in turn: almost
//                       all have a small prime factor to the first power
//
// A decimal digit is log2(10) bits; d digits are ceil(d log2(10) / 64)
// limbs.  Operands come from fixed seeds.

#include "bench/bench_util.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

using benchutil::Int;
using benchutil::random_int;

mp_size_t limbs_for_digits(long digits) {
  return static_cast<mp_size_t>(std::ceil(double(digits) * std::log2(10.0) / 64.0));
}

void BM_powm(benchmark::State &state) {
  const mp_size_t n = state.range(0) / 64;
  std::mt19937_64 g(71);
  Int b, e, m, r;
  random_int(m, n, 1, g);
  m.z->_mp_d[n - 1] |= zrv::LIMB_HIGHBIT;
  mpz_setbit(m, 0);
  random_int(b, n, 1, g);
  mpz_mod(b, b, m);
  random_int(e, n, 1, g);
  e.z->_mp_d[n - 1] |= zrv::LIMB_HIGHBIT;
  for (auto _ : state) {
    mpz_powm(r, b, e, m);
    benchmark::DoNotOptimize(r.z->_mp_d);
  }
}

void BM_powm_ui(benchmark::State &state) {
  const mp_size_t n = state.range(0) / 64;
  std::mt19937_64 g(72);
  Int b, m, r;
  random_int(m, n, 1, g);
  mpz_setbit(m, 0);
  random_int(b, n, 1, g);
  for (auto _ : state) {
    mpz_powm_ui(r, b, 19, m);
    benchmark::DoNotOptimize(r.z->_mp_d);
  }
}

void BM_pow_ui(benchmark::State &state) {
  const unsigned long e = static_cast<unsigned long>(double(state.range(0)) / std::log10(3.0));
  Int b, r;
  mpz_set_ui(b, 3);
  for (auto _ : state) {
    mpz_pow_ui(r, b, e);
    benchmark::DoNotOptimize(r.z->_mp_d);
  }
}

void BM_sqrt(benchmark::State &state) {
  std::mt19937_64 g(73);
  Int u, r;
  random_int(u, limbs_for_digits(state.range(0)), 1, g);
  for (auto _ : state) {
    mpz_sqrt(r, u);
    benchmark::DoNotOptimize(r.z->_mp_d);
  }
}

void BM_root3(benchmark::State &state) {
  std::mt19937_64 g(73);
  Int u, r;
  random_int(u, limbs_for_digits(state.range(0)), 1, g);
  for (auto _ : state) benchmark::DoNotOptimize(mpz_root(r, u, 3));
}

void BM_perfpow(benchmark::State &state) {
  std::mt19937_64 g(74);
  Int u, s;
  const mp_size_t n = limbs_for_digits(state.range(0));
  // Odd, no prime factor below 8000 and not a power: search for one.
  for (;;) {
    random_int(u, n, 1, g);
    mpz_setbit(u, 0);
    bool small = false;
    for (unsigned long p = 3; p < 8000 && !small; p += 2) small = mpz_divisible_ui_p(u, p);
    if (!small) break;
  }
  for (auto _ : state) benchmark::DoNotOptimize(mpz_perfect_power_p(u));
}

void BM_perfpow_random(benchmark::State &state) {
  std::mt19937_64 g(75);
  const mp_size_t n = limbs_for_digits(state.range(0));
  std::vector<Int> us(64);
  for (Int &u : us) random_int(u, n, 1, g);
  size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(mpz_perfect_power_p(us[i++ % us.size()]));
}

}  // namespace

BENCHMARK(BM_powm)->Arg(1024)->Arg(2048)->Arg(4096)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_powm_ui)->Arg(1024)->Arg(2048)->Arg(4096)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_pow_ui)->Arg(1000)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_sqrt)->Arg(1000)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_root3)->Arg(1000)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_perfpow)->Arg(1000)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_perfpow_random)->Arg(1000)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
