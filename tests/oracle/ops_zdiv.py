"""Oracle entries for the integer division family.  Floor division and
modulo are Python's own; the truncating and ceiling forms are derived from
them.  Divisors are never zero here (the zero-modulus tests have their own
entries and the division-by-zero error has a death test)."""
from oracle import MASK, hexs, rand_int, rand_limb
from ops_bits import rand_bit_index


def tdiv(n, d):
    q = abs(n) // abs(d)
    if (n < 0) != (d < 0):
        q = -q
    return q, n - q * d


def fdiv(n, d):
    return n // d, n % d


def cdiv(n, d):
    q = -((-n) // d)
    return q, n - q * d


def pair(q, r, *rest):
    want = ' '.join([hexs(q), hexs(r)] + [format(v, 'x') for v in rest])
    return lambda got: got == want


def words(*vals):
    want = ' '.join(hexs(v) for v in vals)
    return lambda got: got == want


def rand_divisor(rng, max_limbs):
    """Non-zero divisors of every shape: random sizes (so the quotient runs
    from empty to long), small values, one limb with a power of two,
    two limbs whose odd part fits one, low zero limbs."""
    style = rng.randrange(8)
    if style == 0:
        v = rng.choice([1, 2, 3, 5, 6, 7, 10, 12, 1 << 63, MASK, MASK - 1])
    elif style == 1:
        v = (rng.getrandbits(64) | 1) << rng.randint(1, 63)
    elif style == 2:
        v = rand_int(rng, max_limbs) << (64 * rng.randint(1, 3))
    elif style == 3:
        v = rng.getrandbits(64)
    else:
        v = rand_int(rng, max_limbs)
    if v == 0:
        v = rng.getrandbits(64) | 1
    return -v if rng.random() < 0.5 else v


def rand_positive_divisor(rng, max_limbs):
    """Positive divisors for the exact division by a common factor: the
    small ones it specialises (3, 5, even multiples), other limbs, longer."""
    style = rng.randrange(4)
    if style == 0:
        return rng.choice([1, 2, 3, 5, 6, 10, 12, 20, 24, 40, 3 << 40, 5 << 63, 7, 9, 15, 17, 255])
    if style == 1:
        return rng.getrandbits(64) or 1
    return abs(rand_divisor(rng, max_limbs))


def rand_nonzero_limb(rng, max_limbs):
    return rand_limb(rng) or rng.choice([1, 3, MASK])


def rand_offset(rng, max_limbs):
    return rng.choice([0, 0, 0, 0, 1, -1, 2, -3, rng.getrandbits(20) - (1 << 19)])


def rand_long_int(rng, max_limbs):
    """Quotients that make dividends of 40 limbs and more, where the
    congruence test switches from the Hensel residue to mpn_mod_1."""
    return rand_int(rng, max(max_limbs, 64))


def rand_small_int(rng, max_limbs):
    """c of one limb most of the time (the single-limb congruence paths)."""
    return rand_int(rng, 1) if rng.random() < 0.6 else rand_int(rng, max_limbs)


GEN = {'D': rand_divisor, 'P': rand_positive_divisor, 'U': rand_nonzero_limb, 'e': rand_offset,
       'm': lambda rng, m: rng.randrange(3), 'M': lambda rng, m: rng.randrange(2),
       'k': rand_bit_index, 'Q': rand_long_int, 'c': rand_small_int}


def with_ret(fam, which):
    """Result record (quotient or remainder) and the returned |r| limb."""
    def ref(n, d):
        q, r = fam(n, d)
        want = hexs(q if which == 'q' else r) + ' ' + format(abs(r), 'x')
        return lambda got: got == want
    return ref


def qr_ret(fam):
    return lambda n, d: (lambda q, r: pair(q, r, abs(r)))(*fam(n, d))


def cong(a, c, d):
    return int((a - c) % d == 0) if d else int(a == c)


OPS = {
    'tdiv_q': ('zD', lambda n, d: tdiv(n, d)[0], ['a', 'b']),
    'tdiv_r': ('zD', lambda n, d: tdiv(n, d)[1], ['a', 'b']),
    'fdiv_q': ('zD', lambda n, d: fdiv(n, d)[0], ['a', 'b']),
    'fdiv_r': ('zD', lambda n, d: fdiv(n, d)[1], ['a', 'b']),
    'cdiv_q': ('zD', lambda n, d: cdiv(n, d)[0], ['a', 'b']),
    'cdiv_r': ('zD', lambda n, d: cdiv(n, d)[1], ['a', 'b']),
    'mod': ('zD', lambda n, d: n % abs(d), ['a', 'b']),
    'tdiv_qr': ('zD', lambda n, d: pair(*tdiv(n, d)), ['a', 'b']),
    'tdiv_rq': ('zD', lambda n, d: pair(*tdiv(n, d)), ['a', 'b']),
    'fdiv_qr': ('zD', lambda n, d: pair(*fdiv(n, d)), ['a', 'b']),
    'fdiv_rq': ('zD', lambda n, d: pair(*fdiv(n, d)), ['a', 'b']),
    'cdiv_qr': ('zD', lambda n, d: pair(*cdiv(n, d)), ['a', 'b']),
    'cdiv_rq': ('zD', lambda n, d: pair(*cdiv(n, d)), ['a', 'b']),
    'div_self': ('D', lambda a: words(1, 0, 1, 0, 1, 0, 0, 1, 0), []),

    'tdiv_ui': ('zU', lambda n, d: abs(tdiv(n, d)[1]), []),
    'fdiv_ui': ('zU', lambda n, d: fdiv(n, d)[1], []),
    'cdiv_ui': ('zU', lambda n, d: -cdiv(n, d)[1], []),
    'tdiv_q_ui': ('zU', with_ret(tdiv, 'q'), ['a']),
    'tdiv_r_ui': ('zU', with_ret(tdiv, 'r'), ['a']),
    'fdiv_q_ui': ('zU', with_ret(fdiv, 'q'), ['a']),
    'fdiv_r_ui': ('zU', with_ret(fdiv, 'r'), ['a']),
    'cdiv_q_ui': ('zU', with_ret(cdiv, 'q'), ['a']),
    'cdiv_r_ui': ('zU', with_ret(cdiv, 'r'), ['a']),
    'mod_ui': ('zU', with_ret(fdiv, 'r'), ['a']),
    'tdiv_qr_ui': ('zU', qr_ret(tdiv), ['a']),
    'tdiv_rq_ui': ('zU', qr_ret(tdiv), ['a']),
    'fdiv_qr_ui': ('zU', qr_ret(fdiv), ['a']),
    'fdiv_rq_ui': ('zU', qr_ret(fdiv), ['a']),
    'cdiv_qr_ui': ('zU', qr_ret(cdiv), ['a']),
    'cdiv_rq_ui': ('zU', qr_ret(cdiv), ['a']),

    'tdiv_q_2exp': ('zk', lambda n, k: tdiv(n, 1 << k)[0], ['a']),
    'tdiv_r_2exp': ('zk', lambda n, k: tdiv(n, 1 << k)[1], ['a']),
    'fdiv_q_2exp': ('zk', lambda n, k: n >> k, ['a']),
    'fdiv_r_2exp': ('zk', lambda n, k: n & ((1 << k) - 1), ['a']),
    'cdiv_q_2exp': ('zk', lambda n, k: -((-n) >> k), ['a']),
    'cdiv_r_2exp': ('zk', lambda n, k: n + ((-n) >> k << k), ['a']),

    'divexact': ('QDm', lambda q, d, m: q, []),
    'divexact_by_gcd': ('QPm', lambda q, d, m: q, []),
    'divexact_ui': ('zUM', lambda q, d, m: q, []),

    'divisible_p': ('zD', lambda n, d: int(n % d == 0), []),
    'divisible_p_mul': ('QDe', lambda q, d, e: int(e % d == 0), []),
    'divisible_p_zero': ('z', lambda n: int(n == 0), []),
    'divisible_ui_p': ('zU', lambda n, d: int(n % d == 0), []),
    'divisible_ui_p_mul': ('QUe', lambda q, d, e: int(e % d == 0), []),
    'divisible_2exp_p': ('zk', lambda n, k: int(n % (1 << k) == 0), []),

    'congruent_p': ('zzD', cong, ['ab']),
    'congruent_p_mul': ('cQDe', lambda c, q, d, e: words(*(2 * [int(e % d == 0)])), []),
    'congruent_p_zero': ('zz', lambda a, c: int(a == c), ['ab']),
    'congruent_ui_p': ('zuU', lambda n, c, d: int((n - c) % d == 0), []),
    'congruent_ui_p_mul': ('QuUe', lambda q, c, d, e: int(e % d == 0), []),
    'congruent_2exp_p': ('zzk', lambda a, c, k: int((a - c) % (1 << k) == 0), ['ab']),
    'congruent_2exp_p_mul': ('zzke', lambda c, q, k, e: int(e % (1 << k) == 0), []),
}

INT_RESULT = {'divisible_p', 'divisible_p_mul', 'divisible_p_zero', 'divisible_ui_p', 'divisible_ui_p_mul',
              'divisible_2exp_p', 'congruent_p', 'congruent_p_zero', 'congruent_ui_p', 'congruent_ui_p_mul',
              'congruent_2exp_p', 'congruent_2exp_p_mul'}
