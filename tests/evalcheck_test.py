#!/usr/bin/env python3
"""The evalcheck program, run as a separate process.

- A plain run prints nothing and exits with 0; so does a run with
  ZRV_CHECK_RANDOMIZE set, after its seed line.
- A verbose run (any argument) echoes every expression before it is
  evaluated: the integer rows first (integer-only, fraction, square-root,
  common), then the rational rows (rational-only, fraction, common), then
  the float rows (square-root, common, float-only); each run in the
  table's order.
- A test build of the same program with one fault planted
  (EVALCHECK_FAULT) shows that the checks bite: a wrong expected value, an
  unexpected result code, an unexpected success and an unparsable expected
  value each print their exact report and abort, and a block that is never
  released fails the run through the harness's leak check.

usage: evalcheck_test.py path/to/evalcheck path/to/evalcheck_faulty
"""

import os
import signal
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), 'oracle'))
import emulator  # noqa: E402

failures = []


def run(program, args=(), env_extra=None):
    env = dict(os.environ)
    env.pop('ZRV_CHECK_RANDOMIZE', None)
    env.pop('EVALCHECK_FAULT', None)
    env.update(env_extra or {})
    proc = subprocess.run(emulator.command(program) + list(args), capture_output=True, env=env, timeout=300)
    return proc.stdout.decode('ascii', 'replace'), proc.stderr.decode('ascii', 'replace'), proc.returncode


def expect(what, got, want):
    if got != want:
        failures.append('%s:\n  got:  %r\n  want: %r' % (what, got, want))


ABORTED = -signal.SIGABRT


def main():
    evalcheck, faulty = sys.argv[1], sys.argv[2]

    out, err, status = run(evalcheck)
    expect('plain run: stdout', out, '')
    expect('plain run: stderr', err, '')
    expect('plain run: status', status, 0)

    out, err, status = run(evalcheck, env_extra={'ZRV_CHECK_RANDOMIZE': '0x10'})
    expect('seeded run: stdout', out, 'Re-seeding with ZRV_CHECK_RANDOMIZE=16\n')
    expect('seeded run: status', status, 0)

    # Verbose: one echo line per row, grouped by number type in run order.
    out, err, status = run(evalcheck, ['-v'])
    expect('verbose run: status', status, 0)
    expect('verbose run: stderr', err, '')
    lines = out.split('\n')
    expect('verbose run: ends with a newline', lines[-1], '')
    lines = lines[:-1]
    kinds = [line.split(' ', 1)[0] for line in lines]
    for line in lines:
        if not (line.split(' ', 1)[0] in ('mpz_expr', 'mpq_expr', 'mpf_expr') and line.endswith('"')
                and ' "' in line):
            failures.append('verbose run: unexpected line %r' % line)
            break
    runs = [k for i, k in enumerate(kinds) if i == 0 or kinds[i - 1] != k]
    expect('verbose run: runs in order', runs, ['mpz_expr', 'mpq_expr', 'mpf_expr'])
    by_kind = {k: [line.split(' ', 1)[1] for line in lines if line.startswith(k + ' ')]
               for k in ('mpz_expr', 'mpq_expr', 'mpf_expr')}
    z, q, f = by_kind['mpz_expr'], by_kind['mpq_expr'], by_kind['mpf_expr']
    # integer-only (32), fraction (1), square-root (4), common (59)
    expect('integer rows', len(z), 96)
    expect('first integer row', z[:1], ['"divisible_p(333,3)"'])
    expect('integer fraction row', z[32:34], ['"1.2"', '"sqrt ( 49 )"'])
    expect('integer common rows start', z[37:38], ['""'])
    expect('last integer row', z[-1:], ['"' + '-' * 52 + '1"'])
    # rational-only (3), fraction (1), common (59)
    expect('rational rows', len(q), 63)
    expect('rational rows start', q[:4], ['"(1/2 + 1/3 + 1/4 + 1/5 + 1/6)*20"', '"num(5/9)"', '"den(5/9)"', '"1.2"'])
    expect('rational common rows', q[4:], z[37:])
    # square-root (4), common (59), float-only (33); no fraction row
    expect('float rows', len(f), 96)
    expect('float rows start', f[:4], z[33:37])
    expect('float common rows', f[4:63], z[37:])
    expect('float-only rows', (f[63:64], f[-1:]), (['"1@10"'], ['"trunc(-1.5)"']))

    # Planted faults: the exact report, then abort.
    faults = [
        ('int-value', 'mpz_expr wrong result\n   got  3\n   want 4\n   base 10\n   expr "1+2"\n   want "4"\n', ''),
        ('int-code', 'mpz_expr failed unexpectedly\n   return value 3\n   base 0\n   expr "1+"\n   want "3"\n', ''),
        ('int-success', 'mpz_expr wrong return value, got 0, expected failure\n   base 10\n   expr "123"\n', ''),
        ('int-parse', 'Cannot parse wanted value string\n   base 10\n   expr "1+2"\n   want "3x"\n', ''),
        ('q-value', 'mpq_expr wrong result\n   got  5\n   want 6\n   base 0\n   expr "num(5/9)"\n   want "6"\n', ''),
        ('f-value', 'mpf_expr wrong result\n   got  0.1e1\n   want 0.2e1\n   base 0\n   expr "floor(1.5)"\n'
         '   want "2"\n', ''),
        ('leak', '', 'tests_memory_end(): not all memory freed\n    1 blocks remaining\n'),
    ]
    for name, want_out, want_err in faults:
        out, err, status = run(faulty, env_extra={'EVALCHECK_FAULT': name})
        expect('fault %s: stdout' % name, out, want_out)
        expect('fault %s: stderr' % name, err, want_err)
        expect('fault %s: status' % name, status, ABORTED)
    # Without a fault the test build passes like the program.
    expect('test build without a fault', run(faulty), ('', '', 0))

    if failures:
        print('\n'.join(failures))
        sys.exit(1)
    print('evalcheck passes, echoes its table in order, and fails on every planted fault')


if __name__ == '__main__':
    main()
