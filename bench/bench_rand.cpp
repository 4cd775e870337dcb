// Random-number benchmarks.
//
//   BM_urandomb_mt/nbits     mpz_urandomb from a seeded Mersenne Twister
//   BM_std_mt19937/nbits     the same count of 32-bit words from
//                            std::mt19937, as a reference for the generator
//                            core (tempering, regeneration)
//   BM_urandomb_lc/m2exp     mpz_urandomb of 10^5 bits from the linear
//                            congruential generators of the size table
//   BM_urandomm/limbs        mpz_urandomm below a bound of that many limbs
//   BM_rrandomb/nbits        mpz_rrandomb
//   BM_seed_mt               zrv_randseed_ui on a Mersenne Twister (the
//                            19937-bit power of the seeding procedure)
//
// The "Gbit" counter is the rate in Gbit/s of CPU time, that is random bits
// produced per nanosecond.  The machine is shared and noisy: compare figures of one run.

#include "zrv-impl.h"
#include "bench/bench_util.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

void set_rate(benchmark::State &state, double bits_per_iter) {
  state.counters["Gbit"] =
      benchmark::Counter(bits_per_iter * static_cast<double>(state.iterations()) * 1e-9, benchmark::Counter::kIsRate);
}

void BM_urandomb_mt(benchmark::State &state) {
  const mp_bitcnt_t nbits = static_cast<mp_bitcnt_t>(state.range(0));
  zrv_randstate s;
  zrv_randinit_mt(&s);
  zrv_randseed_ui(&s, 1);
  mpz_t r;
  mpz_init(r);
  for (auto _ : state) {
    mpz_urandomb(r, &s, nbits);
    benchmark::DoNotOptimize(r->_mp_d);
  }
  set_rate(state, static_cast<double>(nbits));
  mpz_clear(r);
  zrv_randclear(&s);
}

void BM_std_mt19937(benchmark::State &state) {
  const long words = state.range(0) / 32;
  std::mt19937 g(1);
  std::vector<uint32_t> out(static_cast<size_t>(words));
  for (auto _ : state) {
    for (long i = 0; i < words; ++i) out[static_cast<size_t>(i)] = static_cast<uint32_t>(g());
    benchmark::DoNotOptimize(out.data());
  }
  set_rate(state, static_cast<double>(state.range(0)));
}

void BM_urandomb_lc(benchmark::State &state) {
  zrv_randstate s;
  zrv_randinit_lc_2exp_size(&s, static_cast<mp_bitcnt_t>(state.range(0)) / 2);
  zrv_randseed_ui(&s, 1);
  mpz_t r;
  mpz_init(r);
  const mp_bitcnt_t nbits = 100000;
  for (auto _ : state) {
    mpz_urandomb(r, &s, nbits);
    benchmark::DoNotOptimize(r->_mp_d);
  }
  set_rate(state, static_cast<double>(nbits));
  mpz_clear(r);
  zrv_randclear(&s);
}

void BM_urandomm(benchmark::State &state) {
  const mp_size_t n = state.range(0);
  std::mt19937_64 g(5);
  mpz_t bound, r;
  mpz_init(bound);
  mpz_init(r);
  benchutil::random_int(bound, n, 1, g);
  zrv_randstate s;
  zrv_randinit_mt(&s);
  for (auto _ : state) {
    mpz_urandomm(r, &s, bound);
    benchmark::DoNotOptimize(r->_mp_d);
  }
  set_rate(state, 64.0 * static_cast<double>(n));
  mpz_clear(bound);
  mpz_clear(r);
  zrv_randclear(&s);
}

void BM_rrandomb(benchmark::State &state) {
  const mp_bitcnt_t nbits = static_cast<mp_bitcnt_t>(state.range(0));
  zrv_randstate s;
  zrv_randinit_mt(&s);
  mpz_t r;
  mpz_init(r);
  for (auto _ : state) {
    mpz_rrandomb(r, &s, nbits);
    benchmark::DoNotOptimize(r->_mp_d);
  }
  set_rate(state, static_cast<double>(nbits));
  mpz_clear(r);
  zrv_randclear(&s);
}

void BM_seed_mt(benchmark::State &state) {
  zrv_randstate s;
  zrv_randinit_mt(&s);
  unsigned long seed = 0;
  for (auto _ : state) zrv_randseed_ui(&s, ++seed);
  zrv_randclear(&s);
}

// Generator and reference side by side, size by size.
void register_all() {
  for (long nbits : {64L, 1000L, 10000L, 100000L, 1000000L}) {
    benchmark::RegisterBenchmark("BM_urandomb_mt", BM_urandomb_mt)->Arg(nbits);
    benchmark::RegisterBenchmark("BM_std_mt19937", BM_std_mt19937)->Arg(nbits);
  }
  for (long m : {64L, 128L, 256L}) benchmark::RegisterBenchmark("BM_urandomb_lc", BM_urandomb_lc)->Arg(m);
  for (long n : {1L, 10L, 100L, 1000L}) benchmark::RegisterBenchmark("BM_urandomm", BM_urandomm)->Arg(n);
  for (long nbits : {64L, 1000L, 100000L}) benchmark::RegisterBenchmark("BM_rrandomb", BM_rrandomb)->Arg(nbits);
  benchmark::RegisterBenchmark("BM_seed_mt", BM_seed_mt);
}

const int registered = (register_all(), 0);

}  // namespace
