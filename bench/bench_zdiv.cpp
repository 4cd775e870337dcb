// Integer division family: the cost of the signed layer over the kernel
// division, floor against truncating rounding, exact division against a
// general division, the multiply-only division by 3 against the generic
// one-limb exact division, and the single-limb congruence shortcut against
// forming a remainder.

#include "zrv-impl.h"
#include "bench/bench_util.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

using benchutil::per_limb;
using benchutil::random_int;

struct Ints {
  benchutil::Int n, d, q, r;
};

// 2m by m limbs, n negative, d positive (floor rounding must adjust).
void signed_operands(Ints &x, mp_size_t m) {
  std::mt19937_64 g(1);
  random_int(x.n, 2 * m, -1, g);
  random_int(x.d, m, 1, g);
}

void BM_mpz_tdiv_qr(benchmark::State &state) {
  Ints x;
  signed_operands(x, state.range(0));
  for (auto _ : state) mpz_tdiv_qr(x.q, x.r, x.n, x.d);
}

void BM_mpn_tdiv_qr(benchmark::State &state) {
  mp_size_t m = state.range(0);
  std::mt19937_64 g(1);
  std::vector<mp_limb_t> n(2 * m), d(m), q(m + 1), r(m);
  for (auto &l : n) l = g();
  for (auto &l : d) l = g();
  d[m - 1] |= 1;
  for (auto _ : state) mpn_tdiv_qr(q.data(), r.data(), 0, n.data(), 2 * m, d.data(), m);
}

void BM_mpz_tdiv_q(benchmark::State &state) {
  Ints x;
  signed_operands(x, state.range(0));
  for (auto _ : state) mpz_tdiv_q(x.q, x.n, x.d);
}

void BM_mpz_fdiv_q(benchmark::State &state) {
  Ints x;
  signed_operands(x, state.range(0));
  for (auto _ : state) mpz_fdiv_q(x.q, x.n, x.d);
}

// n = q*d with 2m limbs, divided by d: exact (Hensel) against general.
void exact_operands(Ints &x, mp_size_t m) {
  std::mt19937_64 g(2);
  random_int(x.q, m, 1, g);
  random_int(x.d, m, -1, g);
  mpz_mul(x.n, x.q, x.d);
}

void BM_mpz_divexact(benchmark::State &state) {
  Ints x;
  exact_operands(x, state.range(0));
  for (auto _ : state) mpz_divexact(x.r, x.n, x.d);
}

void BM_mpz_tdiv_q_of_multiple(benchmark::State &state) {
  Ints x;
  exact_operands(x, state.range(0));
  for (auto _ : state) mpz_tdiv_q(x.r, x.n, x.d);
}

// Exact division by 3: multiply-only loop (by_gcd) against the inverse loop.
void BM_divexact_by_gcd_3(benchmark::State &state) {
  mp_size_t m = state.range(0);
  std::mt19937_64 g(3);
  Ints x;
  random_int(x.q, m, 1, g);
  mpz_mul_ui(x.n, x.q, 3);
  mpz_set_ui(x.d, 3);
  for (auto _ : state) mpz_divexact_by_gcd(x.r, x.n, x.d);
  per_limb(state, m);
}

void BM_divexact_ui_3(benchmark::State &state) {
  mp_size_t m = state.range(0);
  std::mt19937_64 g(3);
  Ints x;
  random_int(x.q, m, 1, g);
  mpz_mul_ui(x.n, x.q, 3);
  for (auto _ : state) mpz_divexact_ui(x.r, x.n, 3);
  per_limb(state, m);
}

// a = c (mod d) with a one-limb odd d and one-limb c, a of m limbs and a
// multiple of d away from c: the Hensel residue (below 40 limbs) or
// mpn_mod_1, against computing a mod d and comparing.
void congruence_operands(Ints &x, mp_size_t m) {
  std::mt19937_64 g(4);
  random_int(x.q, m, 1, g);
  mpz_set_ui(x.d, 0x9e3779b97f4a7c15ul);
  mpz_set_ui(x.r, 12345);
  mpz_mul(x.n, x.q, x.d);
  mpz_add(x.n, x.n, x.r);
}

void BM_congruent_p(benchmark::State &state) {
  Ints x;
  congruence_operands(x, state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(mpz_congruent_p(x.n, x.r, x.d));
}

void BM_mod_then_compare(benchmark::State &state) {
  Ints x;
  congruence_operands(x, state.range(0));
  benchutil::Int t;
  for (auto _ : state) {
    mpz_mod(t, x.n, x.d);
    benchmark::DoNotOptimize(mpz_cmp(t, x.r));
  }
}

}  // namespace

BENCHMARK(BM_mpz_tdiv_qr)->Arg(1)->Arg(10)->Arg(100)->Arg(1000)->Arg(4000);
BENCHMARK(BM_mpn_tdiv_qr)->Arg(1)->Arg(10)->Arg(100)->Arg(1000)->Arg(4000);
BENCHMARK(BM_mpz_tdiv_q)->Arg(10)->Arg(100)->Arg(1000);
BENCHMARK(BM_mpz_fdiv_q)->Arg(10)->Arg(100)->Arg(1000);
BENCHMARK(BM_mpz_divexact)->Arg(10)->Arg(100)->Arg(1000);
BENCHMARK(BM_mpz_tdiv_q_of_multiple)->Arg(10)->Arg(100)->Arg(1000);
BENCHMARK(BM_divexact_by_gcd_3)->Arg(100)->Arg(10000);
BENCHMARK(BM_divexact_ui_3)->Arg(100)->Arg(10000);
BENCHMARK(BM_congruent_p)->Arg(10)->Arg(39)->Arg(40)->Arg(1000);
BENCHMARK(BM_mod_then_compare)->Arg(10)->Arg(39)->Arg(40)->Arg(1000);
