"""Oracle entries for the kernel division (mpn_tdiv_qr, mpn_div_q,
mpn_divrem_1, mpn_mod_1) on magnitudes.  'n' is a nonzero integer operand
(the divisor), 'v' a nonzero limb; sizes of dividend and divisor are drawn
independently, so short and long quotients both occur; mpn_tdiv_qr_near
divides |a| |b| + s (s a signed limb) by |b|, exact multiples and their
neighbours; mpn_div_exact divides |a| |b| by |b| and mpn_is_divisible
tests |b| against | |a| |b| + s |."""
from oracle import MASK, hexs, rand_magnitude, rand_limb


def rand_divisor(rng, max_limbs):
    v = 0
    while v == 0:
        v = rand_magnitude(rng, max_limbs)
    return -v if rng.random() < 0.5 else v


def rand_limb_nonzero(rng, max_limbs):
    v = 0
    while v == 0:
        v = rand_limb(rng)
    return v


GEN = {'n': rand_divisor, 'v': rand_limb_nonzero}


INT_RESULT = {'mpn_is_divisible'}


def qr(a, b):
    return divmod(abs(a), abs(b))


OPS = {
    'mpn_tdiv_q': ('zn', lambda a, b: qr(a, b)[0], []),
    'mpn_tdiv_r': ('zn', lambda a, b: qr(a, b)[1], []),
    'mpn_tdiv_qr': ('zn', lambda a, b: (lambda q, r: lambda got: got == hexs(q) + ' ' + hexs(r))(*qr(a, b)), []),
    'mpn_tdiv_qr_near': ('zns', lambda a, b, s: (lambda q, r: lambda got: got == hexs(q) + ' ' + hexs(r))(
        *divmod(abs(abs(a) * abs(b) + s), abs(b))), []),
    'mpn_div_exact': ('zn', lambda a, b: abs(a), []),
    'mpn_is_divisible': ('zns', lambda a, b, s: int((abs(a) * abs(b) + s) % abs(b) == 0), []),
    'mpn_div_q': ('zn', lambda a, b: qr(a, b)[0], []),
    'mpn_divrem_1': ('zv', lambda a, d: (lambda q, r: lambda got: got == hexs(q) + ' ' + format(r, 'x'))(
        *divmod(abs(a), d)), []),
    'mpn_mod_1': ('zv', lambda a, d: (lambda r: lambda got: got == format(r, 'x'))(abs(a) % d), []),
}
