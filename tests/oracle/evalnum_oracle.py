#!/usr/bin/env python3
"""Random integer expressions, evaluated by evalnum and by Python.

Each expression is a random tree over
    + - * / % << >> & | ^ ~ ! < <= > >= == != && || ?: max min gcd lcm abs
with operands from one digit to thousands of digits (uniform digits, and
values next to powers of two, where carries and borrows run the whole
length).  The text is written with the fewest parentheses that the
operator table's precedence and associativity allow, so the parser's
grouping is checked as well as the arithmetic, and blanks are sprinkled
between tokens.  Python evaluates the tree with the table's semantics:
"/" and "%" truncate toward zero, ">>" is the truncating quotient by a
power of two, a shift count outside 0 .. 2^64-1 makes the whole
expression fail with return code 4, gcd and lcm of one argument return it
unchanged.  Half of the runs use base 16 (hexadecimal literals, $a and $b
for the variables, hexadecimal output).

usage: evalnum_oracle.py path/to/evalnum [--count N] [--seed S] [--max-digits D]
ZRV_EXPR_ORACLE_CASES and ZRV_ORACLE_SEED override the defaults.
"""

import argparse
import math
import os
import random
import subprocess
import sys

if hasattr(sys, 'set_int_max_str_digits'):
    sys.set_int_max_str_digits(0)   # results reach tens of thousands of digits

A, B = 55, 99
ULONG_MAX = (1 << 64) - 1


class RangeFail(Exception):
    """A shift count that is not an unsigned long: result code 4."""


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


# Binary operators: name -> (precedence, Python function).  All associate
# to the left.
BINARY = {
    '*': (200, lambda x, y: x * y),
    '/': (200, tdiv),
    '%': (200, tmod),
    '+': (190, lambda x, y: x + y),
    '-': (190, lambda x, y: x - y),
    '<<': (180, shl),
    '>>': (180, shr),
    '<': (170, lambda x, y: int(x < y)),
    '<=': (170, lambda x, y: int(x <= y)),
    '>': (170, lambda x, y: int(x > y)),
    '>=': (170, lambda x, y: int(x >= y)),
    '==': (160, lambda x, y: int(x == y)),
    '!=': (160, lambda x, y: int(x != y)),
    '&': (150, lambda x, y: x & y),
    '^': (140, lambda x, y: x ^ y),
    '|': (130, lambda x, y: x | y),
    '&&': (120, lambda x, y: int(x != 0 and y != 0)),
    '||': (110, lambda x, y: int(x != 0 or y != 0)),
}
PREFIX = {
    '-': lambda x: -x,
    '~': lambda x: ~x,
    '!': lambda x: int(x == 0),
}
FUNCS = {
    'max': max_fold,
    'min': min_fold,
    'gcd': gcd_fold,
    'lcm': lcm_fold,
    'abs': None,  # one argument
}
PREC_PREFIX = 210
PREC_ATOM = 1000
PREC_COND = 100


# Tree nodes: ('lit', value, text) ('var', value, text) ('pre', op, child)
# ('bin', op, left, right) ('fn', name, [args]) ('cond', c, x, y)

def evaluate(node):
    kind = node[0]
    if kind in ('lit', 'var'):
        return node[1]
    if kind == 'pre':
        return PREFIX[node[1]](evaluate(node[2]))
    if kind == 'bin':
        x = evaluate(node[2])
        y = evaluate(node[3])
        return BINARY[node[1]][1](x, y)
    if kind == 'fn':
        args = [evaluate(a) for a in node[2]]
        if node[1] == 'abs':
            return abs(args[0])
        return FUNCS[node[1]](args)
    if kind == 'cond':
        c = evaluate(node[1])
        x = evaluate(node[2])  # both branches are evaluated
        y = evaluate(node[3])
        return x if c != 0 else y
    raise ValueError(kind)


def prec(node):
    kind = node[0]
    if kind == 'bin':
        return BINARY[node[1]][0]
    if kind == 'pre':
        return PREC_PREFIX
    if kind == 'cond':
        return PREC_COND
    return PREC_ATOM


class Writer:
    def __init__(self, rng, base):
        self.rng = rng
        self.base = base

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
            if prec(child) < PREC_PREFIX:
                inner = self.paren(inner)
            return node[1] + g() + inner
        if kind == 'bin':
            p = BINARY[node[1]][0]
            left, right = node[2], node[3]
            lt, rt = self.text(left), self.text(right)
            if prec(left) < p:
                lt = self.paren(lt)
            if prec(right) <= p:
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
                if prec(child) <= PREC_COND + 1:
                    t = self.paren(t)
                parts.append(t)
            return parts[0] + g() + '?' + g() + parts[1] + g() + ':' + g() + parts[2]
        raise ValueError(kind)


class Generator:
    def __init__(self, rng, base, max_digits):
        self.rng = rng
        self.base = base
        self.max_digits = max_digits

    def literal_value(self):
        rng = self.rng
        r = rng.random()
        if r < 0.3:
            return rng.randrange(0, 300)
        bits = int(math.exp(rng.uniform(math.log(4), math.log(self.max_digits * 3.33))))
        if r < 0.55:  # next to a power of two: long runs of ones or zeros
            return (1 << bits) + rng.choice([-1, 0, 1, -(1 << rng.randrange(bits))])
        return rng.getrandbits(bits)

    def literal(self):
        v = self.literal_value()
        if self.base == 16:
            t = format(v, 'x')
            if self.rng.random() < 0.3:
                t = t.upper()
            return ('lit', v, t)
        r = self.rng.random()
        if r < 0.05 and v > 0:
            return ('lit', v, '0' + format(v, 'o'))   # octal in base 0
        if r < 0.10:
            return ('lit', v, '0b' + format(v, 'b'))
        return ('lit', v, str(v))

    def variable(self):
        name, value = self.rng.choice([('a', A), ('b', B)])
        if self.base == 16 or self.rng.random() < 0.3:
            return ('var', value, '$' + name)
        return ('var', value, name)

    def shift_count(self):
        rng = self.rng
        r = rng.random()
        if r < 0.03:
            v = -rng.randrange(1, 5)                 # not an unsigned long
        elif r < 0.05:
            v = (1 << 64) + rng.randrange(3)         # too large
        else:
            v = rng.randrange(0, 300)
        text = format(v, 'x') if self.base == 16 else str(v)
        if v < 0:
            return ('pre', '-', ('lit', -v, text[1:]))
        return ('lit', v, text)

    def node(self, depth):
        rng = self.rng
        if depth <= 0 or rng.random() < 0.2:
            return self.variable() if rng.random() < 0.15 else self.literal()
        r = rng.random()
        if r < 0.55:
            op = rng.choice(list(BINARY))
            left = self.node(depth - 1)
            right = self.shift_count() if op in ('<<', '>>') else self.node(depth - 1)
            return ('bin', op, left, right)
        if r < 0.7:
            return ('pre', rng.choice(list(PREFIX)), self.node(depth - 1))
        if r < 0.9:
            name = rng.choice(list(FUNCS))
            count = 1 if name == 'abs' else rng.randint(1, 4)
            return ('fn', name, [self.node(depth - 1) for _ in range(count)])
        return ('cond', self.node(depth - 1), self.node(depth - 1), self.node(depth - 1))

    def expression(self):
        """A tree without a zero divisor anywhere, with its text and value."""
        while True:
            tree = self.node(self.rng.randint(1, 5))
            try:
                value = evaluate(tree)
            except DivZero:
                continue
            except RangeFail:
                value = None
            text = Writer(self.rng, self.base).text(tree)
            if len(text) > 100000:   # keep each argument well below the system limit
                continue
            return text, value


def format_value(v, base):
    if base == 16:
        return ('-' if v < 0 else '') + format(abs(v), 'x')
    return str(v)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('evalnum')
    ap.add_argument('--count', type=int, default=int(os.environ.get('ZRV_EXPR_ORACLE_CASES', '400')))
    ap.add_argument('--seed', type=int, default=int(os.environ.get('ZRV_ORACLE_SEED', '20240611')))
    ap.add_argument('--max-digits', type=int, default=3000)
    args = ap.parse_args()

    rng = random.Random(args.seed)
    failures = 0
    done = 0
    batch = 40
    while done < args.count:
        base = rng.choice([0, 16])
        gen = Generator(rng, base, args.max_digits)
        exprs = [gen.expression() for _ in range(min(batch, args.count - done))]
        argv = [args.evalnum, '-b%d' % base, '--'] + [t for t, _ in exprs]
        proc = subprocess.run(argv, capture_output=True)
        out = proc.stdout.decode('ascii', 'replace')
        if proc.returncode != 0 or proc.stderr:
            print('evalnum exited with %d, stderr: %s' % (proc.returncode, proc.stderr.decode()[:2000]))
            failures += 1
            break
        pos = 0
        for text, value in exprs:
            want = '"%s" base %d: ' % (text, base)
            want += 'invalid (return code 4)\n' if value is None else 'result %s\n' % format_value(value, base)
            got = out[pos:pos + len(want)]
            if got != want:
                end = out.find('\n', pos)
                print('MISMATCH (seed %d, base %d)\n  text: %s\n  want: %s\n  got:  %s' %
                      (args.seed, base, text[:3000], want[len(text) + 2:][:3000].strip(),
                       out[pos + len(text) + 2:end][:3000]))
                failures += 1
                break
            pos += len(want)
        else:
            if pos != len(out):
                print('unexpected trailing output: %r' % out[pos:pos + 200])
                failures += 1
        if failures:
            break
        done += len(exprs)

    if failures:
        sys.exit(1)
    print('%d expressions agree with Python' % done)


if __name__ == '__main__':
    main()
