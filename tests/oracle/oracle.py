#!/usr/bin/env python3
"""Differential oracle: random operations through the driver, checked with
Python's int.

usage: oracle.py DRIVER [--cases N] [--seed S] [--max-limbs L] [--ops a,b,...]

The case count defaults to ZRV_ORACLE_CASES (or 300 per operation); long
runs set ZRV_ORACLE_CASES=20000 and ZRV_ORACLE_MAX_LIMBS=2000; an emulated
run (ZRV_EMULATED, see emulator.py) takes an eighth of the cases.  Operands
mix uniformly random limbs, long runs of one-bits and zero-bits, and values
next to powers of two, so that carries ripple through whole vectors.

Each operation is a (name, kind, reference) entry in OPS; later families
add their own entries.  kind lists the operands: 'z' is an integer, 'u' an
unsigned limb, 's' a signed limb, 'b' a bit count.  The reference returns
the expected integer, or a callable check (lambda got -> bool).
"""
import argparse
import os
import random
import subprocess
import sys

import emulator

B = 1 << 64
MASK = B - 1


def hexs(v):
    return ('-' + format(-v, 'x')) if v < 0 else format(v, 'x')


def sign(v):
    return (v > 0) - (v < 0)


def limbs_of(v):
    v = abs(v)
    return (v.bit_length() + 63) // 64


# ---------------------------------------------------------------- operands
def rand_magnitude(rng, max_limbs):
    n = rng.choice([0, 1, 1, 2, 3, rng.randint(1, max_limbs), rng.randint(1, max_limbs)])
    if n == 0:
        return 0
    style = rng.randrange(6)
    bits = 64 * n
    if style == 0 or style == 1:
        return rng.getrandbits(bits)
    if style == 2:
        # long runs of ones and zeros
        v, pos = 0, 0
        while pos < bits:
            run = rng.randint(1, 200)
            if rng.random() < 0.5:
                v |= ((1 << min(run, bits - pos)) - 1) << pos
            pos += run
        return v
    if style == 3:
        return (1 << rng.randint(0, bits)) + rng.choice([-1, 0, 1])
    if style == 4:
        return (1 << bits) - 1 - rng.getrandbits(rng.randint(0, 64))
    return rng.getrandbits(bits) | (1 << (bits - 1))


def rand_int(rng, max_limbs):
    v = rand_magnitude(rng, max_limbs)
    return -v if rng.random() < 0.5 else v


def rand_limb(rng):
    return rng.choice([0, 1, 2, 3, MASK, MASK - 1, 1 << 63, rng.getrandbits(64), rng.getrandbits(64),
                       rng.getrandbits(rng.randint(1, 64))])


def rand_slimb(rng):
    return rng.choice([0, 1, -1, -(1 << 63), (1 << 63) - 1, rng.getrandbits(63), -rng.getrandbits(63)])


def rand_bits(rng):
    return rng.choice([0, 1, 63, 64, 65, 127, 128, rng.randint(0, 3000)])


GEN = {'z': rand_int, 'u': lambda r, m: rand_limb(r), 's': lambda r, m: rand_slimb(r),
       'b': lambda r, m: rand_bits(r)}


def cmp3(a, b):
    return (a > b) - (a < b)


# ------------------------------------------------------------- operations
# Each ops_<family>.py beside this script defines OPS, a dict
#   name: (operand kinds, reference, aliases allowed)
# and optionally INT_RESULT (operations printing a decimal int) and GEN
# (extra operand kinds).  They are loaded at start.
OPS = {}
INT_RESULT = set()
FAMILY_GEN = {}


def load_families():
    import importlib.util
    import glob
    here = os.path.dirname(os.path.abspath(__file__))
    sys.path.insert(0, here)
    for path in sorted(glob.glob(os.path.join(here, 'ops_*.py'))):
        mod_spec = importlib.util.spec_from_file_location(os.path.basename(path)[:-3], path)
        mod = importlib.util.module_from_spec(mod_spec)
        mod_spec.loader.exec_module(mod)
        # Operation names are global: a family that reused another's would
        # silently replace its reference.  Operand-kind letters belong to
        # the family that defines them in its GEN, so two families may pick
        # the same letter: each is renamed "<family>:<letter>" (see
        # resolve_kinds).
        family = os.path.basename(path)[4:-3]
        ops = getattr(mod, 'OPS', {})
        clash = sorted(set(ops) & set(OPS))
        if clash:
            sys.exit('oracle: OPS of %s already defined by another family: %s'
                     % (os.path.basename(path), ', '.join(clash)))
        own = getattr(mod, 'GEN', {})
        shadow = sorted(set(own) & set(GEN))
        if shadow:
            sys.exit('oracle: GEN of %s redefines a shared operand kind: %s'
                     % (os.path.basename(path), ', '.join(shadow)))
        for name, entry in ops.items():
            OPS[name] = (family,) + tuple(entry)
        INT_RESULT.update(getattr(mod, 'INT_RESULT', set()))
        FAMILY_GEN[family] = own
    resolve_kinds()


def resolve_kinds():
    """Rewrites every operation's kinds as keys of GEN: a letter of the
    operation's own family first, then a shared letter of this script, then
    the one other family that defines it (two would be ambiguous)."""
    for family, own in FAMILY_GEN.items():
        GEN.update({family + ':' + k: g for k, g in own.items()})
    for name, (family, kinds, ref, aliases) in OPS.items():
        keys = []
        for k in kinds:
            if k in FAMILY_GEN[family]:
                keys.append(family + ':' + k)
            elif k in GEN:
                keys.append(k)
            else:
                owners = [f for f, own in FAMILY_GEN.items() if k in own]
                if len(owners) != 1:
                    sys.exit('oracle: operand kind %r of %s is defined by %s'
                             % (k, name, ', '.join(owners) or 'no family'))
                keys.append(owners[0] + ':' + k)
        OPS[name] = (tuple(keys), ref, aliases)


# Alias semantics in the driver: '@a' destination is the first operand,
# '@b' the second, '@ab' both integer operands are one record (so the
# second operand's value equals the first).


def fmt_operand(kind, v):
    return hexs(v)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('driver')
    ap.add_argument('--cases', type=int, default=int(os.environ.get('ZRV_ORACLE_CASES', '300')))
    ap.add_argument('--seed', type=int, default=int(os.environ.get('ZRV_ORACLE_SEED', '12345')))
    ap.add_argument('--max-limbs', type=int, default=int(os.environ.get('ZRV_ORACLE_MAX_LIMBS', '40')))
    ap.add_argument('--ops', default=os.environ.get('ZRV_ORACLE_OPS', ''))
    args = ap.parse_args()
    args.cases = emulator.scaled(args.cases, 8)
    load_families()

    rng = random.Random(args.seed)
    names = [n for n in OPS if not args.ops or n in args.ops.split(',')]
    lines, expect = [], []
    for name in names:
        kinds, ref, aliases = OPS[name]
        for _ in range(args.cases):
            vals = [GEN[k](rng, args.max_limbs) for k in kinds]
            alias = rng.choice([''] + aliases) if aliases and rng.random() < 0.4 else ''
            if alias == 'ab':
                zi = [i for i, k in enumerate(kinds) if k == 'z']
                vals[zi[1]] = vals[zi[0]]
            tag = name + ('@' + alias if alias else '')
            lines.append(tag + ' ' + ' '.join(fmt_operand(k, v) for k, v in zip(kinds, vals)))
            expect.append(ref(*vals))

    proc = subprocess.run(emulator.command(args.driver), input='\n'.join(lines) + '\n', capture_output=True, text=True)
    if proc.returncode != 0:
        print('driver failed with status', proc.returncode, proc.stderr[-2000:])
        return 1
    got = proc.stdout.split('\n')
    bad = 0
    for i, (line, exp) in enumerate(zip(lines, expect)):
        g = got[i] if i < len(got) else '<missing>'
        base = line.split()[0].split('@')[0]
        if callable(exp):
            ok = exp(g)
        elif base in INT_RESULT:
            ok = g == str(exp)
        else:
            ok = g == hexs(exp)
        if not ok:
            bad += 1
            if bad <= 10:
                print('MISMATCH:', line[:400])
                print('   got     ', g[:400])
                shown = '<check>' if callable(exp) else str(exp) if base in INT_RESULT else hexs(exp)
                print('   expected', shown[:400])
    print(f'{len(lines)} cases, {bad} mismatches')
    return 1 if bad else 0

if __name__ == '__main__':
    sys.exit(main())
