"""Oracle entries for integer text conversion, streams, import/export and
the radix table, checked with Python's int.

Text operands travel as the integer of their bytes, "<base>:<text>", so
that spaces and signs survive the driver's operand format; mpz_set_str's
syntax is modelled here rule by rule.  Python's int converts in bases 2 to
36; the other bases go through the digit lists below."""
import sys

from oracle import hexs

if hasattr(sys, 'set_int_max_str_digits'):
    sys.set_int_max_str_digits(0)

LOWER = '0123456789abcdefghijklmnopqrstuvwxyz'
D62 = '0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz'
SPACES = b' \t\n\v\f\r'


# ------------------------------------------------------------ digits
def to_digits(v, b):
    """Digit values of v >= 0 in base b, most significant first."""
    if v == 0:
        return [0]
    if b == 10:
        return [ord(c) - 48 for c in str(v)]
    # Other bases: chunks of about 2000 bits, each split with divmod.
    k = max(1, 2000 // b.bit_length())
    big = b ** k
    chunks = []
    while v:
        v, r = divmod(v, big)
        chunks.append(r)
    out = []
    for i, c in enumerate(reversed(chunks)):
        ds = []
        for _ in range(k):
            c, d = divmod(c, b)
            ds.append(d)
        ds.reverse()
        out.extend(ds)
    while len(out) > 1 and out[0] == 0:
        out.pop(0)
    return out


def from_digits(ds, b):
    if b <= 36:
        return int(''.join(LOWER[d] for d in ds), b) if ds else 0
    v = 0
    for d in ds:
        v = v * b + d
    return v


def alphabet(radix):
    """(base, alphabet) for get_str/out_str, or None for a bad radix."""
    if -1 <= radix <= 1:
        return 10, LOWER
    if 2 <= radix <= 36:
        return radix, LOWER
    if -36 <= radix <= -2:
        return -radix, D62
    if 37 <= radix <= 62:
        return radix, D62
    return None


def text_of(v, radix):
    base, alpha = alphabet(radix)
    return ('-' if v < 0 else '') + ''.join(alpha[d] for d in to_digits(abs(v), base))


# ------------------------------------------------------ set_str model
def digit_value(c, upper_table):
    if 48 <= c <= 57:
        return c - 48
    if 65 <= c <= 90:
        return c - 55
    if 97 <= c <= 122:
        return c - 97 + (36 if upper_table else 10)
    return 255


def model_set_str(s, base):
    """Value of the text (bytes) in base, or None when mpz_set_str fails."""
    if base > 62:
        return None
    upper = base > 36
    i, n = 0, len(s)
    while i < n and s[i] in SPACES:
        i += 1
    neg = i < n and s[i] == 45
    if neg:
        i += 1
    if i >= n or digit_value(s[i], upper) >= (10 if base == 0 else base):
        return None
    if base == 0:
        base = 10
        if s[i] == 48:
            base = 8
            if i + 1 < n and s[i + 1] in b'xX':
                base, i = 16, i + 2
            elif i + 1 < n and s[i + 1] in b'bB':
                base, i = 2, i + 2
    while i < n and (s[i] == 48 or s[i] in SPACES):
        i += 1
    ds = []
    for c in s[i:]:
        if c in SPACES:
            continue
        d = digit_value(c, upper)
        if d >= base:
            return None
        ds.append(d)
    v = from_digits(ds, base) if ds else 0
    return -v if neg else v


# ----------------------------------------------------------- operands
def rand_radix(rng, max_limbs):
    return rng.choice(list(range(2, 63)) + [10] * 20 + [16] * 5 + [-16, -2, -10, -36, -35, 0, 1, -1, 63, -37, 99])


def rand_text(rng, max_limbs):
    base = rng.choice(list(range(2, 63)) + [10] * 30 + [0] * 20 + [16] * 5 + [36, 37, 62] * 3)
    real = base if base else rng.choice([2, 8, 10, 16])
    length = rng.choice([1, 2, 3, rng.randint(1, 40), rng.randint(1, 200), 786, 787, 788, 789,
                         1814, 1815, 1816, 1817, rng.randint(1, 4000), rng.randint(1, 40 * max_limbs)])
    style = rng.randrange(3)
    ds = []
    for j in range(length):
        if style == 0:
            ds.append(rng.randrange(real))
        elif style == 1:
            ds.append(real - 1 if (j // rng.randint(5, 60)) % 2 else 0)
        else:
            ds.append(rng.randrange(real) if rng.random() < 0.1 else 0)
    if ds[0] == 0 and real != 8:
        ds[0] = 1
    alpha = D62 if real > 36 else (LOWER if rng.random() < 0.5 else D62[:36])
    body = ''.join(alpha[d] for d in ds)
    prefix = {2: '0b', 8: '0', 10: '', 16: rng.choice(['0x', '0X'])}[real] if base == 0 else ''
    if rng.random() < 0.2:
        body = '0' * rng.randint(1, 30) + body
    if rng.random() < 0.2:  # white space inside the digits
        cut = sorted(rng.randrange(len(body) + 1) for _ in range(3))
        body = body[:cut[0]] + ' ' + body[cut[0]:cut[1]] + '\t\n' + body[cut[1]:cut[2]] + '  ' + body[cut[2]:]
    text = prefix + body
    if rng.random() < 0.4:
        text = '-' + text
    if rng.random() < 0.2:
        text = rng.choice([' ', '\t', '  \n']) + text
    r = rng.random()
    if r < 0.25:  # malformed: one bad character or a bad shape
        bad = rng.choice(['+', '-', '.', '_', 'z' if real < 36 else '!', '\x80', '\xff', LOWER[min(real, 35)]])
        pos = rng.randrange(len(text) + 1)
        text = text[:pos] + bad + text[pos:]
    elif r < 0.3:
        text = rng.choice(['', ' ', '-', '- 5', '+5', '0x', '0b', '-0', '09', '0x10'])
    elif r < 0.33:
        base = rng.choice([63, 64, 1, -1, -10, 100])
    return int.from_bytes(('%d:%s' % (base, text)).encode('latin-1'), 'big')


def decode_text(v):
    raw = v.to_bytes((v.bit_length() + 7) // 8, 'big')
    base, _, text = raw.partition(b':')
    return int(base), text


def rand_layout(rng, max_limbs):
    size = rng.choice([1, 2, 3, 4, 5, 7, 8, 8, 8, 9, 16, 17])
    nails = rng.choice([0, 0, 0, 1, 7, rng.randint(0, 8 * size - 1)])
    order = rng.choice([1, -1])
    endian = rng.choice([1, 0, -1])
    return ((order + 1) << 20) | ((endian + 1) << 16) | (size << 8) | nails


def decode_layout(v):
    return ((v >> 20) & 3) - 1, ((v >> 16) & 3) - 1, (v >> 8) & 0xff, v & 0xff


def rand_bytes(rng, max_limbs):
    n = rng.choice([0, 1, 7, 8, 17, rng.randint(0, 8 * max_limbs)])
    return int.from_bytes(bytes([1]) + bytes(rng.getrandbits(8) for _ in range(n)), 'big')


_next_table_base = [0]


def rand_table_base(rng, max_limbs):
    """Bases 2 to 256 in turn, so that every row is checked."""
    _next_table_base[0] += 1
    return 2 + (_next_table_base[0] - 1) % 255


GEN = {'R': rand_radix, 'T': rand_text, 'L': rand_layout, 'Y': rand_bytes, 'K': rand_table_base}


# --------------------------------------------------------- references
def ref_get_str(v, radix):
    want = 'null' if alphabet(radix) is None else text_of(v, radix)
    return lambda got: got == want


def ref_set_str(t):
    base, text = decode_text(t)
    v = model_set_str(text, base)
    want = 'fail' if v is None else hexs(v)
    return lambda got: got == want


def ref_out_str(v, radix):
    if alphabet(radix) is None:
        want = '|0'
    else:
        s = text_of(v, radix)
        want = '%s|%d' % (s, len(s))
    return lambda got: got == want


def ref_sizeinbase(v, base):
    if not 2 <= base <= 62:
        return lambda got: got == '0'
    exact = len(to_digits(abs(v), base))
    if base & (base - 1) == 0:
        return lambda got: got == str(exact)
    return lambda got: got in (str(exact), str(exact + 1))


def word_positions(count, size, order, endian, j, i):
    word = count - 1 - j if order == 1 else j
    byte = size - 1 - i if endian == 1 else i
    return word * size + byte


def ref_export(v, lay):
    order, endian, size, nails = decode_layout(lay)
    endian = -1 if endian == 0 else endian
    vb = 8 * size - nails
    m = abs(v)
    count = (m.bit_length() + vb - 1) // vb
    out = bytearray(count * size)
    for j in range(count):
        w = (m >> (j * vb)) & ((1 << vb) - 1)
        for i in range(size):
            out[word_positions(count, size, order, endian, j, i)] = (w >> (8 * i)) & 0xff
    want = '%d:%s' % (count, out.hex() if out else '-')
    return lambda got: got == want


def ref_import(lay, data):
    order, endian, size, nails = decode_layout(lay)
    endian = -1 if endian == 0 else endian
    raw = data.to_bytes((data.bit_length() + 7) // 8, 'big')[1:]
    count = len(raw) // size
    vb = 8 * size - nails
    v = 0
    for j in range(count):
        w = 0
        for i in range(size):
            w |= raw[word_positions(count, size, order, endian, j, i)] << (8 * i)
        v |= (w & ((1 << vb) - 1)) << (j * vb)
    return v


# The radix table from exact integer arithmetic: natural logarithms in
# 400-bit fixed point by 2 atanh((x - 1)/(x + 1)) series.
P = 400


def atanh_ratio(p, q):
    s, t, k = 0, (1 << P) * p // q, 1
    while t:
        s += t // k
        t = t * p * p // (q * q)
        k += 2
    return s


LN2 = 2 * atanh_ratio(1, 3)


def ln_int(n):
    k = n.bit_length() - 1
    return k * LN2 + 2 * atanh_ratio(n - (1 << k), n + (1 << k))


def radix_logs(b):
    """(logb2, log2b) of the radix table: 2^64 log_b 2 and 2^61 log2 b,
    rounded down (strictly below for powers of two)."""
    if b & (b - 1) == 0:
        k = b.bit_length() - 1
        return (1 << 64) // k - (1 if (1 << 64) % k == 0 else 0), (k << 61) - 1
    lnb = ln_int(b)
    return (LN2 << 64) // lnb, (lnb << 61) // LN2 - (1 if b == 135 else 0)


def ref_radix_row(b):
    d, p = 0, 1
    while p * b <= 1 << 64:
        p, d = p * b, d + 1
    logb2, log2b = radix_logs(b)
    if b & (b - 1) == 0:
        row = (d, logb2, log2b, b.bit_length() - 1, 0)
    else:
        z = 64 - p.bit_length()
        row = (d, logb2, log2b, p, ((1 << 128) - 1) // (p << z) - (1 << 64))
    want = '%d %x %x %x %x' % row
    return lambda got: got == want


OPS = {
    'get_str': ('zR', ref_get_str, []),
    'set_str': ('T', ref_set_str, []),
    'out_str': ('zR', ref_out_str, []),
    'sizeinbase': ('zR', ref_sizeinbase, []),
    'export': ('zL', ref_export, []),
    'import': ('LY', ref_import, []),
    'radix_row': ('K', ref_radix_row, []),
}
