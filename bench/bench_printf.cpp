// Formatted output of large integers: zrv_snprintf("%Zd") of an n-digit
// integer next to mpz_get_str of the same number, 10^4 to 10^6 digits.
// The engine's own work (copying the format, laying out the digits,
// copying them into the buffer) is linear, so the two should stay within
// a few per cent of each other once the conversion dominates.
//
//   BM_GetStr/n    mpz_get_str into a caller's buffer
//   BM_Snprintf/n  zrv_snprintf(buf, size, "%Zd", z)
//   BM_SnprintfPadded/n  "%+*Zd" with a width of n + 1000 (padding path)

#include "bench_util.h"

#include <vector>

namespace {

// A random integer of n decimal digits (its first digit is not 0).
void decimal_number(mpz_ptr z, long n) {
  std::mt19937_64 g(static_cast<unsigned>(n));
  std::string text(static_cast<size_t>(n), '0');
  for (auto &c : text) c = static_cast<char>('0' + g() % 10);
  text[0] = '7';
  mpz_set_str(z, text.c_str(), 10);
}

void BM_GetStr(benchmark::State &state) {
  benchutil::Int z;
  decimal_number(z, state.range(0));
  std::vector<char> buf(static_cast<size_t>(state.range(0)) + 2);
  for (auto _ : state) {
    benchmark::DoNotOptimize(mpz_get_str(buf.data(), 10, z));
    benchmark::ClobberMemory();
  }
}

void BM_Snprintf(benchmark::State &state) {
  benchutil::Int z;
  decimal_number(z, state.range(0));
  std::vector<char> buf(static_cast<size_t>(state.range(0)) + 2);
  for (auto _ : state) {
    benchmark::DoNotOptimize(zrv_snprintf(buf.data(), buf.size(), "%Zd", static_cast<mpz_srcptr>(z)));
    benchmark::ClobberMemory();
  }
}

void BM_SnprintfPadded(benchmark::State &state) {
  benchutil::Int z;
  decimal_number(z, state.range(0));
  const int width = static_cast<int>(state.range(0)) + 1000;
  std::vector<char> buf(static_cast<size_t>(width) + 1);
  for (auto _ : state) {
    benchmark::DoNotOptimize(zrv_snprintf(buf.data(), buf.size(), "%+*Zd", width, static_cast<mpz_srcptr>(z)));
    benchmark::ClobberMemory();
  }
}

void sizes(benchmark::internal::Benchmark *b) {
  for (long n = 10000; n <= 1000000; n *= 10) b->Arg(n);
  b->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_GetStr)->Apply(sizes);
BENCHMARK(BM_Snprintf)->Apply(sizes);
BENCHMARK(BM_SnprintfPadded)->Apply(sizes);

}  // namespace
