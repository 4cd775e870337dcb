#!/usr/bin/env python3
"""Malformed and extreme expression texts must never crash evalnum.

Integer (-z) and rational (-q) batches alternate at random.

Texts: random strings over every printable character and the blanks,
mutations of valid expressions (characters deleted, repeated, swapped,
inserted), runs of tokens (thousands of nested or unbalanced parentheses,
of prefix operators, of function names and commas), very long literals in
several bases, and every option and base.  Each batch runs in one process;
the checks are:
  - the process is never killed by a signal and prints nothing unexpected
    on standard error (no sanitizer report, no assertion);
  - exit status 0, or 2 with exactly the one line naming a division by
    zero, a root of a negative number or an aborted evaluation (after the
    library's overflow line) and its expression (the run then continues
    after that text);
  - every text gets one output line, "result <digits>" (integers),
    "result <digits>" or "result <digits>/<digits>" (rationals), or
    "invalid (return code 1..4)", under its own heading.

usage: evalnum_fuzz.py path/to/evalnum [--count N] [--seed S]
ZRV_FUZZ_CASES and ZRV_ORACLE_SEED override the defaults.
"""

import argparse
import os
import random
import re
import string
import subprocess
import sys

import emulator

PRINTABLE = ''.join(chr(c) for c in range(32, 127)) + '\t\n'
TOKENS = ['+', '-', '*', '/', '%', '<<', '>>', '<', '<=', '>', '>=', '==', '!=', '&', '^', '|', '&&',
          '||', '?', ':', '(', ')', ',', '$', '~', '!', '**', 'a', 'b', 'c', '$a', '$z', '0', '1', '7',
          '0x', '0b', '0x1f', '123456789', 'gcd', 'lcm', 'max', 'min', 'abs', 'cmp', 'cmpabs',
          'invert', 'tstbit', 'setbit', 'clrbit', 'scan0', 'scan1', 'popcount', 'hamdist', 'sgn',
          'even_p', 'odd_p', 'divisible_p', 'congruent_p', ' ', 'fac', 'sqrt', 'powm', 'root', 'num',
          'den', '/0', '1/', '/-', 'bin', 'fib', 'lucnum', 'jacobi', 'kronecker', 'perfect_power_p',
          'perfect_square_p', '**-', '(-8, 2)', '(2**1000)']
VALID = ['gcd(a,b)*3', '1 ? 4+5 : 6+7', '-256 >> 4', 'max(1, 9, 2)', 'lcm(12, 18, 30) % 7',
         'invert(3, 7) + setbit(0, 70)', '(a<<100) / (b+1) - ~a', 'congruent_p(7,1,3) || !0',
         'scan1(1<<200, 0) ^ popcount(-1)', 'cmpabs(-5, 3) & hamdist(5, 3)', '1/3+1/6',
         'num(5/9)*den(a/b)', '(1/2 << 3) >> 5', 'max(1/2, 2/3) - min(-1/3, 0)',
         'cmp(1/3, 1/2) ? a/b : b/a', '1/2 == 2/4 && 1/3 != 1/4', '-7/-14 + 1/(2-3)',
         'fac(20) / 7 + 3', 'bin(30, 7) - b', 'fib(90) % 1000', 'lucnum(40) - a', 'fib(-1) + 1',
         'powm(a, b, 1000) + root(a, 5)', 'sqrt(a+b) + jacobi(a, 7) - kronecker(b, -8)',
         'perfect_power_p(3**7) + perfect_square_p(b)', '(a/b)**3 - 1/2', 'fac(a) + root(-8, 2)']


def random_text(rng):
    n = int(rng.expovariate(1 / 40)) + 1
    return ''.join(rng.choice(PRINTABLE) for _ in range(n))


def token_soup(rng):
    n = rng.randint(1, 60)
    return ''.join(rng.choice(TOKENS) for _ in range(n))


def mutate(rng, text):
    t = list(text)
    for _ in range(rng.randint(1, 4)):
        op = rng.randrange(4)
        i = rng.randrange(len(t) + 1)
        if op == 0 and t:
            del t[min(i, len(t) - 1)]
        elif op == 1:
            t.insert(i, rng.choice(PRINTABLE))
        elif op == 2 and t:
            j = min(i, len(t) - 1)
            t[j:j] = t[j:j + rng.randint(1, 5)] * rng.randint(1, 20)
        elif len(t) > 1:
            j = rng.randrange(len(t) - 1)
            t[j], t[j + 1] = t[j + 1], t[j]
    return ''.join(t)


def extreme(rng):
    k = rng.randint(1000, 8000)
    choices = [
        '(' * k + '1' + ')' * k,
        '(' * k + '1' + ')' * (k - 1),
        '(' * (k - 1) + '1' + ')' * k,
        ')' * k + '(' * k,
        '-' * k + '1',
        '~' * k + 'a',
        '!' * k + '0',
        '-~!' * (k // 3) + 'b',
        'gcd(' * k + '1' + ')' * k,
        'max(' * (k // 4) + '1',
        'gcd(1' + ',2' * k + ')',
        '1' + '+1' * k,
        '1' + '*2' * (k // 4),
        '1?' * k + '1',
        '1?2:' * k + '3',
        '$' * k,
        ',' * k,
        rng.choice('123456789') + ''.join(rng.choice(string.digits) for _ in range(rng.randint(1000, 20000))),
        '0x' + ''.join(rng.choice(string.digits) for _ in range(rng.randint(1000, 20000))),
        '0b' + ''.join(rng.choice('01') for _ in range(rng.randint(1000, 20000))),
        '0' + ''.join(rng.choice('01234567') for _ in range(rng.randint(1000, 20000))),
        '9' * rng.randint(1000, 20000) + '!',
        ' ' * k,
        '1<<' * 5 + '1',
    ]
    return rng.choice(choices)


def make_text(rng):
    r = rng.random()
    if r < 0.35:
        return random_text(rng)
    if r < 0.6:
        return token_soup(rng)
    if r < 0.9:
        return mutate(rng, rng.choice(VALID))
    return extreme(rng)


# A shift by a literal count of more than four digits can ask for a value of
# gigabytes: a legitimate result that no machine running the tests should
# be made to hold.  Such texts are not run: "<<" in integers (">>" only
# shrinks them), both shifts in rationals (">>" grows the denominator).
LONG_SHIFT = {
    'z': re.compile(r'<<[\s(]*[0-9A-Za-z]{5}'),
    'q': re.compile(r'(<<|>>)[\s(]*[0-9A-Za-z]{5}'),
}

# Powers, factorials, binomials and Fibonacci and Lucas numbers grow as
# fast as the user asks: 9**9**9 or fac(1<<30) are legitimate requests
# for hours of work.  A text is run with at most one of them, and then
# only when it holds no shift, no product and no literal of four or more
# characters (names of the table aside); anything larger fails with code 4
# or ends with the library's overflow report, which the other texts
# exercise.
GROWING = re.compile(r'\*\*|fac|fib|lucnum|bin')
NAMES = re.compile(r'[a-z_]*(?:gcd|lcm|max|min|abs|cmp|cmpabs|invert|tstbit|setbit|clrbit|scan[01]|popcount'
                   r'|hamdist|sgn|even_p|odd_p|divisible_p|congruent_p|fac|sqrt|powm|root|num|den|bin|fib'
                   r'|lucnum|jacobi|kronecker|perfect_power_p|perfect_square_p)[a-z_]*')


def too_costly(text):
    growing = GROWING.findall(text)
    if not growing:
        return False
    if len(growing) > 1 or '<<' in text or '>>' in text or re.search(r'(?<!\*)\*(?!\*)', text):
        return True
    return re.search(r'[0-9A-Za-z]{4}', NAMES.sub(' ', text)) is not None


LINE = {
    'z': re.compile(r'(result -?[0-9A-Za-z]+|invalid \(return code [1-4]\))\n'),
    'q': re.compile(r'(result -?[0-9A-Za-z]+(/[0-9A-Za-z]+)?|invalid \(return code [1-4]\))\n'),
}


def check_batch(evalnum, option_args, kind, base, texts):
    """Runs the texts, restarting after a text that divides by zero."""
    start = 0
    while start < len(texts):
        rest = texts[start:]
        proc = subprocess.run(emulator.command(evalnum) + option_args + ['--'] + rest, capture_output=True)
        err = proc.stderr.decode('utf-8', 'replace')
        out = proc.stdout.decode('utf-8', 'replace')
        if proc.returncode < 0:
            return 'killed by signal %d' % -proc.returncode
        stopped = None
        if proc.returncode == 2:
            m = re.fullmatch(r'(?:zrv: overflow in mpz type\n(?=evalnum: evaluation aborted))?'
                             r'evalnum: (?:division by zero|root of a negative number|evaluation aborted) in "(.*)"\n',
                             err, re.S)
            if not m:
                return 'status 2 with stderr %r' % err[:2000]
            stopped = m.group(1)
        elif proc.returncode != 0 or err:
            return 'status %d, stderr %r' % (proc.returncode, err[:2000])
        pos = 0
        for i, text in enumerate(rest):
            if stopped is not None and text == stopped and pos == len(out):
                start += i + 1
                break
            head = '"%s" base %d: ' % (text, base)
            if out[pos:pos + len(head)] != head:
                return 'missing heading for %r at offset %d: %r' % (text[:200], pos, out[pos:pos + 200])
            pos += len(head)
            m = LINE[kind].match(out, pos)
            if not m:
                return 'bad line for %r: %r' % (text[:200], out[pos:pos + 200])
            pos = m.end()
        else:
            if stopped is not None:
                return 'stop reported for a text that printed a line: %r' % stopped[:200]
            if pos != len(out):
                return 'trailing output %r' % out[pos:pos + 200]
            start = len(texts)
    return None


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('evalnum')
    ap.add_argument('--count', type=int, default=int(os.environ.get('ZRV_FUZZ_CASES', '1500')))
    ap.add_argument('--seed', type=int, default=int(os.environ.get('ZRV_ORACLE_SEED', '777')))
    args = ap.parse_args()
    rng = random.Random(args.seed)

    done = 0
    while done < args.count:
        base = rng.choice([0, 0, 0, 10, 16, 2, 36, 62, -16, 1])
        kind = rng.choice('zq')
        option_args = ['-%sb%d' % (kind, base)] if rng.random() < 0.5 else ['-b', str(base), '-' + kind]
        texts = []
        size = 0
        while len(texts) < 100 and size < 400000 and done + len(texts) < args.count:
            t = make_text(rng).replace('\0', '')
            if LONG_SHIFT[kind].search(t) or too_costly(t):
                continue
            texts.append(t)
            size += len(t)
        problem = check_batch(args.evalnum, option_args, kind, base, texts)
        if problem:
            print('FAIL (seed %d, options %s): %s' % (args.seed, ' '.join(option_args), problem))
            sys.exit(1)
        done += len(texts)
    print('%d texts handled without a crash' % done)


if __name__ == '__main__':
    main()
