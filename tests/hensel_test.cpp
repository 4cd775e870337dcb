// Hensel (2-adic) division, inverses modulo B^n, exact division and the
// divisibility test.
//
// Hensel quotients are checked by multiplying back modulo B^n: for the
// remainder forms N + Q D = R B^qn exactly, for the quotient-only forms
// N + Q D = 0 modulo B^nn, with a reference product from mul_1/addmul_1.

#include "support/div_cases.h"
#include "mpn/thresholds.h"

#include <gtest/gtest.h>

using namespace divtest;

namespace {

using Sizes = std::vector<mp_size_t>;

// Odd divisor of dn limbs (top limb nonzero) in several shapes.
Vec odd_divisor(Rng &r, mp_size_t dn, int shape) {
  Vec d;
  switch (shape % 5) {
    case 0:
      d = random_top(r, dn, 0);
      break;
    case 1:
      d.assign(static_cast<size_t>(dn), ~limb(0));  // B^dn - 1
      break;
    case 2:
      d.assign(static_cast<size_t>(dn), 0);  // B^(dn-1) + 1 shape: 1 and a top limb
      d.back() = zrv::LIMB_HIGHBIT;
      break;
    case 3:
      d = random_top(r, dn, 2);
      break;
    default:
      d = random_top(r, dn, 0);
      d.back() = 1;
      break;
  }
  d[0] |= 1;
  return d;
}

// N + Q D == R B^qn with R = {r, dn} + cy B^dn.
std::string check_hensel_qr(const Vec &n, const Vec &d, const Vec &q, const Vec &rem, limb cy) {
  Vec lhs = add_vals(ref_mul(q, d), n);
  Vec rhs(q.size(), 0);
  rhs.insert(rhs.end(), rem.begin(), rem.end());
  rhs.push_back(cy);
  if (cmp_vals(lhs, rhs) != 0) return "N + Q D != R B^qn";
  if (cy > 1) return "carry above 1";
  return "";
}

// (N + Q D) mod B^nn == 0.
bool hensel_q_ok(const Vec &n, const Vec &d, const Vec &q) {
  Vec lhs = add_vals(ref_mul(q, d), n);
  for (size_t i = 0; i < n.size(); ++i)
    if (lhs[i] != 0) return false;
  return true;
}

limb ninv_of(limb d0) { return -mpn_limb_inverse(d0); }

TEST(HenselResidueLimb, Congruence) {
  Rng r(501);
  auto mod = [](const Vec &a, limb d) {
    zrv::u128 x = 0;
    for (size_t i = a.size(); i-- > 0;) x = ((x << 64) | a[i]) % d;
    return limb(x);
  };
  std::vector<limb> ds = {1, 3, 5, 0xffffffffffffffffULL, 0x8000000000000001ULL, 12345678901234567ULL};
  for (int i = 0; i < 20; ++i) ds.push_back(r() | 1);
  for (limb d : ds) {
    for (mp_size_t n = 1; n <= 6; ++n) {
      for (int t = 0; t < 12; ++t) {
        Vec a = random_top(r, n, t % 5);
        limb c = t % 3 == 0 ? 0 : r() % d;
        if (t == 4) a.back() = d;                      // last limb exactly d
        if (t == 5 && n == 1) { a[0] = 1; c = d - 1; }  // c > a0
        if (t == 6) {                                  // a multiple of d plus c
          Vec m = ref_mul(random_top(r, n), Vec{d});
          m.resize(static_cast<size_t>(n));
          a = m;
          limb cc = mpn_add_1(a.data(), a.data(), n, c);
          if (cc || a.back() == 0) continue;
        }
        if (a.back() == 0) continue;
        limb res = mpn_hensel_residue_limb(a.data(), n, d, c);
        ASSERT_LE(res, d);
        // (a - c) is divisible exactly when the residue is 0 or d.
        limb am = mod(a, d);
        bool divisible = am == c % d;
        ASSERT_EQ(divisible, res == 0 || res == d) << std::hex << d << " c=" << c << " a=" << hex(a);
        // (a - c) + res B^k = 0 (mod d) for k = n or n - 1.
        limb bk = 1, ok = 0;
        for (mp_size_t k = 0; k <= n; ++k) {
          if (k >= n - 1) {
            zrv::u128 v = (zrv::u128(am) + d - c % d + zrv::u128(res % d) * bk) % d;
            ok |= v == 0;
          }
          bk = limb((zrv::u128(bk) << 64) % d);
        }
        ASSERT_TRUE(ok) << std::hex << d << " c=" << c << " a=" << hex(a);
      }
    }
  }
}

TEST(InverseModBpow, Identity) {
  Rng r(502);
  // Base case below BINVERT_NEWTON_MIN (schoolbook below HENSEL_Q_DC_MIN),
  // one Newton step from BINVERT_NEWTON_MIN, two from twice that.
  const mp_size_t B = BINVERT_NEWTON_MIN, Q = HENSEL_Q_DC_MIN;
  for (mp_size_t n : Sizes{1, 2, 5, Q - 1, Q, 150, B - 1, B, B + 1, 2 * B - 1, 2 * B, 2 * B + 1, 1000}) {
    for (int shape = 0; shape < 4; ++shape) {
      Vec d = odd_divisor(r, n, shape);
      Guarded inv(static_cast<size_t>(n));
      Guarded scratch(static_cast<size_t>(mpn_inverse_mod_bpow_scratch(n)));
      mpn_inverse_mod_bpow(inv.p(), d.data(), n, scratch.p());
      ASSERT_TRUE(inv.intact() && scratch.intact()) << n;
      Vec p = ref_mul(d, inv.value());
      ASSERT_EQ(p[0], 1u) << n;
      for (mp_size_t i = 1; i < n; ++i) ASSERT_EQ(p[static_cast<size_t>(i)], 0u) << "n=" << n << " limb " << i;
    }
  }
}

using QrFn = limb (*)(mp_ptr q, mp_ptr r, const Vec &n, const Vec &d);

limb qr_schoolbook(mp_ptr q, mp_ptr r, const Vec &n, const Vec &d) {
  Vec w = n;
  mp_size_t nn = static_cast<mp_size_t>(n.size()), dn = static_cast<mp_size_t>(d.size());
  limb cy = mpn_hensel_qr_schoolbook(q, w.data(), nn, d.data(), dn, ninv_of(d[0]));
  std::copy(w.end() - dn, w.end(), r);
  return cy;
}
limb qr_dc(mp_ptr q, mp_ptr r, const Vec &n, const Vec &d) {
  Vec w = n;
  Guarded tp(d.size());
  mp_size_t nn = static_cast<mp_size_t>(n.size()), dn = static_cast<mp_size_t>(d.size());
  limb cy = mpn_hensel_qr_dc(q, w.data(), nn, d.data(), dn, ninv_of(d[0]), tp.p());
  EXPECT_TRUE(tp.intact());
  std::copy(w.end() - dn, w.end(), r);
  return cy;
}
limb qr_newton(mp_ptr q, mp_ptr r, const Vec &n, const Vec &d) {
  mp_size_t nn = static_cast<mp_size_t>(n.size()), dn = static_cast<mp_size_t>(d.size());
  Guarded scratch(static_cast<size_t>(mpn_hensel_qr_newton_scratch(nn, dn)));
  limb cy = mpn_hensel_qr_newton(q, r, n.data(), nn, d.data(), dn, scratch.p());
  EXPECT_TRUE(scratch.intact());
  return cy;
}
limb qr_dispatch(mp_ptr q, mp_ptr r, const Vec &n, const Vec &d) {
  mp_size_t nn = static_cast<mp_size_t>(n.size()), dn = static_cast<mp_size_t>(d.size());
  Guarded scratch(static_cast<size_t>(mpn_hensel_qr_scratch(nn, dn)));
  limb cy = mpn_hensel_qr(q, r, n.data(), nn, d.data(), dn, scratch.p());
  EXPECT_TRUE(scratch.intact());
  return cy;
}

void run_qr(QrFn fn, const char *name, const Vec &n, const Vec &d) {
  const size_t qn = n.size() - d.size();
  Guarded q(qn), rem(d.size());
  limb cy = fn(q.p(), rem.p(), n, d);
  ASSERT_TRUE(q.intact() && rem.intact()) << name;
  ASSERT_EQ(check_hensel_qr(n, d, q.value(), rem.value(), cy), "") << name << " nn=" << n.size() << " dn=" << d.size();
}

// Dividends: random, all ones, and multiples of d (remainder structure).
Vec hensel_dividend(Rng &r, mp_size_t nn, const Vec &d, int kind) {
  if (kind == 1) return Vec(static_cast<size_t>(nn), ~limb(0));
  if (kind == 2 && nn > static_cast<mp_size_t>(d.size())) {
    Vec m = ref_mul(random_top(r, nn - static_cast<mp_size_t>(d.size())), d);
    m.resize(static_cast<size_t>(nn));
    return m;
  }
  return random_vec(r, nn, kind == 3 ? 2 : 0);
}

TEST(HenselQr, AllForms) {
  Rng r(503);
  // Schoolbook/divide-and-conquer at HENSEL_QR_DC_MIN in dn and qn, the
  // recursion at twice that.
  const mp_size_t C = HENSEL_QR_DC_MIN;
  for (mp_size_t dn : Sizes{1, 2, 3, C - 1, C, C + 1, 2 * C - 1, 2 * C, 100}) {
    for (mp_size_t qn : Sizes{1, 2, C - 1, C, C + 1, dn - 1, dn, dn + 1, 2 * dn + 3}) {
      if (qn < 1) continue;
      for (int kind = 0; kind < 4; ++kind) {
        Vec d = odd_divisor(r, dn, kind + static_cast<int>(qn));
        Vec n = hensel_dividend(r, dn + qn, d, kind);
        ASSERT_NO_FATAL_FAILURE(run_qr(qr_schoolbook, "schoolbook", n, d));
        ASSERT_NO_FATAL_FAILURE(run_qr(qr_dispatch, "dispatch", n, d));
        ASSERT_NO_FATAL_FAILURE(run_qr(qr_dc, "dc", n, d));
        ASSERT_NO_FATAL_FAILURE(run_qr(qr_newton, "newton", n, d));
      }
    }
  }
}

TEST(HenselQr, NewtonSizes) {
  Rng r(504);
  // Blocks below and above the wrapped-product size WRAP_PRODUCT_MIN, one
  // or two halves (qn <= dn) and several blocks (qn > dn); the
  // dispatcher's switches at dn = HENSEL_QR_NEWTON_MIN and qn =
  // HENSEL_QR_DC_MIN.
  const mp_size_t W = WRAP_PRODUCT_MIN, N = HENSEL_QR_NEWTON_MIN, C = HENSEL_QR_DC_MIN;
  const std::pair<mp_size_t, mp_size_t> sizes[] = {{W - 1, 40},  {2 * W - 1, 40}, {2 * W, 40},  {40, 40},  {41, 40},
                                                   {150, 40},    {2 * W + 1, 200}, {200, 200}, {650, 200},
                                                   {C, N - 1},   {C, N},           {900, N},    {C - 1, N}};
  for (auto [qn, dn] : sizes) {
    for (int kind = 0; kind < 4; ++kind) {
      Vec d = odd_divisor(r, dn, kind);
      Vec n = hensel_dividend(r, dn + qn, d, kind);
      ASSERT_NO_FATAL_FAILURE(run_qr(qr_newton, "newton", n, d));
      ASSERT_NO_FATAL_FAILURE(run_qr(qr_dispatch, "dispatch", n, d));
    }
  }
}

using QFn = void (*)(mp_ptr q, const Vec &n, const Vec &d);

void q_schoolbook(mp_ptr q, const Vec &n, const Vec &d) {
  Vec w = n;
  mpn_hensel_q_schoolbook(q, w.data(), static_cast<mp_size_t>(n.size()), d.data(),
                          static_cast<mp_size_t>(d.size()), ninv_of(d[0]));
}
void q_dc(mp_ptr q, const Vec &n, const Vec &d) {
  Vec w = n;
  Guarded tp(std::min(n.size(), d.size()));
  mpn_hensel_q_dc(q, w.data(), static_cast<mp_size_t>(n.size()), d.data(), static_cast<mp_size_t>(d.size()),
                  ninv_of(d[0]), tp.p());
  EXPECT_TRUE(tp.intact());
}
void q_newton(mp_ptr q, const Vec &n, const Vec &d) {
  mp_size_t nn = static_cast<mp_size_t>(n.size()), dn = static_cast<mp_size_t>(d.size());
  Guarded scratch(static_cast<size_t>(mpn_hensel_q_newton_scratch(nn, dn)));
  mpn_hensel_q_newton(q, n.data(), nn, d.data(), dn, scratch.p());
  EXPECT_TRUE(scratch.intact());
}
void q_dispatch(mp_ptr q, const Vec &n, const Vec &d) {
  mp_size_t nn = static_cast<mp_size_t>(n.size()), dn = static_cast<mp_size_t>(d.size());
  Guarded scratch(static_cast<size_t>(mpn_hensel_q_scratch(nn, dn)));
  Vec nc = n;
  mpn_hensel_q(q, nc.data(), nn, d.data(), dn, scratch.p());
  EXPECT_TRUE(scratch.intact());
  EXPECT_EQ(nc, n);
}

void run_q(QFn fn, const char *name, const Vec &n, const Vec &d) {
  Guarded q(n.size());
  fn(q.p(), n, d);
  ASSERT_TRUE(q.intact()) << name;
  ASSERT_TRUE(hensel_q_ok(n, d, q.value())) << name << " nn=" << n.size() << " dn=" << d.size();
}

TEST(HenselQ, AllForms) {
  Rng r(505);
  // Quotient-only switches at HENSEL_Q_DC_MIN (and the finishing halves
  // above it), divisors longer than the quotient, Newton blocks and halves
  // from HENSEL_Q_NEWTON_MIN.
  const mp_size_t Q = HENSEL_Q_DC_MIN, N = HENSEL_Q_NEWTON_MIN, W = WRAP_PRODUCT_MIN;
  const std::pair<mp_size_t, mp_size_t> sizes[] = {
      {1, 1},     {1, 5},     {5, 1},     {7, 3},          {40, 39},     {Q - 1, Q - 1}, {Q, Q},     {Q + 1, Q},
      {2 * Q, Q}, {200, Q - 1}, {60, 150},  {300, 100},      {2 * Q + 1, 2 * Q + 1}, {400, 40}, {W - 1, 40}, {2 * W, 40},
      {N - 1, N - 1}, {N, N}, {2000, N}, {500, 2000}};
  for (auto [nn, dn] : sizes) {
    for (int kind = 0; kind < 4; ++kind) {
      Vec d = odd_divisor(r, dn, kind);
      Vec n = hensel_dividend(r, nn, d, kind);
      ASSERT_NO_FATAL_FAILURE(run_q(q_schoolbook, "schoolbook", n, d));
      ASSERT_NO_FATAL_FAILURE(run_q(q_dc, "dc", n, d));
      ASSERT_NO_FATAL_FAILURE(run_q(q_newton, "newton", n, d));
      ASSERT_NO_FATAL_FAILURE(run_q(q_dispatch, "dispatch", n, d));
    }
  }
}

// Exact quotients: low zero limbs, even low limbs, divisors longer than
// the quotient (truncated), one-limb divisors.
TEST(DivExact, Multiples) {
  Rng r(506);
  for (mp_size_t dn : Sizes{1, 2, 3, 10, 93, 400, 930}) {
    for (mp_size_t qn : Sizes{1, 2, 5, 100, 950}) {
      for (int shape = 0; shape < 5; ++shape) {
        Vec d = random_top(r, dn, shape == 3 ? 2 : 0);
        if (shape == 1) d[0] &= ~limb(0) << 7;                 // even low limb
        if (shape == 2 && dn >= 3) d[0] = d[1] = 0;            // low zero limbs
        if (shape == 4) d[0] = zrv::LIMB_HIGHBIT;              // 2^63 low limb
        if (mpn_zero_p(d.data(), dn - 1) && d.back() == 0) d.back() = 1;
        Vec qv = random_top(r, qn, shape == 3 ? 3 : 0);
        Vec n = ref_mul(qv, d);
        mp_size_t nn = zrv::normalize(n.data(), static_cast<mp_size_t>(n.size()));
        n.resize(static_cast<size_t>(nn));
        Guarded q(static_cast<size_t>(nn - dn + 1));
        mpn_div_exact(q.p(), n.data(), nn, d.data(), dn);
        ASSERT_TRUE(q.intact());
        ASSERT_EQ(cmp_vals(q.value(), qv), 0) << "dn=" << dn << " qn=" << qn << " shape " << shape;
      }
    }
  }
}

TEST(IsDivisible, Table) {
  Rng r(507);
  auto divisible = [](const Vec &a, const Vec &d) {
    return mpn_is_divisible(a.data(), static_cast<mp_size_t>(a.size()), d.data(), static_cast<mp_size_t>(d.size()));
  };
  // Multiples are divisible; multiples plus one (or plus a low bit the
  // divisor lacks) are not.
  for (mp_size_t dn : Sizes{1, 2, 3, 40, 100, 900}) {
    for (mp_size_t qn : Sizes{1, 2, 38, 39, 40, 41, 300}) {
      for (int shape = 0; shape < 5; ++shape) {
        Vec d = random_top(r, dn, 0);
        if (shape == 1) d[0] &= ~limb(0) << 5;
        if (shape == 2 && dn >= 2) d[0] = 0;
        if (shape == 3 && dn == 2) d[1] = 3, d[0] = limb(5) << 60;  // odd part fits a limb
        if (shape == 4) d[0] |= 1;
        if (d.back() == 0) d.back() = 1;
        Vec a = ref_mul(random_top(r, qn), d);
        a.resize(static_cast<size_t>(zrv::normalize(a.data(), static_cast<mp_size_t>(a.size()))));
        ASSERT_EQ(divisible(a, d), 1) << "dn=" << dn << " qn=" << qn << " shape " << shape;
        Vec a1 = add_vals(a, Vec{1});
        a1.resize(static_cast<size_t>(zrv::normalize(a1.data(), static_cast<mp_size_t>(a1.size()))));
        ASSERT_EQ(divisible(a1, d), d.size() == 1 && d[0] == 1 ? 1 : 0) << "dn=" << dn << " qn=" << qn;
        // Add the divisor's lowest set bit's half: fewer low zero bits.
        if ((d[0] & 1) == 0 && d[0] != 0) {
          Vec a2 = add_vals(a, Vec{(d[0] & -d[0]) >> 1});
          a2.resize(static_cast<size_t>(zrv::normalize(a2.data(), static_cast<mp_size_t>(a2.size()))));
          ASSERT_EQ(divisible(a2, d), 0);
        }
      }
    }
  }
  Vec zero, d1{7};
  EXPECT_EQ(mpn_is_divisible(zero.data(), 0, d1.data(), 1), 1);
  Vec small{5}, big{1, 1};
  EXPECT_EQ(divisible(small, big), 0);
  Vec same{3, 9};
  EXPECT_EQ(divisible(same, same), 1);
}

}  // namespace
