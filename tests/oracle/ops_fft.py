"""Oracle entries for the FFT family: wrapped products modulo B^m - 1 and
the product modulo B^pl + 1, on the magnitudes of the operands.  The sizes
m and pl come from the limb operand exactly as in ops_fft.cpp.  With
--max-limbs in the thousands the wrapped products reach their FFT half."""
from oracle import B, limbs_of


def wrap_size(an, bn, u):
    return an + u % (an + bn)


def mul_wrap(a, b, u):
    a, b = abs(a), abs(b)
    an, bn = max(limbs_of(a), limbs_of(b)), min(limbs_of(a), limbs_of(b))
    if bn == 0:
        return 0
    return (a * b) % (B ** wrap_size(an, bn, u) - 1)


def sqr_wrap(a, u):
    a = abs(a)
    an = limbs_of(a)
    if an == 0:
        return 0
    return (a * a) % (B ** wrap_size(an, an, u) - 1)


def fft_mul_mod(a, b, u):
    pl = 16 * (1 + u % 8)
    return (abs(a) * abs(b)) % (B ** pl + 1)


# name: (operand kinds, reference, aliases allowed)
OPS = {
    'mul_wrap': ('zzu', mul_wrap, ['ab']),
    'sqr_wrap': ('zu', sqr_wrap, []),
    'fft_mul_mod': ('zzu', fft_mul_mod, ['ab']),
}
