"""Oracle entries for factorials, binomial coefficients, Fibonacci and Lucas
numbers.

References: math.factorial; math.comb, with binomial(n, k) =
(-1)^k binomial(-n + k - 1, k) for negative n; Fibonacci and Lucas numbers
by fast doubling, F(2j) = F(j)(2F(j+1) - F(j)), F(2j+1) = F(j)^2 + F(j+1)^2,
L(n) = 2F(n+1) - F(n).  The "_mod" entries compare residues modulo a random
limb, so indices far beyond what Python computes quickly in full are
checked: n! mod m by products of 64 consecutive factors reduced at once,
F(n) and L(n) mod m by the same doubling on residues.

Operand kinds: 'F' an index up to 3000, half of the time one of the method
switches (the table limits 20, 23, 25, 34, 92, 93, the swing levels 236 2^s
and their neighbours); 'I' a large index, log-uniform from 94 up to
500 * max-limbs, and from 200 limbs on also uniform in the top tenth of
that range (the CTest entry oracle_numtheory_large reaches a million); 'S' a limb modulus; 'V' and
'C' a binomial pair (n, k): small n of both signs with k around n, k near n
(the exchange of k and n - k), multi-limb n of both signs with k up to a few
hundred, and k of 64 bits with small n.
"""
import math

from oracle import rand_int

_SWITCHES = [0, 1, 2, 3, 19, 20, 21, 22, 23, 24, 25, 26, 33, 34, 35, 36, 91, 92, 93, 94, 95, 184, 185,
             186, 187, 188, 235, 236, 237, 471, 472, 473, 943, 944, 945, 1887, 1888, 1889]


def gen_index(rng, max_limbs):
    return rng.choice(_SWITCHES) if rng.random() < 0.5 else rng.randint(0, 3000)


def gen_large_index(rng, max_limbs):
    top = max(1000, 500 * max_limbs)
    if max_limbs < 200 or rng.random() < 0.5:
        return int(math.exp(rng.uniform(math.log(94), math.log(top))))
    return rng.randint(top - top // 10, top)


def gen_modulus(rng, max_limbs):
    return rng.choice([(1 << 61) - 1, (1 << 64) - 59, rng.getrandbits(64) | (1 << 63),
                       rng.getrandbits(64) | (1 << 63) | 1, rng.getrandbits(40) | 1, 1000003])


_pair = {}


def gen_bin_pair(rng, max_limbs):
    shape = rng.randrange(5)
    if shape == 0:  # small n of both signs, k around |n|
        n = rng.randint(-60, 3000)
        k = rng.randint(0, abs(n) + 10)
    elif shape == 1:  # k near n: binomial(n, n - d)
        k = rng.randint(0, 5000)
        n = k + rng.randint(-3, 40)
    elif shape == 2:  # multi-limb n, small k
        n = rand_int(rng, min(max_limbs, 4)) or 7
        k = rng.randint(0, 300)
    elif shape == 3:  # negative n with k up to a few hundred
        n = -rng.randint(1, 1 << rng.randint(1, 100))
        k = rng.randint(0, 300)
    else:  # a 64-bit k: 0 for 0 <= n < k, or a short result for n in -4..-1
        n = rng.randint(-4, 100)
        k = rng.getrandbits(64) | (1 << 63)
    _pair['k'] = k
    return n


def gen_bin_k(rng, max_limbs):
    return _pair.pop('k')


GEN = {'F': gen_index, 'I': gen_large_index, 'S': gen_modulus, 'V': gen_bin_pair, 'C': gen_bin_k}


def fac_mod(n, m):
    r = 1 % m
    for i in range(2, n + 1, 64):
        r = r * (math.prod(range(i, min(i + 64, n + 1))) % m) % m
    return r


def fib_pair(n, m=0):
    """(F(n), F(n+1)), reduced modulo m when m is given."""
    a, b = 0, 1
    for bit in bin(n)[2:]:
        c, d = a * (2 * b - a), a * a + b * b
        a, b = (d, c + d) if bit == '1' else (c, d)
        if m:
            a, b = a % m, b % m
    return a, b


def lucas(n, m=0):
    f, f1 = fib_pair(n, m)
    v = 2 * f1 - f
    return v % m if m else v


def binomial(n, k):
    if n >= 0:
        return math.comb(n, k)
    return (-1) ** (k & 1) * math.comb(-n + k - 1, k)


def _self_check():
    f = [0, 1]
    for _ in range(200):
        f.append(f[-1] + f[-2])
    for n in range(199):
        assert fib_pair(n) == (f[n], f[n + 1]) and fib_pair(n, 1000003) == (f[n] % 1000003, f[n + 1] % 1000003)
        assert lucas(n) == f[n - 1] + f[n + 1] if n else lucas(0) == 2
    for n in range(-12, 12):
        for k in range(12):
            prod = 1
            for i in range(k):
                prod *= n - i
            assert binomial(n, k) == prod // math.factorial(k), (n, k)
    for n in (0, 1, 5, 64, 65, 200):
        assert fac_mod(n, 1000003) == math.factorial(n) % 1000003


_self_check()

OPS = {
    'fac_ui': ('F', math.factorial, []),
    'fac_ui_mod': ('IS', fac_mod, []),
    'fib_ui': ('F', lambda n: fib_pair(n)[0], []),
    'fib_ui_mod': ('IS', lambda n, m: fib_pair(n, m)[0], []),
    'lucnum_ui': ('F', lucas, []),
    'lucnum_ui_mod': ('IS', lucas, []),
    'bin_ui': ('VC', binomial, ['a']),
}
