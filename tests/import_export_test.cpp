// mpz_import / mpz_export against a bit-by-bit model of the word layout,
// over word sizes, orders, endiannesses, nails and alignments, and against
// each other.

#include "support/radix_ref.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>

namespace {

using radix_ref::Limbs;
using Bytes = std::vector<unsigned char>;

struct Z {
  mpz_t z;
  Z() { mpz_init(z); }
  ~Z() { mpz_clear(z); }
};

bool bit_of(const Limbs &v, size_t k) { return k / 64 < v.size() && (v[k / 64] >> (k % 64)) & 1; }

// Position in the array of byte i (0 = least significant) of word j (0 =
// least significant).
size_t place(size_t count, size_t size, int order, int endian, size_t j, size_t i) {
  size_t word = order == 1 ? count - 1 - j : j;
  size_t byte = endian == 1 ? size - 1 - i : i;
  return word * size + byte;
}

// Model of export: word j holds value bits [j v, (j + 1) v), nail bits 0.
Bytes model_export(const Limbs &v, size_t count, int order, size_t size, int endian, size_t nails) {
  const size_t vb = 8 * size - nails;
  Bytes out(count * size, 0);
  for (size_t j = 0; j < count; ++j)
    for (size_t b = 0; b < vb; ++b)
      if (bit_of(v, j * vb + b)) out[place(count, size, order, endian, j, b / 8)] |= 1 << (b % 8);
  return out;
}

// Model of import: the inverse, ignoring the nail bits.
Limbs model_import(const Bytes &data, size_t count, int order, size_t size, int endian, size_t nails) {
  const size_t vb = 8 * size - nails;
  Limbs v((count * vb + 63) / 64 + 1, 0);
  for (size_t j = 0; j < count; ++j)
    for (size_t b = 0; b < vb; ++b)
      if ((data[place(count, size, order, endian, j, b / 8)] >> (b % 8)) & 1)
        v[(j * vb + b) / 64] |= radix_ref::limb(1) << ((j * vb + b) % 64);
  radix_ref::trim(v);
  return v;
}

Limbs magnitude(mpz_srcptr x) { return Limbs(x->_mp_d, x->_mp_d + (x->_mp_size < 0 ? -x->_mp_size : x->_mp_size)); }

TEST(ImportExport, AgreeWithByteModel) {
  std::mt19937_64 rng(31);
  // Over-aligned backing store; `offset` misaligns on purpose.
  alignas(16) static unsigned char store[8 * 5 * 64 * 17 + 64];
  for (size_t size : {1u, 2u, 3u, 4u, 5u, 7u, 8u, 9u, 16u, 17u}) {
    std::vector<size_t> nail_set = {0, 1, 7, 8 * size - 1};
    if (size > 1) nail_set.push_back(8);
    if (size > 1) nail_set.push_back(9);
    for (size_t nails : nail_set) {
      for (int order : {1, -1}) {
        for (int endian : {1, 0, -1}) {
          for (size_t offset : {0u, 1u, 8u}) {
            for (size_t n : {1u, 2u, 3u, 5u}) {
              Limbs v = radix_ref::shaped(rng, n, static_cast<int>(rng() % 4));
              Z x, y;
              mpz_import(x.z, n, -1, 8, 0, 0, v.data());
              if (rng() & 1) mpz_neg(x.z, x.z);  // export ignores the sign
              const size_t vb = 8 * size - nails;
              size_t bits = 64 * n - std::countl_zero(v.back());
              size_t want_count = (bits + vb - 1) / vb;
              ASSERT_LE(want_count * size + offset, sizeof store);
              unsigned char *buf = store + offset;
              std::memset(store, 0xcc, sizeof store);
              size_t count = 0;
              void *r = mpz_export(buf, &count, order, size, endian, nails, x.z);
              ASSERT_EQ(r, buf);
              ASSERT_EQ(count, want_count) << "size " << size << " nails " << nails;
              Bytes got(buf, buf + count * size);
              const int e = endian == 0 ? -1 : endian;
              ASSERT_EQ(got, model_export(v, count, order, size, e, nails))
                  << "size " << size << " nails " << nails << " order " << order << " endian " << endian;
              ASSERT_EQ(buf[count * size], 0xcc) << "wrote past the words";
              // Import of the export gives |x| back.
              mpz_import(y.z, count, order, size, endian, nails, buf);
              ASSERT_EQ(magnitude(y.z), v);
              // Import of arbitrary bytes, nail bits set, follows the model.
              for (size_t i = 0; i < count * size; ++i) buf[i] = static_cast<unsigned char>(rng());
              mpz_import(y.z, count, order, size, endian, nails, buf);
              ASSERT_EQ(magnitude(y.z), model_import(Bytes(buf, buf + count * size), count, order, size, e, nails))
                  << "size " << size << " nails " << nails << " order " << order << " endian " << endian;
            }
          }
        }
      }
    }
  }
}

TEST(ImportExport, EdgeCases) {
  Z x;
  // Sixteen bytes 01 00 ... 00, most significant first: 2^120.
  unsigned char bytes[16] = {1};
  mpz_import(x.z, 16, 1, 1, 0, 0, bytes);
  EXPECT_EQ(x.z->_mp_size, 2);
  EXPECT_EQ(x.z->_mp_d[1], radix_ref::limb(1) << 56);
  EXPECT_EQ(x.z->_mp_d[0], 0u);
  // All-zero and empty inputs give 0.
  unsigned char zeros[24] = {};
  mpz_import(x.z, 3, 1, 8, 1, 0, zeros);
  EXPECT_EQ(x.z->_mp_size, 0);
  mpz_set_ui(x.z, 5);
  mpz_import(x.z, 0, 1, 8, 1, 0, nullptr);
  EXPECT_EQ(x.z->_mp_size, 0);
  // Exporting 0 stores count 0, returns the buffer as given, allocates nothing.
  size_t count = 99;
  unsigned char buf[8];
  EXPECT_EQ(mpz_export(buf, &count, 1, 8, 1, 0, x.z), buf);
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(mpz_export(nullptr, &count, 1, 8, 1, 0, x.z), nullptr);
  EXPECT_EQ(mpz_export(nullptr, nullptr, 1, 8, 1, 0, x.z), nullptr);
}

// A null buffer is allocated with the allocation hook, count * size bytes.
std::map<void *, size_t> g_blocks;
void *track_alloc(size_t n) {
  void *p = __zrv_default_allocate(n);
  g_blocks[p] = n;
  return p;
}

TEST(ImportExport, ExportAllocatesWithTheHook) {
  Z x;
  mpz_set_ui(x.z, 0x0102030405060708UL);
  mpz_mul_2exp(x.z, x.z, 8);  // 9 bytes
  zrv_set_memory_functions(track_alloc, nullptr, nullptr);
  size_t count = 0;
  auto *p = static_cast<unsigned char *>(mpz_export(nullptr, &count, 1, 4, 1, 0, x.z));
  zrv_set_memory_functions(nullptr, nullptr, nullptr);
  ASSERT_EQ(count, 3u);
  ASSERT_EQ(g_blocks.count(p), 1u);
  EXPECT_EQ(g_blocks[p], 12u);
  const unsigned char want[12] = {0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 0};
  EXPECT_EQ(std::memcmp(p, want, 12), 0);
  __zrv_free_func(p, 12);
  // With count_out null the words are still written.
  unsigned char buf[16] = {};
  mpz_export(buf, nullptr, -1, 1, 0, 0, x.z);
  EXPECT_EQ(buf[0], 0);
  EXPECT_EQ(buf[1], 8);
  EXPECT_EQ(buf[8], 1);
}

// Large values through the aligned 64-bit fast paths and the general path
// (size 8 with a misaligned buffer) give the same bytes.
TEST(ImportExport, FastPathsMatchGeneralPath) {
  std::mt19937_64 rng(32);
  Limbs v = radix_ref::shaped(rng, 300, 1);
  Z x, y;
  mpz_import(x.z, v.size(), -1, 8, 0, 0, v.data());
  alignas(8) static unsigned char a[8 * 301], b[8 * 301 + 1];
  for (int order : {1, -1}) {
    for (int endian : {1, -1}) {
      size_t ca = 0, cb = 0;
      mpz_export(a, &ca, order, 8, endian, 0, x.z);
      mpz_export(b + 1, &cb, order, 8, endian, 0, x.z);
      ASSERT_EQ(ca, 300u);
      ASSERT_EQ(cb, 300u);
      ASSERT_EQ(std::memcmp(a, b + 1, 8 * 300), 0) << order << " " << endian;
      mpz_import(y.z, 300, order, 8, endian, 0, a);
      ASSERT_EQ(mpz_cmp(x.z, y.z), 0);
      mpz_import(y.z, 300, order, 8, endian, 0, b + 1);
      ASSERT_EQ(mpz_cmp(x.z, y.z), 0);
    }
  }
}

}  // namespace
