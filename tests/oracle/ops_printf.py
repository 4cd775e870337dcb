"""Oracle entries for the formatted-output family: the library's integer
conversions (Z, Q, N with d i u o x X) modelled rule by rule in Python.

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

Operand kinds added here:
  'S'  a conversion without its type letter (flags, width, precision, any
       order now and then, "*" fields with their values)
  'V'  a canonical rational, travelling as numerator and denominator
  'I'  a small count of high zero limbs for the N conversion
"""
import sys
from fractions import Fraction

from oracle import hexs, rand_int, rand_magnitude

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


GEN = {'S': rand_spec, 'V': rand_rational, 'I': lambda rng, m: rng.choice([0, 0, 1, 3])}


def digits(v, radix):
    """Digits of |v| in 8, 10 or 16 (upper case for -16)."""
    v = abs(v)
    if radix == 10:
        return str(v)
    return format(v, {8: 'o', 16: 'x', -16: 'X'}[radix])


def layout(fspec, text):
    """The conversion fspec applied to the digit string text."""
    sign, align, prefix_rule, pad, width, prec, have_prec, to_prec = '', 'right', 'no', ' ', 0, 6, False, False
    stars = list(fspec.stars)
    body, conv = fspec.text[:-1], fspec.text[-1]
    i = 0
    while i < len(body):
        c = body[i]
        if c in '+ ':
            sign = c
        elif c == '-':
            align = 'left'
        elif c == '#':
            prefix_rule = 'nonzero'
        elif c == '0':
            if to_prec:
                prec = 0
            else:
                pad = '0'
                if align == 'right':
                    align = 'internal'
        elif c.isdigit():
            j = i
            while j < len(body) and body[j].isdigit():
                j += 1
            if to_prec:
                prec = int(body[i:j])
            else:
                width = int(body[i:j])
            i = j
            continue
        elif c == '.':
            have_prec, prec, to_prec = True, -1, True
        elif c == '*':
            v = stars.pop(0)
            if to_prec:
                prec = max(v, 0)
            elif v < 0:
                align, width = 'left', -v
            else:
                width = v
        i += 1
    if not have_prec:
        prec = -1
    if align == 'left':
        pad = ' '
    radix = {'o': 8, 'x': 16, 'X': -16}.get(conv, 10)

    if text.startswith('-'):
        sign, text = '-', text[1:]
    if text == '0' and prec == 0:
        text = ''
    prefix = {16: '0x', -16: '0X', 8: '0'}.get(radix, '') if prefix_rule != 'no' else ''
    if text == '' or text.startswith('0'):
        prefix = ''  # no prefix for zero under "#"
    num, slash, den = text.partition('/')
    zeros = '0' * max(prec - len(text), 0)
    used = len(sign) + len(prefix) + len(zeros) + len(text) + (len(prefix) if slash else 0)
    fill = pad * max(width - used, 0)
    digits_part = num + slash + prefix + den if slash else text
    out = (fill if align == 'right' else '') + sign + prefix + zeros + \
          (fill if align == 'internal' else '') + digits_part + (fill if align == 'left' else '')
    return '%d:%s' % (len(out), out)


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


OPS = {
    'printf_z': ('zS', ref_z, []),
    'printf_q': ('VS', ref_q, []),
    'printf_n': ('zSI', ref_n, []),
}
INT_RESULT = {'printf_z', 'printf_q', 'printf_n'}
