#!/usr/bin/env python3
"""Soak run: the differential oracle over every registered family, at least
a million cases in all (make soak; too long for CI).

Each family (one ops_<family>.py beside oracle.py) runs in three tiers:
  small   operands up to 8 limbs, SMALL_CASES cases per operation per seed,
          for each of the seeds;
  medium  up to 120 limbs (every Toom range, divide-and-conquer division,
          Lehmer GCD), MEDIUM_CASES per operation per seed, first two seeds;
  large   up to 5/4 of the FFT product threshold (read from
          mpn/thresholds.h), LARGE_CASES per operation, first seed only;
          a family whose Python reference is too slow at that size has a
          lower cap in CAPS.
Operands also take one limb, long runs of one-bits and zero-bits and
values next to powers of two at every size (oracle.py's generator).

The tiers run as separate oracle.py processes, JOBS at a time; each prints
"N cases, M mismatches" and the soak adds them up.  Exit status 1 on any
mismatch or failed run.

usage: soak.py DRIVER [--seeds 1,2,3] [--jobs 2] [--scale 1.0] [--families a,b]
"""
import argparse
import concurrent.futures
import glob
import os
import re
import runpy
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SMALL_CASES = 2000
MEDIUM_CASES = 700
LARGE_CASES = 12

# Largest operands (limbs) of the large tier where Python's reference would
# take hours at the FFT size: modular powers (exponents as long as the
# modulus), Jacobi symbols, rationals (Fraction reduces every result).
CAPS = {'powm': 110, 'jacobi': 1500, 'mpq': 2000}


def fft_threshold():
    path = os.path.join(HERE, '..', '..', 'mpn', 'thresholds.h')
    with open(path) as f:
        m = re.search(r'MUL_FFT_MIN\s*=\s*(\d+)', f.read())
    return int(m.group(1))


def families():
    """{family: [operation names]} from the ops_*.py files."""
    sys.path.insert(0, HERE)
    out = {}
    for path in sorted(glob.glob(os.path.join(HERE, 'ops_*.py'))):
        name = os.path.basename(path)[4:-3]
        out[name] = sorted(runpy.run_path(path).get('OPS', {}))
    return out


def run(driver, ops, cases, max_limbs, seed):
    argv = [sys.executable, os.path.join(HERE, 'oracle.py'), driver, '--ops', ','.join(ops), '--cases',
            str(cases), '--max-limbs', str(max_limbs), '--seed', str(seed)]
    start = time.time()
    proc = subprocess.run(argv, capture_output=True, text=True)
    m = re.search(r'(\d+) cases, (\d+) mismatches', proc.stdout)
    done = int(m.group(1)) if m else 0
    bad = int(m.group(2)) if m else -1
    report = '' if (proc.returncode == 0 and bad == 0) else (proc.stdout[-3000:] + proc.stderr[-2000:])
    return done, bad, time.time() - start, report


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('driver')
    ap.add_argument('--seeds', default='1,2,3')
    ap.add_argument('--jobs', type=int, default=2)
    ap.add_argument('--scale', type=float, default=1.0, help='multiplies every case count')
    ap.add_argument('--families', default='', help='comma-separated subset')
    args = ap.parse_args()

    seeds = [int(s) for s in args.seeds.split(',')]
    large = fft_threshold() * 5 // 4
    fams = families()
    if args.families:
        fams = {k: v for k, v in fams.items() if k in args.families.split(',')}
    scaled = lambda n: max(1, int(n * args.scale))

    jobs = []  # (family, tier, ops, cases, max_limbs, seed)
    for fam, ops in fams.items():
        if not ops:
            continue
        for s in seeds:
            jobs.append((fam, 'small', ops, scaled(SMALL_CASES), 8, s))
        for s in seeds[:2]:
            jobs.append((fam, 'medium', ops, scaled(MEDIUM_CASES), 120, s))
        jobs.append((fam, 'large', ops, scaled(LARGE_CASES), min(large, CAPS.get(fam, large)), seeds[0]))
    # Longest first, so the pool ends together.
    jobs.sort(key=lambda j: -j[3] * j[4])

    total = bad = 0
    sizes = {}
    start = time.time()
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        futures = {pool.submit(run, args.driver, j[2], j[3], j[4], j[5]): j for j in jobs}
        for fut in concurrent.futures.as_completed(futures):
            fam, tier, ops, cases, limbs, seed = futures[fut]
            done, mism, secs, report = fut.result()
            total += done
            if mism != 0:
                bad += max(mism, 1)
            sizes[fam] = max(sizes.get(fam, 0), limbs)
            print('%-8s %-6s seed %d: %7d cases up to %5d limbs, %s mismatches, %6.1f s' %
                  (fam, tier, seed, done, limbs, mism if mism >= 0 else 'run failed;', secs), flush=True)
            if report:
                print(report, flush=True)
    print('soak: %d families, %d cases, operands from 1 to %d limbs (FFT threshold %d), seeds %s, '
          '%d mismatches, %.0f s' % (len(fams), total, max(sizes.values()) if sizes else 0, fft_threshold(),
                                     args.seeds, bad, time.time() - start))
    return 1 if bad else 0


if __name__ == '__main__':
    sys.exit(main())
