"""Oracle entries for the random generators: fixed seeds through the
driver's states, compared with a model of each generator.

Mersenne Twister: the seeding procedure (residue, fixed power with folding,
three regenerations) is modelled here with Python's int; the generator
itself is Python's own MT19937 (random.Random with its state set from the
seeded words), an implementation independent of the library's.

Linear congruential: the state recurrence with Python's int, and the
placement of the step outputs in the destination limb by limb, including
the odd-modulus overlap of one bit between neighbouring chunks.

Each entry draws twice in a row from one freshly seeded state, so that the
second draw also checks how much state the first one consumed."""
import random

from oracle import hexs, rand_int, rand_limb, MASK

N = 624
SEED_BITS = 19937


def _twist(mt):
    for i in range(N):
        y = (mt[i] & 0x80000000) | (mt[(i + 1) % N] & 0x7fffffff)
        mt[i] = mt[(i + 397) % N] ^ (y >> 1) ^ (0x9908B0DF if y & 1 else 0)


def _fold(v):
    while v >> SEED_BITS:
        v = (v & ((1 << SEED_BITS) - 1)) + 20023 * (v >> SEED_BITS)
    return v


_seed_cache = {}


def mt_seeded(seed):
    """A random.Random whose MT19937 state is the library's for this seed."""
    if seed not in _seed_cache:
        base = seed % ((1 << SEED_BITS) - 20027) + 2
        s1 = base
        for bit in range(29, -1, -1):
            s1 = _fold(s1 * s1)
            if (0x40118124 >> bit) & 1:
                s1 = _fold(s1 * base)
        mt = [0x80000000 if (s1 >> (SEED_BITS - 1)) & 1 else 0]
        s1 &= ~(1 << (SEED_BITS - 1))
        mt += [(s1 >> (32 * i)) & 0xffffffff for i in range(N - 1)]
        for _ in range(3):
            _twist(mt)
        _seed_cache[seed] = tuple(mt)
    g = random.Random()
    g.setstate((3, _seed_cache[seed] + (128,), None))
    return g


class MT:
    def __init__(self, seed):
        self.g = mt_seeded(seed)

    def word(self):
        return self.g.getrandbits(32)  # one tempered word, unchanged

    def get(self, nbits):
        v = 0
        for i in range(nbits // 64):
            lo = self.word()
            v |= (lo | (self.word() << 32)) << (64 * i)
        r = nbits % 64
        if r:
            t = self.word()
            if r < 32:
                t &= (1 << r) - 1
            elif r > 32:
                t |= (self.word() & ((1 << (r - 32)) - 1)) << 32
            v |= t << (64 * (nbits // 64))
        return v


class LC:
    def __init__(self, a, c, m2exp, seed):
        self.m = m2exp
        self.a = a % (1 << m2exp)
        self.c = c
        self.x = seed % (1 << m2exp)

    def step(self):
        self.x = (self.a * self.x + self.c) % (1 << self.m)
        return self.x >> (self.m // 2)

    def get(self, nbits):
        m = self.m
        chunk = max(m // 2, 1)
        dn = (nbits + 63) // 64
        xn = (m + 63) // 64
        skip, sh = divmod(m // 2, 64)
        on = skip + 1 if sh else xn - skip
        dest = [0] * (dn + 1)  # one spare limb catches writes past the end

        def limbs(v, k):
            return [(v >> (64 * i)) & MASK for i in range(k)]

        def put_shifted(r2, o, tn, a, keep_carry):
            v = (o & ((1 << (64 * tn)) - 1)) << a
            save = dest[r2]
            for i, w in enumerate(limbs(v, tn)):
                dest[r2 + i] = w
            dest[r2] |= save
            if keep_carry:
                dest[r2 + tn] = v >> (64 * tn)

        p = 0
        while p + chunk <= nbits:
            o = self.step()
            r2, a = divmod(p, 64)
            if a == 0:
                for i, w in enumerate(limbs(o, min(on, dn - r2))):
                    dest[r2 + i] = w
            else:
                tn = (chunk + 63) // 64
                put_shifted(r2, o, tn, a, a + chunk % 64 > 64)
            p += chunk
        if p < nbits:
            tn = (nbits - p + 63) // 64
            o = self.step()
            r2, a = divmod(p, 64)
            if a == 0:
                for i, w in enumerate(limbs(o, tn)):
                    dest[r2 + i] = w
            else:
                put_shifted(r2, o, tn, a, p - a + 64 * tn < nbits)
        assert dest[dn] == 0, 'write past the destination'
        return sum(w << (64 * i) for i, w in enumerate(dest[:dn])) & ((1 << nbits) - 1)


def urandomm(g, n):
    n = abs(n)
    bits = n.bit_length() - (1 if n & (n - 1) == 0 else 0)
    if bits == 0:
        return 0
    for _ in range(80):
        r = g.get(bits)
        if r < n:
            return r
    return r - n


def rrandomb(g, nbits):
    if nbits == 0:
        return 0
    v = (1 << nbits) - 1
    cap = max(nbits // (g.get(32) % 4 + 1), 1)
    b = nbits
    while True:
        b = max(b - (g.get(32) % cap + 1), 0)
        if b == 0:
            break
        v ^= 1 << b
        b = max(b - (g.get(32) % cap + 1), 0)
        v += 1 << b
        if b == 0:
            break
    return v


def twice(make, draw):
    g = make()
    first = draw(g)
    return hexs(first) + ' ' + hexs(draw(g))


def expect(text):
    return lambda got: got == text


def rand_seed(rng, max_limbs):
    # small seeds, seeds of any size and sign, and seeds past the
    # 19937-bit residue modulus
    return rng.choice([0, 1, 5489, rng.getrandbits(32), rand_int(rng, max_limbs),
                       rand_int(rng, 320), (1 << 19937) - 20027 + rng.randrange(-3, 4)])


def rand_m2exp(rng, max_limbs):
    return rng.choice([1, 2, 3, 8, 31, 32, 33, 63, 64, 65, 100, 101, 127, 128, 129,
                       191, 192, 193, 255, 256, 257, rng.randint(1, 700)])


def rand_draw_bits(rng, max_limbs):
    return rng.choice([0, 1, 31, 32, 33, 63, 64, 65, 127, 128, 129, rng.randint(0, 64 * max_limbs + 64)])


def rand_bound(rng, max_limbs):
    v = 0
    while v == 0:
        v = rng.choice([rand_int(rng, max_limbs), 1 << rng.randint(0, 64 * max_limbs),
                        -(1 << rng.randint(0, 200)), (1 << rng.randint(1, 200)) + 1, 1, -1])
    return v


def rand_bound_ui(rng, max_limbs):
    v = 0
    while v == 0:
        v = rng.choice([rand_limb(rng), 1 << rng.randint(0, 63), (1 << rng.randint(1, 63)) + 1, 1, 3])
    return v


GEN = {'h': rand_seed, 'g': rand_m2exp, 'd': rand_draw_bits, 'f': rand_bound, 'l': rand_bound_ui}


def lc(a, c, m, s):
    return lambda: LC(a, c, m, s)


OPS = {
    'rand_mt_urandomb': ('hd', lambda s, n: expect(twice(lambda: MT(s), lambda g: g.get(n))), []),
    'rand_mt_urandomm': ('hf', lambda s, n: expect(twice(lambda: MT(s), lambda g: urandomm(g, n))), []),
    'rand_mt_urandomm_ui': ('hl', lambda s, n: expect(twice(lambda: MT(s), lambda g: urandomm(g, n))), []),
    'rand_mt_rrandomb': ('hd', lambda s, n: expect(twice(lambda: MT(s), lambda g: rrandomb(g, n))), []),
    'rand_lc_urandomb': ('zugzd', lambda a, c, m, s, n: expect(twice(lc(a, c, m, s), lambda g: g.get(n))), []),
    'rand_lc_urandomm': ('zugzf', lambda a, c, m, s, n: expect(twice(lc(a, c, m, s), lambda g: urandomm(g, n))),
                         []),
    'rand_lc_rrandomb': ('zugzd', lambda a, c, m, s, n: expect(twice(lc(a, c, m, s), lambda g: rrandomb(g, n))),
                         []),
}
