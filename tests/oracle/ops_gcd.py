"""Oracle entries for GCD, LCM, extended GCD and modular inverse.

Operands come in correlated pairs: kind 'x' draws the first operand and a
pair shape, kind 'y' draws the second to match it.  Shapes: independent
(mostly coprime), a large common factor, equal (up to sign), one a
multiple of the other, Fibonacci-like pairs (all partial quotients small:
the longest runs of Euclid's algorithm), shared powers of two (whole zero
limbs and bits), and zero operands; signs are random.

Extended GCD cofactors are checked exactly: with |a| at least as long as
|b| (in limbs; otherwise the roles swap), s is the cofactor of least
magnitude, |s| < |b|/(2g), except s = 0 when |b| divides a and
s = sign(a) when |b| = 2g; t = (g - s a)/b.  The inverse is that s, plus
|n| when negative.

Shapes are taken in turn rather than at random, and every second round of
them draws the first operand's size uniformly up to the limit, so a run of
2 * len(_SHAPES) cases per operation meets every shape at least once at a
size of its own choosing and once at a size anywhere up to the limit.  The
CTest entry oracle_gcd_large does that with a limit of thousands of limbs,
past every half-GCD threshold.
"""
import math

from oracle import hexs, limbs_of, rand_int, sign

_pair = {}


def _mag(rng, max_limbs, lo=1):
    n = rng.randint(lo, max(lo, max_limbs))
    v = rng.getrandbits(64 * n)
    style = rng.randrange(4)
    if style == 0:
        # long runs of ones and zeros
        v, pos = 0, 0
        while pos < 64 * n:
            run = rng.randint(1, 200)
            if rng.random() < 0.5:
                v |= ((1 << run) - 1) << pos
            pos += run
        v &= (1 << (64 * n)) - 1
    elif style == 1:
        v |= 1 << (64 * n - 1)
    return v or 1


def _cf_product(qs):
    """Product of the matrices (q, 1; 1, 0) over qs, by binary splitting."""
    if len(qs) == 1:
        return (qs[0], 1, 1, 0)
    h = len(qs) // 2
    a, b, c, d = _cf_product(qs[:h])
    e, f, g, k = _cf_product(qs[h:])
    return (a * e + b * g, a * f + b * k, c * e + d * g, c * f + d * k)


def _fib_like(rng, max_limbs):
    """(a, b) with small partial quotients, a > b, about max_limbs limbs."""
    bits = 64 * rng.randint(1, max_limbs)
    qs = [rng.choice([1, 1, 1, 1, 2, 3]) for _ in range(int(bits / 0.9) + 2)]
    a, _, b, _ = _cf_product(qs)
    return a, b


def _size(rng, max_limbs):
    # Mostly small sizes, some up to max_limbs.
    return rng.choice([1, 1, 2, 3, rng.randint(1, max_limbs), rng.randint(1, max_limbs)])


_SHAPES = ['indep', 'indep', 'factor', 'factor', 'equal', 'multiple', 'divisor',
           'fib', 'fib', 'twos', 'zero_y', 'zero_x', 'tiny_y']
_turn = [0]


def gen_x(rng, max_limbs):
    k = _turn[0]
    _turn[0] += 1
    shape = _SHAPES[k % len(_SHAPES)]
    m = _size(rng, max_limbs) if (k // len(_SHAPES)) % 2 == 0 else rng.randint(1, max_limbs)
    if shape == 'indep':
        x, y = _mag(rng, m), _mag(rng, _size(rng, max_limbs))
    elif shape == 'factor':
        f = _mag(rng, max(1, m - 1))
        x = f * _mag(rng, max(1, (m + 1) // 2))
        y = f * _mag(rng, max(1, (m + 1) // 2))
    elif shape == 'equal':
        x = _mag(rng, m)
        y = x
    elif shape == 'multiple':
        y = _mag(rng, m)
        x = y * _mag(rng, rng.randint(1, 3))
    elif shape == 'divisor':
        x = _mag(rng, m)
        y = x * _mag(rng, rng.randint(1, 3))
    elif shape == 'fib':
        x, y = _fib_like(rng, m)
        if rng.random() < 0.3:
            f = _mag(rng, rng.randint(1, 3))
            x, y = x * f, y * f
        if rng.random() < 0.5:
            x, y = y, x
    elif shape == 'twos':
        k = rng.randint(0, 64 * 3 + 5)
        x = _mag(rng, m) << k
        y = _mag(rng, _size(rng, max_limbs)) << rng.choice([k, k + 1, max(0, k - 1), rng.randint(0, 200)])
    elif shape == 'zero_y':
        x, y = _mag(rng, m), 0
    elif shape == 'zero_x':
        x, y = 0, _mag(rng, m)
    else:
        x, y = _mag(rng, m), rng.getrandbits(rng.randint(1, 64)) or 1
        if rng.random() < 0.5:
            x, y = y, x
    if rng.random() < 0.02:
        x, y = 0, 0
    x = -x if rng.random() < 0.5 else x
    y = -y if rng.random() < 0.5 else y
    _pair['y'] = y
    return x


def gen_y(rng, max_limbs):
    return _pair.pop('y', None) if 'y' in _pair else rand_int(rng, max_limbs)


def _core(a, b):
    """(g, s, t) with s the least cofactor of a modulo |b|/g."""
    g = math.gcd(a, b)
    if b == 0:
        return g, sign(a), 0
    m = abs(b) // g
    if m == 1:
        s = 0
    elif m == 2:
        s = sign(a)
    else:
        s = pow(a // g, -1, m)
        if s > m // 2:
            s -= m
    t = (g - s * a) // b
    assert s * a + t * b == g
    return g, s, t


def gcdext_ref(a, b):
    if limbs_of(a) < limbs_of(b):
        g, t, s = _core(b, a)
        return g, s, t
    return _core(a, b)


def _fmt3(a, b):
    g, s, t = gcdext_ref(a, b)
    return lambda got: got == ' '.join((hexs(g), hexs(s), hexs(t)))


def invert_ref(x, n):
    g, s, _ = gcdext_ref(x, n)
    if g != 1:
        return '0'
    if s < 0:
        s += abs(n)
    return '1 ' + hexs(s)


def lcm(a, b):
    return 0 if a == 0 or b == 0 else abs(a * b) // math.gcd(a, b)


GEN = {'x': gen_x, 'y': gen_y}

# name: (operand kinds, reference, aliases allowed)
OPS = {
    'gcd': ('xy', lambda a, b: math.gcd(a, b), ['a', 'b']),
    'lcm': ('xy', lcm, ['a', 'b']),
    'gcdext': ('xy', _fmt3, ['a', 'b']),
    # s aliases a and t aliases b; and the other way round.
    'gcdext_st': ('xy', _fmt3, []),
    'gcdext_ts': ('xy', _fmt3, []),
    # Only some outputs wanted.
    'gcdext_g': ('xy', lambda a, b: math.gcd(a, b), []),
    'gcdext_s': ('xy', lambda a, b: gcdext_ref(a, b)[1], []),
    'invert': ('xy', lambda x, n: (lambda got, e=invert_ref(x, n): got == e), ['a', 'b']),
    # The same operations on independent operands, where '@ab' makes both
    # operands (and the destination) one record.
    'gcd_z': ('zz', lambda a, b: math.gcd(a, b), ['a', 'b', 'ab']),
    'lcm_z': ('zz', lcm, ['a', 'b', 'ab']),
    'gcdext_z': ('zz', _fmt3, ['a', 'b', 'ab']),
    'invert_z': ('zz', lambda x, n: (lambda got, e=invert_ref(x, n): got == e), ['a', 'b', 'ab']),
}
