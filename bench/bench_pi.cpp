// Digits of pi by the Chudnovsky series, written twice: once with the C++
// value types of zrvxx.h, once on the C interface, step for step the same
// algorithm, so the pair measures what the C++ layer costs.
//
//   BM_pi_cxx/d   floor(pi 10^d) with zrv::Integer
//   BM_pi_c/d     the same with mpz_t records and mpz_* calls
//
// Method.  1/pi = 12 sum_k (-1)^k (6k)! (13591409 + 545140134 k) /
// ((3k)! (k!)^3 640320^(3k + 3/2)); each term adds about 14.18 digits.  The
// sum of the first n terms is evaluated by binary splitting: for a range
// [a, b) of terms,
//     P(a, b) = prod (6j - 5)(2j - 1)(6j - 1),
//     Q(a, b) = prod j^3 640320^3 / 24,
//     T(a, b) = sum of the terms scaled by Q(a, b),
// with the leaf j = 0 giving P = Q = 1, and two halves combining as
//     P = P1 P2,  Q = Q1 Q2,  T = T1 Q2 + P1 T2.
// Then pi = 426880 sqrt(10005) Q(0, n) / T(0, n); scaled by 10^d:
//     floor(pi 10^d) ~ 426880 isqrt(10005 10^(2d)) Q / T
// (the last digit or two may be low: the root is truncated).  The square
// root is mpz_sqrt in both versions (zrv::sqrt in C++).
//
// Sizes 10^4, 10^5 and 10^6 digits, one after the other for each version so
// the two of a size run under the same load.
//
//   BM_pi_pair/d  both versions in one loop: each iteration runs them back to
//                 back (the order alternating), each timed by the thread's
//                 CPU clock, so a change of load on a shared machine falls on
//                 both alike.  Counters: c_ms and cxx_ms, the fastest run of
//                 each; cxx/c, the median of the per-iteration ratios.

#include "zrvxx.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace {

constexpr unsigned long kA = 13591409, kB = 545140134, kC3Over24 = 10939058860032000UL;  // 640320^3 / 24

unsigned long terms_for(unsigned long digits) { return static_cast<unsigned long>(digits / 14.1816474627) + 2; }

// ------------------------------------------------------------ C++ types

namespace cxx {

using zrv::Integer;

struct PQT {
  Integer P, Q, T;
};

PQT split(unsigned long a, unsigned long b) {
  if (b - a == 1) {
    if (a == 0) return {1, 1, kA};
    Integer P = (6 * a - 5) * (2 * a - 1) * (6 * a - 1);
    Integer Q = Integer(a * a * a) * kC3Over24;
    Integer T = P * (kA + kB * a);
    if (a & 1) T = -std::move(T);
    return {std::move(P), std::move(Q), std::move(T)};
  }
  unsigned long m = (a + b) / 2;
  PQT l = split(a, m), r = split(m, b);
  return {l.P * r.P, l.Q * r.Q, std::move(l.T) * r.Q + l.P * std::move(r.T)};
}

Integer pow10(unsigned long e) {
  Integer r = 1, base = 10;
  for (; e != 0; e >>= 1) {
    if (e & 1) r *= base;
    if (e > 1) base *= base;
  }
  return r;
}

Integer pi_digits(unsigned long digits) {
  PQT s = split(0, terms_for(digits));
  Integer root = sqrt(pow10(2 * digits) * 10005);
  return std::move(s.Q) * 426880 * root / s.T;
}

}  // namespace cxx

// ------------------------------------------------------------ C interface

namespace c {

void split(mpz_ptr P, mpz_ptr Q, mpz_ptr T, unsigned long a, unsigned long b) {
  if (b - a == 1) {
    if (a == 0) {
      mpz_set_ui(P, 1);
      mpz_set_ui(Q, 1);
      mpz_set_ui(T, kA);
      return;
    }
    mpz_set_ui(P, (6 * a - 5) * (2 * a - 1) * (6 * a - 1));
    mpz_set_ui(Q, a * a * a);
    mpz_mul_ui(Q, Q, kC3Over24);
    mpz_mul_ui(T, P, kA + kB * a);
    if (a & 1) mpz_neg(T, T);
    return;
  }
  unsigned long m = (a + b) / 2;
  mpz_t P2, Q2, T2;
  mpz_init(P2);
  mpz_init(Q2);
  mpz_init(T2);
  split(P, Q, T, a, m);
  split(P2, Q2, T2, m, b);
  mpz_mul(T, T, Q2);
  mpz_mul(T2, P, T2);
  mpz_add(T, T, T2);
  mpz_mul(P, P, P2);
  mpz_mul(Q, Q, Q2);
  mpz_clear(P2);
  mpz_clear(Q2);
  mpz_clear(T2);
}

void pow10(mpz_ptr r, unsigned long e) {
  mpz_t base;
  mpz_init_set_ui(base, 10);
  mpz_set_ui(r, 1);
  for (; e != 0; e >>= 1) {
    if (e & 1) mpz_mul(r, r, base);
    if (e > 1) mpz_mul(base, base, base);
  }
  mpz_clear(base);
}

void pi_digits(mpz_ptr pi, unsigned long digits) {
  mpz_t P, Q, T, root;
  mpz_init(P);
  mpz_init(Q);
  mpz_init(T);
  mpz_init(root);
  split(P, Q, T, 0, terms_for(digits));
  pow10(root, 2 * digits);
  mpz_mul_ui(root, root, 10005);
  mpz_sqrt(root, root);
  mpz_mul_ui(Q, Q, 426880);
  mpz_mul(Q, Q, root);
  mpz_tdiv_q(pi, Q, T);
  mpz_clear(P);
  mpz_clear(Q);
  mpz_clear(T);
  mpz_clear(root);
}

}  // namespace c

void BM_pi_cxx(benchmark::State &state) {
  const auto digits = static_cast<unsigned long>(state.range(0));
  for (auto _ : state) {
    zrv::Integer pi = cxx::pi_digits(digits);
    benchmark::DoNotOptimize(pi.mpz()->_mp_d);
  }
}

void BM_pi_c(benchmark::State &state) {
  const auto digits = static_cast<unsigned long>(state.range(0));
  mpz_t pi;
  mpz_init(pi);
  for (auto _ : state) {
    c::pi_digits(pi, digits);
    benchmark::DoNotOptimize(pi->_mp_d);
  }
  mpz_clear(pi);
}

double thread_seconds() {
  timespec ts;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return double(ts.tv_sec) + 1e-9 * double(ts.tv_nsec);
}

void BM_pi_pair(benchmark::State &state) {
  const auto digits = static_cast<unsigned long>(state.range(0));
  std::vector<double> c_times, cxx_times;
  mpz_t pi;
  mpz_init(pi);
  auto run_c = [&] {
    double t0 = thread_seconds();
    c::pi_digits(pi, digits);
    c_times.push_back(thread_seconds() - t0);
  };
  auto run_cxx = [&] {
    double t0 = thread_seconds();
    zrv::Integer x = cxx::pi_digits(digits);
    benchmark::DoNotOptimize(x.mpz()->_mp_d);
    cxx_times.push_back(thread_seconds() - t0);
  };
  bool c_first = true;
  for (auto _ : state) {
    if (c_first) {
      run_c();
      run_cxx();
    } else {
      run_cxx();
      run_c();
    }
    c_first = !c_first;
  }
  mpz_clear(pi);
  std::vector<double> ratios;
  for (std::size_t i = 0; i < c_times.size(); ++i) ratios.push_back(cxx_times[i] / c_times[i]);
  std::sort(ratios.begin(), ratios.end());
  state.counters["c_ms"] = 1e3 * *std::min_element(c_times.begin(), c_times.end());
  state.counters["cxx_ms"] = 1e3 * *std::min_element(cxx_times.begin(), cxx_times.end());
  state.counters["cxx/c"] = ratios[ratios.size() / 2];
}

void register_all() {
  for (long digits : {10000L, 100000L, 1000000L}) {
    benchmark::RegisterBenchmark("BM_pi_cxx", BM_pi_cxx)->Arg(digits)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_pi_c", BM_pi_c)->Arg(digits)->Unit(benchmark::kMillisecond);
  }
  for (long digits : {10000L, 100000L, 1000000L})
    benchmark::RegisterBenchmark("BM_pi_pair", BM_pi_pair)->Arg(digits)->Unit(benchmark::kMillisecond);
}

// Both versions give the same digits, and those are pi's.
bool check() {
  const char *start = "31415926535897932384626433832795028841971693993751";
  zrv::Integer x = cxx::pi_digits(10000);
  mpz_t y;
  mpz_init(y);
  c::pi_digits(y, 10000);
  bool same = mpz_cmp(x.mpz(), y) == 0;
  mpz_clear(y);
  std::string s = x.to_string();
  bool ok = same && s.size() == 10001 && s.compare(0, std::strlen(start), start) == 0;
  if (!ok) std::fprintf(stderr, "bench_pi: wrong digits of pi\n");
  return ok;
}

}  // namespace

int main(int argc, char **argv) {
  if (!check()) return 1;
  register_all();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
