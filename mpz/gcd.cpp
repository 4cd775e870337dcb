// Integer GCD, LCM, extended GCD and modular inverse.
//
// Signs are removed at the door (gcd and lcm are non-negative, and the
// extended GCD's cofactors take the operands' signs back at the end), zero
// and single-limb operands take short paths, and the kernel GCD is called
// on odd operands: the common power of two is split off first and
// restored by one shift, counting whole zero limbs and the bits of the
// first non-zero limb.
//
// Results are written last, after every source limb has been read, so any
// output record may also be an input.
//
// mpz_gcd in order: zero, one limb, odd copies, common twos, kernel, shift
// back.  mpz_gcdext: order, zero, kernel, second cofactor, results.

#include "mpn/gcd.h"

using namespace zrv;

namespace {

// {dp, result} = {sp, n} >> (64 z + b) where sp[z] is the first non-zero
// limb and b its trailing-zero count; returns the size (top zero dropped).
mp_size_t strip_twos(mp_ptr dp, mp_srcptr sp, mp_size_t n, mp_size_t &z, int &b) {
  z = 0;
  while (sp[z] == 0) ++z;
  b = count_trailing_zeros(sp[z]);
  mp_size_t m = n - z;
  if (b)
    mpn_rshift(dp, sp + z, m, static_cast<unsigned>(b));
  else
    mpn_copyi(dp, sp + z, m);
  return m - (dp[m - 1] == 0);
}

void set_abs(mpz_ptr w, mpz_srcptr u) { mpz_abs(w, u); }

// x = |x| * sign, written into w from {xp, xn}.
void set_limbs(mpz_ptr w, mp_srcptr xp, mp_size_t xn, bool negative) {
  mp_ptr wp = MPZ_ENSURE_ALLOC(w, xn);
  mpn_copyi(wp, xp, xn);
  SIZ(w) = static_cast<int>(negative ? -xn : xn);
}

}  // namespace

extern "C" {

// g = gcd(|u|, |v|).
void mpz_gcd(mpz_ptr g, mpz_srcptr u, mpz_srcptr v) noexcept {
  mp_size_t un = ABSIZ(u), vn = ABSIZ(v);

  // Zero: a zero operand.
  if (un == 0) {
    set_abs(g, v);
    return;
  }
  if (vn == 0) {
    set_abs(g, u);
    return;
  }

  // One limb: a single-limb operand.
  if (un == 1 || vn == 1) {
    limb r = un == 1 ? mpn_gcd_1(PTR(v), vn, PTR(u)[0]) : mpn_gcd_1(PTR(u), un, PTR(v)[0]);
    MPZ_ENSURE_ALLOC(g, 1)[0] = r;
    SIZ(g) = 1;
    return;
  }

  // Odd copies: the operands without their low zero bits.
  TmpScope tmp;
  mp_ptr ut = ZRV_TMP_LIMBS(tmp, un), vt = ZRV_TMP_LIMBS(tmp, vn);
  mp_size_t zu, zv;
  int bu, bv;
  un = strip_twos(ut, PTR(u), un, zu, bu);
  vn = strip_twos(vt, PTR(v), vn, zv, bv);

  // Common twos: the common power of two, 64 z + b bits.
  mp_size_t z;
  int b;
  if (zu != zv) {
    z = std::min(zu, zv);
    b = zu < zv ? bu : bv;
  } else {
    z = zu;
    b = std::min(bu, bv);
  }

  // Kernel: the longer (or, at equal size, larger-topped) operand first;
  // the GCD lands on the second operand's copy.
  mp_ptr gp;
  mp_size_t gn;
  if (un > vn || (un == vn && ut[un - 1] >= vt[vn - 1])) {
    gn = mpn_gcd(vt, ut, un, vt, vn);
    gp = vt;
  } else {
    gn = mpn_gcd(ut, vt, vn, ut, un);
    gp = ut;
  }

  // Shift back: the common power of two restored.
  limb spill = b ? gp[gn - 1] >> (LIMB_BITS - b) : 0;
  mp_size_t rn = z + gn + (spill != 0);
  mp_ptr rp = MPZ_ENSURE_ALLOC(g, rn);
  mpn_zero(rp, z);
  if (b) {
    limb hi = mpn_lshift(rp + z, gp, gn, static_cast<unsigned>(b));
    if (hi) rp[z + gn] = hi;
  } else {
    mpn_copyi(rp + z, gp, gn);
  }
  SIZ(g) = static_cast<int>(rn);
}

// r = lcm(|u|, |v|), 0 when either is 0.
void mpz_lcm(mpz_ptr r, mpz_srcptr u, mpz_srcptr v) noexcept {
  mp_size_t un = ABSIZ(u), vn = ABSIZ(v);
  if (un == 0 || vn == 0) {
    SIZ(r) = 0;
    return;
  }
  if (un == 1 || vn == 1) {
    // U the operand with more limbs, w the single limb of the other.
    if (un == 1) {
      std::swap(u, v);
      std::swap(un, vn);
    }
    limb w = PTR(v)[0];
    w /= mpn_gcd_1(PTR(u), un, w);
    TmpScope tmp;
    mp_ptr t = ZRV_TMP_LIMBS(tmp, un + 1);
    t[un] = mpn_mul_1(t, PTR(u), un, w);
    set_limbs(r, t, un + (t[un] != 0), false);
    return;
  }
  // r = (|u| / gcd) |v|.
  TmpScope tmp;
  const mp_size_t gcap = std::min(un, vn) + 1;
  mp_ptr gl = ZRV_TMP_LIMBS(tmp, gcap);
  TmpInt g(gl, gcap);
  mpz_gcd(g, u, v);
  mp_size_t gn = SIZ(g);
  mp_size_t qn = un - gn + 1;
  mp_ptr q = ZRV_TMP_LIMBS(tmp, qn);
  mpn_div_exact(q, PTR(u), un, gl, gn);
  qn -= q[qn - 1] == 0;
  mp_ptr t = ZRV_TMP_LIMBS(tmp, qn + vn);
  mul_any(t, q, qn, PTR(v), vn);
  mp_size_t tn = qn + vn;
  tn -= t[tn - 1] == 0;
  set_limbs(r, t, tn, false);
}

// g = gcd(|a|, |b|) = s a + t b; g, s and t may each be null.
void mpz_gcdext(mpz_ptr g, mpz_ptr s, mpz_ptr t, mpz_srcptr a, mpz_srcptr b) noexcept {
  mp_size_t an = ABSIZ(a), bn = ABSIZ(b);

  // Order: |a| at least as long as |b|.
  if (an < bn) {
    std::swap(a, b);
    std::swap(s, t);
    std::swap(an, bn);
  }

  // Zero: b = 0 gives g = |a|, s = sign(a), t = 0.
  if (bn == 0) {
    int sgn = SIZ(a) > 0 ? 1 : SIZ(a) < 0 ? -1 : 0;
    if (g) set_abs(g, a);
    if (s) {
      MPZ_ENSURE_ALLOC(s, 1)[0] = 1;
      SIZ(s) = sgn;
    }
    if (t) SIZ(t) = 0;
    return;
  }

  // Kernel: mpn_gcdext on copies.
  TmpScope tmp;
  mp_ptr block = ZRV_TMP_LIMBS(tmp, an + 3 * bn + 1);
  mp_ptr gp = block, cp = gp + bn, bc = cp + bn + 1, ac = bc + bn;
  mpn_copyi(ac, PTR(a), an);
  mpn_copyi(bc, PTR(b), bn);
  mp_size_t csize;
  mp_size_t gn = mpn_gcdext(gp, cp, &csize, ac, an, bc, bn);
  if (SIZ(a) < 0) csize = -csize;

  // Second cofactor: t = (g - s a) / b, computed before any output is written.
  if (t) {
    mp_size_t cn = csize < 0 ? -csize : csize;
    mp_ptr x;
    mp_size_t xn;
    bool xneg;  // sign of x = g - s a
    if (cn == 0) {
      x = gp;
      xn = gn;
      xneg = false;
    } else {
      x = ZRV_TMP_LIMBS(tmp, cn + an + 1);
      mul_any(x, cp, cn, PTR(a), an);
      xn = cn + an;
      xn -= x[xn - 1] == 0;
      // csize carries the sign of s; s a is negative when s and a differ.
      bool sa_neg = (csize < 0) != (SIZ(a) < 0);
      if (sa_neg) {
        // g - s a = g + |s a|
        limb cy = mpn_add(x, x, xn, gp, gn);
        x[xn] = cy;
        xn += cy != 0;
        xneg = false;
      } else {
        // g - |s a| <= 0 since |s a| >= g here
        [[maybe_unused]] limb bw = mpn_sub(x, x, xn, gp, gn);
        ZRV_ASSERT(bw == 0);
        xn = normalize(x, xn);
        xneg = true;
      }
    }
    if (xn == 0) {
      SIZ(t) = 0;
    } else {
      mp_size_t qn = xn - bn + 1;
      mp_ptr q = ZRV_TMP_LIMBS(tmp, qn);
      mpn_div_exact(q, x, xn, PTR(b), bn);
      qn -= q[qn - 1] == 0;
      set_limbs(t, q, qn, xneg != (SIZ(b) < 0));
    }
  }

  // Results: s, then g.
  if (s) set_limbs(s, cp, csize < 0 ? -csize : csize, csize < 0);
  if (g) set_limbs(g, gp, gn, false);
}

// inv = x^-1 mod |n| when gcd(x, n) = 1 (returns 1); else returns 0 and
// leaves inv unchanged.
int mpz_invert(mpz_ptr inv, mpz_srcptr x, mpz_srcptr n) noexcept {
  mp_size_t size = std::max(ABSIZ(x), ABSIZ(n)) + 1;
  TmpScope tmp;
  TmpInt g(ZRV_TMP_LIMBS(tmp, size), size);
  TmpInt c(ZRV_TMP_LIMBS(tmp, size), size);
  mpz_gcdext(g, c, nullptr, x, n);
  if (!(SIZ(g) == 1 && PTR(g)[0] == 1)) return 0;
  if (SIZ(c) < 0) {
    // Add |n|.
    if (SIZ(n) < 0)
      mpz_sub(inv, c, n);
    else
      mpz_add(inv, c, n);
  } else {
    mpz_set(inv, c);
  }
  return 1;
}

}  // extern "C"
