"""Oracle entries for the kernel k-th root (mpn_rootrem with and without the
remainder) on magnitudes, against an integer k-th root by Newton's method on
Python ints.  'G' draws exponents: small ones most (2, 3, 5), 64, random up
to a few thousand, and huge ones (root 1).  The "_near" forms take
x^k + s (absolute value) with x = |a| cut to its top max(1, 8192 // k)
bits and s from 'N' (mostly -2..2): exact powers and their neighbours."""
from oracle import hexs, rand_slimb


def rand_root_exponent(rng, max_limbs):
    return rng.choice([2, 3, 3, 3, 4, 5, 5, 6, 7, 11, 64, rng.randint(2, 40), rng.randint(2, 300),
                       rng.randint(2, 5000), (1 << 40) + 1, (1 << 64) - 1])


def small_offset(rng, max_limbs):
    return rng.choice([0, 0, 0, 1, -1, 2, -2, rand_slimb(rng)])


GEN = {'G': rand_root_exponent, 'N': small_offset}


def iroot(n, k):
    """floor(n^(1/k)) for n >= 0, k >= 1: Newton's method from above."""
    if n < 2:
        return n
    b = n.bit_length()
    if k >= b:
        return 1
    x = 1 << ((b + k - 1) // k)  # >= the root
    while True:
        y = ((k - 1) * x + n // x ** (k - 1)) // k
        if y >= x:
            return x
        x = y


def near(a, k, s):
    x = abs(a)
    keep = max(1, 8192 // k)
    if x.bit_length() > keep:
        x >>= x.bit_length() - keep
    return abs(x ** k + s)


def with_rem(n, k):
    n = abs(n)
    r = iroot(n, k)
    return hexs(r) + ' ' + hexs(n - r ** k)


def no_rem(n, k):
    n = abs(n)
    r = iroot(n, k)
    return hexs(r) + ' ' + str(int(r ** k != n))


def expect(text):
    return lambda got: got == text


OPS = {
    'mpn_rootrem': ('zG', lambda a, k: expect(with_rem(a, k)), []),
    'mpn_root': ('zG', lambda a, k: expect(no_rem(a, k)), []),
    'mpn_rootrem_near': ('zGN', lambda a, k, s: expect(with_rem(near(a, k, s), k)), []),
    'mpn_root_near': ('zGN', lambda a, k, s: expect(no_rem(near(a, k, s), k)), []),
}
