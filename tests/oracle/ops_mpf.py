"""Oracle entries for the float layer, checked with Python's int and
fractions.Fraction.

A float is its record: precision p (limbs), exponent e, sign and limbs
(least significant first), value sign * L * B^(e - n) for the n limbs L.
Each model below states which limbs of its operands an operation reads
and where the exact result is cut, and computes that result exactly with
integers; the driver prints the record it got, so every limb, the size and
the exponent are compared.  Text conversions (mpf_set_str, mpf_get_str)
model their algorithm step by step, since the digits they produce depend
on how the powers of the base are truncated.

Operand kinds added here (the letters share one table with the other
families):
  'F'  a float record: precision 2 to max-limbs + 1, size up to p + 1,
       limbs with long runs, zero low limbs, top limbs 1 or B - 1,
       exponents from 0 to +-2^40; one in three is built from the previous
       float (equal, equal top limbs, top limb one apart, the 1 0 ... /
       (B-1) ... pattern one limb apart, negated), for the cancellation
       paths of the subtraction and the equality tests.
  'I'  a non-zero float of the same kind.
  'C'  a destination precision in limbs.
  'V'  a double (its bits): zeros, powers of two, 2^53 +- 1, the extreme
       normal and subnormal values, infinities, random values.
  'S'  a text for mpf_set_str with its base (valid or malformed), sent as
       "<base>:<hex of the bytes>".
  'Z'  a radix and digit count for mpf_get_str and mpf_out_str.
  'a'  a small power exponent for mpf_pow_ui.
  '2'  a binary exponent for mpn_get_d.
"""
import math
import struct
from fractions import Fraction

from oracle import rand_magnitude, hexs
from ops_str import D62, LOWER, SPACES, alphabet, digit_value, from_digits, radix_logs, to_digits

B = 1 << 64
MAXL = B - 1


# ------------------------------------------------------------ records
class Rec:
    """A float value as the layer stores it: sign, exponent, limbs."""

    def __init__(self, neg, exp, limbs, prec=None):
        self.neg, self.exp, self.limbs, self.prec = neg, exp, list(limbs), prec
        if not self.limbs:
            self.neg = False

    @property
    def size(self):
        return -len(self.limbs) if self.neg else len(self.limbs)

    def value(self):
        return Fraction(-mant(self.limbs) if self.neg else mant(self.limbs)) * Fraction(B) ** (self.exp - len(self.limbs))

    def result(self):
        return '%d/%d/%s' % (self.exp, self.size, '.'.join('%x' % v for v in self.limbs))

    # Operand format of the driver.
    def __format__(self, format_spec):
        return '%x/%s' % (self.prec, self.result())

    def __lt__(self, other):
        return False


class Res:
    """An expected result line, printed as it is in mismatch reports."""

    def __init__(self, text):
        self.text = text

    def __format__(self, format_spec):
        return self.text

    def __lt__(self, other):
        return False


ZERO = Rec(False, 0, [])


def mant(limbs):
    v = 0
    for x in reversed(limbs):
        v = (v << 64) | x
    return v


def limbs_of(v, n=None):
    out = []
    while v:
        out.append(v & MAXL)
        v >>= 64
    if n is not None:
        out += [0] * (n - len(out))
    return out


def nlimbs(v):
    return (v.bit_length() + 63) // 64


def top(limbs, k):
    return list(limbs[-k:]) if k > 0 and len(limbs) > k else (list(limbs) if k > 0 else [])


def canon(neg, val, low):
    """The record of val * B^low (val >= 0) whose lowest limb sits at low."""
    if val == 0:
        return ZERO
    ls = limbs_of(val)
    return Rec(neg, low + len(ls), ls)


def trunc(P, u, neg):
    ls = top(u.limbs, P)
    return Rec(neg, u.exp, ls) if ls else ZERO


def negated(u):
    return Rec(not u.neg, u.exp, u.limbs, u.prec)


def bits_to_limbs(bits):
    return (max(bits, 53) + 127) // 64


# ------------------------------------------------------------ models
def m_set(p, u):
    return trunc(p + 1, u, u.neg)


def m_add(p, u, v):
    if not u.limbs:
        return trunc(p + 1, v, v.neg)
    if not v.limbs:
        return trunc(p + 1, u, u.neg)
    if u.neg != v.neg:
        return m_sub(p, u, negated(v))
    if u.exp < v.exp:
        u, v = v, u
    ediff = u.exp - v.exp
    U = top(u.limbs, p)
    if ediff >= p:
        return Rec(u.neg, u.exp, U)
    V = top(v.limbs, p - ediff)
    ulo, vlo = u.exp - len(U), v.exp - len(V)
    lo = min(ulo, vlo)
    return canon(u.neg, (mant(U) << 64 * (ulo - lo)) + (mant(V) << 64 * (vlo - lo)), lo)


def m_sub(p, u, v):
    if not u.limbs:
        return trunc(p + 1, v, not v.neg)
    if not v.limbs:
        return trunc(p + 1, u, u.neg)
    if u.neg != v.neg:
        return m_add(p, u, negated(v))
    P = p + 1
    neg = u.neg
    if u.exp < v.exp:
        u, v = v, u
        neg = not neg
    U, V = list(reversed(u.limbs)), list(reversed(v.limbs))  # most significant first
    exp, ediff = u.exp, u.exp - v.exp
    general = ediff > 1
    if ediff == 0:
        while U and V and U[0] == V[0]:
            U.pop(0)
            V.pop(0)
            exp -= 1
        if not U or not V:
            if not U:
                neg = not neg
            rest = V if not U else U
            while rest and rest[0] == 0:
                rest.pop(0)
                exp -= 1
            rest = rest[:P]
            return Rec(neg, exp, list(reversed(rest))) if rest else ZERO
        if U[0] < V[0]:
            U, V, neg = V, U, not neg
        if U[0] != V[0] + 1:
            general = True
        else:
            U.pop(0)
            V.pop(0)
            exp -= 1
    elif ediff == 1:
        if U[0] == 1 and V[0] == MAXL and (len(U) == 1 or U[1] == 0):
            U.pop(0)
            exp -= 1
        else:
            general = True
    if not general:
        # The difference is (1 + 0.U - 0.V) B^exp.
        while U and V and U[0] == 0 and V[0] == MAXL:
            U.pop(0)
            V.pop(0)
            exp -= 1
        if not U:
            while V and V[0] == MAXL:
                V.pop(0)
                exp -= 1
        else:
            U = U[:P - 1]
        V = V[:P - 1]
        k = max(len(U), len(V))
        d = (mant(U[::-1]) << 64 * (k - len(U))) - (mant(V[::-1]) << 64 * (k - len(V)))
        return canon(neg, (1 << 64 * k) + d, exp - k)
    U = U[:P]
    if ediff >= P:
        return Rec(neg, exp, U[::-1])
    V = V[:P - ediff]
    while V and V[-1] == 0:
        V.pop()
    if not V:
        return Rec(neg, exp, U[::-1])
    while U and U[-1] == 0:
        U.pop()
    ulo, vlo = exp - len(U), exp - ediff - len(V)
    lo = min(ulo, vlo)
    return canon(neg, (mant(U[::-1]) << 64 * (ulo - lo)) - (mant(V[::-1]) << 64 * (vlo - lo)), lo)


def word(w):
    return Rec(False, 1, [w]) if w else ZERO


def m_add_ui(p, u, w):
    if not u.limbs:
        return word(w)
    if u.neg:
        r = m_sub_ui(p, negated(u), w)
        return Rec(not r.neg, r.exp, r.limbs)
    e, n = u.exp, len(u.limbs)
    if w == 0 or e > p:
        return trunc(p + 1, u, False)
    if 0 < e and e > n:
        return canon(False, (mant(u.limbs) << 64 * (e - n)) + w, 0)
    if e > 0:
        U = top(u.limbs, p)
        low = e - len(U)
        return canon(False, mant(U) + (w << -64 * low), low)
    if -e >= p:
        return word(w)
    U = top(u.limbs, p + e - 1)
    low = e - len(U)
    return canon(False, mant(U) + (w << -64 * low), low)


def m_sub_ui(p, u, w):
    return m_set(p, u) if w == 0 else m_sub(p, u, word(w))


def m_ui_sub(p, w, v):
    return trunc(p + 1, v, not v.neg) if w == 0 else m_sub(p, word(w), v)


def m_mul(p, u, v):
    if not u.limbs or not v.limbs:
        return ZERO
    U, V = top(u.limbs, p), top(v.limbs, p)
    n = len(U) + len(V)
    prod = mant(U) * mant(V)
    adj = 0 if nlimbs(prod) == n else 1
    return Rec(u.neg != v.neg, u.exp + v.exp - adj, top(limbs_of(prod, n - adj), p + 1))


def m_mul_ui(p, u, w):
    if not u.limbs or w == 0:
        return ZERO
    n = len(u.limbs)
    k = min(n, p)
    exact = (mant(u.limbs) * w) >> 64 * (n - k)  # the carry from the dropped limbs is exact
    grow = 1 if nlimbs(exact) > k else 0
    return Rec(u.neg, u.exp + grow, limbs_of(exact, k + grow))


def quotient(neg, q, qn, exp):
    ls = limbs_of(q, qn)
    if ls[-1] == 0:
        ls.pop()
        exp -= 1
    return Rec(neg, exp, ls)


def m_div(p, u, v):
    if not u.limbs:
        return ZERO
    P = p + 1
    nu, nv = len(u.limbs), len(v.limbs)
    z = P - (nu - nv + 1)
    num = mant(u.limbs) << 64 * z if z > 0 else mant(u.limbs) >> -64 * z
    return quotient(u.neg != v.neg, num // mant(v.limbs), P, u.exp - v.exp + 1)


def m_div_ui(p, u, w):
    if not u.limbs:
        return ZERO
    P, n = p + 1, len(u.limbs)
    t = mant(u.limbs) >> 64 * (n - P) if n >= P else mant(u.limbs) << 64 * (P - n)
    return quotient(u.neg, t // w, P, u.exp)


def m_ui_div(p, w, v):
    if w == 0:
        return ZERO
    nv = len(v.limbs)
    return quotient(v.neg, (w << 64 * (nv + p - 1)) // mant(v.limbs), p + 1, 2 - v.exp)


def m_pow_ui(p, b, e):
    if e == 0:
        return word(1)
    if e == 1:
        return m_set(p, b)
    k = e.bit_length() - 1
    tp = bits_to_limbs(64 * p - 64 + k)
    t = m_set(tp, b)
    for i in range(k - 1, 0, -1):
        t = m_mul(tp, t, t)
        if (e >> i) & 1:
            t = m_mul(tp, t, b)
    if e & 1:
        return m_mul(p, m_mul(tp, t, t), b)
    return m_mul(p, t, t)


def m_shift(p, u, bits, up):
    if not u.limbs:
        return ZERO
    L, s = divmod(bits, 64)
    base = u.exp + L if up else u.exp - L
    if s == 0:
        r = trunc(p + 1, u, u.neg)
        return Rec(r.neg, base, r.limbs)
    T = top(u.limbs, p)
    val = mant(T) << (s if up else 64 - s)
    adj = 1 if nlimbs(val) > len(T) else 0
    return Rec(u.neg, base + adj if up else base - 1 + adj, limbs_of(val, len(T) + adj))


def m_reldiff(p, x, y):
    if not x.limbs:
        return word(1 if y.limbs else 0)
    d = m_sub(p + len(x.limbs), x, y)
    return m_div(p, Rec(False, d.exp, d.limbs), x)


def m_round(p, u, direction):
    if not u.limbs:
        return ZERO
    sign = -1 if u.neg else 1
    if u.exp <= 0:
        return Rec(direction < 0, 1, [1]) if direction == sign else ZERO
    k = min(len(u.limbs), u.exp, p + 1)
    kept = u.limbs[-k:]
    dropped = u.limbs[:-k]
    if direction == sign and any(dropped):
        val = mant(kept) + 1
        if nlimbs(val) > k:
            return Rec(u.neg, u.exp + 1, [1])
        return Rec(u.neg, u.exp, limbs_of(val, k))
    return Rec(u.neg, u.exp, kept)


def isqrt(n):
    if n == 0:
        return 0
    x = 1 << ((n.bit_length() + 1) // 2)
    while True:
        y = (x + n // x) // 2
        if y >= x:
            return x
        x = y


def m_sqrt(p, u):
    if not u.limbs:
        return ZERO
    odd = u.exp & 1
    t = 2 * p - odd
    n = len(u.limbs)
    rad = mant(u.limbs) >> 64 * (n - t) if n >= t else mant(u.limbs) << 64 * (t - n)
    return Rec(False, (u.exp + odd) // 2, limbs_of(isqrt(rad), p))


def m_sqrt_ui(p, w):
    if w <= 1:
        return word(w)
    return Rec(False, 1, limbs_of(isqrt(w << 64 * (2 * p - 2)), p))


def m_set_z(p, z):
    ls = limbs_of(abs(z))
    return trunc(p + 1, Rec(z < 0, len(ls), ls), z < 0)


def m_set_q(p, num, den):
    den = abs(den) or 1
    if num == 0:
        return ZERO
    na, nb = nlimbs(abs(num)), nlimbs(den)
    z = nb + p - na
    n = abs(num) << 64 * z if z > 0 else abs(num) >> -64 * z
    return quotient(num < 0, n // den, p + 1, na - nb + 1)


def m_set_d(d):
    if d == 0:
        return ZERO
    a = abs(Fraction(d))
    x = 0
    while a >= Fraction(B) ** x:
        x += 1
    while a < Fraction(B) ** (x - 1):
        x -= 1
    v = a * Fraction(B) ** (2 - x)
    assert v.denominator == 1
    return Rec(d < 0, x, limbs_of(v.numerator, 2))


def float_bits(u):
    """double_bits of a float; far exponents give infinity or zero."""
    if u.limbs and u.exp > 20:
        return (1 << 63 if u.neg else 0) | (0x7ff << 52)
    if u.limbs and u.exp < -20:
        return 1 << 63 if u.neg else 0
    return double_bits(u.value())


def scaled_bits(z, e):
    """double_bits(z 2^e) for an integer z and a binary exponent e."""
    if z == 0:
        return 0
    if e + abs(z).bit_length() > 1100:
        return (1 << 63 if z < 0 else 0) | (0x7ff << 52)
    if e + abs(z).bit_length() < -1100:
        return 1 << 63 if z < 0 else 0
    return double_bits(Fraction(z) * Fraction(2) ** e, z < 0)


def double_bits(v, neg=None):
    """The bits of Python's float(v) truncated toward zero: float() rounds
    to nearest, so a result beyond |v| steps one double toward zero
    (infinity from 2^1024 up, subnormals truncated to multiples of
    2^-1074)."""
    sign = 1 << 63 if (v < 0 if neg is None else neg) else 0
    a = abs(v)
    if a >= Fraction(2) ** 1024:
        return sign | (0x7ff << 52)
    try:
        d = float(a)
    except OverflowError:  # rounds up to 2^1024
        d = math.inf
    if d == math.inf or Fraction(d) > a:
        d = math.nextafter(d, 0.0)
    return sign | struct.unpack('<Q', struct.pack('<d', d))[0]


def m_get_d_2exp(u):
    if not u.limbs:
        return '0 0'
    c = 64 - u.limbs[-1].bit_length()
    frac = Fraction(mant(u.limbs), 1 << (64 * len(u.limbs) - c))  # u / 2^(64 e - c), in [1/2, 1)
    return '%x %d' % (double_bits(-frac if u.neg else frac), 64 * u.exp - c)


def m_get_ui(u):
    n, e = len(u.limbs), u.exp
    return 0 if e <= 0 or n < e else u.limbs[n - e]


def m_get_si(u):
    w = m_get_ui(u)
    if u.size > 0:
        return w & ((1 << 63) - 1)
    return 0 if w == 0 else -1 - ((w - 1) & ((1 << 63) - 1))


def m_fits(u):
    t = 0 if not u.limbs or u.exp <= 0 else (B if u.exp > 1 else int(abs(u.value())))  # toward zero
    t = -t if u.neg else t
    out = ''
    for lo, hi in ((0, MAXL), (-(1 << 63), (1 << 63) - 1), (0, (1 << 32) - 1), (-(1 << 31), (1 << 31) - 1),
                   (0, 0xffff), (-0x8000, 0x7fff)):
        out += '1' if lo <= t <= hi else '0'
    return out


def cmp3(a, b):
    return (a > b) - (a < b)


def cmp_value(u, x):
    """cmp3(u, x) for a float u and a Fraction x of moderate size (integers,
    doubles): beyond 40 limbs either way the exponent alone decides."""
    if u.limbs and u.exp > 40:
        return -1 if u.neg else 1
    if u.limbs and u.exp < -40:
        return cmp3(0, x) if x != 0 else (-1 if u.neg else 1)
    return cmp3(u.value(), x)


def cmp_floats(u, v):
    su = (u.limbs != []) * (-1 if u.neg else 1)
    sv = (v.limbs != []) * (-1 if v.neg else 1)
    if su != sv or su == 0:
        return cmp3(su, sv)
    if u.exp != v.exp:
        return su * cmp3(u.exp, v.exp)
    # Equal exponents: compare the fractions 0.U and 0.V.
    a = Fraction(mant(u.limbs), 1 << 64 * len(u.limbs))
    b = Fraction(mant(v.limbs), 1 << 64 * len(v.limbs))
    return su * cmp3(a, b)


def m_integer_p(u):
    if not u.limbs:
        return 1
    if u.exp >= len(u.limbs):
        return 1
    if u.exp <= 0:
        return 0
    return int(mant(u.limbs) % (1 << 64 * (len(u.limbs) - u.exp)) == 0)


def m_eq(u, v, n):
    if not u.limbs:
        return int(not v.limbs)
    if not v.limbs or u.neg != v.neg or u.exp != v.exp:
        return 0
    if u.limbs[-1].bit_length() != v.limbs[-1].bit_length():
        return 0
    # The fractions 0.U and 0.V (the common exponent set aside); the
    # leading one has weight 2^t.
    a = Fraction(mant(u.limbs), 1 << 64 * len(u.limbs))
    b = Fraction(mant(v.limbs), 1 << 64 * len(v.limbs))
    t = u.limbs[-1].bit_length() - 65
    if n >= 64 * max(len(u.limbs), len(v.limbs)) + 64:
        return int(a == b)
    scale = Fraction(2) ** (n - 1 - t)
    return int((a * scale).__floor__() == (b * scale).__floor__())


# --------------------------------------------------- text conversion
def pow_truncated(b, e, limit):
    """(x, xn, ignored): the top limbs of b^e as the float layer forms them."""
    if e == 0:
        return 1, 1, 0
    x, xn, ign = b, 1, 0
    for bit in bin(e)[3:]:
        y, yn = x * x, 2 * xn
        if nlimbs(y) < yn:
            yn -= 1
        ign *= 2
        if yn > limit:
            y >>= 64 * (yn - limit)
            ign += yn - limit
            yn = limit
        if bit == '1':
            y *= b
            if nlimbs(y) > yn:
                yn += 1
        x, xn = y, yn
    if xn > limit:
        x >>= 64 * (xn - limit)
        ign += xn - limit
        xn = limit
    return x, xn, ign


def digits_floor(base, bits):
    return (radix_logs(base)[0] * bits) >> 64


def limbs_for_digits(base, n):
    return ((radix_logs(base)[1] * n) >> 64) * 8 // 64 + 2


def significant_digits(base, prec):
    return digits_floor(base, 64 * (prec - 1)) + 2


def m_set_str(p, text, base):
    """(return value, record) of mpf_set_str on a record holding -7."""
    fail = (-1, Rec(True, 1, [7]))
    P = p + 1
    s, i = text, 0
    while i < len(s) and s[i] in SPACES:
        i += 1
    neg = i < len(s) and s[i] == 45
    if neg:
        i += 1
    if base == 0:
        base = 10
    eb = 10 if base < 0 else base
    base = abs(base)
    if base > 62:
        return fail
    s = s[i:] + b'\0'
    L = len(s) - 1

    def dv(c):
        return digit_value(c, base > 36)

    def edv(c):
        return digit_value(c, eb > 36)

    if dv(s[0]) >= base and not (s[0] == 46 and dv(s[1]) < base):
        return fail
    mant_end, exp_at = L, None
    for j in range(L - 1, 0, -1):
        if s[j] == 64 or (base <= 10 and s[j] in b'eE'):
            mant_end, exp_at = j, j + 1
            break
    ds, nfrac, fzeros, seen = [], 0, 0, False
    for c in s[:mant_end]:
        if c in SPACES:
            continue
        if c == 46:
            if seen:
                return fail
            seen = True
            continue
        d = dv(c)
        if d >= base:
            return fail
        if not ds and d == 0:
            fzeros += seen
        else:
            ds.append(d)
            nfrac += seen
    if not ds:
        return 0, ZERO
    ev = 0
    if exp_at is not None:
        k, eneg = exp_at, False
        if s[k] in b'+-':
            eneg, k = s[k] == 45, k + 1
        if edv(s[k]) >= eb:
            return fail
        while edv(s[k]) < eb:
            ev = ev * eb + edv(s[k])
            k += 1
        if eneg:
            ev = -ev
    if seen:
        ev -= nfrac + fzeros
    M = from_digits(ds, base)
    mn, madj = nlimbs(M), 0
    if mn > P:
        madj = mn - P
        M >>= 64 * madj
        mn = P
    if ev == 0:
        return 0, Rec(neg, mn + madj, limbs_of(M, mn))
    pw, pn, radj = pow_truncated(base, abs(ev), P)
    if ev < 0:
        nn = mn
        if mn < pn:
            M <<= 64 * (pn - mn)
            madj -= pn - mn
            nn = pn
        cnt = 64 * pn - pw.bit_length()
        pw <<= cnt
        M <<= cnt
        if nlimbs(M) > nn:
            nn += 1
        qxn = P - (nn - pn)
        q = (M << 64 * qxn) // pw
        qhigh = q >> 64 * P
        if qhigh:
            q >>= 64
        return 0, Rec(neg, (1 if qhigh else 0) + (nn - pn) + madj - radj, limbs_of(q, P))
    prod, tn = M * pw, pn + mn
    if nlimbs(prod) < tn:
        tn -= 1
    return 0, Rec(neg, tn + madj + radj, top(limbs_of(prod, tn), P))


def m_get_str(u, radix, nd):
    """(digits, exponent) of mpf_get_str; digits '~' when empty."""
    ab = alphabet(radix)
    if ab is None:
        return '(null)', 12345
    base, alpha = ab
    maxd = significant_digits(base, u.prec)
    if nd == 0 or nd > maxd:
        nd = maxd
    if not u.limbs:
        return '~', 0
    N = limbs_for_digits(base, nd)
    U = top(u.limbs, N)
    un, Ui, e = len(U), mant(U), u.exp
    logb2 = radix_logs(base)[0]
    if e <= N:
        ef = (logb2 * (N - e)) >> 58
        pw, pn, ign = pow_truncated(base, ef, N + 1)
        prod = pw * Ui
        off = un - e - ign
        V = prod << -64 * off if off < 0 else prod >> 64 * off
        f = -ef
    else:
        ef = (logb2 * (e - N)) >> 58
        pw, pn, ign = pow_truncated(base, ef, N + 1)
        V = (Ui << 64 * (e - ign - un)) // pw
        f = ef
    ds = to_digits(V, base)
    x = len(ds) + f
    if len(ds) > nd:
        if 2 * ds[nd] >= base:
            i = nd
            while i > 0 and ds[i - 1] == base - 1:
                i -= 1
            if i == 0:
                ds, x = [1], x + 1
            else:
                ds = ds[:i]
                ds[-1] += 1
        else:
            ds = ds[:nd]
    while ds and ds[-1] == 0:
        ds.pop()
    text = ('-' if u.neg else '') + ''.join(alpha[d] for d in ds)
    return text or '~', x


def m_out_str(u, radix, nd):
    base = 10 if radix == 0 else radix
    ab = alphabet(base)
    if ab is None:
        return '~ 0'
    if nd == 0:
        nd = significant_digits(ab[0], u.prec)
    digits, x = m_get_str(u, base, nd)
    digits = '' if digits in ('~', '-') else digits
    sign = '-' if digits.startswith('-') else ''
    text = '%s0.%s%s%d' % (sign, digits.lstrip('-'), 'e' if base <= 10 else '@', x)
    return '%s %d' % (text, len(text))


# ------------------------------------------------------------ operands
_state = {'prev': None}


def rand_prec(rng, max_limbs):
    return rng.choice([2, 2, 3, 3, 4, 5, rng.randint(2, max(2, max_limbs)), rng.randint(2, max(2, max_limbs + 1))])


def rand_limbs(rng, n):
    style = rng.randrange(6)
    if style == 0:
        ls = [rng.getrandbits(64) for _ in range(n)]
    elif style == 1:
        ls = limbs_of(rand_magnitude(rng, n) | 1, n)[:n]
    elif style == 2:
        ls = [rng.choice([0, MAXL]) for _ in range(n)]
    elif style == 3:
        ls = [rng.getrandbits(64) if rng.random() < 0.3 else 0 for _ in range(n)]
    elif style == 4:
        ls = [MAXL] * n
    else:
        ls = [rng.getrandbits(64) for _ in range(n)]
        ls[-1] = rng.choice([1, 2, MAXL, 1 << 63, (1 << 63) - 1])
    if ls[-1] == 0:
        ls[-1] = rng.choice([1, MAXL, rng.getrandbits(64) | 1])
    return ls


def rand_exp(rng):
    return rng.choice([0, 0, 1, 1, -1, 2, -2, 3, rng.randint(-6, 6), rng.randint(-40, 40),
                       rng.randint(-(1 << 40), 1 << 40)])


def derived(rng, prev, prec):
    """A float whose value sits close to prev (or at a matching pattern)."""
    ls, exp, neg = list(prev.limbs), prev.exp, prev.neg
    pick = rng.randrange(6)
    if pick == 1:  # equal top limbs, other low limbs
        keep = rng.randint(1, len(ls))
        ls = rand_limbs(rng, rng.randint(1, prec + 1)) + ls[-keep:]
    elif pick == 2:  # top limb one apart
        ls[-1] = (ls[-1] + rng.choice([1, -1])) & MAXL or 1
        if rng.random() < 0.5:
            ls[:-1] = [rng.choice([0, MAXL, rng.getrandbits(64)]) for _ in ls[:-1]]
    elif pick == 3:  # 0.1 0 ... one limb above 0.(B-1)... (or the other way)
        if ls[-1] == MAXL:
            tail = [rng.choice([0, 0, MAXL, rng.getrandbits(64)]) for _ in range(rng.randint(0, prec - 1))]
            ls, exp = tail + [0] * rng.randint(0, 2) + [1], exp + 1
        else:
            tail = [rng.choice([MAXL, MAXL, 0, rng.getrandbits(64)]) for _ in range(rng.randint(0, prec - 1))]
            ls, exp = tail + [MAXL] * rng.randint(1, 3), exp - 1
    elif pick == 4:
        neg = not neg
    elif pick == 5:  # a tiny offset below the last limb, same exponent
        ls = [rng.getrandbits(64)] * rng.randint(1, 2) + ls
    ls = ls[-(prec + 1):]
    while ls and ls[-1] == 0:
        ls.pop()
    return Rec(neg, exp, ls or [1], prec)


def rand_float(rng, max_limbs, nonzero=False):
    prec = rand_prec(rng, max_limbs)
    prev = _state['prev']
    if not nonzero and rng.random() < 0.06:
        f = Rec(False, 0, [], prec)
    elif prev is not None and prev.limbs and rng.random() < 0.33:
        f = derived(rng, prev, prec)
    else:
        n = rng.choice([1, 1, 2, prec, prec + 1, rng.randint(1, prec + 1), rng.randint(1, prec + 1)])
        f = Rec(rng.random() < 0.5, rand_exp(rng), rand_limbs(rng, n), prec)
    _state['prev'] = f
    return f


class Dbl:
    """A double operand, sent as its bits."""

    def __init__(self, bits):
        self.bits = bits
        import struct
        self.d = struct.unpack('<d', struct.pack('<Q', bits))[0]

    def __format__(self, format_spec):
        return '%x' % self.bits

    def __lt__(self, other):
        return False


def rand_double(rng, max_limbs):
    sign = rng.choice([0, 1 << 63])
    pick = rng.randrange(10)
    if pick == 0:
        bits = 0
    elif pick == 1:
        bits = rng.choice([0x7ff << 52, 0x7fefffffffffffff, 1, 0xfffffffffffff, 1 << 52, 0x10000000000000])
    elif pick == 2:  # powers of two and their neighbours
        e = rng.randint(-1074, 1023)
        bits = ((e + 1023) << 52) if e >= -1022 else 1 << (e + 1074)
        bits += rng.choice([0, 0, 1, -1 if bits > 1 else 0])
    elif pick == 3:  # 2^53 +- 1 and integers near 2^64
        bits = rng.choice([0x4340000000000000, 0x433fffffffffffff, 0x4340000000000001, 0x43f0000000000000,
                           0x43efffffffffffff])
    elif pick == 4:  # subnormal
        bits = rng.getrandbits(52) or 1
    else:
        bits = (rng.randint(1, 0x7fe) << 52) | rng.getrandbits(52)
    return Dbl(sign | bits)


class Text:
    def __init__(self, text, base):
        self.text, self.base = text, base

    def __format__(self, format_spec):
        return '%s:%s' % (hexs(self.base), self.text.hex())

    def __lt__(self, other):
        return False


def rand_float_text(rng, max_limbs):
    base = rng.choice(list(range(2, 63)) + [10] * 20 + [0] * 8 + [16] * 4 + [-16, -2, -10, -36, -62, -7])
    mb = abs(base) or 10
    eb = 10 if base < 0 else mb
    alpha = D62 if mb > 36 else rng.choice([LOWER, D62[:36]])
    ealpha = D62 if eb > 36 else LOWER
    nd = rng.choice([1, 2, 3, rng.randint(1, 30), rng.randint(1, 20 * max_limbs + 1)])
    ds = [rng.randrange(mb) if rng.random() < 0.7 else rng.choice([0, mb - 1]) for _ in range(nd)]
    body = ''.join(alpha[d] for d in ds)
    if rng.random() < 0.3:
        body = '0' * rng.randint(1, 5) + body
    if rng.random() < 0.7:
        cut = rng.randint(0, len(body))
        body = body[:cut] + '.' + body[cut:]
        if cut == len(body) - 1 and rng.random() < 0.5:
            body = '0' + body
        if body.startswith('.') and len(body) == 1:
            body = '.0'
    if rng.random() < 0.15:
        cut = rng.randint(1, len(body))
        body = body[:cut] + rng.choice([' ', '\t', '  ']) + body[cut:]
    text = rng.choice(['', '', ' ', '\t\n ']) + rng.choice(['', '', '-']) + body
    if rng.random() < 0.6:
        marker = '@' if mb > 10 or rng.random() < 0.4 else rng.choice('eE')
        mag = rng.choice([0, 1, 2, rng.randint(0, 40), rng.randint(0, 3000)])
        mag_text = ''.join(ealpha[d] for d in to_digits(mag, eb))
        text += marker + rng.choice(['', '-', '+']) + mag_text
        if rng.random() < 0.1:
            text += rng.choice(['x', ' 5', '.', 'zz'])
    r = rng.random()
    if r < 0.12:  # malformed
        text = rng.choice([text + '.1.', '.', '-', '', 'e5', '@1', '+1', '1' + ('e' if mb <= 10 else '@'),
                           text.replace('.', '..') if '.' in text else text + '!', '- 1', '1@-', '1@+'])
    elif r < 0.15:
        base = rng.choice([63, 64, -63, 100])
    return Text(text.encode('latin-1'), base)


class StrArgs:
    def __init__(self, base, n):
        self.base, self.n = base, n

    def __format__(self, format_spec):
        return '%s %x' % (hexs(self.base), self.n)

    def __lt__(self, other):
        return False


def rand_str_args(rng, max_limbs):
    base = rng.choice(list(range(2, 63)) + [10] * 20 + [16] * 3 + [0, 1, -1, -2, -10, -16, -36, 63, -37])
    n = rng.choice([0, 0, 1, 2, 3, 5, rng.randint(1, 40), rng.randint(1, 25 * max_limbs + 40)])
    return StrArgs(base, n)


def rand_pow_exp(rng, max_limbs):
    return rng.choice([0, 1, 2, 3, 4, 5, 7, 8, 15, 16, rng.randint(0, 60), rng.randint(0, 300)])


def rand_bin_exp(rng, max_limbs):
    return rng.choice([0, -64, rng.randint(-1200, 1100), rng.randint(-1200, 1100), rng.randint(-1200, -1000),
                       rng.randint(950, 1030), -(1 << 62), (1 << 62), rng.randint(-(1 << 40), 1 << 40)])


GEN = {'F': rand_float, 'I': lambda rng, m: rand_float(rng, m, True), 'C': rand_prec, 'V': rand_double,
       'S': rand_float_text, 'Z': rand_str_args, 'a': rand_pow_exp, '2': rand_bin_exp}


# ----------------------------------------------------------- references
def rec(r):
    return Res(r.result())


def binary(model, name):
    """The five aliasing forms of a binary operation."""
    return {
        name: ('C' + KINDS[name], lambda p, a, b: rec(model(p, a, b)), []),
        name + '_ra': (KINDS[name], lambda a, b: rec(model(a.prec, a, b)), []),
        name + '_rb': (KINDS[name], lambda a, b: rec(model(b.prec, a, b)), []),
        name + '_aa': ('C' + KINDS[name][1], lambda p, a: rec(model(p, a, a)), []),
        name + '_raa': (KINDS[name][1], lambda a: rec(model(a.prec, a, a)), []),
    }


KINDS = {'f_add': 'FF', 'f_sub': 'FF', 'f_mul': 'FF', 'f_div': 'FI', 'f_reldiff': 'FF'}


def unary(model, name, kind='F'):
    return {name: ('C' + kind, lambda p, a: rec(model(p, a)), []),
            name + '_ra': (kind, lambda a: rec(model(a.prec, a)), [])}


def with_word(model, name, kinds):
    return {name: ('C' + kinds, lambda p, a, w: rec(model(p, a, w)), []),
            name + '_ra': (kinds, lambda a, w: rec(model(a.prec, a, w)), [])}


def word_with(model, name, kinds):
    return {name: ('C' + kinds, lambda p, w, a: rec(model(p, w, a)), []),
            name + '_ra': (kinds, lambda w, a: rec(model(a.prec, w, a)), [])}


def ref_set_str(p, t):
    ret, r = m_set_str(p, t.text, t.base)
    return Res('%d %s' % (ret, r.result()))


def ref_set_prec(a, bits):
    p = bits_to_limbs(bits)
    r = Rec(a.neg, a.exp, a.limbs if p == a.prec or len(a.limbs) <= p + 1 else a.limbs[-(p + 1):])
    return Res('%d %s' % (p, r.result()))


def ref_cmp_d(a, d):
    if d.d != d.d:
        return None
    if d.d == 0:
        return a.size
    return cmp_value(a, Fraction(d.d)) if abs(d.d) != float('inf') else (1 if d.d < 0 else -1)


OPS = {}
for _name, _model in (('f_add', m_add), ('f_sub', m_sub), ('f_mul', m_mul), ('f_div', m_div),
                      ('f_reldiff', m_reldiff)):
    OPS.update(binary(_model, _name))
OPS.update(unary(m_set, 'f_set'))
OPS.update(unary(lambda p, a: trunc(p + 1, a, not a.neg), 'f_neg'))
OPS.update(unary(lambda p, a: trunc(p + 1, a, False), 'f_abs'))
OPS.update(unary(lambda p, a: m_round(p, a, 1), 'f_ceil'))
OPS.update(unary(lambda p, a: m_round(p, a, -1), 'f_floor'))
OPS.update(unary(lambda p, a: m_round(p, a, 0), 'f_trunc'))
OPS.update(unary(lambda p, a: m_sqrt(p, Rec(False, a.exp, a.limbs)), 'f_sqrt'))
OPS.update(with_word(m_add_ui, 'f_add_ui', 'Fu'))
OPS.update(with_word(m_sub_ui, 'f_sub_ui', 'Fu'))
OPS.update(with_word(m_mul_ui, 'f_mul_ui', 'Fu'))
OPS.update(with_word(m_div_ui, 'f_div_ui', 'FU'))
OPS.update(with_word(lambda p, a, b: m_shift(p, a, b, True), 'f_mul_2exp', 'Fb'))
OPS.update(with_word(lambda p, a, b: m_shift(p, a, b, False), 'f_div_2exp', 'Fb'))
OPS.update(with_word(m_pow_ui, 'f_pow_ui', 'Fa'))
OPS.update(word_with(m_ui_sub, 'f_ui_sub', 'uF'))
OPS.update(word_with(m_ui_div, 'f_ui_div', 'uI'))
OPS.update({
    'f_sqrt_ui': ('Cu', lambda p, w: rec(m_sqrt_ui(p, w)), []),
    'f_set_ui': ('Cu', lambda p, w: rec(word(w)), []),
    'f_set_si': ('Cs', lambda p, w: rec(Rec(w < 0, 1, [abs(w)]) if w else ZERO), []),
    'f_set_d': ('CV', lambda p, d: rec(m_set_d(d.d)) if abs(d.d) != float('inf') else Res('inf'), []),
    'f_set_z': ('zC', lambda z, p: rec(m_set_z(p, z)), []),
    'f_set_q': ('zzC', lambda n, d, p: rec(m_set_q(p, n, d)), []),
    'f_set_prec': ('Fb', ref_set_prec, []),
    'f_get_d': ('F', lambda a: Res('%x' % float_bits(a)), []),
    'f_get_d_2exp': ('F', lambda a: Res(m_get_d_2exp(a)), []),
    'f_get_ui': ('F', lambda a: Res('%x' % m_get_ui(a)), []),
    'f_get_si': ('F', lambda a: Res(str(m_get_si(a))), []),
    'f_fits': ('F', lambda a: Res(m_fits(a)), []),
    'f_integer_p': ('F', lambda a: Res(str(m_integer_p(a))), []),
    'f_cmp': ('FF', lambda a, b: Res(str(cmp_floats(a, b))), []),
    'f_cmp_d': ('FV', lambda a, d: Res(str(ref_cmp_d(a, d))), []),
    'f_cmp_si': ('Fs', lambda a, w: Res(str(cmp_value(a, w))), []),
    'f_cmp_ui': ('Fu', lambda a, w: Res(str(cmp_value(a, w))), []),
    'f_cmp_z': ('zF', lambda z, a: Res(str(cmp_value(a, z))), []),
    'f_eq': ('FFb', lambda a, b, n: Res(str(m_eq(a, b, n))), []),
    'f_eq_wide': ('FFu', lambda a, b, n: Res(str(m_eq(a, b, n))), []),
    'f_mpn_get_d': ('z2', lambda z, e: Res('%x' % scaled_bits(z, e)), []),
    'f_set_str': ('CS', ref_set_str, []),
    'f_get_str': ('FZ', lambda a, s: Res('%s %d' % m_get_str(a, s.base, s.n)), []),
    'f_out_str': ('FZ', lambda a, s: Res(m_out_str(a, s.base, s.n)), []),
})
