"""Oracle entries for the kernel square root (mpn_sqrtrem with and without
the remainder, mpn_is_square) on magnitudes, against math.isqrt.  The
"_near" forms take | |a|^2 + s | for a signed limb s, so perfect squares and
their neighbours come up often; small s (-2..2) are drawn most."""
import math

from oracle import hexs, rand_slimb


def small_offset(rng, max_limbs):
    return rng.choice([0, 0, 0, 1, -1, 2, -2, rand_slimb(rng)])


GEN = {'o': small_offset}

INT_RESULT = {'mpn_is_square', 'mpn_is_square_near'}


def near(a, s):
    return abs(a * a + s)


def with_rem(n):
    n = abs(n)
    s = math.isqrt(n)
    return hexs(s) + ' ' + hexs(n - s * s)


def no_rem(n):
    n = abs(n)
    s = math.isqrt(n)
    return hexs(s) + ' ' + str(int(s * s != n))


def square(n):
    n = abs(n)
    return int(math.isqrt(n) ** 2 == n)


def expect(text):
    return lambda got: got == text


OPS = {
    'mpn_sqrtrem': ('z', lambda a: expect(with_rem(a)), []),
    'mpn_sqrtrem_near': ('zo', lambda a, s: expect(with_rem(near(a, s))), []),
    'mpn_sqrt': ('z', lambda a: expect(no_rem(a)), []),
    'mpn_sqrt_near': ('zo', lambda a, s: expect(no_rem(near(a, s))), []),
    'mpn_is_square': ('z', lambda a: square(a), []),
    'mpn_is_square_near': ('zo', lambda a, s: square(near(a, s)), []),
}
