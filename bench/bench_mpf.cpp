// Float operations next to the integer operation each one is built on, at
// 10^2 to 10^6 decimal digits (10^6 digits is about 52000 limbs).
//
//   BM_mul/D       mpf_mul of two full floats at a precision of D digits,
//                  next to mpn_mul of the p by p limbs it multiplies
//   BM_div/D       mpf_div of two full floats (a P-limb quotient), next to
//                  mpn_tdiv_qr of 2P - 1 by P limbs, the same division
//                  with its remainder
//   BM_sqrt/D      mpf_sqrt of a full float (a p-limb root), next to
//                  mpn_sqrtrem of 2p limbs (root and remainder)
//   BM_get_str/D   mpf_get_str of D decimal digits of a fraction in
//                  [1/B, 1) (the digits need a scale by 10^D), next to
//                  mpz_get_str of a D-digit integer
//
// p is the limb precision of D digits (mpf_init2 with ceil(D log2 10)
// bits) and P = p + 1 the limbs a full float holds.
//
// The machine these figures come from is shared, and its load changes
// within seconds, so the two operations of a pair are timed alternately
// inside one benchmark: each iteration times a batch of float operations
// and a batch of integer operations back to back (in alternating order),
// and the reported ratio is the median over the iterations of float time
// / integer time, each taken under the load of its own moment.  The
// counters float_us and int_us are the fastest batch of each, per call,
// and ratio_min their ratio (the two estimates differ by the noise).

#include "bench/bench_util.h"
#include "zrv-impl.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>
#include <vector>

namespace {

using benchutil::random_limbs;
using benchutil::Vec;

mp_bitcnt_t bits_for_digits(long d) { return static_cast<mp_bitcnt_t>(std::ceil(double(d) * 3.321928094887362)); }

// A float of D digits' precision, every one of its P limbs random (top
// limb non-zero), at exponent 0.
struct Float {
  mpf_t f;
  explicit Float(long digits, unsigned seed = 0) {
    mpf_init2(f, bits_for_digits(digits));
    const mp_size_t n = f->_mp_prec + 1;
    Vec v = random_limbs(n, seed);
    v.back() |= zrv::LIMB_HIGHBIT >> 3;
    std::copy(v.begin(), v.end(), f->_mp_d);
    f->_mp_size = static_cast<int>(n);
    f->_mp_exp = 0;
  }
  ~Float() { mpf_clear(f); }
  Float(const Float &) = delete;
  Float &operator=(const Float &) = delete;
  mp_size_t prec() const { return f->_mp_prec; }
};

using Clock = std::chrono::steady_clock;

template <class Op>
double seconds_for(Op &op, long reps) {
  const auto t0 = Clock::now();
  for (long k = 0; k < reps; ++k) op();
  return std::chrono::duration<double>(Clock::now() - t0).count();
}

// Times float_op against int_op as described at the top.  A batch repeats
// an operation often enough to last about 200 microseconds, so the clock's
// own cost does not enter the small sizes.
template <class F, class I>
void run_pair(benchmark::State &state, F float_op, I int_op) {
  float_op();
  int_op();
  const double once = std::min(seconds_for(float_op, 1), seconds_for(int_op, 1));
  const long reps = once >= 200e-6 ? 1 : static_cast<long>(200e-6 / std::max(once, 1e-9)) + 1;
  double best_f = 1e300, best_i = 1e300;
  std::vector<double> ratios;
  bool float_first = true;
  for (auto _ : state) {
    double tf, ti;
    if (float_first) {
      tf = seconds_for(float_op, reps);
      ti = seconds_for(int_op, reps);
    } else {
      ti = seconds_for(int_op, reps);
      tf = seconds_for(float_op, reps);
    }
    float_first = !float_first;
    best_f = std::min(best_f, tf);
    best_i = std::min(best_i, ti);
    ratios.push_back(tf / ti);
  }
  std::nth_element(ratios.begin(), ratios.begin() + static_cast<long>(ratios.size() / 2), ratios.end());
  state.counters["float_us"] = best_f / double(reps) * 1e6;
  state.counters["int_us"] = best_i / double(reps) * 1e6;
  state.counters["ratio"] = ratios[ratios.size() / 2];
  state.counters["ratio_min"] = best_f / best_i;
}

void BM_mul(benchmark::State &state) {
  Float u(state.range(0), 1), v(state.range(0), 2), r(state.range(0));
  const mp_size_t n = r.prec();
  Vec a = random_limbs(n, 1), b = random_limbs(n, 2), p(static_cast<size_t>(2 * n));
  run_pair(
      state, [&] { mpf_mul(r.f, u.f, v.f); }, [&] { mpn_mul(p.data(), a.data(), n, b.data(), n); });
}

void BM_div(benchmark::State &state) {
  Float u(state.range(0), 4), v(state.range(0), 5), r(state.range(0));
  const mp_size_t n = r.prec() + 1, nn = 2 * n - 1;
  Vec a = random_limbs(nn, 4), d = random_limbs(n, 5), q(static_cast<size_t>(nn - n + 1)), rem(static_cast<size_t>(n));
  d.back() |= zrv::LIMB_HIGHBIT >> 3;
  run_pair(
      state, [&] { mpf_div(r.f, u.f, v.f); },
      [&] { mpn_tdiv_qr(q.data(), rem.data(), 0, a.data(), nn, d.data(), n); });
}

void BM_sqrt(benchmark::State &state) {
  Float u(state.range(0), 7), r(state.range(0));
  const mp_size_t n = r.prec();
  Vec a = random_limbs(2 * n, 7), s(static_cast<size_t>(n)), rem(static_cast<size_t>(2 * n));
  run_pair(
      state, [&] { mpf_sqrt(r.f, u.f); }, [&] { mpn_sqrtrem(s.data(), rem.data(), a.data(), 2 * n); });
}

void BM_get_str(benchmark::State &state) {
  const long digits = state.range(0);
  Float u(digits, 9);
  // A random integer below 10^D: random limbs, one more than 10^D has,
  // reduced modulo 10^D.
  benchutil::Int z, m;
  mpz_set_ui(m, 10);
  mpz_pow_ui(m, m, static_cast<unsigned long>(digits));
  std::mt19937_64 g(9);
  benchutil::random_int(z, m.z->_mp_size + 1, 1, g);
  mpz_mod(z, z, m);
  std::vector<char> fbuf(static_cast<size_t>(digits) + 2), zbuf(static_cast<size_t>(digits) + 2);
  mp_exp_t e;
  run_pair(
      state, [&] { mpf_get_str(fbuf.data(), &e, 10, static_cast<size_t>(digits), u.f); },
      [&] { mpz_get_str(zbuf.data(), 10, z); });
}

// One benchmark per operation and size, sizes ascending.  The largest
// sizes get a fixed number of iterations (a median of several pairs)
// instead of Google Benchmark's minimum time, which one pair exceeds.
int register_all() {
  for (long d = 100; d <= 1000000; d *= 10) {
    auto reg = [d](const char *name, void (*fn)(benchmark::State &)) {
      auto *b = benchmark::RegisterBenchmark(name, fn)->Arg(d)->Unit(benchmark::kMillisecond);
      if (d >= 1000000)
        b->Iterations(9);
      else if (d >= 100000)
        b->Iterations(41);
    };
    reg("BM_mul", BM_mul);
    reg("BM_div", BM_div);
    reg("BM_sqrt", BM_sqrt);
    reg("BM_get_str", BM_get_str);
  }
  return 0;
}

const int registered = register_all();

}  // namespace
