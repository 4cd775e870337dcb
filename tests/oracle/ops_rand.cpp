// Oracle operations of the random generators.  Every operand is read from
// the text (no integer slots): a seed, the generator's parameters and the
// draw's argument.  Each operation seeds a fresh state, draws twice in a
// row and prints both results, so that the second draw checks how much
// state the first consumed.

#include "oracle.h"

#include <string>

namespace {

using namespace oracle;

struct State {
  zrv_randstate s;
  ~State() { zrv_randclear(&s); }
};

// MT state seeded with extra[0].
void init_mt(State &st, const Args &x) {
  Z seed;
  parse_z(seed.z, x.extra.at(0));
  zrv_randinit_mt(&st.s);
  zrv_randseed(&st.s, seed.z);
}

// LC state a = extra[0], c = extra[1], m2exp = extra[2], seeded with extra[3].
void init_lc(State &st, const Args &x) {
  Z a, seed;
  parse_z(a.z, x.extra.at(0));
  parse_z(seed.z, x.extra.at(3));
  zrv_randinit_lc_2exp(&st.s, a.z, parse_u(x.extra.at(1)), parse_u(x.extra.at(2)));
  zrv_randseed(&st.s, seed.z);
}

enum class Draw { urandomb, urandomm, urandomm_ui, rrandomb };

std::string draw(zrv_randstate *s, Draw kind, const std::string &arg, mpz_ptr r) {
  switch (kind) {
    case Draw::urandomb:
      mpz_urandomb(r, s, parse_u(arg));
      break;
    case Draw::rrandomb:
      mpz_rrandomb(r, s, parse_u(arg));
      break;
    case Draw::urandomm: {
      Z n;
      parse_z(n.z, arg);
      mpz_urandomm(r, s, n.z);
      break;
    }
    case Draw::urandomm_ui:
      return print_u(zrv_urandomm_ui(s, parse_u(arg)));
  }
  return print_z(r);
}

Handler twice(bool lc, Draw kind) {
  return [lc, kind](Args &x) {
    State st;
    if (lc)
      init_lc(st, x);
    else
      init_mt(st, x);
    const std::string &arg = x.extra.at(lc ? 4 : 1);
    std::string first = draw(&st.s, kind, arg, x.r);
    return first + " " + draw(&st.s, kind, arg, x.r);
  };
}

OpRegistrar rand_ops({
    {"rand_mt_urandomb", {0, twice(false, Draw::urandomb)}},
    {"rand_mt_urandomm", {0, twice(false, Draw::urandomm)}},
    {"rand_mt_urandomm_ui", {0, twice(false, Draw::urandomm_ui)}},
    {"rand_mt_rrandomb", {0, twice(false, Draw::rrandomb)}},
    {"rand_lc_urandomb", {0, twice(true, Draw::urandomb)}},
    {"rand_lc_urandomm", {0, twice(true, Draw::urandomm)}},
    {"rand_lc_rrandomb", {0, twice(true, Draw::rrandomb)}},
});

}  // namespace
