#!/usr/bin/env python3
"""Random integer, rational or float expressions, evaluated by evalnum and
by Python.

All three types run by default, each with the count given.

Integers (-z): each expression is a random tree over
    ** + - * / % << >> & | ^ ~ ! < <= > >= == != && || ?: max min gcd lcm abs
    powm root sqrt fac bin fib lucnum jacobi kronecker perfect_power_p
    perfect_square_p nextprime probab_prime_p
with operands from one digit to thousands of digits (uniform digits, and
values next to powers of two, where carries and borrows run the whole
length).  Python evaluates the tree with the integer table's semantics:
"/" and "%" truncate toward zero, ">>" is the truncating quotient by a
power of two, gcd and lcm of one argument return it unchanged, "**" is
right-associative and binds tighter than the prefix operators, "root" is
truncated toward zero, "powm" lies in [0, |m|) and inverts the base for a
negative exponent, "bin" (n, k) is defined for every integer n, and
"jacobi" and "kronecker" are both the Kronecker symbol.

Rationals (-q): trees over
    ** + - * / << >> ! < <= > >= == != && || ?: max min abs num den cmp sgn
evaluated with fractions.Fraction: "/" is exact division, "<<" and ">>"
multiply and divide by a power of two, num and den give the parts of the
value in lowest terms, and every result must print in lowest terms with
a positive denominator ("n/d", or "n" alone when d is 1).

Floats (-f, at -p 1024): trees over
    ** + - * / << >> ! < <= > >= == != && || ?: max min abs ceil floor trunc
    cmp integer_p sgn sqrt
whose every value, the intermediate ones included, is a binary fraction
of at most 600 bits above the point and 40 below it, so that each
operation of the float table is exact at 1024 bits and Python's Fraction
gives the same value; a tree with any other value (a quotient that is not
such a fraction, the square root of a number that is not a square) is
drawn again.  The result prints as the float stream output writes it in
base 10 with all its digits: "0.<digits>e<exponent>", "0.e0" for zero.

In all three, a shift count or exponent (and in integers an index of fac, fib,
lucnum, bin or root) that is not an integer from 0 to 2^64-1 makes the
whole expression fail with return code 4; a tree that divides by zero, or
takes a square root or even root of a negative number, is drawn again.
Exponents, indices and the arguments of perfect_power_p are drawn small,
so values stay within thousands of digits.  The text is written with the fewest parentheses that the
operator table's precedence and associativity allow, so the parser's
grouping is checked as well as the arithmetic, and blanks are sprinkled
between tokens.  Half of the runs use base 16 (hexadecimal literals, $a
and $b for the variables, hexadecimal output).

usage: evalnum_oracle.py path/to/evalnum [--type z|q|f|...] [--count N] [--seed S] [--max-digits D]
ZRV_EXPR_ORACLE_CASES and ZRV_ORACLE_SEED override the defaults.
"""

import argparse
import math
import os
import random
import subprocess
import sys
from fractions import Fraction

import emulator
from ops_jacobi import kronecker
from ops_mpzpow import iroot, perfect_power
from ops_numtheory import binomial, fib_pair, lucas, next_prime, probab_prime

if hasattr(sys, 'set_int_max_str_digits'):
    sys.set_int_max_str_digits(0)   # results reach tens of thousands of digits

A, B = 55, 99
ULONG_MAX = (1 << 64) - 1


class RangeFail(Exception):
    """A shift count that is not an unsigned long: result code 4."""


class Inexact(Exception):
    """A float value outside what the float table computes exactly."""


class DivZero(Exception):
    pass


def tdiv(x, y):
    if y == 0:
        raise DivZero()
    q = abs(x) // abs(y)
    return q if (x < 0) == (y < 0) else -q


def tmod(x, y):
    return x - y * tdiv(x, y)


def shift_count(n):
    if n < 0 or n > ULONG_MAX:
        raise RangeFail()
    return n


def shl(x, n):
    return x << shift_count(n)


def shr(x, n):
    n = shift_count(n)
    q = abs(x) >> n
    return q if x >= 0 else -q


def gcd_fold(args):
    acc = args[0]
    for v in args[1:]:
        acc = math.gcd(acc, v)
    return acc


def lcm_fold(args):
    acc = args[0]
    for v in args[1:]:
        acc = 0 if acc == 0 or v == 0 else abs(acc * v) // math.gcd(acc, v)
    return acc


def max_fold(args):
    acc = args[0]
    for v in args[1:]:
        if acc < v:
            acc = v
    return acc


def min_fold(args):
    acc = args[0]
    for v in args[1:]:
        if acc > v:
            acc = v
    return acc


def ipow(x, n):
    return x ** shift_count(n)


def root(args):
    x, k = args[0], shift_count(args[1])
    if k == 0 or (x < 0 and k % 2 == 0):
        raise DivZero()   # the library's error path ends evalnum
    r = iroot(abs(x), k)
    return -r if x < 0 else r


def isqrt(args):
    if args[0] < 0:
        raise DivZero()
    return math.isqrt(args[0])


def powm(args):
    b, e, m = args
    if m == 0:
        raise DivZero()
    try:
        return pow(b, e, abs(m))
    except ValueError:   # a negative exponent and no inverse
        raise DivZero()


def shift_count_q(n):
    """A rational shift count: an integer (denominator 1) in 0 .. 2^64-1."""
    if n.denominator != 1:
        raise RangeFail()
    return shift_count(n.numerator)


def qdiv(x, y):
    if y == 0:
        raise DivZero()
    return x / y


def qpow(x, n):
    return x ** shift_count_q(n)


def cmp3(x, y):
    return (x > y) - (x < y)


# Operators shared by both tables: name -> (precedence, Python function).
# All associate to the left.
COMMON_BINARY = {
    '*': (200, lambda x, y: x * y),
    '+': (190, lambda x, y: x + y),
    '-': (190, lambda x, y: x - y),
    '<': (170, lambda x, y: int(x < y)),
    '<=': (170, lambda x, y: int(x <= y)),
    '>': (170, lambda x, y: int(x > y)),
    '>=': (170, lambda x, y: int(x >= y)),
    '==': (160, lambda x, y: int(x == y)),
    '!=': (160, lambda x, y: int(x != y)),
    '&&': (120, lambda x, y: int(x != 0 and y != 0)),
    '||': (110, lambda x, y: int(x != 0 or y != 0)),
}


COMPARISONS = ('<', '<=', '>', '>=', '==', '!=')


class Integers:
    """The integer table (evalnum -z)."""
    letter = 'z'
    BINARY = dict(COMMON_BINARY, **{
        '**': (220, ipow),
        '/': (200, tdiv),
        '%': (200, tmod),
        '<<': (180, shl),
        '>>': (180, shr),
        '&': (150, lambda x, y: x & y),
        '^': (140, lambda x, y: x ^ y),
        '|': (130, lambda x, y: x | y),
    })
    # Operators drawn seven times as often as the others.
    HEAVY = ()
    PREFIX = {
        '-': lambda x: -x,
        '~': lambda x: ~x,
        '!': lambda x: int(x == 0),
    }
    # name -> (fewest arguments, most arguments drawn, function of the list)
    FUNCS = {
        'max': (1, 4, max_fold),
        'min': (1, 4, min_fold),
        'gcd': (1, 4, gcd_fold),
        'lcm': (1, 4, lcm_fold),
        'abs': (1, 1, lambda a: abs(a[0])),
        'powm': (3, 3, powm),
        'root': (2, 2, root),
        'sqrt': (1, 1, isqrt),
        'fac': (1, 1, lambda a: math.factorial(shift_count(a[0]))),
        'bin': (2, 2, lambda a: binomial(a[0], shift_count(a[1]))),
        'fib': (1, 1, lambda a: fib_pair(shift_count(a[0]))[0]),
        'lucnum': (1, 1, lambda a: lucas(shift_count(a[0]))),
        'jacobi': (2, 2, lambda a: kronecker(a[0], a[1])),
        'kronecker': (2, 2, lambda a: kronecker(a[0], a[1])),
        'perfect_power_p': (1, 1, lambda a: perfect_power(a[0])),
        'perfect_square_p': (1, 1, lambda a: int(a[0] >= 0 and math.isqrt(a[0]) ** 2 == a[0])),
        'nextprime': (1, 1, lambda a: next_prime(a[0])),
        'probab_prime_p': (1, 1, lambda a: probab_prime(a[0], 25)),
    }
    # How the arguments of a function are drawn, where not as any subtree:
    # 'count' an unsigned long index (small, now and then out of range),
    # 'power' a small value that is often a perfect power, 'prime' a value
    # of up to 200 bits, often a prime or next to one.
    ARGS = {
        'root': ('any', 'count'),
        'fac': ('count',),
        'bin': ('any', 'count'),
        'fib': ('count',),
        'lucnum': ('count',),
        'perfect_power_p': ('power',),
        'nextprime': ('prime',),
        'probab_prime_p': ('prime',),
    }
    max_digits = 3000

    @staticmethod
    def value(v):
        return v

    @staticmethod
    def format_value(v, base):
        if base == 16:
            return ('-' if v < 0 else '') + format(abs(v), 'x')
        return str(v)


class Rationals:
    """The rational table (evalnum -q): exact division, values in lowest terms."""
    letter = 'q'
    BINARY = dict(COMMON_BINARY, **{
        '**': (220, qpow),
        '/': (200, qdiv),
        '<<': (180, lambda x, n: x * (1 << shift_count_q(n))),
        '>>': (180, lambda x, n: x / (1 << shift_count_q(n))),
    })
    HEAVY = ('/', '*', '+', '-')
    PREFIX = {
        '-': lambda x: -x,
        '!': lambda x: Fraction(int(x == 0)),
    }
    FUNCS = {
        'max': (1, 4, max_fold),
        'min': (1, 4, min_fold),
        'abs': (1, 1, lambda a: abs(a[0])),
        'num': (1, 1, lambda a: Fraction(a[0].numerator)),
        'den': (1, 1, lambda a: Fraction(a[0].denominator)),
        'sgn': (1, 1, lambda a: Fraction(cmp3(a[0], 0))),
        'cmp': (2, 2, lambda a: Fraction(cmp3(a[0], a[1]))),
    }
    ARGS = {}
    # Products of fractions grow their parts fast: smaller literals.
    max_digits = 600

    @staticmethod
    def value(v):
        return Fraction(v)

    @staticmethod
    def format_value(v, base):
        def part(n):
            return format(n, 'x') if base == 16 else str(n)
        text = ('-' if v < 0 else '') + part(abs(v.numerator))
        if v.denominator != 1:
            text += '/' + part(v.denominator)
        return text


class Floats:
    """The float table (evalnum -f) on values it computes exactly."""
    letter = 'f'
    options = ['-p', '1024']
    bases = (0,)
    # The operators are the rational table's, on exact values.
    BINARY = Rationals.BINARY
    HEAVY = ('>>', '*', '+', '-')
    PREFIX = Rationals.PREFIX
    FUNCS = {
        'max': Rationals.FUNCS['max'],
        'min': Rationals.FUNCS['min'],
        'abs': Rationals.FUNCS['abs'],
        'ceil': (1, 1, lambda a: Fraction(math.ceil(a[0]))),
        'floor': (1, 1, lambda a: Fraction(math.floor(a[0]))),
        'trunc': (1, 1, lambda a: Fraction(math.trunc(a[0]))),
        'cmp': Rationals.FUNCS['cmp'],
        'integer_p': (1, 1, lambda a: Fraction(int(a[0].denominator == 1))),
        'sgn': Rationals.FUNCS['sgn'],
        'sqrt': (1, 1, lambda a: fsqrt(a[0])),
    }
    # sqrt draws a square (a subtree times itself) most of the time.
    ARGS = {'sqrt': ('square',)}
    max_digits = 60
    shift_limit = 48

    @staticmethod
    def value(v):
        v = Fraction(v)
        d = v.denominator
        if d & (d - 1) or d > 1 << 40 or abs(v) >= 1 << 600:
            raise Inexact()
        return v

    @staticmethod
    def format_value(v, base):
        if v == 0:
            return '0.e0'
        k = v.denominator.bit_length() - 1        # v = n / 2^k = n 5^k / 10^k
        digits = str(abs(v.numerator) * 5 ** k)
        exponent = len(digits) - k
        return ('-' if v < 0 else '') + '0.' + digits.rstrip('0') + 'e' + str(exponent)


def fsqrt(x):
    """The float square root where it is exact; a negative operand takes the
    library's error path."""
    if x < 0:
        raise DivZero()
    n, d = math.isqrt(x.numerator), math.isqrt(x.denominator)
    if n * n != x.numerator or d * d != x.denominator:
        raise Inexact()
    return Fraction(n, d)


PREC_PREFIX = 210
PREC_ATOM = 1000
PREC_COND = 100
RIGHT_ASSOC = ('**',)


# Tree nodes: ('lit', value, text) ('var', value, text) ('pre', op, child)
# ('bin', op, left, right) ('fn', name, [args]) ('cond', c, x, y)

def evaluate(node, arith):
    """The value of the tree, its parts evaluated in text order as the
    evaluator does (so a failure comes from the same place)."""
    kind = node[0]
    if kind in ('lit', 'var'):
        return arith.value(node[1])
    if kind == 'pre':
        return arith.PREFIX[node[1]](evaluate(node[2], arith))
    if kind == 'bin':
        x = evaluate(node[2], arith)
        y = evaluate(node[3], arith)
        return arith.value(arith.BINARY[node[1]][1](x, y))
    if kind == 'fn':
        args = [evaluate(a, arith) for a in node[2]]
        return arith.value(arith.FUNCS[node[1]][2](args))
    if kind == 'cond':
        c = evaluate(node[1], arith)
        x = evaluate(node[2], arith)  # both branches are evaluated
        y = evaluate(node[3], arith)
        return x if c != 0 else y
    raise ValueError(kind)


def prec(node, arith):
    kind = node[0]
    if kind == 'bin':
        return arith.BINARY[node[1]][0]
    if kind == 'pre':
        return PREC_PREFIX
    if kind == 'cond':
        return PREC_COND
    return PREC_ATOM


class Writer:
    def __init__(self, rng, arith):
        self.rng = rng
        self.arith = arith

    def gap(self):
        return ' ' if self.rng.random() < 0.3 else ''

    def paren(self, text):
        return '(' + self.gap() + text + self.gap() + ')'

    def text(self, node):
        kind = node[0]
        g = self.gap
        if kind in ('lit', 'var'):
            return node[2]
        if kind == 'pre':
            child = node[2]
            inner = self.text(child)
            if prec(child, self.arith) < PREC_PREFIX:
                inner = self.paren(inner)
            return node[1] + g() + inner
        if kind == 'bin':
            p = self.arith.BINARY[node[1]][0]
            left, right = node[2], node[3]
            lt, rt = self.text(left), self.text(right)
            right_assoc = node[1] in RIGHT_ASSOC
            if prec(left, self.arith) < p or (right_assoc and prec(left, self.arith) == p):
                lt = self.paren(lt)
            if prec(right, self.arith) < p or (not right_assoc and prec(right, self.arith) == p):
                rt = self.paren(rt)
            return lt + g() + node[1] + g() + rt
        if kind == 'fn':
            sep = ',' + g()
            return node[1] + g() + '(' + g() + sep.join(self.text(a) for a in node[2]) + g() + ')'
        if kind == 'cond':
            # Every part of a conditional that is itself a conditional is
            # parenthesised: "?" and ":" do not nest without parentheses.
            parts = []
            for child in node[1:]:
                t = self.text(child)
                if prec(child, self.arith) <= PREC_COND + 1:
                    t = self.paren(t)
                parts.append(t)
            return parts[0] + g() + '?' + g() + parts[1] + g() + ':' + g() + parts[2]
        raise ValueError(kind)


class Generator:
    def __init__(self, rng, base, max_digits, arith):
        self.rng = rng
        self.base = base
        self.max_digits = max_digits
        self.arith = arith
        self.binary = list(arith.BINARY) + [op for op in arith.HEAVY for _ in range(6)]

    def literal_value(self):
        rng = self.rng
        r = rng.random()
        if r < 0.3:
            return rng.randrange(0, 300)
        bits = int(math.exp(rng.uniform(math.log(4), math.log(self.max_digits * 3.33))))
        if r < 0.55:  # next to a power of two: long runs of ones or zeros
            return (1 << bits) + rng.choice([-1, 0, 1, -(1 << rng.randrange(bits))])
        return rng.getrandbits(bits)

    def literal_text(self, v):
        if self.arith is Floats:
            r = self.rng.random()
            if r < 0.1:
                return '0x' + format(v, 'x')
            if r < 0.2:
                return str(v) + '.0'
            if r < 0.3:
                return str(v) + '00e-2'
            return str(v)
        if self.base == 16:
            t = format(v, 'x')
            if self.rng.random() < 0.3:
                t = t.upper()
            return t
        r = self.rng.random()
        if r < 0.05 and v > 0:
            return '0' + format(v, 'o')   # octal in base 0
        if r < 0.10:
            return '0b' + format(v, 'b')
        return str(v)

    def literal(self):
        v = self.literal_value()
        return ('lit', v, self.literal_text(v))

    def variable(self):
        name, value = self.rng.choice([('a', A), ('b', B)])
        if self.base == 16 or self.rng.random() < 0.3:
            return ('var', value, '$' + name)
        return ('var', value, name)

    def shift_count(self, limit=300):
        rng = self.rng
        limit = min(limit, getattr(self.arith, 'shift_limit', limit))
        r = rng.random()
        if r < 0.03:
            v = -rng.randrange(1, 5)                 # not an unsigned long
        elif r < 0.05:
            v = (1 << 64) + rng.randrange(3)         # too large
        else:
            v = rng.randrange(0, limit)
        if self.arith is not Integers and r > 0.93:
            # A quotient as the count: an integer when it divides exactly.
            d = rng.randrange(1, 4)
            n = v * d + (rng.randrange(d) if r > 0.97 else 0)
            return ('bin', '/', ('lit', n, self.literal_text(n)), ('lit', d, self.literal_text(d)))
        if v < 0:
            return ('pre', '-', ('lit', -v, self.literal_text(-v)))
        return ('lit', v, self.literal_text(v))

    def equal_value(self, node):
        """The same value: the tree again, or for rationals its value
        written with a common factor in both parts."""
        if self.arith is Rationals and self.rng.random() < 0.5:
            try:
                v = evaluate(node, self.arith)
            except (DivZero, RangeFail, Inexact):
                return node
            k = self.rng.randrange(2, 1000)
            n, d = v.numerator * k, v.denominator * k
            lit = ('lit', abs(n), self.literal_text(abs(n)))
            frac = ('bin', '/', lit, ('lit', d, self.literal_text(d)))
            return ('pre', '-', frac) if n < 0 else frac
        return node

    def leaf(self):
        rng = self.rng
        if rng.random() < 0.15:
            return self.variable()
        if self.arith is Floats and rng.random() < 0.3:
            # A binary fraction, the float operand that is not an integer.
            return ('bin', '>>', self.literal(), self.literal_small(41))
        if self.arith is Rationals and rng.random() < 0.5:
            # A fraction n/d (d not zero), the rational operand of choice.
            d = self.literal_value() or rng.randrange(1, 300)
            return ('bin', '/', self.literal(), ('lit', d, self.literal_text(d)))
        return self.literal()

    def power_argument(self):
        """A small integer, often a perfect power (possibly negative)."""
        rng = self.rng
        if rng.random() < 0.3:
            return self.literal_small()
        base = self.literal_small(1 << rng.randrange(1, 40))
        node = ('bin', '**', base, self.literal_small(12))
        return ('pre', '-', node) if rng.random() < 0.3 else node

    def literal_small(self, limit=300):
        v = self.rng.randrange(0, limit)
        return ('lit', v, self.literal_text(v))

    def prime_argument(self):
        rng = self.rng
        v = rng.getrandbits(rng.randint(2, 200))
        if rng.random() < 0.5:
            v = next_prime(v) + rng.choice([0, 0, 1, 2, -1])
        lit = ('lit', abs(v), self.literal_text(abs(v)))
        return ('pre', '-', lit) if v < 0 or rng.random() < 0.1 else lit

    def argument(self, kind, depth):
        if kind == 'count':
            return self.shift_count(400)
        if kind == 'power':
            return self.power_argument()
        if kind == 'prime':
            return self.prime_argument()
        if kind == 'square' and self.rng.random() < 0.7:
            root = self.node(depth)
            return ('bin', '*', root, root)
        return self.node(depth)

    def node(self, depth):
        rng = self.rng
        if depth <= 0 or rng.random() < 0.2:
            return self.leaf()
        r = rng.random()
        if r < 0.55:
            op = rng.choice(self.binary)
            if op == '**':
                # A leaf to a small power: values stay within reach.
                return ('bin', op, self.leaf(), self.shift_count(13))
            left = self.node(depth - 1)
            if op in ('<<', '>>'):
                right = self.shift_count()
            elif op in COMPARISONS and rng.random() < 0.3:
                right = self.equal_value(left)   # ties, where "<" and "<=" part
            else:
                right = self.node(depth - 1)
            return ('bin', op, left, right)
        if r < 0.7:
            return ('pre', rng.choice(list(self.arith.PREFIX)), self.node(depth - 1))
        if r < 0.9:
            name = rng.choice(list(self.arith.FUNCS))
            lo, hi, _ = self.arith.FUNCS[name]
            kinds = self.arith.ARGS.get(name, ('any',) * rng.randint(lo, hi))
            return ('fn', name, [self.argument(kind, depth - 1) for kind in kinds])
        return ('cond', self.node(depth - 1), self.node(depth - 1), self.node(depth - 1))

    def expression(self):
        """A tree without a zero divisor anywhere, with its text and value."""
        while True:
            tree = self.node(self.rng.randint(1, 5))
            try:
                value = evaluate(tree, self.arith)
            except (DivZero, Inexact):
                continue
            except RangeFail:
                value = None
            text = Writer(self.rng, self.arith).text(tree)
            if len(text) > 100000:   # keep each argument well below the system limit
                continue
            return text, value


def run(evalnum, arith, count, seed, max_digits):
    """Runs count expressions of one type; returns True when all agree."""
    rng = random.Random(seed)
    done = 0
    batch = 40
    while done < count:
        base = rng.choice(getattr(arith, 'bases', (0, 16)))
        gen = Generator(rng, base, max_digits, arith)
        exprs = [gen.expression() for _ in range(min(batch, count - done))]
        argv = (emulator.command(evalnum) + ['-%sb%d' % (arith.letter, base)] + getattr(arith, 'options', []) +
                ['--'] + [t for t, _ in exprs])
        proc = subprocess.run(argv, capture_output=True)
        out = proc.stdout.decode('ascii', 'replace')
        if proc.returncode != 0 or proc.stderr:
            print('evalnum -%s exited with %d, stderr: %s' % (arith.letter, proc.returncode,
                                                             proc.stderr.decode()[:2000]))
            return False
        pos = 0
        for text, value in exprs:
            want = '"%s" base %d: ' % (text, base)
            want += 'invalid (return code 4)\n' if value is None else 'result %s\n' % arith.format_value(value, base)
            got = out[pos:pos + len(want)]
            if got != want:
                end = out.find('\n', pos)
                print('MISMATCH (-%s, seed %d, base %d)\n  text: %s\n  want: %s\n  got:  %s' %
                      (arith.letter, seed, base, text[:3000], want[len(text) + 2:][:3000].strip(),
                       out[pos + len(text) + 2:end][:3000]))
                return False
            pos += len(want)
        if pos != len(out):
            print('unexpected trailing output: %r' % out[pos:pos + 200])
            return False
        done += len(exprs)
    print('%d %s expressions agree with Python' % (done, arith.__doc__.split()[1]))
    return True


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('evalnum')
    ap.add_argument('--type', default='zqf',
                    help='letters of the types to run: z integers, q rationals, f floats (count expressions each)')
    ap.add_argument('--count', type=int, default=int(os.environ.get('ZRV_EXPR_ORACLE_CASES', '400')))
    ap.add_argument('--seed', type=int, default=int(os.environ.get('ZRV_ORACLE_SEED', '20240611')))
    ap.add_argument('--max-digits', type=int, default=None)
    args = ap.parse_args()
    ok = True
    types = {'z': Integers, 'q': Rationals, 'f': Floats}
    if not args.type or any(letter not in types for letter in args.type):
        ap.error('--type takes the letters z, q and f')
    for letter in args.type:
        arith = types[letter]
        if not run(args.evalnum, arith, args.count, args.seed, args.max_digits or arith.max_digits):
            ok = False
            break
    if not ok:
        sys.exit(1)


if __name__ == '__main__':
    main()
