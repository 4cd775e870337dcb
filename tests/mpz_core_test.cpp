// Integer records: lifecycle and growth policy seen through a counting
// allocator, the overflow report, and the edge cases of the core
// operations.  Whole-value arithmetic is compared with Python by the oracle.

#include "support/counting_alloc.h"
#include "zrv-impl.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using zrv::limb;
constexpr limb ONES = ~limb(0);

// A record holding a value given as limbs (least significant first) and a sign.
struct Int {
  mpz_t z;
  Int() { mpz_init(z); }
  Int(std::initializer_list<limb> limbs, int sign = 1) {
    mpz_init(z);
    mp_size_t n = mp_size_t(limbs.size());
    mp_ptr p = mpz_realloc(z, n);
    mp_size_t i = 0;
    for (limb l : limbs) p[i++] = l;
    n = zrv::normalize(p, n);
    z->_mp_size = int(sign < 0 ? -n : n);
  }
  ~Int() { mpz_clear(z); }
  Int(const Int &) = delete;
  std::vector<limb> limbs() const { return std::vector<limb>(z->_mp_d, z->_mp_d + ABSIZ(z)); }
};

TEST(MpzLifecycle, InitAndClearTouchNoHook) {
  testalloc::Scope scope;
  {
    mpz_t x;
    mpz_init(x);
    EXPECT_EQ(x->_mp_alloc, 0);
    EXPECT_EQ(x->_mp_size, 0);
    EXPECT_EQ(x->_mp_d[0], 0xc1a0u);  // the shared limb is readable
    EXPECT_EQ(mpz_get_ui(x), 0u);
    mpz_add(x, x, x);  // stays zero, grows to one limb
    mpz_clear(x);
  }
  auto &s = testalloc::state();
  EXPECT_EQ(s.reallocs, 0u);
  EXPECT_EQ(s.allocs, s.frees);
}

TEST(MpzLifecycle, Init2Sizes) {
  struct Case {
    mp_bitcnt_t bits;
    int limbs;
  } cases[] = {{0, 1}, {1, 1}, {64, 1}, {65, 2}, {128, 2}, {129, 3}, {6400, 100}};
  for (const Case &c : cases) {
    testalloc::Scope scope;
    mpz_t x;
    mpz_init2(x, c.bits);
    EXPECT_EQ(x->_mp_alloc, c.limbs) << c.bits;
    EXPECT_EQ(x->_mp_size, 0);
    ASSERT_EQ(testalloc::state().events.size(), 1u);
    EXPECT_EQ(testalloc::state().events[0].size, size_t(c.limbs) * 8);
    mpz_clear(x);
  }
}

// The largest request must get past the size check to the allocator; the
// next bit must stop with the overflow report.
void *refuse_alloc(size_t n) {
  std::fprintf(stderr, "request %zu\n", n);
  std::abort();
}

TEST(MpzLifecycleDeath, Init2LimitAndOverflow) {
  EXPECT_DEATH(
      {
        zrv_set_memory_functions(refuse_alloc, nullptr, nullptr);
        mpz_t x;
        mpz_init2(x, 137438953408ULL);
      },
      "request 17179869176");
  EXPECT_DEATH(
      {
        mpz_t x;
        mpz_init2(x, 137438953409ULL);
      },
      "^zrv: overflow in mpz type\n");
  EXPECT_DEATH(
      {
        mpz_t x;
        mpz_init(x);
        mpz_realloc(x, 2147483648L);
      },
      "^zrv: overflow in mpz type\n");
}

TEST(MpzLifecycle, ReallocRules) {
  testalloc::Scope scope;
  Int x({1, 2, 3});
  EXPECT_EQ(x.z->_mp_alloc, 3);
  mpz_realloc(x.z, 5);  // grows, keeps the value
  EXPECT_EQ(x.z->_mp_alloc, 5);
  EXPECT_EQ(x.limbs(), (std::vector<limb>{1, 2, 3}));
  mpz_realloc(x.z, 2);  // value no longer fits: becomes 0
  EXPECT_EQ(x.z->_mp_alloc, 2);
  EXPECT_EQ(x.z->_mp_size, 0);
  mpz_t y;
  mpz_init(y);
  mpz_realloc(y, 0);  // raised to one limb
  EXPECT_EQ(y->_mp_alloc, 1);
  mpz_clear(y);
}

TEST(MpzLifecycle, GrowthIsExactAndNeverShrinks) {
  testalloc::Scope scope;
  Int a({ONES, ONES, ONES}), b({1});
  mpz_t w;
  mpz_init(w);
  mpz_add(w, a.z, b.z);  // needs a + 1 = 4 limbs
  EXPECT_EQ(w->_mp_alloc, 4);
  EXPECT_EQ(w->_mp_size, 4);
  mpz_set_ui(w, 5);  // no shrinking
  EXPECT_EQ(w->_mp_alloc, 4);
  mpz_mul_2exp(w, a.z, 200);  // 3 + 3 + 1 = 7 limbs
  EXPECT_EQ(w->_mp_alloc, 7);
  mpz_clear(w);
  // Every growth went through reallocate with the exact old size (the
  // allocator checks) and every block was freed (checked by the scope).
}

TEST(MpzLifecycle, InitSetCopiesAndRoinitViews) {
  testalloc::Scope scope;
  Int a({7, 0, 9}, -1);
  mpz_t b, z0, c;
  mpz_init_set(b, a.z);
  EXPECT_EQ(b->_mp_alloc, 3);
  EXPECT_EQ(mpz_cmp(a.z, b), 0);
  mpz_init(z0);
  mpz_init_set(c, z0);  // zero still gets one limb
  EXPECT_EQ(c->_mp_alloc, 1);
  EXPECT_EQ(c->_mp_size, 0);
  mpz_clear(b);
  mpz_clear(c);
  mpz_clear(z0);

  limb raw[4] = {3, 4, 0, 0};
  mpz_t v;
  mpz_roinit_n(v, raw, -4);
  EXPECT_EQ(v->_mp_alloc, 0);
  EXPECT_EQ(v->_mp_size, -2);
  EXPECT_EQ(v->_mp_d, raw);
  mpz_clear(v);  // frees nothing
  mpz_init_set_ui(v, 0);
  EXPECT_EQ(v->_mp_alloc, 1);
  EXPECT_EQ(v->_mp_size, 0);
  mpz_clear(v);
}

TEST(MpzCore, SetSiAndMulSiExtremes) {
  Int w;
  mpz_set_si(w.z, LONG_MIN);
  EXPECT_EQ(w.z->_mp_size, -1);
  EXPECT_EQ(w.z->_mp_d[0], limb(1) << 63);
  Int x({3});
  mpz_mul_si(w.z, x.z, LONG_MIN);  // 3 * -2^63
  EXPECT_EQ(w.z->_mp_size, -2);
  EXPECT_EQ(w.limbs(), (std::vector<limb>{limb(1) << 63, 1}));
  mpz_set_si(w.z, 0);
  EXPECT_EQ(w.z->_mp_size, 0);
}

TEST(MpzCore, Comparisons) {
  Int three({1, 2, 3}), one({1}), big({0, 0, 1}), neg({5}, -1), zero;
  EXPECT_EQ(mpz_cmp(three.z, one.z), 1);  // not 2
  EXPECT_EQ(mpz_cmp(one.z, three.z), -1);
  EXPECT_EQ(mpz_cmpabs(big.z, one.z), 2);
  EXPECT_EQ(mpz_cmpabs(one.z, big.z), -2);
  EXPECT_EQ(mpz_cmp_ui(neg.z, 0), -1);
  EXPECT_EQ(mpz_cmp_ui(neg.z, ONES), -1);
  EXPECT_EQ(mpz_cmp_ui(zero.z, 0), 0);
  EXPECT_EQ(mpz_cmp_ui(zero.z, 1), -1);
  EXPECT_EQ(mpz_cmpabs_ui(neg.z, 5), 0);
  EXPECT_EQ(mpz_cmpabs_ui(three.z, ONES), 1);
  Int negbig({1, 1}, -1), negsmall({1}, -1);
  EXPECT_EQ(mpz_cmp(negbig.z, negsmall.z), -1);
  EXPECT_EQ(mpz_cmp(negsmall.z, negbig.z), 1);
}

TEST(MpzCore, AddSubEdgeCases) {
  Int x({ONES, 5}), nx({ONES, 5}, -1), w;
  mpz_add(w.z, x.z, nx.z);
  EXPECT_EQ(w.z->_mp_size, 0);
  mpz_sub(x.z, x.z, x.z);
  EXPECT_EQ(x.z->_mp_size, 0);

  struct LimbCase {
    long u;
    bool add;
    unsigned long v;
    long expect;
  } cases[] = {
      {-3, true, 5, 2}, {3, false, 5, -2}, {0, false, 0, 0}, {0, false, 7, -7}, {0, true, 7, 7},
      {-7, true, 7, 0}, {7, false, 7, 0},  {-1, false, 1, -2}, {9, true, 0, 9},
  };
  for (const auto &c : cases) {
    Int u;
    mpz_set_si(u.z, c.u);
    if (c.add)
      mpz_add_ui(w.z, u.z, c.v);
    else
      mpz_sub_ui(w.z, u.z, c.v);
    Int e;
    mpz_set_si(e.z, c.expect);
    EXPECT_EQ(mpz_cmp(w.z, e.z), 0) << c.u << (c.add ? " + " : " - ") << c.v;
    if (c.expect == 0) {
      EXPECT_EQ(w.z->_mp_size, 0);
    }
  }
  // Carry out of the top and borrow through zeros.
  Int ones({ONES, ONES});
  mpz_add_ui(w.z, ones.z, 1);
  EXPECT_EQ(w.limbs(), (std::vector<limb>{0, 0, 1}));
  mpz_sub_ui(w.z, w.z, 1);
  EXPECT_EQ(w.limbs(), (std::vector<limb>{ONES, ONES}));
}

TEST(MpzCore, FusedMultiplyAddSub) {
  struct Case {
    long w, x;
    unsigned long y;
    bool sub;
    long expect;
  } cases[] = {
      {5, 2, 3, true, -1}, {6, 2, 3, true, 0}, {0, 2, 3, true, -6}, {0, -2, 3, false, -6},
      {-4, 2, 3, false, 2}, {4, 0, 3, true, 4}, {4, 2, 0, false, 4}, {-6, -2, 3, true, 0},
  };
  for (const auto &c : cases) {
    Int w, x;
    mpz_set_si(w.z, c.w);
    mpz_set_si(x.z, c.x);
    if (c.sub)
      mpz_submul_ui(w.z, x.z, c.y);
    else
      mpz_addmul_ui(w.z, x.z, c.y);
    Int e;
    mpz_set_si(e.z, c.expect);
    EXPECT_EQ(mpz_cmp(w.z, e.z), 0) << c.w << (c.sub ? " - " : " + ") << c.x << "*" << c.y;
  }
  // Multiplicand much longer than the accumulator with cancellation in the
  // low limbs: w = 1, x = B^2, y = 1: w - x*y = -(B^2 - 1).
  Int w({1}), x({0, 0, 1});
  mpz_submul_ui(w.z, x.z, 1);
  EXPECT_EQ(w.z->_mp_size, -2);
  EXPECT_EQ(w.limbs(), (std::vector<limb>{ONES, ONES}));
  // Accumulator longer, going negative: w = B, x = 2, y = 2^63: w - B = 0.
  Int w2({0, 1}), x2({2});
  mpz_submul_ui(w2.z, x2.z, limb(1) << 63);
  EXPECT_EQ(w2.z->_mp_size, 0);
}

TEST(MpzCore, MulTwoExp) {
  testalloc::Scope scope;
  {
    Int u({1, 2}), w;
    mpz_mul_2exp(w.z, u.z, 64);
    EXPECT_EQ(w.limbs(), (std::vector<limb>{0, 1, 2}));
    mpz_mul_2exp(u.z, u.z, 65);  // in place, with a bit shift
    EXPECT_EQ(u.limbs(), (std::vector<limb>{0, 2, 4}));
    size_t before = testalloc::state().events.size();
    Int z;
    mpz_mul_2exp(z.z, z.z, 1000);
    EXPECT_EQ(z.z->_mp_size, 0);
    EXPECT_EQ(testalloc::state().events.size(), before);  // no allocation
  }
}

TEST(MpzCore, SwapAndFits) {
  Int a({1, 2}, -1), b({3});
  mp_limb_t *pa = a.z->_mp_d;
  mpz_swap(a.z, b.z);
  EXPECT_EQ(b.z->_mp_d, pa);
  EXPECT_EQ(b.z->_mp_size, -2);
  EXPECT_EQ(mpz_fits_ulong_p(a.z), 1);
  EXPECT_EQ(mpz_fits_ulong_p(b.z), 0);
  Int n({1}, -1);
  EXPECT_EQ(mpz_fits_ulong_p(n.z), 0);
  EXPECT_EQ(mpz_get_ui(n.z), 1u);
}

}  // namespace
