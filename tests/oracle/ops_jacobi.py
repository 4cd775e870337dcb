"""Oracle entries for the Kronecker symbol (mpz_jacobi, which is also
mpz_legendre and mpz_kronecker) and mpz_kronecker_ui.

The reference follows the textbook definition: the Kronecker symbol
splits b into its sign, its power of two and its odd part, and the odd
part's Jacobi symbol is evaluated by quadratic reciprocity.  At import the
Jacobi reference is checked against Euler's criterion, multiplied over the
prime factors of every odd b below 300, so the two do not share a mistake.

Operands come in pairs: kind 'J' draws a and a pair shape, kind 'H' draws
b to match.  Shapes are taken in turn: independent operands, a large
common factor, Fibonacci-like pairs (long runs of small quotients, the
most state updates), b even with whole zero limbs and odd bit counts,
a even, a shorter than b, b of one or two limbs, nearly equal operands,
and zeros and units.  Every second round of shapes draws sizes uniformly
up to the limit; 'jacobi_large' draws them from the upper part of the
range only, for the half-GCD path (CTest entry oracle_jacobi_large).
"""
from oracle import rand_limb

_pair = {}


# ------------------------------------------------------------ reference
def jacobi_odd(a, m):
    """(a/m) for odd m > 0 by reciprocity."""
    assert m > 0 and m & 1
    a %= m
    s = 1
    while a:
        t = (a & -a).bit_length() - 1
        a >>= t
        if t & 1 and m & 7 in (3, 5):
            s = -s
        if a & m & 3 == 3:
            s = -s
        a, m = m % a, a
    return s if m == 1 else 0


def kronecker(a, b):
    if b == 0:
        return int(abs(a) == 1)
    s = 1
    if b < 0:
        b = -b
        if a < 0:
            s = -1
    t = (b & -b).bit_length() - 1
    if t:
        if a % 2 == 0:
            return 0
        if t & 1 and a % 8 in (3, 5):
            s = -s
        b >>= t
    return s * jacobi_odd(a, b)


def _euler_check():
    def legendre(a, p):
        r = pow(a % p, (p - 1) // 2, p)
        return -1 if r == p - 1 else r

    for m in range(3, 300, 2):
        f, x, p = [], m, 3
        while x > 1:
            while x % p == 0:
                f.append(p)
                x //= p
            p += 2
        for a in range(-2 * m, 2 * m):
            want = 1
            for p in f:
                want *= legendre(a, p)
            assert jacobi_odd(a, m) == want, (a, m)
    # A few Kronecker values with even and negative b, from the definition.
    for a, b, v in ((3, 2, -1), (5, 2, -1), (7, 2, 1), (4, 6, 0), (3, -7, -1), (-3, -7, -1),
                    (-1, 7, -1), (-1, 5, 1), (1, 0, 1), (-1, 0, 1), (2, 0, 0), (0, 1, 1), (0, -1, 1)):
        assert kronecker(a, b) == v, (a, b)


_euler_check()


# ------------------------------------------------------------- operands
def _mag(rng, limbs):
    bits = 64 * limbs
    style = rng.randrange(4)
    if style == 0:
        v, pos = 0, 0
        while pos < bits:
            run = rng.randint(1, 200)
            if rng.random() < 0.5:
                v |= ((1 << min(run, bits - pos)) - 1) << pos
            pos += run
    elif style == 1:
        v = rng.getrandbits(bits) | (1 << (bits - 1))
    else:
        v = rng.getrandbits(bits)
    return v or 1


def _signed(rng, v):
    return -v if rng.random() < 0.5 else v


def _fib_like(rng, limbs):
    a, b = rng.getrandbits(8) | 1, rng.getrandbits(8) | 1
    top = 64 * limbs
    while a.bit_length() < top:
        a, b = rng.randint(1, 3) * a + b, a
    return a, b


_SHAPES = ['indep', 'common', 'fib', 'b_even', 'a_even', 'a_short', 'b_small', 'near', 'zero']
_state = {'i': 0}


def _size(rng, max_limbs, large):
    if large:
        return rng.randint(max(1, max_limbs // 3), max_limbs)
    rnd = _state['i'] // len(_SHAPES)
    if rnd % 2:
        return rng.randint(1, max_limbs)
    return rng.choice([1, 1, 2, 2, 3, 4, rng.randint(1, max(1, max_limbs // 4)), rng.randint(1, max_limbs)])


def _draw(rng, max_limbs, large):
    shape = _SHAPES[_state['i'] % len(_SHAPES)]
    _state['i'] += 1
    n = _size(rng, max_limbs, large)
    if shape == 'indep':
        a, b = _mag(rng, n), _mag(rng, rng.randint(1, n))
        if rng.random() < 0.5:
            a, b = b, a
    elif shape == 'common':
        g = _mag(rng, max(1, n // 2)) | 1
        a = g * _mag(rng, max(1, n - n // 2))
        b = g * _mag(rng, rng.randint(1, max(1, n - n // 2)))
    elif shape == 'fib':
        a, b = _fib_like(rng, n)
        if rng.random() < 0.5:
            a, b = b, a
    elif shape == 'b_even':
        a = _mag(rng, n) | 1
        b = (_mag(rng, rng.randint(1, n)) | 1) << rng.choice([1, 2, 3, 63, 64, 65, 128, 129, rng.randint(1, 300)])
    elif shape == 'a_even':
        a = _mag(rng, n) << rng.choice([1, 2, 64, 65, 128, rng.randint(1, 300)])
        b = _mag(rng, rng.randint(1, n)) | 1
    elif shape == 'a_short':
        b = _mag(rng, n) | rng.randrange(2)
        a = _mag(rng, rng.randint(1, n)) >> rng.randint(0, 63)
        a = a or 1
    elif shape == 'b_small':
        a = _mag(rng, n)
        b = rng.choice([1, 2, 3, 7, 8, rand_limb(rng), rand_limb(rng), rng.getrandbits(128)])
        b = b or 5
    elif shape == 'near':
        a = _mag(rng, n)
        b = a + rng.choice([0, 1, 2, -1, -2, rng.getrandbits(64), -rng.getrandbits(32)])
        b = b or 3
    else:
        a = rng.choice([0, 1, 2, _mag(rng, n)])
        b = rng.choice([0, 1, 2, _mag(rng, n)])
    return _signed(rng, a), _signed(rng, b)


def _gen(large):
    def first(rng, max_limbs):
        a, b = _draw(rng, max_limbs, large)
        _pair['b'] = b
        return a
    return first


def gen_b(rng, max_limbs):
    return _pair.pop('b')


def gen_small_limb(rng, max_limbs):
    """Unsigned limbs for mpz_kronecker_ui: small odd and even values,
    powers of two, and random limbs."""
    return rng.choice([0, 1, 2, 3, 4, 11, 12, 1 << 63, (1 << 64) - 1, rng.randint(0, 100),
                       rng.getrandbits(64) | 1, rng.getrandbits(64) & ~1,
                       rng.getrandbits(rng.randint(1, 64)) << rng.randint(0, 20)]) & ((1 << 64) - 1)


GEN = {'J': _gen(False), 'A': _gen(True), 'H': gen_b, 'W': gen_small_limb}

OPS = {
    'jacobi': ('JH', kronecker, []),
    'jacobi_large': ('AH', kronecker, []),
    'kronecker_ui': ('zW', kronecker, []),
}

INT_RESULT = set(OPS)
