// mpz_mul: storage handling of the destination (fresh block instead of a
// reallocation, an operand's old block freed only after the product, no
// allocation for a zero product) and aliasing.  Values against Python's int
// are covered by the oracle (ops "mul" and "sqr").

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "zrv-impl.h"

namespace {

struct Event {
  char what;  // 'a' allocate, 'r' reallocate, 'f' free
  size_t size;
  void *block;
};
std::vector<Event> events;

void *t_alloc(size_t n) {
  void *p = std::malloc(n);
  events.push_back({'a', n, p});
  return p;
}
void *t_realloc(void *p, size_t old_n, size_t n) {
  events.push_back({'r', old_n, p});
  return std::realloc(p, n);
}
void t_free(void *p, size_t n) {
  events.push_back({'f', n, p});
  std::free(p);
}

struct Hooks {
  Hooks() {
    events.clear();
    zrv_set_memory_functions(t_alloc, t_realloc, t_free);
  }
  ~Hooks() { zrv_set_memory_functions(nullptr, nullptr, nullptr); }
};

// x = value with n limbs, all limbs set (so the product has 2n or 2n-1 limbs).
void set_limbs(mpz_ptr x, mp_size_t n, mp_limb_t fill, bool neg) {
  mp_ptr p = mpz_realloc(x, n);
  for (mp_size_t i = 0; i < n; ++i) p[i] = fill + static_cast<mp_limb_t>(i);
  x->_mp_size = static_cast<int>(neg ? -n : n);
}

bool same_value(mpz_srcptr a, mpz_srcptr b) { return mpz_cmp(a, b) == 0; }

}  // namespace

TEST(MpzMul, ZeroProductKeepsStorage) {
  Hooks h;
  mpz_t w, u, z;
  mpz_init(w);
  mpz_init(u);
  mpz_init(z);
  set_limbs(w, 3, 11, false);
  set_limbs(u, 5, 7, true);
  mp_ptr before = w->_mp_d;
  int alloc = w->_mp_alloc;
  events.clear();
  mpz_mul(w, u, z);
  EXPECT_EQ(w->_mp_size, 0);
  EXPECT_EQ(w->_mp_d, before);
  EXPECT_EQ(w->_mp_alloc, alloc);
  EXPECT_TRUE(events.empty());
  mpz_mul(w, z, u);
  EXPECT_EQ(w->_mp_size, 0);
  EXPECT_TRUE(events.empty());
  mpz_clear(w);
  mpz_clear(u);
  mpz_clear(z);
}

TEST(MpzMul, SignsAndSingleLimb) {
  mpz_t w, u, v;
  mpz_init(w);
  mpz_init(u);
  mpz_init(v);
  for (int su : {-1, 1})
    for (int sv : {-1, 1}) {
      mpz_set_si(u, 3 * su);
      set_limbs(v, 4, ~mp_limb_t(0) - 10, sv < 0);
      mpz_mul(w, u, v);
      EXPECT_EQ(mpz_sgn(w), su * sv);
      EXPECT_EQ(mpz_size(w), 5u);  // 3 * (B^4 - small) needs a fifth limb
      mpz_mul(w, v, u);
      EXPECT_EQ(mpz_sgn(w), su * sv);
    }
  mpz_clear(w);
  mpz_clear(u);
  mpz_clear(v);
}

// Destination too small and equal to an operand: a fresh block of exactly
// a + b limbs, the old one freed after the product with its old size.
TEST(MpzMul, SmallDestinationThatIsAnOperand) {
  mpz_t x, y, want;
  mpz_init(x);
  mpz_init(y);
  mpz_init(want);
  set_limbs(x, 40, 0x123456789ull, true);
  set_limbs(y, 30, 0xfedcba987ull, false);
  mpz_mul(want, x, y);
  {
    Hooks h;
    void *old_block = x->_mp_d;
    size_t old_bytes = static_cast<size_t>(x->_mp_alloc) * sizeof(mp_limb_t);
    mpz_mul(x, x, y);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].what, 'a');
    EXPECT_EQ(events[0].size, 70 * sizeof(mp_limb_t));
    EXPECT_EQ(events[1].what, 'f');
    EXPECT_EQ(events[1].block, old_block);
    EXPECT_EQ(events[1].size, old_bytes);
    EXPECT_EQ(x->_mp_alloc, 70);
    EXPECT_TRUE(same_value(x, want));
  }
  // The same record as both operands and the destination: squared in place.
  mpz_t sq;
  mpz_init(sq);
  mpz_mul(sq, y, y);
  mpz_mul(y, y, y);
  EXPECT_TRUE(same_value(y, sq));
  EXPECT_GT(mpz_sgn(y), 0);
  mpz_clear(sq);
  mpz_clear(x);
  mpz_clear(y);
  mpz_clear(want);
}

// Destination too small but not an operand: its block is freed first, then
// a fresh one allocated (no reallocation copies stale limbs).
TEST(MpzMul, SmallDestinationFreedBeforeAllocation) {
  mpz_t w, u, v;
  mpz_init(w);
  mpz_init(u);
  mpz_init(v);
  set_limbs(w, 2, 1, false);
  set_limbs(u, 20, 5, false);
  set_limbs(v, 20, 9, true);
  {
    Hooks h;
    mpz_mul(w, u, v);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].what, 'f');
    EXPECT_EQ(events[0].size, 2 * sizeof(mp_limb_t));
    EXPECT_EQ(events[1].what, 'a');
    EXPECT_EQ(events[1].size, 40 * sizeof(mp_limb_t));
  }
  EXPECT_LT(mpz_sgn(w), 0);
  mpz_clear(w);
  mpz_clear(u);
  mpz_clear(v);
}

// Destination large enough and sharing an operand's limbs: no allocation,
// the result equals the unaliased product (operands of every aliasing).
TEST(MpzMul, LargeDestinationAliasing) {
  mpz_t x, y, want, got;
  mpz_init(x);
  mpz_init(y);
  mpz_init(want);
  mpz_init(got);
  for (mp_size_t n : {2, 17, 60, 300}) {
    set_limbs(x, n, 0x9e3779b97f4a7c15ull, n % 2 == 0);
    set_limbs(y, n / 2 + 2, 0xc2b2ae3d27d4eb4full, false);
    mpz_mul(want, x, y);
    mpz_realloc(x, 3 * n + 4);
    mpz_set(got, x);
    {
      Hooks h;
      mpz_mul(x, x, y);
      EXPECT_TRUE(events.empty()) << n;
    }
    EXPECT_TRUE(same_value(x, want)) << n;
    mpz_set(x, got);
    mpz_realloc(y, 3 * n + 4);
    {
      Hooks h;
      mpz_mul(y, x, y);
      EXPECT_TRUE(events.empty()) << n;
    }
    EXPECT_TRUE(same_value(y, want)) << n;
    mpz_mul(want, x, x);
    {
      Hooks h;
      mpz_mul(x, x, x);
      EXPECT_TRUE(events.empty()) << n;
    }
    EXPECT_TRUE(same_value(x, want)) << n;
  }
  mpz_clear(x);
  mpz_clear(y);
  mpz_clear(want);
  mpz_clear(got);
}
