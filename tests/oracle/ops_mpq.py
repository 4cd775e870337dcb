"""Oracle entries for the rational layer, checked with fractions.Fraction.

Rationals travel as "num/den" in signed hexadecimal.  Results are printed
by the driver straight from the record, so they match only when they are
in canonical form (positive denominator, coprime parts, zero as 0/1).

Operand kinds added here (the letters share one table with the other
families, so each must be unused elsewhere):
  'q'  a canonical rational.  The generator keeps a shared factor (often
       with powers of two) that it multiplies into numerators and
       denominators, so that successive operands have common factors for
       the GCDs to cancel, and it sometimes returns a value next to, equal
       to or the negation of the previous one, for the comparisons.
  'j'  a non-zero canonical rational.
  'p'  arbitrary parts (num, den) with den != 0, any signs, common factors.
  'r'  a base for text conversion, 2 to 62 or -36 to -2, sometimes 0, 1,
       -1 or one outside the range.
  't'  a text for mpq_set_str with its base: a valid rational in that base
       (spaces in the places the integer syntax allows, unreduced parts,
       signed denominators) or a malformed one.  The driver's line gets
       '~' before the text (which may be empty) and '#' for each space.
"""
import random
from fractions import Fraction

from oracle import rand_int, rand_magnitude, sign


class QV(Fraction):
    """A Fraction that prints as "num/den" in hex through oracle.hexs."""

    def __format__(self, format_spec):
        return format(self.numerator, 'x') + '/' + format(self.denominator, 'x')

    def __neg__(self):
        return QV(-Fraction(self))


def hx(v):
    return ('-' + format(-v, 'x')) if v < 0 else format(v, 'x')


class Parts:
    """Unreduced parts, printed as two integer operands."""

    def __init__(self, num, den):
        self.num, self.den = num, den

    def __lt__(self, other):
        return False

    def __format__(self, format_spec):
        return hx(self.num) + ' ' + hx(self.den)


class Text:
    """Operand text of q_set_str: the text ('#' for a space) and its base."""

    def __init__(self, text, base):
        self.text, self.base = text, base

    def __lt__(self, other):
        return False

    def __format__(self, format_spec):
        return '~' + self.text.replace(' ', '#') + ' ' + hx(self.base)


# ------------------------------------------------------------- generators
_state = {'factor': 1, 'prev': QV(1)}


def _new_factor(rng, max_limbs):
    f = rand_magnitude(rng, max(1, max_limbs // 4)) or 1
    if rng.random() < 0.5:
        f <<= rng.choice([1, 2, 63, 64, 65, 128, rng.randint(0, 300)])
    return f


def rand_q(rng, max_limbs):
    if rng.random() < 0.1:
        _state['factor'] = _new_factor(rng, max_limbs)
    prev = _state['prev']
    pick = rng.random()
    if pick < 0.08:
        v = prev
    elif pick < 0.14:
        v = -prev
    elif pick < 0.24 and prev != 0:
        # Next to the previous value: the cross products differ in their
        # lowest limbs only, or have sizes that differ by exactly one.
        eps = Fraction(rng.choice([1, -1]), rng.choice([prev.denominator * (1 << 64),
                                                        (1 << rng.randint(1, 200)) + 1]))
        v = QV(prev + eps * rng.choice([1, prev.numerator]))
    else:
        num = rand_int(rng, max_limbs)
        if num == 0 and rng.random() < 0.6:
            num = rng.choice([1, -1]) * (rng.getrandbits(64) or 1)
        den = 1 if rng.random() < 0.15 else (rand_magnitude(rng, max_limbs) or 1)
        f = _state['factor']
        r = rng.random()
        if r < 0.35:
            den *= f
        elif r < 0.6:
            num *= f
        if rng.random() < 0.2:
            den <<= rng.randint(1, 200)
        v = QV(Fraction(num, den))
    _state['prev'] = v
    return v


def rand_parts(rng, max_limbs):
    f = rand_magnitude(rng, max(1, max_limbs // 2)) or 1
    num = rand_int(rng, max_limbs) * rng.choice([1, f])
    den = (rand_int(rng, max_limbs) or 1) * rng.choice([1, f])
    if rng.random() < 0.2:
        num <<= rng.randint(0, 200)
        den <<= rng.randint(0, 200)
    return Parts(num, den)


ALPHABET = '0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz'


def digits(v, base, rng=None):
    """|v| in the base (2..62); mixed case below 37 when rng is given."""
    v = abs(v)
    if v == 0:
        return '0'
    out = []
    while v:
        v, d = divmod(v, base)
        c = ALPHABET[d]
        if base <= 36 and rng is not None and rng.random() < 0.5:
            c = c.lower()
        out.append(c)
    return ''.join(reversed(out))


def rand_base(rng, max_limbs):
    return (rng.choice([2, 8, 10, 16, 36, 37, 62, -2, -16, -36, 0, 1, -1, 63, -37,
                            rng.randint(2, 62), rng.randint(-36, -2)]))


def int_text(rng, v, base):
    """A valid integer text for v: optional leading spaces, '-' for
    negatives, digits with spaces between them, optional trailing space."""
    s = digits(v, base, rng)
    if rng.random() < 0.2:
        s = '0' * rng.randint(1, 3) + s
    if rng.random() < 0.2 and len(s) > 1:
        k = rng.randint(1, len(s) - 1)
        s = s[:k] + ' ' + s[k:]
    if v < 0:
        s = '-' + s
    if rng.random() < 0.15:
        s = ' ' * rng.randint(1, 2) + s
    if rng.random() < 0.1:
        s += ' '
    return s


BAD_TEXTS = ['1/', '/2', '1//2', '', '/', '+1/2', '1/+2', '- 1/2', '1/- 2', '1/2/3', '1/-', '-/2',
             '1 /', 'x/2', '2/x', '1.5/2', '1/2.5', '--1/2', '1/--2', '1/2-', '1-/2']


def rand_text(rng, max_limbs):
    base = rng.choice([10, 10, 16, 2, 36, 37, 62, rng.randint(2, 62)])
    if rng.random() < 0.25:
        t = rng.choice(BAD_TEXTS)
        if rng.random() < 0.5:
            # an invalid digit on one side
            bad = ALPHABET[base] if base < 36 else rng.choice('@!.')
            n, d = int_text(rng, rand_int(rng, 3), base), int_text(rng, rand_magnitude(rng, 3) or 1, base)
            t = rng.choice([bad + n + '/' + d, n + '/' + d + bad, n + bad + '/' + d])
        return Text(t, base)
    num = rand_int(rng, max_limbs)
    if rng.random() < 0.3:
        return Text(int_text(rng, num, base), base)
    den = rand_int(rng, max_limbs) or 1
    if rng.random() < 0.7:
        den = abs(den)
    return Text(int_text(rng, num, base) + '/' + int_text(rng, den, base), base)


GEN = {'q': rand_q, 'p': rand_parts, 'r': rand_base, 't': rand_text}


# ------------------------------------------------------------ references
def parse_int(s, base):
    """The integer parser's rules for one part: None on failure."""
    i = 0
    while i < len(s) and s[i].isspace():
        i += 1
    neg = i < len(s) and s[i] == '-'
    if neg:
        i += 1
    body = s[i:]
    if not body or body[0].isspace():
        return None
    v = 0
    for c in body:
        if c.isspace():
            continue
        d = ALPHABET.find(c) if base > 36 else ALPHABET.find(c.upper())
        if d < 0 or d >= base:
            return None
        v = v * base + d
    return -v if neg else v


def set_str_ref(t):
    # The record starts as 0/1.  Without a slash the denominator becomes 1
    # before the numerator is parsed; a failing part keeps its old value.
    num, den = 0, 1
    text, base = t.text, t.base
    if '/' not in text:
        v = parse_int(text, base)
        return ('-1' if v is None else '0') + ' ' + hx(num if v is None else v) + '/' + hx(den)
    ntext, dtext = text.split('/', 1)
    v = parse_int(ntext, base)
    if v is None:
        return '-1 ' + hx(num) + '/' + hx(den)
    num = v
    w = parse_int(dtext, base)
    if w is None:
        return '-1 ' + hx(num) + '/' + hx(den)
    return '0 ' + hx(num) + '/' + hx(w)


def text_of(q, base):
    if base > 62 or base < -36:
        return None
    b = abs(base) if abs(base) >= 2 else 10
    upper = base < 0 or b > 36

    def one(v):
        s = digits(v, b)
        if not upper:
            s = s.lower()
        return ('-' if v < 0 else '') + s

    s = one(q.numerator)
    if q.denominator != 1:
        s += '/' + one(q.denominator)
    return s


def get_str_ref(q, base):
    t = text_of(q, base)
    return '(null)' if t is None else t


def out_str_ref(q, base):
    t = text_of(q, base)
    return '' if t is None else t


def check_sign(expected):
    return lambda got: got.lstrip('-').isdigit() and sign(int(got)) == expected


def same_text(expected):
    return lambda got: got == expected


def nonzero_q(rng, max_limbs):
    v = rand_q(rng, max_limbs)
    return v if v != 0 else QV(rng.choice([1, -1]), rand_magnitude(rng, max_limbs) or 1)


def pow2_bits(rng, max_limbs):
    return rng.choice([0, 1, 2, 63, 64, 65, 127, 128, 129, 200, rng.randint(0, 3000)])


GEN['j'] = nonzero_q  # a non-zero canonical rational
GEN['B'] = pow2_bits

OPS = {}
for name, f in [('add', lambda a, b: QV(a + b)), ('sub', lambda a, b: QV(a - b)),
                ('mul', lambda a, b: QV(a * b)), ('div', lambda a, b: QV(a / b))]:
    # The divisor (second operand, or the single operand of _aa/_raa) is
    # never zero.
    kinds = 'qj' if name == 'div' else 'qq'
    single = 'j' if name == 'div' else 'q'
    for suffix in ['', '_ra', '_rb']:
        OPS['q_' + name + suffix] = (kinds, f, [])
    for suffix in ['_aa', '_raa']:
        OPS['q_' + name + suffix] = (single, (lambda f: lambda a: f(a, a))(f), [])
for name, kind, f in [('set', 'q', lambda a: a), ('neg', 'q', lambda a: QV(-a)),
                      ('abs', 'q', lambda a: QV(abs(a))), ('inv', 'j', lambda a: QV(1 / a))]:
    OPS['q_' + name] = (kind, f, [])
    OPS['q_' + name + '_ra'] = (kind, f, [])
for suffix in ['', '_ra']:
    OPS['q_mul_2exp' + suffix] = ('qB', lambda a, n: QV(a * 2 ** n), [])
    OPS['q_div_2exp' + suffix] = ('qB', lambda a, n: QV(a / 2 ** n), [])
OPS['q_cmp'] = ('qq', lambda a, b: check_sign(sign(a - b)), [])
OPS['q_cmp_aa'] = ('q', lambda a: check_sign(0), [])
OPS['q_cmp_z'] = ('zq', lambda z, a: check_sign(sign(a - z)), [])
OPS['q_equal'] = ('qq', lambda a, b: int(a == b), [])
OPS['q_set_z'] = ('z', lambda z: QV(z), [])
OPS['q_canon'] = ('p', lambda p: QV(Fraction(p.num, p.den)), [])
OPS['q_set_str'] = ('t', lambda t: same_text(set_str_ref(t)), [])
OPS['q_get_str'] = ('qr', lambda q, b: same_text(get_str_ref(q, b)), [])
OPS['q_out_str'] = ('qr', lambda q, b: same_text(out_str_ref(q, b)), [])

INT_RESULT = {'q_equal'}
