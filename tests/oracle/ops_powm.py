"""Oracle entries for the kernel modular exponentiation, on magnitudes:
mpn_powm (any nonzero modulus, biased towards even ones with low zero limbs
and powers of two), mpn_powm_odd (odd moduli), mpn_powm_near (bases
|a| |m| + s next to multiples of the modulus, s a signed limb) and
mpn_pow_low (b^e modulo B^n, n the limb count of b).  'E' is a positive
exponent: 1, 2, small, all ones, long runs of zero bits, or as long as the
largest operands."""
from oracle import rand_magnitude, rand_int, limbs_of


def rand_exponent(rng, max_limbs):
    kind = rng.randrange(7)
    if kind == 0:
        return rng.choice([1, 2, 3, 7, 8, 25, 26, 81, 82])
    if kind == 1:
        bits = rng.randint(1, 64 * max_limbs)
        return (1 << bits) - 1  # all ones
    if kind == 2:
        bits = rng.randint(2, 64 * max_limbs)
        return (1 << (bits - 1)) | rng.getrandbits(rng.randint(1, 8))  # long zero run
    if kind == 3:
        return rng.getrandbits(rng.choice([7, 8, 24, 25, 26, 80, 81, 82, 240, 241, 242])) | 1
    v = 0
    while v == 0:
        v = rand_magnitude(rng, max_limbs)
    return v


def rand_odd_modulus(rng, max_limbs):
    return rand_magnitude(rng, max_limbs) | 1


def rand_any_modulus(rng, max_limbs):
    kind = rng.randrange(6)
    if kind == 0:
        return rand_odd_modulus(rng, max_limbs)
    if kind == 1:
        return 1 << rng.randint(0, 64 * max_limbs)  # odd part 1
    if kind == 2:
        return 3 << 64
    odd = rand_odd_modulus(rng, max(1, max_limbs // 2))
    shift = rng.choice([1, 63, 64, 65, 128, rng.randint(1, 32 * max_limbs)])
    return odd << shift


GEN = {'E': rand_exponent, 'O': rand_odd_modulus, 'X': rand_any_modulus}


def pow_low(b, e):
    n = max(1, limbs_of(b))
    return pow(abs(b), e, 1 << (64 * n))


def near(a, e, m, s):
    return pow(abs(abs(a) * m + s), e, m)


OPS = {
    'mpn_powm': ('zEX', lambda b, e, m: pow(abs(b), e, m), []),
    'mpn_powm_odd': ('zEO', lambda b, e, m: pow(abs(b), e, m), []),
    'mpn_powm_near': ('zEXs', near, []),
    'mpn_pow_low': ('zE', pow_low, []),
}
