"""Oracle entries for the integer powers and roots: mpz_pow_ui, mpz_powm,
mpz_powm_ui, mpz_sqrt, mpz_root, mpz_perfect_square_p and
mpz_perfect_power_p.

References: Python's ** and pow(b, e, abs(m)) (which also covers negative
exponents through the modular inverse), math.isqrt, an exact integer k-th
root by Newton's method from above, and a perfect-power test that tries
every prime exponent up to the bit length with that root.

Operands that belong together are drawn together: 'V' draws a base and
an exponent (kept so that the power stays a few times the largest
operand), 'I' a base, exponent and modulus for mpz_powm (a negative
exponent only with an invertible base), 'C' a base and a modulus, 'S' a
radicand and a root index (never an even root of a negative number);
each leaves the rest of its draw for 'F' to take in order.  'a' is a word
exponent for mpz_powm_ui, biased to both sides of its method switch, and
'Z' a signed integer that is often a perfect power, its neighbour, or a
power of a small prime.
"""
import math

from oracle import rand_magnitude, rand_int, limbs_of

_queue = []


def iroot(n, k):
    """floor(n^(1/k)) for n >= 0, k >= 1."""
    if n < 2 or k == 1:
        return n
    if k >= n.bit_length():
        return 1
    x = 1 << ((n.bit_length() + k - 1) // k)
    while True:
        y = ((k - 1) * x + n // x ** (k - 1)) // k
        if y >= x:
            return x
        x = y


def _primes(limit):
    sieve = bytearray([1]) * (limit + 1)
    sieve[:2] = b'\0\0'
    for i in range(2, int(limit ** 0.5) + 1):
        if sieve[i]:
            sieve[i * i::i] = bytearray(len(sieve[i * i::i]))
    return [i for i in range(limit + 1) if sieve[i]]


_PRIMES = _primes(70000)


def perfect_power(a):
    """1 when a = x^k for some integers x and k >= 2 (0, 1, -1 are)."""
    if a in (0, 1, -1):
        return 1
    n = abs(a)
    for p in _PRIMES:
        if p > n.bit_length():
            break
        if a < 0 and p == 2:
            continue
        r = iroot(n, p)
        if r ** p == n:
            return 1
    return 0


def _check_refs():
    for n in list(range(300)) + [2 ** 64 - 1, 2 ** 64, 3 ** 40, 10 ** 30]:
        for k in range(1, 12):
            r = iroot(n, k)
            assert r ** k <= n < (r + 1) ** k, (n, k)
    powers = {x ** k for x in range(2, 80) for k in range(2, 14) if x ** k < 5000}
    odd_powers = {x ** k for x in range(2, 80) for k in range(3, 14, 2) if x ** k < 5000}
    for a in range(-5000, 5000):
        want = a in (0, 1, -1) or (a > 0 and a in powers) or (a < 0 and -a in odd_powers)
        assert perfect_power(a) == int(want), a


_check_refs()


# ------------------------------------------------------------- operands
def _signed(rng, v):
    return -v if rng.random() < 0.5 else v


def _base(rng, max_limbs):
    kind = rng.randrange(6)
    if kind == 0:
        return rng.choice([0, 1, -1, 2, -2, 3, 2 ** 32 - 1, 2 ** 32, 2 ** 63, 2 ** 64, 2 ** 65, 3 << 64])
    if kind == 1:
        return _signed(rng, (rng.getrandbits(rng.randint(1, 64)) | 1) << rng.randint(0, 64 * max_limbs))
    return rand_int(rng, max_limbs)


def gen_pow(rng, max_limbs):
    b = _base(rng, max_limbs)
    bits = max(1, abs(b).bit_length())
    cap = max(3, 64 * 4 * max_limbs // bits)
    e = rng.choice([0, 1, 2, 3, 4, 5, 31, 32, 33, 63, 64, 65, rng.randint(0, cap), cap])
    if abs(b) > 1:
        e = min(e, cap)
    else:
        e = rng.choice([e, rng.getrandbits(64)])
    _queue.append(e)
    return b


def _modulus(rng, max_limbs):
    kind = rng.randrange(8)
    if kind == 0:
        m = rng.choice([1, 2, 3, 7, 8, 2 ** 64 - 1, 2 ** 64, 3 << 64, 2 ** 128 - 1])
    elif kind == 1:
        m = 1 << rng.randint(0, 64 * max_limbs)
    elif kind == 2:
        m = (rand_magnitude(rng, max(1, max_limbs // 2)) | 1) << rng.choice([1, 63, 64, 65, rng.randint(1, 500)])
    else:
        m = rand_magnitude(rng, max_limbs) | rng.randrange(2)
    return _signed(rng, m or 5)


def gen_powm(rng, max_limbs):
    m = _modulus(rng, max_limbs)
    b = rng.choice([rand_int(rng, max_limbs), rand_int(rng, max_limbs), 0, m, -m, m * rng.randint(2, 9),
                    abs(m) + 1, -1, rand_int(rng, 2 * max_limbs)])
    kind = rng.randrange(7)
    if kind == 0:
        e = rng.choice([0, 1, 2, 3, -1, -2, -3, 19, 20])
    elif kind == 1:
        e = (1 << rng.randint(1, 64 * max_limbs)) - 1
    else:
        e = rand_int(rng, max_limbs)
    if e < 0:
        while math.gcd(b, m) != 1:
            b += 1
    _queue.extend([e, m])
    return b


def gen_powm_ui(rng, max_limbs):
    m = _modulus(rng, max_limbs)
    _queue.append(m)
    return rng.choice([rand_int(rng, max_limbs), rand_int(rng, 2 * max_limbs), 0, m, -m, abs(m) - 1, -1])


def gen_word_exponent(rng, max_limbs):
    return rng.choice([0, 1, 2, 3, 5, 8, 16, 17, 18, 19, 19, 20, 20, 21, 31, 64, rng.randint(0, 40),
                       rng.getrandbits(64), 2 ** 64 - 1])


def gen_root(rng, max_limbs):
    n = rng.choice([1, 2, 3, 4, 5, 6, 7, 8, 31, 63, 64, 65, 127, 1000, rng.randint(2, 200),
                    2 ** 63, 2 ** 64 - 1])
    kind = rng.randrange(3)
    if kind == 0 and n < 5000:
        x = rand_magnitude(rng, max(1, max_limbs // max(1, n // 2 + 1)))
        u = x ** n + rng.choice([0, 0, 1, -1, 2])
    else:
        u = rand_magnitude(rng, max_limbs)
    u = max(u, 0)
    if n & 1:
        u = _signed(rng, u)
    _queue.append(n)
    return u


def gen_power_candidate(rng, max_limbs):
    kind = rng.randrange(8)
    top = 64 * max_limbs
    if kind == 0:
        return rng.choice([0, 1, -1, 2, -2, 4, -4, 8, -8, 16, -16, 27, -27, 18, 3 ** 40, -(3 ** 40), 2 ** 64])
    if kind == 1:  # a power of two with either sign
        return _signed(rng, 1 << rng.randint(0, top))
    if kind == 2:  # a small prime to a high power, times a small cofactor
        p = rng.choice([3, 5, 7, 11, 13, 7919, 7927, 65537])
        k = rng.randint(1, max(1, top // p.bit_length()))
        return _signed(rng, p ** k * rng.choice([1, 1, 2, 3, 4, p]))
    # x^k with prime or composite k, possibly plus or minus one
    k = rng.choice([2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15, 16, 17, 25, 31, 64, 97, rng.randint(2, 300)])
    xb = max(1, top // k)
    x = rng.getrandbits(rng.randint(1, xb)) + 2
    v = x ** k + rng.choice([0, 0, 0, 1, -1])
    if k & 1 or rng.random() < 0.3:
        v = _signed(rng, v)
    return v


def pop(rng, max_limbs):
    return _queue.pop(0)


GEN = {'V': gen_pow, 'I': gen_powm, 'C': gen_powm_ui, 'a': gen_word_exponent, 'S': gen_root,
       'Z': gen_power_candidate, 'F': pop}


def root_ref(u, n):
    r = iroot(abs(u), n)
    return '%s %d' % (('-' if u < 0 and r else '') + format(r, 'x'), int(r ** n == abs(u)))


def root_flag(u, n):
    return int(iroot(abs(u), n) ** n == abs(u))


OPS = {
    'pow_ui': ('VF', lambda b, e: b ** e, ['a']),
    'powm': ('IFF', lambda b, e, m: pow(b, e, abs(m)), ['a', 'b']),
    'powm_m': ('IFF', lambda b, e, m: pow(b, e, abs(m)), []),
    'powm_ui': ('CFa', lambda b, m, e: pow(b, e, abs(m)), ['a', 'b']),
    'powm_ui_m': ('CFa', lambda b, m, e: pow(b, e, abs(m)), []),
    'sqrt': ('Z', lambda a: math.isqrt(abs(a)), ['a']),
    'root': ('SF', lambda u, n: (lambda g: g == root_ref(u, n)), ['a']),
    'root_flag': ('SF', root_flag, []),
    'perfect_square_p': ('Z', lambda a: int(a >= 0 and math.isqrt(a) ** 2 == a), []),
    'perfect_power_p': ('Z', perfect_power, []),
}

INT_RESULT = {'root_flag', 'perfect_square_p', 'perfect_power_p'}
