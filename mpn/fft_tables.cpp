// Depth tables of the FFT product: which k (2^k pieces) to use for a
// product or square modulo B^n + 1.
//
// Each table is a list of 32-bit entries, a size in the low 27 bits and a
// depth in the top 5.  Entry 0 gives the first depth (its size is the
// smallest n the FFT is used for and is not compared).  Each further entry
// says "the depth so far holds for n <= size·2^(depth so far); after that,
// this entry's depth".  Storing sizes in units of 2^k keeps them within 27
// bits up to n = 2^46 limbs, and every bound is automatically a multiple
// of 2^k, so a size rounded up for one depth never jumps past its row.
//
// The tables are written below as readable rows "depth k up to n limbs"
// and encoded at compile time.  Any depth gives the same results; only the
// speed changes.  The depths come from a cost model,
//   cost(pl, k) = K·P(n') + c·K·(n' + 1)·(levels·k/2 + passes),
// with P the measured pointwise product (or, from 316 limbs, the model's
// own cost one level down) and c the measured cost of one butterfly limb,
// which grows slowly with the working set.  End-to-end timings on a shared
// machine were too noisy to pick depths from directly, but they confirm the
// model's choices (ZRV_FFT_TUNE=1 bench/bench_fft runs the depth sweep).
//
// The x86-64 kernels later made the small pointwise products about twice
// as fast, which shifts the balance towards more, smaller pieces.  A depth
// sweep with the kernels in place (every depth within two of the table's,
// interleaved, minimum CPU time of nine rounds, sizes a factor 1.1 apart)
// left the square table as it was and moved three product ranges, each one
// where the old depth paid for a badly padded pointwise ring:
//   48129..56320 limbs:   10 -> 11 (ring of 64 limbs instead of 112);
//   194561..228352:       10 -> 12 (128 limbs instead of 384 to 448, a
//                                   ring that recurses);
//   258049..277504:       10 -> 11 (288 limbs instead of 512 to 576, which
//                                   recurse).
// There the new depths were 6% to 35% faster.

#include "zrv-impl.h"
#include "mpn/thresholds.h"

#include <array>
#include <cstdint>

namespace {

struct Row {
  int k;           // depth
  long long upto;  // used for n up to this size (a multiple of 2^k)
};

constexpr uint32_t fft_entry(long long n, int k) {
  return (uint32_t(k) << 27) | uint32_t(n);
}

// Entries for rows r[0..N), preceded by the entry for the FFT's first size
// and followed by a zero word.
template <size_t N>
constexpr std::array<uint32_t, N + 2> encode(long long first, const Row (&r)[N]) {
  std::array<uint32_t, N + 2> t{};
  t[0] = fft_entry(first, r[0].k);
  for (size_t i = 0; i < N; ++i) {
    const long long unit = 1LL << r[i].k;
    if (r[i].upto % unit != 0 || (r[i].upto >> r[i].k) >= (1LL << 27)) throw "bad FFT table row";
    if (i > 0 && r[i].upto <= r[i - 1].upto) throw "FFT table rows must increase";
    const int next_k = i + 1 < N ? r[i + 1].k : r[i].k;
    t[i + 1] = fft_entry(r[i].upto >> r[i].k, next_k);
  }
  return t;
}

// Rows from 316 (272 for squares) to 2^46 limbs.  The first rows are the
// fixed small-size choices; from about a thousand limbs on, the depths come
// from a cost model calibrated on measured pointwise products and butterfly
// passes.  Depth 12 pays only just below 31, 63 and 95 times 4096 limbs:
// there the pieces of 2^12-fold splits fit a pointwise ring of 64, 128 or
// 192 limbs exactly, while one limb more doubles it.  Above 457728 limbs the
// depth grows by one for each factor 4.
constexpr Row kMulRows[] = {
    {5, 416},     {6, 448},     {5, 480},     {6, 832},     {7, 896},     {6, 1344},
    {7, 2688},    {8, 2816},    {7, 3072},    {8, 5376},    {9, 5632},    {8, 6912},
    {9, 7680},    {8, 8960},    {9, 9728},    {8, 9984},    {9, 13824},   {10, 15360},
    {9, 19968},   {10, 23552},  {9, 24064},   {11, 30720},  {10, 31744},  {9, 34304},
    {10, 39936},  {9, 42496},   {10, 48128},  {11, 63488},  {10, 80896},  {11, 96256},
    {10, 97280},  {12, 126976}, {11, 129024}, {10, 138240}, {11, 161792}, {10, 179200},
    {11, 194560}, {12, 258048}, {11, 358400}, {12, 389120},
    {11, 456704}, {10, 457728},
    {13, 1LL << 26}, {14, 1LL << 28}, {15, 1LL << 30}, {16, 1LL << 32}, {17, 1LL << 34},
    {18, 1LL << 36}, {19, 1LL << 38}, {20, 1LL << 40}, {21, 1LL << 42}, {22, 1LL << 44},
    {23, 1LL << 46},
};

constexpr Row kSqrRows[] = {
    {5, 416},     {6, 448},     {5, 480},     {6, 512},     {5, 544},     {6, 1088},
    {7, 3200},    {8, 3328},    {7, 3584},    {8, 3840},    {7, 4096},    {8, 5376},
    {9, 5632},    {8, 7424},    {9, 7680},    {8, 8960},    {9, 9728},    {8, 10496},
    {9, 13824},   {10, 15360},  {9, 19968},   {10, 23552},  {9, 24064},   {11, 30720},
    {10, 31744},  {9, 34304},   {10, 48128},  {11, 63488},  {10, 80896},  {11, 96256},
    {12, 126976}, {11, 129024}, {10, 138240}, {11, 161792}, {10, 179200}, {11, 194560},
    {10, 211968}, {12, 258048}, {10, 277504}, {11, 358400}, {12, 389120}, {11, 423936},
    {10, 457728},
    {13, 1LL << 26}, {14, 1LL << 28}, {15, 1LL << 30}, {16, 1LL << 32}, {17, 1LL << 34},
    {18, 1LL << 36}, {19, 1LL << 38}, {20, 1LL << 40}, {21, 1LL << 42}, {22, 1LL << 44},
    {23, 1LL << 46},
};

constexpr auto kMulTable = encode(MUL_FERMAT_FFT_MIN, kMulRows);
constexpr auto kSqrTable = encode(SQR_FERMAT_FFT_MIN, kSqrRows);

}  // namespace

extern "C" {

// Depth for a product (sqr = 0) or square (sqr = 1) modulo B^n + 1.
int mpn_fft_choose_k(mp_size_t n, int sqr) noexcept {
  const uint32_t *t = sqr ? kSqrTable.data() : kMulTable.data();
  int last_k = int(t[0] >> 27);
  for (const uint32_t *e = t + 1; *e != 0; ++e) {
    const mp_size_t size = mp_size_t(*e & ((uint32_t(1) << 27) - 1));
    if (n <= (size << last_k)) return last_k;
    last_k = int(*e >> 27);
  }
  return last_k;  // beyond the last row (n > 2^46): keep the deepest depth
}

}  // extern "C"
