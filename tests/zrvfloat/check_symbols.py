#!/usr/bin/env python3
"""The dynamic symbols of libzrvfloat.so.

usage: check_symbols.py [--sanitizer-build] LIBZRVFLOAT LIBZRV_A

Exports: exactly the 68 float functions and the default-precision
variable (no C++ symbol, no kernel or support symbol).  Imports: every
undefined symbol is one that the static libzrv defines, or one of the C
library (versioned, or weak).  Dependencies: no C++ runtime and no libzrv.

A sanitizer build links the library against the sanitizer runtimes, which
define the C library's string and stdio functions themselves (so the
library imports them unversioned) and bring the C++ runtime along; there
only the exports are checked.
"""
import subprocess
import sys

FUNCTIONS = '''
set_default_prec get_default_prec init init2 inits clear clears get_prec set_prec set_prec_raw
set set_ui set_si set_d set_z set_q init_set init_set_ui init_set_si init_set_d swap
get_d get_d_2exp get_si get_ui fits_ulong_p fits_slong_p fits_uint_p fits_sint_p fits_ushort_p
fits_sshort_p integer_p size
add add_ui sub sub_ui ui_sub mul mul_ui div div_ui ui_div pow_ui neg abs mul_2exp div_2exp
cmp cmp_d cmp_si cmp_ui cmp_z eq reldiff ceil floor trunc
set_str init_set_str get_str out_str inp_str dump
sqrt sqrt_ui urandomb random2
'''.split()


def symbols(path, dynamic):
    """(binding, section, name) of every symbol readelf lists, any target's ELF."""
    out = subprocess.run(['readelf', '-W', '--dyn-syms' if dynamic else '-s', path],
                         capture_output=True, text=True, check=True).stdout
    rows = []
    for line in out.splitlines():
        parts = line.split()
        # Section symbols (type SECTION, named after their section on some
        # targets) are no exports.
        if len(parts) >= 8 and parts[0].endswith(':') and parts[0][:-1].isdigit() and parts[3] != 'SECTION':
            rows.append((parts[4], parts[6], parts[7]))
    return rows


def main():
    args = sys.argv[1:]
    sanitized = '--sanitizer-build' in args
    so, archive = [a for a in args if a != '--sanitizer-build']
    errors = []
    want = {'__zrvf_' + f for f in FUNCTIONS} | {'__zrv_default_fp_limb_precision'}
    if len(FUNCTIONS) != 68:
        errors.append('the list holds %d functions' % len(FUNCTIONS))
    exported = {name.split('@')[0] for bind, ndx, name in symbols(so, True) if ndx != 'UND' and name}
    for name in sorted(exported - want):
        errors.append('exported but not in the list: ' + name)
    for name in sorted(want - exported):
        errors.append('missing from the exports: ' + name)

    if sanitized:
        for e in errors:
            print(e)
        print('%d exports (sanitizer build: imports not checked), %d problems' % (len(exported), len(errors)))
        return 1 if errors else 0

    provided = {name for bind, ndx, name in symbols(archive, False) if ndx != 'UND' and bind in ('GLOBAL', 'WEAK')}
    for bind, ndx, name in symbols(so, True):
        if ndx != 'UND' or not name:
            continue
        base, _, version = name.partition('@')
        if base in provided or version.startswith('GLIBC_') or bind == 'WEAK':
            continue
        errors.append('imported but not defined by libzrv.a: ' + name)

    dynamic = subprocess.run(['readelf', '-d', so], capture_output=True, text=True, check=True).stdout
    needed = [line.split('[')[1].split(']')[0] for line in dynamic.splitlines() if '(NEEDED)' in line]
    for lib in needed:
        if lib.startswith(('libstdc++', 'libzrv')):
            errors.append('depends on ' + lib)

    for e in errors:
        print(e)
    print('%d exports, %d needed libraries, %d problems' % (len(exported), len(needed), len(errors)))
    return 1 if errors else 0


if __name__ == '__main__':
    sys.exit(main())
