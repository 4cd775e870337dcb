"""Oracle entries for the formatted-output family: the library's integer
conversions (Z, Q, N with d i u o x X) and float conversions (F with f e E
g G a A) modelled rule by rule in Python.

A conversion is read character by character: "+" and " " set the sign
character, "-" left alignment, "#" the base prefix for non-zero values;
"0" pads with zeros and turns right alignment into internal padding
(while digits go to the width) or sets the precision to 0 (after "."),
digits set the width or the precision, "." starts the precision (alone it
means all digits), "*" takes an int (a negative width aligns left, a
negative precision counts as 0).  Left alignment always pads with spaces.
The value's digits (sign, then digits, "/" and the denominator for a
rational) are laid out as
    [right pad] sign prefix zeros [internal pad] digits [left pad]
with zeros up to the precision, a prefix "0x", "0X" or "0" (also before a
rational's denominator), nothing for a zero with precision 0.

A float's digits are those of mpf_get_str for the number of digits the
style asks for (its leading digits, rounded half up on the next one);
fixed style rounds that digit string once more at the precision.  The
layout rules are stated at ref_f.

Operand kinds added here:
  'S'  a conversion without its type letter (flags, width, precision, any
       order now and then, "*" fields with their values)
  'V'  a canonical rational, travelling as numerator and denominator
  'I'  a small count of high zero limbs for the N conversion
  'R'  a float record as the float family draws them (mostly exponents a
       few limbs from 0, some of +-2^40 limbs)
  'T'  a float conversion without its type letter
"""
import sys
from fractions import Fraction

from oracle import hexs, rand_int, rand_magnitude
from ops_mpf import B, m_get_str, rand_float, significant_digits
from ops_str import D62, LOWER

if hasattr(sys, 'set_int_max_str_digits'):
    sys.set_int_max_str_digits(0)

INT_CONVERSIONS = 'diuoxX'


class ConvSpec:
    """Conversion text (type letter left out) and the values of its stars."""

    def __init__(self, text, stars):
        self.text, self.stars = text, stars

    def __lt__(self, other):
        return False

    def __format__(self, format_spec):
        return ''.join(['_' if c == ' ' else c for c in self.text]) + ''.join(',%d' % v for v in self.stars)


class RationalParts:
    def __init__(self, value):
        self.value = value

    def __lt__(self, other):
        return False

    def __format__(self, format_spec):
        return hexs(self.value.numerator) + ' ' + hexs(self.value.denominator)


def rand_spec(rng, max_limbs):
    stars = []
    parts = []
    for _ in range(rng.choice([0, 0, 1, 1, 2, 3])):
        parts.append(rng.choice('+ -#0'))
    if rng.random() < 0.6:
        if rng.random() < 0.2:
            parts.append('*')
            stars.append(rng.randint(-40, 40))
        else:
            parts.append(str(rng.choice([1, 2, 5, 9, 10, 17, 30, rng.randint(1, 120)])))
    if rng.random() < 0.5:
        parts.append('.')
        r = rng.random()
        if r < 0.2:
            parts.append('*')
            stars.append(rng.randint(-5, 60))
        elif r < 0.85:
            parts.append(str(rng.choice([0, 0, 1, 3, 8, 20, rng.randint(0, 90)])))
        if rng.random() < 0.1:
            parts.append(rng.choice('0-+ #'))  # a flag after the precision
    conv = rng.choice(INT_CONVERSIONS)
    return ConvSpec(''.join(parts) + conv, stars)


def rand_rational(rng, max_limbs):
    den = rand_magnitude(rng, max(1, max_limbs // 2)) or 1
    num = rand_int(rng, max(1, max_limbs // 2))
    if rng.random() < 0.1:
        num = 0
    return RationalParts(Fraction(num, den))



def digits(v, radix):
    """Digits of |v| in 8, 10 or 16 (upper case for -16)."""
    v = abs(v)
    if radix == 10:
        return str(v)
    return format(v, {8: 'o', 16: 'x', -16: 'X'}[radix])


INT_MAX = (1 << 31) - 1


class Conv:
    """The parameters that the characters of a conversion set."""

    def __init__(self, fspec):
        self.sign, self.align, self.prefix_rule, self.pad = '', 'right', 'no', ' '
        self.width, self.prec, self.have_prec = 0, 6, False
        stars = list(fspec.stars)
        body, self.conv = fspec.text[:-1], fspec.text[-1]
        to_prec = False
        i = 0
        while i < len(body):
            c = body[i]
            if c in '+ ':
                self.sign = c
            elif c == '-':
                self.align = 'left'
            elif c == '#':
                self.prefix_rule = 'nonzero'
            elif c == '0':
                if to_prec:
                    self.prec = 0
                else:
                    self.pad = '0'
                    if self.align == 'right':
                        self.align = 'internal'
            elif c.isdigit():
                j = i
                while j < len(body) and body[j].isdigit():
                    j += 1
                if to_prec:
                    self.prec = int(body[i:j])
                else:
                    self.width = int(body[i:j])
                i = j
                continue
            elif c == '.':
                self.have_prec, self.prec, to_prec = True, -1, True
            elif c == '*':
                v = stars.pop(0)
                if to_prec:
                    self.prec = max(v, 0)
                elif v < 0:
                    self.align, self.width = 'left', -v
                else:
                    self.width = v
            i += 1
        if self.align == 'left':
            self.pad = ' '

    def field(self, sign, prefix, body):
        """[right pad] sign prefix [internal pad] body [left pad] as the
        driver prints it, "<length>:<text>", or "-1:" beyond INT_MAX.  The
        body parts are texts or (character, count) runs, which may be far
        too long to build."""
        used = len(sign) + len(prefix) + sum(p[1] if isinstance(p, tuple) else len(p) for p in body)
        fill = max(self.width - used, 0)
        if used + fill > INT_MAX:
            return '-1:'
        fill = self.pad * fill
        text = ''.join(p[0] * p[1] if isinstance(p, tuple) else p for p in body)
        out = (fill if self.align == 'right' else '') + sign + prefix + \
              (fill if self.align == 'internal' else '') + text + (fill if self.align == 'left' else '')
        return '%d:%s' % (len(out), out)


def layout(fspec, text):
    """The conversion fspec applied to the digit string text."""
    c = Conv(fspec)
    prec = c.prec if c.have_prec else -1
    radix = {'o': 8, 'x': 16, 'X': -16}.get(c.conv, 10)
    sign = c.sign
    if text.startswith('-'):
        sign, text = '-', text[1:]
    if text == '0' and prec == 0:
        text = ''
    prefix = {16: '0x', -16: '0X', 8: '0'}.get(radix, '') if c.prefix_rule != 'no' else ''
    if text == '' or text.startswith('0'):
        prefix = ''  # no prefix for zero under "#"
    num, slash, den = text.partition('/')
    zeros = '0' * max(prec - len(text), 0)
    return c.field(sign, prefix, [zeros, num + slash + prefix + den if slash else text])


def radix_of(fspec):
    return {'o': 8, 'x': 16, 'X': -16}.get(fspec.text[-1], 10)


def int_text(v, fspec):
    return ('-' if v < 0 else '') + digits(v, radix_of(fspec))


def ref_z(v, fspec):
    return layout(fspec, int_text(v, fspec))


def ref_q(q, fspec):
    f = q.value
    text = int_text(f.numerator, fspec)
    if f.denominator != 1:
        text += '/' + digits(f.denominator, radix_of(fspec))
    return layout(fspec, text)


def ref_n(v, fspec, zeros):
    return layout(fspec, int_text(v, fspec))



# ------------------------------------------------------------------ floats
FLOAT_CONVERSIONS = 'feEgGaA'


def digits_per_limb(base):
    d, p = 0, 1
    while p * base <= B:
        p, d = p * base, d + 1
    return d


def float_digits(u, radix, nd):
    """mpf_get_str's digits (a '-' in front for a negative value, '' for
    zero) and exponent, from the float family's model of its method: the
    top limbs of u scaled by a power of the base cut to the precision, so
    the digits are u's leading digits truncated, then rounded half up on
    the first extra digit when there is one."""
    text, x = m_get_str(u, radix, nd)
    return ('' if text == '~' else text), x


def ref_f(u, fspec):
    """%F<fspec> of u.  Digits asked for: with precision p, fixed p + 3 +
    exp (digits_per_limb + 1) for exp >= 0 (else p + 3), scientific p + 1,
    general max(p, 1); without one ("." alone, or "a"/"A" without a
    precision) all digits, general style then taking the significant digits
    as its precision.  General is scientific when e - 1 < -4 or e - 1 >=
    max(p, 1), else the fixed layout of its digits; fixed rounds the
    digit string half up at the p-th fraction digit.  The field is
        sign prefix int-digits int-zeros point lead-zeros frac trailing exp
    with a single integer zero below 1, trailing zeros up to the precision
    (keep-trailing styles: not g/G without "#"; general counts every shown
    digit), a point when anything follows it or with "#" (not for a/A),
    "0x"/"0X" always for a/A, and the exponent "e+NN" (at least two digits)
    or "p+N" four times the hexadecimal exponent."""
    c = Conv(fspec)
    conv, prec = c.conv, c.prec
    radix = {'E': -10, 'G': -10, 'a': 16, 'A': -16}.get(conv, 10)
    base = abs(radix)
    style = 'fixed' if conv == 'f' else 'general' if conv in 'gG' else 'scientific'
    keep, force, hexfloat = conv not in 'gG', False, conv in 'aA'
    if hexfloat:
        keep = True
        if not c.have_prec:
            prec = -1
    elif c.prefix_rule == 'nonzero':
        force, keep = True, True

    if prec == -1:
        nd = 0
        if style == 'general':
            prec = significant_digits(base, u.prec)
    elif style == 'fixed':
        nd = prec + 3 + (u.exp * (digits_per_limb(base) + 1) if u.exp >= 0 else 0)
    elif style == 'scientific':
        nd = prec + 1
    else:
        nd = max(prec, 1)
    text, e = float_digits(u, radix, nd)
    sign = c.sign
    if text.startswith('-'):
        sign, text = '-', text[1:]
    ds = list(text)
    alpha = D62 if radix < 0 else LOWER

    lead, exponent = 0, ''
    if style == 'scientific' or (style == 'general' and (e - 1 < -4 or e - 1 >= max(prec, 1))):
        if prec == -1:
            prec = max(len(ds) - 1, 0)
        int_digits, frac = ds[:1], ds[1:]
        int_zeros = 0 if ds else 1
        x = (e - len(int_digits)) * (4 if hexfloat else 1)
        exponent = ('%s%s%d' if hexfloat else '%s%s%02d') % ({'a': 'p', 'A': 'P', 'E': 'E', 'G': 'E'}.get(conv, 'e'),
                                                            '-' if x < 0 else '+', abs(x))
    else:
        if style == 'fixed':
            if prec == -1:
                prec = max(len(ds) - e, 0)
            n = e + prec
            if n < 0:
                ds = []
            elif n < len(ds):
                if alpha.index(ds[n]) < (base + 1) // 2:
                    ds = ds[:n]
                    while ds and ds[-1] == '0':
                        ds.pop()
                else:
                    i = n
                    while i > 0 and alpha.index(ds[i - 1]) == base - 1:
                        i -= 1
                    if i == 0:
                        ds, e = ['1'], e + 1
                    else:
                        ds = ds[:i - 1] + [alpha[alpha.index(ds[i - 1]) + 1]]
        if not ds:
            e = 0
        if e <= 0:
            int_digits, int_zeros, lead, frac = [], 1, -e, ds
        else:
            int_digits = ds[:e]
            int_zeros, frac = e - len(int_digits), ds[len(int_digits):]
    trailing = 0
    if keep:
        shown = lead + len(frac) + (len(int_digits) + int_zeros if style == 'general' else 0)
        trailing = max(prec - shown, 0)
    point = '.' if frac or lead or trailing or force else ''
    prefix = ''
    if hexfloat or (c.prefix_rule == 'nonzero' and (int_digits or frac)):
        prefix = {16: '0x', -16: '0X'}.get(radix, '')
    return c.field(sign, prefix, [''.join(int_digits), ('0', int_zeros), point, ('0', lead), ''.join(frac),
                                  ('0', trailing), exponent])


def rand_float_spec(rng, max_limbs):
    conv = rand_spec(rng, max_limbs)
    return ConvSpec(conv.text[:-1] + rng.choice(FLOAT_CONVERSIONS), conv.stars)


def rand_print_float(rng, max_limbs):
    u = rand_float(rng, min(max_limbs, 6))
    if abs(u.exp) > 64 and rng.random() < 0.7:
        u.exp = rng.randint(-3, 3)
    return u


OPS = {
    'printf_z': ('zS', ref_z, []),
    'printf_q': ('VS', ref_q, []),
    'printf_n': ('zSI', ref_n, []),
    'printf_f': ('RT', ref_f, []),
}
INT_RESULT = {'printf_z', 'printf_q', 'printf_n', 'printf_f'}
GEN = {'S': rand_spec, 'V': rand_rational, 'I': lambda rng, m: rng.choice([0, 0, 1, 3]),
       'R': rand_print_float, 'T': rand_float_spec}
