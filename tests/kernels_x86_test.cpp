// The x86-64 BMI2/ADX kernels against the portable C++ kernels: every
// dispatched entry point (products, sums, shifts, REDC), every length 1 to
// 64 and longer lengths across the unrolled bodies, operands that are
// random, all ones, all zeros, long runs of one- and zero-bits, and
// carries or borrows that ripple through the whole vector; exact and
// permitted partial overlap; canary limbs on both sides of every
// destination.  Also: the entry points use the set the processor and
// ZRV_FORCE_PORTABLE call for.

#include "mpn/kernel_select.h"
#include "support/limbs.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

using zrv::kernel_set;
using zrv::limb;
using Vec = std::vector<limb>;
constexpr limb ONES = ~limb(0);
constexpr limb CANARY = 0x5a5aa5a5c3c33c3cULL;
constexpr mp_size_t GUARD = 2;

std::mt19937_64 rng(20260721);

enum class Pattern { Random, Ones, Zeros, Runs, LowOne, HighOne };
constexpr Pattern kPatterns[] = {Pattern::Random, Pattern::Ones, Pattern::Zeros,
                                 Pattern::Runs, Pattern::LowOne, Pattern::HighOne};

// LowOne is 1 (with all-ones partners it makes carries ripple through every
// limb); HighOne has only the top bit set.
Vec make(mp_size_t n, Pattern p) {
  static constexpr zt::LimbShape SHAPE_OF[] = {zt::LimbShape::Uniform, zt::LimbShape::Ones,  zt::LimbShape::Zeros,
                                               zt::LimbShape::Runs,    zt::LimbShape::Zeros, zt::LimbShape::TopBit};
  Vec v = zt::random_limbs(rng, n, SHAPE_OF[static_cast<int>(p)]);
  if (p == Pattern::LowOne && n > 0) v[0] = 1;
  return v;
}

using zt::Guarded;
using zt::hex;

const kernel_set *x86() { return zrv::x86_bmi2_kernels(); }
const kernel_set &port() { return zrv::portable_kernels; }

std::vector<mp_size_t> lengths() {
  std::vector<mp_size_t> ns;
  for (mp_size_t n = 1; n <= 64; ++n) ns.push_back(n);
  for (mp_size_t n : {65, 67, 100, 127, 128, 129, 255, 256, 257, 1000, 1001, 1003}) ns.push_back(n);
  return ns;
}

limb multiplier(Pattern p) {
  switch (p) {
    case Pattern::Ones:
      return ONES;
    case Pattern::Zeros:
      return 0;
    case Pattern::LowOne:
      return 1;
    case Pattern::HighOne:
      return limb(1) << 63;
    default:
      return rng();
  }
}

#define REQUIRE_X86() \
  if (x86() == nullptr) GTEST_SKIP() << "this processor has no BMI2/ADX"

TEST(KernelsX86, AddSubAgainstPortable) {
  REQUIRE_X86();
  for (mp_size_t n : lengths())
    for (Pattern pu : kPatterns)
      for (Pattern pv : kPatterns) {
        Vec u = make(n, pu), v = make(n, pv);
        for (limb cin = 0; cin <= 1; ++cin) {
          Guarded e(n), r(n);
          // add_n / sub_n, then the carry-in forms.
          limb ec = cin ? port().add_nc(e.p(), u.data(), v.data(), n, cin) : port().add_n(e.p(), u.data(), v.data(), n);
          limb c = cin ? x86()->add_nc(r.p(), u.data(), v.data(), n, cin) : x86()->add_n(r.p(), u.data(), v.data(), n);
          ASSERT_EQ(c, ec) << "add n=" << n << " u=" << hex(u.data(), n) << " v=" << hex(v.data(), n);
          ASSERT_EQ(r.buf, e.buf) << "add n=" << n;
          ec = cin ? port().sub_nc(e.p(), u.data(), v.data(), n, cin) : port().sub_n(e.p(), u.data(), v.data(), n);
          c = cin ? x86()->sub_nc(r.p(), u.data(), v.data(), n, cin) : x86()->sub_n(r.p(), u.data(), v.data(), n);
          ASSERT_EQ(c, ec) << "sub n=" << n << " u=" << hex(u.data(), n) << " v=" << hex(v.data(), n);
          ASSERT_EQ(r.buf, e.buf) << "sub n=" << n;
          ASSERT_TRUE(r.intact());
        }
        // Exact overlap: rp == up and rp == vp.
        Vec e(n), w = u;
        limb ec = port().add_n(e.data(), u.data(), v.data(), n);
        ASSERT_EQ(x86()->add_n(w.data(), w.data(), v.data(), n), ec);
        ASSERT_EQ(w, e);
        w = v;
        ASSERT_EQ(x86()->add_nc(w.data(), u.data(), w.data(), n, 0), ec);
        ASSERT_EQ(w, e);
        ec = port().sub_n(e.data(), u.data(), v.data(), n);
        w = v;
        ASSERT_EQ(x86()->sub_n(w.data(), u.data(), w.data(), n), ec);
        ASSERT_EQ(w, e);
        w = u;
        ASSERT_EQ(x86()->sub_nc(w.data(), w.data(), v.data(), n, 0), ec);
        ASSERT_EQ(w, e);
      }
}

TEST(KernelsX86, SingleLimbProductsAgainstPortable) {
  REQUIRE_X86();
  for (mp_size_t n : lengths())
    for (Pattern pu : kPatterns)
      for (Pattern pr : {Pattern::Random, Pattern::Ones, Pattern::Zeros, Pattern::Runs})
        for (Pattern pv : kPatterns) {
          Vec u = make(n, pu), a = make(n, pr);
          limb v = multiplier(pv), cin = pr == Pattern::Ones ? ONES : rng();
          Guarded e(n), r(n);
          ASSERT_EQ(x86()->mul_1(r.p(), u.data(), n, v), port().mul_1(e.p(), u.data(), n, v)) << "mul_1 n=" << n;
          ASSERT_EQ(r.buf, e.buf) << "mul_1 n=" << n << " u=" << hex(u.data(), n) << " v=" << v;
          ASSERT_EQ(x86()->mul_1c(r.p(), u.data(), n, v, cin), port().mul_1c(e.p(), u.data(), n, v, cin));
          ASSERT_EQ(r.buf, e.buf) << "mul_1c n=" << n;
          Guarded ea(n), ra(n);
          std::memcpy(ea.p(), a.data(), n * sizeof(limb));
          std::memcpy(ra.p(), a.data(), n * sizeof(limb));
          ASSERT_EQ(x86()->addmul_1(ra.p(), u.data(), n, v), port().addmul_1(ea.p(), u.data(), n, v))
              << "addmul_1 n=" << n << " u=" << hex(u.data(), n) << " a=" << hex(a.data(), n) << " v=" << v;
          ASSERT_EQ(ra.buf, ea.buf) << "addmul_1 n=" << n;
          std::memcpy(ea.p(), a.data(), n * sizeof(limb));
          std::memcpy(ra.p(), a.data(), n * sizeof(limb));
          ASSERT_EQ(x86()->submul_1(ra.p(), u.data(), n, v), port().submul_1(ea.p(), u.data(), n, v))
              << "submul_1 n=" << n << " u=" << hex(u.data(), n) << " a=" << hex(a.data(), n) << " v=" << v;
          ASSERT_EQ(ra.buf, ea.buf) << "submul_1 n=" << n;
          ASSERT_TRUE(r.intact() && ra.intact());
          // Exact overlap rp == up.
          Vec w = u, ew(n);
          limb ec = port().mul_1(ew.data(), u.data(), n, v);
          ASSERT_EQ(x86()->mul_1(w.data(), w.data(), n, v), ec);
          ASSERT_EQ(w, ew);
          w = u;
          ew = u;
          ec = port().addmul_1(ew.data(), u.data(), n, v);
          ASSERT_EQ(x86()->addmul_1(w.data(), w.data(), n, v), ec);
          ASSERT_EQ(w, ew);
          w = u;
          ew = u;
          ec = port().submul_1(ew.data(), u.data(), n, v);
          ASSERT_EQ(x86()->submul_1(w.data(), w.data(), n, v), ec);
          ASSERT_EQ(w, ew);
        }
}

TEST(KernelsX86, ShiftsAgainstPortableWithOverlap) {
  REQUIRE_X86();
  for (mp_size_t n : lengths())
    for (Pattern pu : kPatterns)
      for (unsigned cnt : {1u, 2u, 31u, 32u, 33u, 62u, 63u, unsigned(1 + rng() % 63)}) {
        Vec u = make(n, pu);
        Guarded e(n), r(n);
        ASSERT_EQ(x86()->lshift(r.p(), u.data(), n, cnt), port().lshift(e.p(), u.data(), n, cnt));
        ASSERT_EQ(r.buf, e.buf) << "lshift n=" << n << " cnt=" << cnt;
        ASSERT_EQ(x86()->rshift(r.p(), u.data(), n, cnt), port().rshift(e.p(), u.data(), n, cnt));
        ASSERT_EQ(r.buf, e.buf) << "rshift n=" << n << " cnt=" << cnt;
        // lshift may write at or above its source, rshift at or below.
        for (mp_size_t d = 0; d <= 3; ++d) {
          Vec w(n + d + 2 * GUARD, CANARY), expect;
          std::copy(u.begin(), u.end(), w.begin() + GUARD);
          expect = w;
          limb ec = port().lshift(expect.data() + GUARD + d, u.data(), n, cnt);
          ASSERT_EQ(x86()->lshift(w.data() + GUARD + d, w.data() + GUARD, n, cnt), ec);
          ASSERT_EQ(w, expect) << "lshift overlap n=" << n << " d=" << d;
          w.assign(n + d + 2 * GUARD, CANARY);
          std::copy(u.begin(), u.end(), w.begin() + GUARD + d);
          expect = w;
          ec = port().rshift(expect.data() + GUARD, u.data(), n, cnt);
          ASSERT_EQ(x86()->rshift(w.data() + GUARD, w.data() + GUARD + d, n, cnt), ec);
          ASSERT_EQ(w, expect) << "rshift overlap n=" << n << " d=" << d;
        }
      }
}

TEST(KernelsX86, SchoolbookProductsAgainstPortable) {
  REQUIRE_X86();
  auto check = [](mp_size_t un, mp_size_t vn, Pattern pu, Pattern pv) {
    Vec u = make(un, pu), v = make(vn, pv);
    Guarded e(un + vn), r(un + vn);
    port().mul_schoolbook(e.p(), u.data(), un, v.data(), vn);
    x86()->mul_schoolbook(r.p(), u.data(), un, v.data(), vn);
    EXPECT_EQ(r.buf, e.buf) << un << "x" << vn << " u=" << hex(u.data(), un) << " v=" << hex(v.data(), vn);
    return r.buf == e.buf;
  };
  for (mp_size_t un = 1; un <= 64; ++un)
    for (mp_size_t vn = 1; vn <= un; ++vn)
      ASSERT_TRUE(check(un, vn, Pattern::Random, Pattern::Random));
  for (mp_size_t un : lengths()) {
    if (un > 300) continue;
    for (mp_size_t vn : {mp_size_t(1), mp_size_t(2), mp_size_t(3), mp_size_t(5), un / 2 + 1, un}) {
      if (vn > un) continue;
      for (Pattern pu : kPatterns)
        for (Pattern pv : {Pattern::Random, Pattern::Ones, Pattern::Runs}) ASSERT_TRUE(check(un, vn, pu, pv));
    }
  }
}

TEST(KernelsX86, SchoolbookSquaresAgainstPortable) {
  REQUIRE_X86();
  for (mp_size_t n : lengths())
    for (Pattern pu : kPatterns) {
      Vec u = make(n, pu);
      Guarded e(2 * n), r(2 * n);
      port().sqr_schoolbook(e.p(), u.data(), n);
      x86()->sqr_schoolbook(r.p(), u.data(), n);
      ASSERT_EQ(r.buf, e.buf) << "sqr n=" << n << " u=" << hex(u.data(), n);
      if (n < 2) continue;
      // The diagonal pass alone, with the triangle apart from and inside
      // the destination (tp = rp + 1).
      Vec t = make(2 * n - 2, pu == Pattern::Zeros ? Pattern::Ones : Pattern::Runs);
      port().sqr_diag_double(e.p(), t.data(), u.data(), n);
      x86()->sqr_diag_double(r.p(), t.data(), u.data(), n);
      ASSERT_EQ(r.buf, e.buf) << "diag n=" << n << " t=" << hex(t.data(), 2 * n - 2);
      std::copy(t.begin(), t.end(), e.p() + 1);
      std::copy(t.begin(), t.end(), r.p() + 1);
      port().sqr_diag_double(e.p(), e.p() + 1, u.data(), n);
      x86()->sqr_diag_double(r.p(), r.p() + 1, u.data(), n);
      ASSERT_EQ(r.buf, e.buf) << "diag in place n=" << n;
    }
}

// Word-by-word REDC: the rows end with the parked carries added to the
// high half; moduli of random limbs, all ones, 1 + B^(n-1) (q = u[i]
// itself) and long runs, against inputs of every pattern.
TEST(KernelsX86, RedcAgainstPortable) {
  REQUIRE_X86();
  for (mp_size_t n : lengths()) {
    if (n > 300) continue;
    for (Pattern pm : {Pattern::Random, Pattern::Ones, Pattern::LowOne, Pattern::Runs})
      for (Pattern pu : kPatterns) {
        Vec m = make(n, pm), u = make(2 * n, pu);
        m[0] |= 1;
        m[n - 1] |= limb(1) << 63;
        const limb minv = -mpn_limb_inverse(m[0]);
        Vec ue = u, ur = u;
        Guarded e(n), r(n);
        const limb ec = port().redc_single(e.p(), ue.data(), m.data(), n, minv);
        ASSERT_EQ(x86()->redc_single(r.p(), ur.data(), m.data(), n, minv), ec)
            << "redc n=" << n << " m=" << hex(m.data(), n) << " u=" << hex(u.data(), 2 * n);
        ASSERT_EQ(r.buf, e.buf) << "redc n=" << n << " m=" << hex(m.data(), n) << " u=" << hex(u.data(), 2 * n);
        ASSERT_TRUE(r.intact());
        // The result may go to the high half of u itself.
        ur = u;
        ASSERT_EQ(x86()->redc_single(ur.data() + n, ur.data(), m.data(), n, minv), ec);
        ASSERT_TRUE(std::equal(e.p(), e.p() + n, ur.data() + n)) << "redc into u + n, n=" << n;
      }
  }
}

// The exported entry points run the set chosen for this process.
TEST(KernelsX86, EntryPointsUseTheChosenSet) {
  const char *force = std::getenv("ZRV_FORCE_PORTABLE");
  const bool portable = (force != nullptr && force[0] == '1') || x86() == nullptr;
  EXPECT_EQ(&zrv::active_kernels(), portable ? &port() : x86()) << zrv::active_kernels().name;
  // And an exported call gives the chosen set's result (the same result
  // either way; this checks that the call goes through and agrees).
  Vec u = make(37, Pattern::Random), v = make(23, Pattern::Random), r(60), e(60);
  mpn_mul_schoolbook(r.data(), u.data(), 37, v.data(), 23);
  zrv::active_kernels().mul_schoolbook(e.data(), u.data(), 37, v.data(), 23);
  EXPECT_EQ(r, e);
}

}  // namespace
