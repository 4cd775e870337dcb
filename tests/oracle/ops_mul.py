"""Oracle entries for integer multiplication (mpz_mul).

'mul@ab' passes one record as both operands and destination (the square in
place); 'sqr' squares one record into a separate or aliased destination.
The CTest entry oracle_mul_large runs these with operands of up to tens of
thousands of limbs."""

# name: (operand kinds, reference, aliases allowed)
OPS = {
    'mul': ('zz', lambda a, b: a * b, ['a', 'b', 'ab']),
    'sqr': ('z', lambda a: a * a, ['a']),
}
