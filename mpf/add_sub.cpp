// Float addition and subtraction, with floats and with machine words.
//
// Layout.  An operand u = {up, un, ue} covers the limb positions
// [ue - un, ue) of the base-B point: its top limb has weight B^(ue-1).
// After u is made the operand with the larger exponent, v sits ediff =
// ue - ve positions lower.  Each operation first cuts both operands to a
// window of limb positions below u's top (p for sums, P = p + 1 for
// differences) and then computes the exact sum or difference of what is
// left, in a temporary of at most that many limbs; the destination gets
// the result, plus a carry limb on top when a sum carries out.
//
// Sums (mpf_add).
//   1. u := the operand with the larger exponent; keep u's top p limbs.
//   2. ediff >= p: v lies wholly below the window, r = u's kept limbs.
//   3. Drop v's limbs below the window (vn + ediff <= p); none left: r = u.
//   4. The sum over the lower of the two low ends:
//      (a) u reaches lower: u's extra low limbs, then u's upper part + v;
//      (b) v reaches lower: v's extra low limbs, then u + v's upper part;
//      (c) no overlap (un <= ediff): v, zero limbs, u.
//      A carry out of the top becomes a new top limb and raises the
//      exponent.
//
// Differences (mpf_sub) of operands of one sign, |u| - |v| with u the one
// of larger exponent (the sign flips when they swap):
//   Cancellation path (ediff <= 1).  When the leading limbs cancel, the
//   operands are first stripped of them, so that no limb of the window is
//   wasted on a zero result limb:
//   1. ediff = 0: equal top limbs are dropped from both (the exponent
//      falls with each).  One operand running out leaves the other's rest
//      (stripped of zero top limbs) as the exact result.  Else u's top limb
//      is made the larger; unless it is exactly v's plus one, the general
//      path takes over; otherwise both top limbs go.
//      ediff = 1: only u = 0.1 0 ..., v = 0.(B-1) ... cancels: u's top
//      limb goes.
//   After this the difference is (1 + 0.u' - 0.v') B^exp for the
//   remaining limbs u', v' (the dropped limbs contributed exactly one unit
//   at B^exp).
//   2. While u' starts with 0 and v' with B-1, both go (the identity above
//      still holds one limb lower); once u' is empty, v' loses its leading
//      B-1 limbs the same way.  Both are then cut to P - 1 limbs.
//   3. D = 0.u' - 0.v' aligned at their tops.  No borrow: D >= 0 and the
//      result is 1 + D, i.e. the limbs of D with a limb 1 on top and the
//      exponent raised.  A borrow: the limbs hold 1 + D in (0, 1) already;
//      leading zero limbs are stripped.
//   General path.  u keeps its top P limbs, v is cut to the window, zero
//   limbs are stripped from both low ends, and
//   (a) overlap: u's extra low limbs and u - v above them, or the
//       negation of v's extra low limbs (borrowing one from the limbs
//       above, since they are not all zero) and u - v - 1 above them;
//   (b) no overlap (un <= ediff): -v, limbs of B-1 for the gap, u - 1.
//   The result is stripped of zero limbs at the top (lowering the
//   exponent); with u's top limb exceeding v's by at least two, or with
//   ediff >= 1, at most one limb can vanish, so the window loses little.
//
// Words.  mpf_add_ui works on u's limbs in place (the word is added at the
// units limb), mpf_sub_ui and mpf_ui_sub take a one-limb view of the word.

#include "mpf/float.h"

using namespace zrv;

namespace {

// The two operands of a sum or difference, u the one of larger exponent.
struct operands {
  fview u, v;
  bool neg;             // sign of the result so far
  unsigned long ediff;  // ue - ve >= 0
};

// u := the operand with the larger exponent (negating the sign on a swap
// when flip_sign); ediff in 64 bits unsigned, since ue - ve may exceed a
// long.
operands order(mpf_srcptr a, mpf_srcptr b, bool flip_sign) {
  operands o{fview(a), fview(b), a->_mp_size < 0, 0};
  if (o.u.e < o.v.e) {
    std::swap(o.u, o.v);
    if (flip_sign) o.neg = !o.neg;
  }
  o.ediff = static_cast<unsigned long>(o.u.e) - static_cast<unsigned long>(o.v.e);
  return o;
}

// r = {sp, n} with exponent e, a carry limb cy on top when non-zero.
void store_with_carry(mpf_ptr r, mp_srcptr sp, mp_size_t n, limb cy, bool neg, i128 e) {
  mp_ptr rp = r->_mp_d;
  if (rp != sp) mpn_copyi(rp, sp, n);
  if (cy != 0) {
    rp[n++] = cy;
    ++e;
  }
  r->_mp_size = static_cast<int>(neg ? -n : n);
  r->_mp_exp = exp_checked(e);
}

// r = the limbs {sp, n} after stripping zero limbs at the top (lowering e
// by one for each); zero when nothing is left.
void store_normalized(mpf_ptr r, mp_srcptr sp, mp_size_t n, bool neg, i128 e) {
  mp_size_t k = normalize(sp, n);
  if (k == 0) {
    set_zero(r);
    return;
  }
  store(r, sp, k, neg, exp_checked(e - (n - k)));
}

// |u| + |v| (same signs): the steps of "Sums" above.
void add_magnitudes(mpf_ptr r, mpf_srcptr a, mpf_srcptr b) {
  operands o = order(a, b, false);
  fview &u = o.u, &v = o.v;
  const mp_size_t p = r->_mp_prec;
  u.keep_top(p);
  if (o.ediff >= static_cast<unsigned long>(p)) {
    store(r, u.d, u.n, o.neg, u.e);
    return;
  }
  const mp_size_t ediff = static_cast<mp_size_t>(o.ediff);
  if (v.n + ediff > p) {
    v.d += v.n + ediff - p;
    v.n = p - ediff;
  }
  if (v.n <= 0) {
    store(r, u.d, u.n, o.neg, u.e);
    return;
  }

  TmpScope tmp;
  mp_ptr t = ZRV_TMP_LIMBS(tmp, p);
  mp_size_t tn;
  limb cy = 0;
  if (u.n > ediff + v.n) {
    // (a) u reaches lower.
    const mp_size_t k = u.n - ediff - v.n;
    mpn_copyi(t, u.d, k);
    cy = mpn_add(t + k, u.d + k, u.n - k, v.d, v.n);
    tn = u.n;
  } else if (u.n > ediff) {
    // (b) v reaches at least as low.
    const mp_size_t k = v.n + ediff - u.n;
    mpn_copyi(t, v.d, k);
    cy = mpn_add(t + k, u.d, u.n, v.d + k, v.n - k);
    tn = v.n + ediff;
  } else {
    // (c) no overlap.
    mpn_copyi(t, v.d, v.n);
    mpn_zero(t + v.n, ediff - u.n);
    mpn_copyi(t + v.n + ediff - u.n, u.d, u.n);
    tn = v.n + ediff;
  }
  store_with_carry(r, t, tn, cy, o.neg, u.e);
}

// The difference of "Differences" above, for operands of one sign.
void sub_magnitudes(mpf_ptr r, mpf_srcptr a, mpf_srcptr b) {
  operands o = order(a, b, true);
  fview &u = o.u, &v = o.v;
  bool &neg = o.neg;
  const mp_size_t P = r->_mp_prec + 1;
  i128 exp = u.e;  // falls with every cancelled limb

  if (o.ediff <= 1) {
    if (o.ediff == 0) {
      while (u.n > 0 && v.n > 0 && u.d[u.n - 1] == v.d[v.n - 1]) {
        --u.n;
        --v.n;
        --exp;
      }
      if (u.n == 0 || v.n == 0) {
        // The rest of the other operand is the exact difference.
        fview &rest = u.n == 0 ? v : u;
        if (u.n == 0) neg = !neg;
        const mp_size_t k = normalize(rest.d, rest.n);
        if (k == 0) {
          set_zero(r);
          return;
        }
        exp -= rest.n - k;
        rest.n = k;
        rest.keep_top(P);
        store(r, rest.d, rest.n, neg, exp_checked(exp));
        return;
      }
      if (u.d[u.n - 1] < v.d[v.n - 1]) {
        std::swap(u, v);
        neg = !neg;
      }
      if (u.d[u.n - 1] != v.d[v.n - 1] + 1) goto general;
      --u.n;
      --v.n;
      --exp;
    } else {
      if (!(u.d[u.n - 1] == 1 && v.d[v.n - 1] == LIMB_MAX && (u.n == 1 || u.d[u.n - 2] == 0))) goto general;
      --u.n;
      --exp;
    }
    // Step 2: the identity moves down while u' = 0.0..., v' = 0.(B-1)...
    while (u.n > 0 && v.n > 0 && u.d[u.n - 1] == 0 && v.d[v.n - 1] == LIMB_MAX) {
      --u.n;
      --v.n;
      --exp;
    }
    if (u.n == 0) {
      while (v.n > 0 && v.d[v.n - 1] == LIMB_MAX) {
        --v.n;
        --exp;
      }
    } else {
      u.keep_top(P - 1);
    }
    v.keep_top(P - 1);

    // Step 3: 1 + (0.u' - 0.v').
    TmpScope tmp;
    mp_ptr t = ZRV_TMP_LIMBS(tmp, P);
    mp_size_t tn;
    limb borrow;
    if (v.n == 0) {
      mpn_copyi(t, u.d, u.n);
      tn = u.n;
      borrow = 0;
    } else if (u.n == 0) {
      borrow = mpn_neg(t, v.d, v.n);
      tn = v.n;
    } else if (u.n >= v.n) {
      const mp_size_t k = u.n - v.n;
      mpn_copyi(t, u.d, k);
      borrow = mpn_sub_n(t + k, u.d + k, v.d, v.n);
      tn = u.n;
    } else {
      const mp_size_t k = v.n - u.n;
      limb b0 = mpn_neg(t, v.d, k);
      borrow = mpn_sub_nc(t + k, u.d, v.d + k, u.n, b0);
      tn = v.n;
    }
    if (borrow == 0) {
      store_with_carry(r, t, tn, 1, neg, exp);
    } else {
      store_normalized(r, t, tn, neg, exp);
    }
    return;
  }

general:
  {
    u.keep_top(P);
    if (o.ediff >= static_cast<unsigned long>(P)) {
      store(r, u.d, u.n, neg, exp_checked(exp));
      return;
    }
    const mp_size_t ediff = static_cast<mp_size_t>(o.ediff);
    if (v.n + ediff > P) {
      v.d += v.n + ediff - P;
      v.n = P - ediff;
    }
    // Zero limbs at the low ends take no part (and make the negations
    // below borrow for certain).
    while (v.n > 0 && v.d[0] == 0) {
      ++v.d;
      --v.n;
    }
    if (v.n <= 0) {
      store(r, u.d, u.n, neg, exp_checked(exp));
      return;
    }
    while (u.n > 0 && u.d[0] == 0) {
      ++u.d;
      --u.n;
    }
    if (u.n == 0) {  // not reached: u's top limb is non-zero
      store(r, v.d, v.n, !neg, v.e);
      return;
    }

    TmpScope tmp;
    mp_ptr t = ZRV_TMP_LIMBS(tmp, P);
    mp_size_t tn;
    if (u.n > ediff) {
      if (v.n + ediff <= u.n) {
        // u reaches at least as low: u's extra low limbs, then u - v.
        const mp_size_t k = u.n - ediff - v.n;
        mpn_copyi(t, u.d, k);
        mpn_sub(t + k, u.d + k, u.n - k, v.d, v.n);
        tn = u.n;
      } else {
        // v reaches lower: -(v's extra low limbs), then u - v - 1.
        const mp_size_t k = v.n + ediff - u.n;
        const limb b0 = mpn_neg(t, v.d, k);
        const mp_size_t vh = u.n - ediff;  // v's limbs beside u's, at u's low end
        const limb b1 = mpn_sub_nc(t + k, u.d, v.d + k, vh, b0);
        if (u.n > vh) mpn_sub_1(t + k + vh, u.d + vh, u.n - vh, b1);
        tn = v.n + ediff;
      }
    } else {
      // No overlap: -v, limbs of B - 1 in the gap, u - 1.
      mpn_neg(t, v.d, v.n);
      for (mp_size_t i = v.n; i < v.n + ediff - u.n; ++i) t[i] = LIMB_MAX;
      tn = v.n + ediff;
      mpn_sub_1(t + tn - u.n, u.d, u.n, 1);
    }
    store_normalized(r, t, tn, neg, exp);
  }
}

}  // namespace

extern "C" {

void mpf_add(mpf_ptr r, mpf_srcptr u, mpf_srcptr v) noexcept {
  if (u->_mp_size == 0) {
    if (r != v) mpf_set(r, v);
    return;
  }
  if (v->_mp_size == 0) {
    if (r != u) mpf_set(r, u);
    return;
  }
  if ((u->_mp_size ^ v->_mp_size) < 0) {
    mpf_struct nv = negated_view(v);
    sub_magnitudes(r, u, &nv);
    return;
  }
  add_magnitudes(r, u, v);
}

void mpf_sub(mpf_ptr r, mpf_srcptr u, mpf_srcptr v) noexcept {
  if (u->_mp_size == 0) {
    mpf_neg(r, v);
    return;
  }
  if (v->_mp_size == 0) {
    if (r != u) mpf_set(r, u);
    return;
  }
  if ((u->_mp_size ^ v->_mp_size) < 0) {
    mpf_struct nv = negated_view(v);
    add_magnitudes(r, u, &nv);
    return;
  }
  sub_magnitudes(r, u, v);
}

void mpf_sub_ui(mpf_ptr r, mpf_srcptr u, unsigned long v) noexcept {
  if (v == 0) {
    mpf_set(r, u);
    return;
  }
  mpf_struct w = word_view(v);
  mpf_sub(r, u, &w);
}

void mpf_ui_sub(mpf_ptr r, unsigned long u, mpf_srcptr v) noexcept {
  if (u == 0) {
    mpf_neg(r, v);
    return;
  }
  mpf_struct w = word_view(u);
  mpf_sub(r, &w, v);
}

// r = u + w.  With e = u's exponent, the word lands on the limb of weight
// B^0:
//   e > p          u >> w at this precision: r = u (top P limbs);
//   n < e <= p     u is an integer ending above the units: u's limbs move
//                  up to end at limb e - 1, w goes to limb 0, zeros
//                  between (size and exponent e);
//   0 < e <= n     u's top p limbs, w added into the e integer limbs, a
//                  carry out becomes a new top limb;
//   e <= 0         |u| < 1: -e >= p leaves w alone; else u's top
//                  p + e - 1 limbs, -e zero limbs and w on top (exponent 1).
// A negative u is -(|u| - w).
void mpf_add_ui(mpf_ptr r, mpf_srcptr u, unsigned long w) noexcept {
  if (u->_mp_size == 0) {
    mpf_set_ui(r, w);
    return;
  }
  if (u->_mp_size < 0) {
    mpf_struct nu = negated_view(u);
    mpf_sub_ui(r, &nu, w);
    mpf_neg(r, r);
    return;
  }
  fview v(u);
  const mp_size_t p = r->_mp_prec;
  mp_ptr rp = r->_mp_d;
  if (w == 0 || v.e > p) {
    copy_truncated(r, u, false);
    return;
  }
  if (v.e > 0 && v.e > v.n) {
    const mp_size_t e = static_cast<mp_size_t>(v.e);
    mpn_copyd(rp + e - v.n, v.d, v.n);  // upward: rp + e - n > rp >= (u's block when r is u)
    mpn_zero(rp + 1, e - v.n - 1);
    rp[0] = w;
    r->_mp_size = static_cast<int>(e);
    r->_mp_exp = e;
    return;
  }
  if (v.e > 0) {
    const mp_size_t e = static_cast<mp_size_t>(v.e);
    v.keep_top(p);
    if (rp != v.d) mpn_copyi(rp, v.d, v.n);
    limb cy = mpn_add_1(rp + v.n - e, rp + v.n - e, e, w);
    store_with_carry(r, rp, v.n, cy, false, e);
    return;
  }
  const mp_size_t ne = static_cast<mp_size_t>(-v.e);  // zero limbs between u and the units
  if (v.e <= -p) {
    mpf_set_ui(r, w);
    return;
  }
  v.keep_top(p - ne - 1);
  if (v.n > 0 && rp != v.d) mpn_copyi(rp, v.d, v.n);
  mpn_zero(rp + v.n, ne);
  rp[v.n + ne] = w;
  r->_mp_size = static_cast<int>(v.n + ne + 1);
  r->_mp_exp = 1;
}

}  // extern "C"
