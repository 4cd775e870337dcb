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

Primes.  The reference primality test is deterministic: trial division by
the primes below 1000, then Miller-Rabin with the bases 2 .. 41 (exact below
3.3 10^24), and above that bound Miller-Rabin to bases 2 and 3 with a strong
Lucas test (Selfridge's D), checked at import against trial division and
against the known strong Lucas pseudoprimes.  Mersenne primes are proved by
the Lucas-Lehmer test.  mpz_probab_prime_p must give 2 exactly for primes
of at most 1000000 in absolute value and for one-limb primes below 31 2^46,
1 for larger primes, 0 for composites.  'P' draws its operand by shape, in
turn: random integers of up to max-limbs limbs (mostly composite), values
around the exact range's end, random primes of up to 8 limbs, primes next
to the certainty bound, Mersenne primes that fit, products of two primes,
squares of primes, and numbers that fool weaker tests (Carmichael numbers,
strong pseudoprimes to bases 2 and 3 and beyond, strong Lucas
pseudoprimes, composite Mersenne numbers), each with either sign; 'R' the
reps.  'N' draws the operand of mpz_nextprime: small values of both signs,
random integers of up to 4 limbs (16 from 200 max-limbs on), values just
below a prime, powers of two and the certainty bound.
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

# ------------------------------------------------------------------ primes
_SMALL_PRIMES = [p for p in range(2, 1000) if all(p % q for q in range(2, int(p ** 0.5) + 1))]
_MR_DETERMINISTIC = 3317044064679887385961981  # bases 2 .. 41 decide below this


def _jacobi(a, n):
    a %= n
    s = 1
    while a:
        t = (a & -a).bit_length() - 1
        a >>= t
        if t & 1 and n & 7 in (3, 5):
            s = -s
        if a & n & 3 == 3:
            s = -s
        a, n = n % a, a
    return s if n == 1 else 0


def _miller_rabin(n, a):
    d, s = n - 1, 0
    while d % 2 == 0:
        d, s = d // 2, s + 1
    x = pow(a, d, n)
    if x in (1, n - 1):
        return True
    for _ in range(s - 1):
        x = x * x % n
        if x == n - 1:
            return True
    return False


def strong_lucas(n):
    """Strong Lucas probable-prime test for odd n > 2, D the first of 5, -7,
    9, -11, ... with (D/n) = -1."""
    if math.isqrt(n) ** 2 == n:
        return False
    D = 5
    while True:
        j = _jacobi(D, n)
        if j == -1:
            break
        if j == 0 and abs(D) != n:
            return False
        D = -(D + 2) if D > 0 else -D + 2
    Q = (1 - D) // 4
    d, s = n + 1, 0
    while d % 2 == 0:
        d, s = d // 2, s + 1
    U, V, Qk, half = 0, 2, 1, (n + 1) // 2
    for bit in bin(d)[2:]:
        U, V, Qk = U * V % n, (V * V - 2 * Qk) % n, Qk * Qk % n
        if bit == '1':
            U, V = (U + V) * half % n, (D * U + V) * half % n
            Qk = Qk * Q % n
    if U == 0:
        return True
    for _ in range(s):
        if V == 0:
            return True
        V, Qk = (V * V - 2 * Qk) % n, Qk * Qk % n
    return False


_prime_cache = {}


def is_prime(n):
    n = abs(n)
    if n < 2:
        return False
    for p in _SMALL_PRIMES:
        if n % p == 0:
            return n == p
    if n < 1000 * 1000:
        return True
    if n in _prime_cache:
        return _prime_cache[n]
    if n < _MR_DETERMINISTIC:
        r = all(_miller_rabin(n, a) for a in _SMALL_PRIMES[:13])
    else:
        r = _miller_rabin(n, 2) and _miller_rabin(n, 3) and strong_lucas(n)
    _prime_cache[n] = r
    return r


def _lucas_lehmer(p):
    m, s = (1 << p) - 1, 4
    for _ in range(p - 2):
        s = (s * s - 2) % m
    return s == 0


_MERSENNE_EXPONENTS = [61, 89, 107, 127, 521, 607, 1279, 2203, 2281, 3217, 4253, 4423]


def _mersenne_prime(p):
    """2^p - 1, proved prime by Lucas-Lehmer on first use."""
    m = (1 << p) - 1
    if m not in _prime_cache:
        assert _lucas_lehmer(p), p
        _prime_cache[m] = True
    return m

# Composites that pass weaker tests, each checked below for what it fools.
_CARMICHAEL = [56052361, 118901521, 172947529, 6120897349933427009214241,
               56448761311567219124164122639904415079073681]  # Chernick (6k+1)(12k+1)(18k+1)
_STRONG_PSEUDOPRIMES = [(1373653, 3), (25326001, 5), (3215031751, 7), (2152302898747, 11),
                        (3474749660383, 13), (341550071728321, 17), (3825123056546413051, 23)]
_LUCAS_PSEUDOPRIMES = [1033997, 1106327, 1256293, 1308119, 1311389, 1388903]  # strong, Selfridge's D
_COMPOSITE_MERSENNE = [(1 << p) - 1 for p in (67, 71, 101, 103, 109, 113)]  # strong pseudoprimes to base 2


def _prime_self_check():
    for n in range(2000):
        assert is_prime(n) == (n > 1 and all(n % q for q in range(2, int(n ** 0.5) + 1))), n
    assert [n for n in range(5, 30000, 2) if strong_lucas(n) and not is_prime(n)] == \
        [5459, 5777, 10877, 16109, 18971, 22499, 24569, 25199]
    for c in _CARMICHAEL:
        assert not is_prime(c) and pow(2, c - 1, c) == 1 and pow(3, c - 1, c) == 1, c
    for n, last in _STRONG_PSEUDOPRIMES:
        assert not is_prime(n) and all(_miller_rabin(n, a) for a in _SMALL_PRIMES if a <= last), n
    for n in _LUCAS_PSEUDOPRIMES:
        assert strong_lucas(n) and not _miller_rabin(n, 2) and not is_prime(n), n
    for n in _COMPOSITE_MERSENNE:
        assert _miller_rabin(n, 2) and not is_prime(n), n


_prime_self_check()

_CERTAIN_BELOW = 31 << 46


def probab_prime(n, reps):
    a = abs(n)
    if a <= 1000000:
        return 2 if is_prime(a) else 0
    if not is_prime(a):
        return 0
    return 2 if a < _CERTAIN_BELOW else 1


def next_prime(n):
    p = max(n + 1, 2)
    while not is_prime(p):
        p += 1
    return p


def _random_prime(rng, bits):
    while True:
        p = rng.getrandbits(bits) | (1 << (bits - 1)) | 1
        if is_prime(p):
            return p


_prime_shape = {'i': 0}


def gen_prime_candidate(rng, max_limbs):
    shape = _prime_shape['i'] % 8
    _prime_shape['i'] += 1
    small = min(max_limbs, 8)
    if shape == 0:
        v = rand_int(rng, max_limbs)
    elif shape == 1:
        v = rng.randint(1000000 - 3000, 1000000 + 3000)
    elif shape == 2:
        v = _random_prime(rng, rng.randint(2, 64 * small))
    elif shape == 3:
        v = next_prime(_CERTAIN_BELOW + rng.randint(-(1 << 20), 1 << 20))
    elif shape == 4:
        v = _mersenne_prime(rng.choice([p for p in _MERSENNE_EXPONENTS if p <= 64 * max_limbs]))
    elif shape == 5:
        fits = [p for p in _MERSENNE_EXPONENTS if 2 * p <= 64 * max_limbs]
        if len(fits) >= 2 and rng.random() < 0.3:
            p, q = rng.sample(fits, 2)
            v = _mersenne_prime(p) * _mersenne_prime(q)
        else:
            v = _random_prime(rng, rng.randint(2, 32 * small)) * _random_prime(rng, rng.randint(2, 32 * small))
    elif shape == 6:
        v = _random_prime(rng, rng.randint(2, 32 * small)) ** 2
    else:
        v = rng.choice(_CARMICHAEL + [n for n, _ in _STRONG_PSEUDOPRIMES] + _LUCAS_PSEUDOPRIMES
                       + [n for n in _COMPOSITE_MERSENNE if n.bit_length() <= 64 * max_limbs])
    return -v if rng.random() < 0.25 else v


def gen_reps(rng, max_limbs):
    return rng.choice([0, 1, 5, 24, 25, 26, 30, 50])


def gen_nextprime_operand(rng, max_limbs):
    limbs = 16 if max_limbs >= 200 else 4
    shape = rng.randrange(5)
    if shape == 0:
        return rng.randint(-10, 10000)
    if shape == 1:
        return rand_int(rng, limbs)
    if shape == 2:
        return _random_prime(rng, rng.randint(2, 64 * min(limbs, 4))) - rng.randint(1, 2)
    if shape == 3:
        return 1 << rng.randint(3, 64 * limbs)
    return _CERTAIN_BELOW + rng.randint(-100, 100)


GEN = {'F': gen_index, 'I': gen_large_index, 'S': gen_modulus, 'V': gen_bin_pair, 'C': gen_bin_k,
       'P': gen_prime_candidate, 'R': gen_reps, 'N': gen_nextprime_operand}

OPS = {
    'fac_ui': ('F', math.factorial, []),
    'fac_ui_mod': ('IS', fac_mod, []),
    'fib_ui': ('F', lambda n: fib_pair(n)[0], []),
    'fib_ui_mod': ('IS', lambda n, m: fib_pair(n, m)[0], []),
    'lucnum_ui': ('F', lucas, []),
    'lucnum_ui_mod': ('IS', lucas, []),
    'bin_ui': ('VC', binomial, ['a']),
    'probab_prime_p': ('PR', probab_prime, []),
    'nextprime': ('N', next_prime, ['a']),
}

INT_RESULT = {'probab_prime_p'}
