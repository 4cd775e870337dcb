"""Oracle entries for the bit family, checked with Python's infinite
two's complement bit operators.  Counts that would be infinite are the
all-ones limb."""
from oracle import MASK, rand_int


def lowbit(y):
    return (y & -y).bit_length() - 1


def scan0(x, s):
    y = ~x >> s
    return MASK if y == 0 else s + lowbit(y)


def scan1(x, s):
    y = x >> s
    return MASK if y == 0 else s + lowbit(y)


def popcount(x):
    return MASK if x < 0 else bin(x).count('1')


def hamdist(a, b):
    return MASK if (a < 0) != (b < 0) else bin(a ^ b).count('1')


def rand_bit_index(rng, max_limbs):
    """Bit indices inside, at and just beyond the top limb of the operands
    (which are mostly one to a few limbs, sometimes up to max_limbs)."""
    return max(0, rng.choice([
        0, 1, 63, 64, 65,
        rng.randint(0, 200),
        64 * rng.randint(1, 4) + rng.choice([-2, -1, 0, 1, 2]),
        64 * rng.randint(0, max_limbs) + rng.choice([-1, 0, 1]),
        rng.randint(0, 64 * max_limbs + 128),
    ]))


def rand_int_low_zeros(rng, max_limbs):
    """Integers whose low limbs are often zero: for a negative x the two's
    complement form changes character at the lowest non-zero limb."""
    v = rand_int(rng, max_limbs)
    if rng.random() < 0.4:
        v <<= 64 * rng.randint(1, 3) + rng.choice([0, 0, 1, 63])
    return v


GEN = {'i': rand_bit_index, 'w': rand_int_low_zeros}

# name: (operand kinds, reference, aliases allowed)
OPS = {
    'and': ('zz', lambda a, b: a & b, ['a', 'b', 'ab']),
    'ior': ('zz', lambda a, b: a | b, ['a', 'b', 'ab']),
    'xor': ('zz', lambda a, b: a ^ b, ['a', 'b', 'ab']),
    # The same operations on operands with low zero limbs ("@ab" needs
    # plain 'z' operands, so these are separate names).
    'and_lz': ('ww', lambda a, b: a & b, ['a', 'b']),
    'ior_lz': ('ww', lambda a, b: a | b, ['a', 'b']),
    'xor_lz': ('ww', lambda a, b: a ^ b, ['a', 'b']),
    'com': ('w', lambda a: ~a, ['a']),
    'setbit': ('wi', lambda x, i: x | (1 << i), []),
    'clrbit': ('wi', lambda x, i: x & ~(1 << i), []),
    'tstbit': ('wi', lambda x, i: (x >> i) & 1, []),
    'scan0': ('wi', scan0, []),
    'scan1': ('wi', scan1, []),
    'popcount': ('w', popcount, []),
    'hamdist': ('zz', hamdist, ['ab']),
    'hamdist_lz': ('ww', hamdist, []),
}

INT_RESULT = {'tstbit'}
