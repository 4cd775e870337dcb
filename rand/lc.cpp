// Linear congruential generator modulo a power of two,
//     X := (a X + c) mod 2^m2exp,   starting from X = 1,
// behind the random-state interface.
//
// The low bits of such a generator are weak (bit k has period 2^(k+1)), so
// each step hands out only the high half of X: the output of one step is
// X >> chunk with chunk = floor(m2exp/2), that is ceil(m2exp/2) bits.
//
// Placement of the steps in the destination.  Step outputs are laid down
// chunk bits apart, at bit positions p = 0, chunk, 2 chunk, ... while a
// whole chunk fits below nbits:
//   - p on a limb boundary: the output is copied into place;
//   - otherwise it is shifted left by p mod 64 and OR-ed over the limb
//     holding the previous bits; the shifted-out limb is kept only when
//     (p mod 64) + (chunk mod 64) > 64, i.e. only when the chunk reaches it.
// When m2exp is odd an output has chunk + 1 bits and its top bit lands on
// the lowest bit of the next chunk, where the two are OR-ed (or the bit is
// dropped, when it falls into a shifted-out limb that is not kept or onto a
// limb boundary that the next copy overwrites).  A last step supplies the
// remaining nbits - p bits the same way, and the bits above nbits are
// cleared.  This exact placement is part of the interface: callers replay
// runs from seeds.  Writes never go past the ceil(nbits/64) limbs of the
// destination.

#include "rand/rand.h"

using namespace zrv;

namespace {

inline lc_data *data_of(zrv_randstate *s) { return reinterpret_cast<lc_data *>(s->seed_header._mp_d); }
inline const lc_data *data_of(const zrv_randstate *s) {
  return reinterpret_cast<const lc_data *>(s->seed_header._mp_d);
}

inline mp_size_t limbs_for(mp_bitcnt_t bits) { return static_cast<mp_size_t>((bits + 63) / 64); }

// Bits laid down per step; at least 1 so that a 1-bit modulus still moves.
inline mp_bitcnt_t chunk_of(const lc_data *d) { return d->m2exp / 2 > 0 ? d->m2exp / 2 : 1; }

// Zero-extends x to exactly xn limbs and sets its size to xn.
void pad_to(mpz_ptr x, mp_size_t xn) {
  mp_ptr p = MPZ_ENSURE_ALLOC(x, xn);
  for (mp_size_t i = ABSIZ(x); i < xn; ++i) p[i] = 0;
  x->_mp_size = static_cast<int>(xn);
}

// One step: X := (a X + c) mod 2^m2exp, then {out, returned count} := the
// output X >> chunk.  prod needs xn + an limbs, out xn limbs.
mp_size_t lc_step(lc_data *d, mp_ptr out, mp_ptr prod) {
  const mp_size_t xn = limbs_for(d->m2exp);
  const mp_size_t an = d->lc_a._mp_size;
  mp_ptr xp = d->lc_x._mp_d;
  if (xn == 1) {  // m2exp <= 64: the whole step in one word
    const unsigned bits = static_cast<unsigned>(d->m2exp);
    const mp_limb_t mask = bits == 64 ? LIMB_MAX : (mp_limb_t(1) << bits) - 1;
    xp[0] = (xp[0] * d->lc_a._mp_d[0] + d->lc_c) & mask;
    out[0] = xp[0] >> (bits / 2);
    return 1;
  }
  mpn_mul(prod, xp, xn, d->lc_a._mp_d, an);
  if (d->lc_cn) mpn_add_1(prod, prod, xn, d->lc_c);  // carry out of xn limbs is dropped
  const unsigned top = static_cast<unsigned>(d->m2exp % 64);
  if (top != 0) prod[xn - 1] &= (mp_limb_t(1) << top) - 1;
  mpn_copyi(xp, prod, xn);

  const mp_size_t skip = static_cast<mp_size_t>((d->m2exp / 2) / 64);
  const unsigned sh = static_cast<unsigned>((d->m2exp / 2) % 64);
  if (sh == 0) {
    mpn_copyi(out, xp + skip, xn - skip);
    return xn - skip;
  }
  mpn_rshift(out, xp + skip, xn - skip, sh);
  return skip + 1;  // ceil(m2exp/2) <= 64 skip + 64 bits; the limb above is 0
}

// {dest, ceil(nbits/64)} = the next nbits bits (see the essay).
void lc_get(zrv_randstate *s, mp_ptr dest, unsigned long nbits) {
  lc_data *d = data_of(s);
  const mp_size_t xn = limbs_for(d->m2exp);
  const mp_size_t dn = limbs_for(nbits);
  const mp_bitcnt_t chunk = chunk_of(d);
  TmpScope tmp;
  mp_ptr prod = ZRV_TMP_LIMBS(tmp, 2 * xn);
  mp_ptr out = ZRV_TMP_LIMBS(tmp, xn);

  mp_bitcnt_t p = 0;
  for (; p + chunk <= nbits; p += chunk) {
    const mp_size_t on = lc_step(d, out, prod);
    const mp_size_t r2 = static_cast<mp_size_t>(p / 64);
    const unsigned a = static_cast<unsigned>(p % 64);
    if (a == 0) {
      mpn_copyi(dest + r2, out, on < dn - r2 ? on : dn - r2);
    } else {
      const mp_size_t tn = limbs_for(chunk);
      const mp_limb_t save = dest[r2];
      const mp_limb_t cy = mpn_lshift(dest + r2, out, tn, a);
      dest[r2] |= save;
      if (a + chunk % 64 > 64) dest[r2 + tn] = cy;
    }
  }
  if (p < nbits) {
    const mp_bitcnt_t last = nbits - p;
    const mp_size_t tn = limbs_for(last);
    lc_step(d, out, prod);
    const mp_size_t r2 = static_cast<mp_size_t>(p / 64);
    const unsigned a = static_cast<unsigned>(p % 64);
    if (a == 0) {
      mpn_copyi(dest + r2, out, tn);
    } else {
      const mp_limb_t save = dest[r2];
      const mp_limb_t cy = mpn_lshift(dest + r2, out, tn, a);
      dest[r2] |= save;
      if (p - a + 64 * static_cast<mp_bitcnt_t>(tn) < nbits) dest[r2 + tn] = cy;
    }
  }
  if (nbits % 64 != 0) dest[dn - 1] &= (mp_limb_t(1) << (nbits % 64)) - 1;
}

void lc_seed(zrv_randstate *s, mpz_srcptr seed) {
  lc_data *d = data_of(s);
  mpz_fdiv_r_2exp(&d->lc_x, seed, d->m2exp);
  pad_to(&d->lc_x, limbs_for(d->m2exp));
}

void lc_clear(zrv_randstate *s) {
  lc_data *d = data_of(s);
  mpz_clear(&d->lc_x);
  mpz_clear(&d->lc_a);
  __zrv_free_func(d, sizeof(lc_data));
  s->seed_header._mp_d = nullptr;
}

lc_data *alloc_data(zrv_randstate *s) {
  lc_data *d = static_cast<lc_data *>(__zrv_allocate_func(sizeof(lc_data)));
  s->seed_header._mp_d = reinterpret_cast<mp_limb_t *>(d);
  s->seed_header._mp_alloc = 0;
  s->seed_header._mp_size = 0;
  return d;
}

void lc_iset(zrv_randstate *dst, const zrv_randstate *src) {
  const lc_data *sd = data_of(src);
  lc_data *d = alloc_data(dst);
  mpz_init_set(&d->lc_x, &sd->lc_x);
  pad_to(&d->lc_x, limbs_for(sd->m2exp));
  mpz_init_set(&d->lc_a, &sd->lc_a);
  if (d->lc_a._mp_size == 0) pad_to(&d->lc_a, 1);
  d->lc_cn = sd->lc_cn;
  d->lc_c = sd->lc_c;
  d->m2exp = sd->m2exp;
  dst->ops = src->ops;
  dst->algorithm = src->algorithm;
}

const rand_ops lc_ops = {lc_seed, lc_get, lc_clear, lc_iset};

// Multipliers for zrv_randinit_lc_2exp_size: rows {m2exp, a in hex}, c = 1,
// ended by m2exp 0.  The first row with m2exp/2 >= the requested size wins.
struct lc_size_row {
  mp_bitcnt_t m2exp;
  const char *a;
  unsigned long c;
};
const lc_size_row lc_size_table[] = {
    {32, "29CF535", 1},
    {33, "51F666D", 1},
    {34, "A3D73AD", 1},
    {35, "147E5B85", 1},
    {36, "28F725C5", 1},
    {37, "51EE3105", 1},
    {38, "A3DD5CDD", 1},
    {39, "147AF833D", 1},
    {40, "28F5DA175", 1},
    {56, "AA7D735234C0DD", 1},
    {64, "BAECD515DAF0B49D", 1},
    {100, "292787EBD3329AD7E7575E2FD", 1},
    {128, "48A74F367FA7B5C8ACBB36901308FA85", 1},
    {156, "78A7FDDDC43611B527C3F1D760F36E5D7FC7C45", 1},
    {196, "41BA2E104EE34C66B3520CE706A56498DE6D44721E5E24F5", 1},
    {200, "4E5A24C38B981EAFE84CD9D0BEC48E83911362C114F30072C5", 1},
    {256, "AF66BA932AAF58A071FD8F0742A99A0C76982D648509973DB802303128A14CB5", 1},
    {0, nullptr, 0},
};

}  // namespace

extern "C" {

void zrv_randinit_lc_2exp(zrv_randstate *s, mpz_srcptr a, unsigned long c, mp_bitcnt_t m2exp) noexcept {
  ZRV_ASSERT_ALWAYS(m2exp != 0);
  lc_data *d = alloc_data(s);
  const mp_size_t xn = limbs_for(m2exp);
  // X = 1, kept at exactly xn limbs.
  mpz_init2(&d->lc_x, m2exp);
  mpz_set_ui(&d->lc_x, 1);
  pad_to(&d->lc_x, xn);
  // a mod 2^m2exp (non-negative); zero is kept as one zero limb.
  mpz_init(&d->lc_a);
  mpz_fdiv_r_2exp(&d->lc_a, a, m2exp);
  if (d->lc_a._mp_size == 0) pad_to(&d->lc_a, 1);
  d->lc_c = c;
  d->lc_cn = c != 0;
  d->m2exp = m2exp;
  s->ops = &lc_ops;
  s->algorithm = 0;
}

int zrv_randinit_lc_2exp_size(zrv_randstate *s, mp_bitcnt_t size) noexcept {
  if (size > 128) return 0;
  const lc_size_row *row = lc_size_table;
  while (row->m2exp / 2 < size) ++row;
  mpz_t a;
  mpz_init_set_str(a, row->a, 16);
  zrv_randinit_lc_2exp(s, a, row->c, row->m2exp);
  mpz_clear(a);
  return 1;
}

}  // extern "C"
