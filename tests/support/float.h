// Floats for tests: a record that clears itself, built field by field (any
// exponent, sign and limbs, low limbs zero or not) and shown with every
// field, "exp/size/limbs" with the limbs in hexadecimal from the least
// significant, so that a test sees exactly what an operation stored.

#ifndef ZRV_TEST_FLOAT_H
#define ZRV_TEST_FLOAT_H

#include "zrv-impl.h"

#include <cstdio>
#include <initializer_list>
#include <string>

namespace testf {

struct Flt {
  mpf_t f;
  // A record of prec limbs (64 (prec - 1) bits), holding zero.
  explicit Flt(mp_size_t prec = 2) { mpf_init2(f, static_cast<mp_bitcnt_t>(64 * (prec - 1))); }
  // prec limbs holding sign * 0.limbs * B^exp (limbs least significant first).
  Flt(mp_size_t prec, long exp, std::initializer_list<mp_limb_t> limbs, int sign = 1) : Flt(prec) {
    set(exp, limbs, sign);
  }
  ~Flt() { mpf_clear(f); }
  Flt(const Flt &) = delete;
  Flt &operator=(const Flt &) = delete;

  void set(long exp, std::initializer_list<mp_limb_t> limbs, int sign = 1) {
    int n = 0;
    for (mp_limb_t l : limbs) f->_mp_d[n++] = l;
    f->_mp_size = sign < 0 ? -n : n;
    f->_mp_exp = exp;
  }
  operator mpf_ptr() { return f; }
  operator mpf_srcptr() const { return f; }

  std::string str() const { return show(f); }

  static std::string show(mpf_srcptr x) {
    std::string s = std::to_string(x->_mp_exp) + "/" + std::to_string(x->_mp_size) + "/";
    int n = x->_mp_size < 0 ? -x->_mp_size : x->_mp_size;
    char buf[24];
    for (int i = 0; i < n; ++i) {
      std::snprintf(buf, sizeof buf, "%lx", x->_mp_d[i]);
      if (i != 0) s += '.';
      s += buf;
    }
    return s;
  }
};

}  // namespace testf

#endif
