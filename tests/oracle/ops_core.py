"""Oracle entries for the integer core (assignment, comparison, addition,
subtraction, products by limbs and powers of two)."""
from oracle import MASK, B, cmp3, limbs_of

# name: (operand kinds, reference, aliases allowed)
OPS = {
    'set': ('z', lambda a: a, ['a']),
    'neg': ('z', lambda a: -a, ['a']),
    'abs': ('z', lambda a: abs(a), ['a']),
    'add': ('zz', lambda a, b: a + b, ['a', 'b', 'ab']),
    'sub': ('zz', lambda a, b: a - b, ['a', 'b', 'ab']),
    'cmp': ('zz', lambda a, b: cmp3(a, b), []),
    'cmpabs': ('zz', lambda a, b: (limbs_of(a) - limbs_of(b)) if limbs_of(a) != limbs_of(b)
               else cmp3(abs(a), abs(b)), []),
    'add_ui': ('zu', lambda a, v: a + v, ['a']),
    'sub_ui': ('zu', lambda a, v: a - v, ['a']),
    'mul_ui': ('zu', lambda a, v: a * v, ['a']),
    'mul_si': ('zs', lambda a, v: a * v, ['a']),
    'mul_2exp': ('zb', lambda a, c: a << c, ['a']),
    'cmp_ui': ('zu', lambda a, v: cmp3(a, v), []),
    'cmpabs_ui': ('zu', lambda a, v: cmp3(abs(a), v), []),
    'get_ui': ('z', lambda a: abs(a) & MASK, []),
    'fits_ulong_p': ('z', lambda a: int(0 <= a < B), []),
    'addmul_ui': ('zzu', lambda w, x, y: w + x * y, ['ab']),
    'submul_ui': ('zzu', lambda w, x, y: w - x * y, ['ab']),
}


INT_RESULT = {'cmp', 'cmpabs', 'cmp_ui', 'cmpabs_ui', 'fits_ulong_p'}
