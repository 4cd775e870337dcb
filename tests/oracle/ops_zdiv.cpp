// Oracle operations of the integer division family.  Quotient and
// remainder pairs print as "q r"; the limb forms append the returned limb
// in hexadecimal ("q r ret").  The "_qr" forms write the first record
// named by the alias ("@a": q is n, "@b": q is d); the "_rq" forms let the
// alias name the remainder instead.
//
// Exactness tests build their dividend in the driver: "divexact q d m"
// divides n = q*d by d, where m picks the destination (0 a separate
// record, 1 the dividend's record, 2 the divisor's).  The "_mul" tests of
// divisibility and congruence add a small offset e to a multiple, so that
// they see both answers.

#include "oracle.h"

namespace {

using namespace oracle;

// r = a * b by schoolbook passes of the limb primitives (test-only; keeps
// the driver independent of the library's multiplication).
void mul_plain(mpz_ptr r, mpz_srcptr a, mpz_srcptr b) {
  mp_size_t an = ABSIZ(a), bn = ABSIZ(b);
  if (an == 0 || bn == 0) {
    r->_mp_size = 0;
    return;
  }
  std::vector<mp_limb_t> t(an + bn, 0);
  for (mp_size_t j = 0; j < bn; ++j) t[an + j] = mpn_addmul_1(t.data() + j, a->_mp_d, an, b->_mp_d[j]);
  mp_size_t n = zrv::normalize(t.data(), an + bn);
  mp_ptr rp = mpz_realloc(r, n);
  for (mp_size_t i = 0; i < n; ++i) rp[i] = t[i];
  r->_mp_size = static_cast<int>(((a->_mp_size ^ b->_mp_size) < 0) ? -n : n);
}

void add_si(mpz_ptr r, mpz_srcptr a, long e) {
  if (e >= 0)
    mpz_add_ui(r, a, static_cast<unsigned long>(e));
  else
    mpz_sub_ui(r, a, -static_cast<unsigned long>(e));
}

using QR = void (*)(mpz_ptr, mpz_ptr, mpz_srcptr, mpz_srcptr);
using QRui = unsigned long (*)(mpz_ptr, mpz_ptr, mpz_srcptr, unsigned long);

// The destination named by the alias gets the quotient (qfirst) or the
// remainder; the other result goes to a separate record.
Handler qr(QR f, bool qfirst) {
  return [f, qfirst](Args &x) {
    mpz_ptr q = qfirst ? x.r : x.r2, r = qfirst ? x.r2 : x.r;
    f(q, r, x.a, x.b);
    return print_z(q) + " " + print_z(r);
  };
}

// One result and the returned limb: "q ret" or "r ret".
Handler one_ui(unsigned long (*f)(mpz_ptr, mpz_srcptr, unsigned long)) {
  return [f](Args &x) {
    unsigned long v = f(x.r, x.a, parse_u(x.extra.at(0)));
    return print_z(x.r) + " " + print_u(v);
  };
}

Handler qr_ui(QRui f, bool qfirst) {
  return [f, qfirst](Args &x) {
    mpz_ptr q = qfirst ? x.r : x.r2, r = qfirst ? x.r2 : x.r;
    unsigned long v = f(q, r, x.a, parse_u(x.extra.at(0)));
    return print_z(q) + " " + print_z(r) + " " + print_u(v);
  };
}

// The exactness ops: n = q*d built into a, d in b; m picks the destination.
Handler exact(void (*f)(mpz_ptr, mpz_srcptr, mpz_srcptr)) {
  return [f](Args &x) {
    mul_plain(x.a, x.a, x.b);
    int m = static_cast<int>(parse_u(x.extra.at(0)));
    mpz_ptr dst = m == 1 ? x.a : m == 2 ? x.b : x.r;
    f(dst, x.a, x.b);
    return print_z(dst);
  };
}

OpRegistrar zdiv_ops({
    {"tdiv_q", {2, [](Args &x) { mpz_tdiv_q(x.r, x.a, x.b); return print_z(x.r); }}},
    {"tdiv_r", {2, [](Args &x) { mpz_tdiv_r(x.r, x.a, x.b); return print_z(x.r); }}},
    {"fdiv_q", {2, [](Args &x) { mpz_fdiv_q(x.r, x.a, x.b); return print_z(x.r); }}},
    {"fdiv_r", {2, [](Args &x) { mpz_fdiv_r(x.r, x.a, x.b); return print_z(x.r); }}},
    {"cdiv_q", {2, [](Args &x) { mpz_cdiv_q(x.r, x.a, x.b); return print_z(x.r); }}},
    {"cdiv_r", {2, [](Args &x) { mpz_cdiv_r(x.r, x.a, x.b); return print_z(x.r); }}},
    {"mod", {2, [](Args &x) { mpz_mod(x.r, x.a, x.b); return print_z(x.r); }}},
    {"tdiv_qr", {2, qr(mpz_tdiv_qr, true)}},
    {"tdiv_rq", {2, qr(mpz_tdiv_qr, false)}},
    {"fdiv_qr", {2, qr(mpz_fdiv_qr, true)}},
    {"fdiv_rq", {2, qr(mpz_fdiv_qr, false)}},
    {"cdiv_qr", {2, qr(mpz_cdiv_qr, true)}},
    {"cdiv_rq", {2, qr(mpz_cdiv_qr, false)}},
    // One record as dividend, divisor and destination.
    {"div_self", {1, [](Args &x) {
       std::string out;
       for (auto f : {mpz_tdiv_q, mpz_tdiv_r, mpz_fdiv_q, mpz_fdiv_r, mpz_cdiv_q, mpz_cdiv_r, mpz_mod}) {
         Z t;
         mpz_set(t.z, x.a);
         f(t.z, t.z, t.z);
         out += print_z(t.z) + " ";
       }
       Z t, u;
       mpz_set(t.z, x.a);
       mpz_tdiv_qr(t.z, u.z, t.z, t.z);
       return out + print_z(t.z) + " " + print_z(u.z);
     }}},

    {"tdiv_ui", {1, [](Args &x) { return print_u(mpz_tdiv_ui(x.a, parse_u(x.extra.at(0)))); }}},
    {"fdiv_ui", {1, [](Args &x) { return print_u(mpz_fdiv_ui(x.a, parse_u(x.extra.at(0)))); }}},
    {"cdiv_ui", {1, [](Args &x) { return print_u(mpz_cdiv_ui(x.a, parse_u(x.extra.at(0)))); }}},
    {"tdiv_q_ui", {1, one_ui(mpz_tdiv_q_ui)}},
    {"tdiv_r_ui", {1, one_ui(mpz_tdiv_r_ui)}},
    {"fdiv_q_ui", {1, one_ui(mpz_fdiv_q_ui)}},
    {"fdiv_r_ui", {1, one_ui(mpz_fdiv_r_ui)}},
    {"cdiv_q_ui", {1, one_ui(mpz_cdiv_q_ui)}},
    {"cdiv_r_ui", {1, one_ui(mpz_cdiv_r_ui)}},
    {"mod_ui", {1, one_ui(mpz_mod_ui)}},
    {"tdiv_qr_ui", {1, qr_ui(mpz_tdiv_qr_ui, true)}},
    {"tdiv_rq_ui", {1, qr_ui(mpz_tdiv_qr_ui, false)}},
    {"fdiv_qr_ui", {1, qr_ui(mpz_fdiv_qr_ui, true)}},
    {"fdiv_rq_ui", {1, qr_ui(mpz_fdiv_qr_ui, false)}},
    {"cdiv_qr_ui", {1, qr_ui(mpz_cdiv_qr_ui, true)}},
    {"cdiv_rq_ui", {1, qr_ui(mpz_cdiv_qr_ui, false)}},

    {"tdiv_q_2exp", {1, [](Args &x) { mpz_tdiv_q_2exp(x.r, x.a, parse_u(x.extra.at(0))); return print_z(x.r); }}},
    {"tdiv_r_2exp", {1, [](Args &x) { mpz_tdiv_r_2exp(x.r, x.a, parse_u(x.extra.at(0))); return print_z(x.r); }}},
    {"fdiv_q_2exp", {1, [](Args &x) { mpz_fdiv_q_2exp(x.r, x.a, parse_u(x.extra.at(0))); return print_z(x.r); }}},
    {"fdiv_r_2exp", {1, [](Args &x) { mpz_fdiv_r_2exp(x.r, x.a, parse_u(x.extra.at(0))); return print_z(x.r); }}},
    {"cdiv_q_2exp", {1, [](Args &x) { mpz_cdiv_q_2exp(x.r, x.a, parse_u(x.extra.at(0))); return print_z(x.r); }}},
    {"cdiv_r_2exp", {1, [](Args &x) { mpz_cdiv_r_2exp(x.r, x.a, parse_u(x.extra.at(0))); return print_z(x.r); }}},

    {"divexact", {2, exact(mpz_divexact)}},
    {"divexact_by_gcd", {2, exact(mpz_divexact_by_gcd)}},
    {"divexact_ui", {1, [](Args &x) {
       unsigned long d = parse_u(x.extra.at(0));
       mpz_mul_ui(x.a, x.a, d);
       mpz_ptr dst = parse_u(x.extra.at(1)) == 1 ? x.a : x.r;
       mpz_divexact_ui(dst, x.a, d);
       return print_z(dst);
     }}},

    {"divisible_p", {2, [](Args &x) { return ret_int(mpz_divisible_p(x.a, x.b)); }}},
    {"divisible_p_mul", {2, [](Args &x) {
       mul_plain(x.a, x.a, x.b);
       add_si(x.a, x.a, parse_s(x.extra.at(0)));
       return ret_int(mpz_divisible_p(x.a, x.b));
     }}},
    {"divisible_p_zero", {1, [](Args &x) { return ret_int(mpz_divisible_p(x.a, x.b)); }}},  // b stays 0
    {"divisible_ui_p", {1, [](Args &x) { return ret_int(mpz_divisible_ui_p(x.a, parse_u(x.extra.at(0)))); }}},
    {"divisible_ui_p_mul", {1, [](Args &x) {
       unsigned long d = parse_u(x.extra.at(0));
       mpz_mul_ui(x.a, x.a, d);
       add_si(x.a, x.a, parse_s(x.extra.at(1)));
       return ret_int(mpz_divisible_ui_p(x.a, d));
     }}},
    {"divisible_2exp_p", {1, [](Args &x) { return ret_int(mpz_divisible_2exp_p(x.a, parse_u(x.extra.at(0)))); }}},

    {"congruent_p", {3, [](Args &x) { return ret_int(mpz_congruent_p(x.a, x.b, x.c)); }}},
    // a = c + q*d + e, tested as congruent_p(a, c, d) and (c, a, d).
    {"congruent_p_mul", {3, [](Args &x) {
       mul_plain(x.r, x.b, x.c);
       mpz_add(x.r, x.r, x.a);
       add_si(x.r, x.r, parse_s(x.extra.at(0)));
       return ret_int(mpz_congruent_p(x.r, x.a, x.c)) + " " + ret_int(mpz_congruent_p(x.a, x.r, x.c));
     }}},
    {"congruent_p_zero", {2, [](Args &x) { return ret_int(mpz_congruent_p(x.a, x.b, x.c)); }}},  // c stays 0
    {"congruent_ui_p", {1, [](Args &x) {
       return ret_int(mpz_congruent_ui_p(x.a, parse_u(x.extra.at(0)), parse_u(x.extra.at(1))));
     }}},
    // n = q*d + c + e, tested as congruent_ui_p(n, c, d).
    {"congruent_ui_p_mul", {1, [](Args &x) {
       unsigned long c = parse_u(x.extra.at(0)), d = parse_u(x.extra.at(1));
       mpz_mul_ui(x.a, x.a, d);
       mpz_add_ui(x.a, x.a, c);
       add_si(x.a, x.a, parse_s(x.extra.at(2)));
       return ret_int(mpz_congruent_ui_p(x.a, c, d));
     }}},
    {"congruent_2exp_p", {2, [](Args &x) { return ret_int(mpz_congruent_2exp_p(x.a, x.b, parse_u(x.extra.at(0)))); }}},
    // a = c + q*2^cnt + e, tested as congruent_2exp_p(a, c, cnt).
    {"congruent_2exp_p_mul", {2, [](Args &x) {
       unsigned long cnt = parse_u(x.extra.at(0));
       mpz_mul_2exp(x.r, x.b, cnt);
       mpz_add(x.r, x.r, x.a);
       add_si(x.r, x.r, parse_s(x.extra.at(1)));
       return ret_int(mpz_congruent_2exp_p(x.r, x.a, cnt));
     }}},
});

}  // namespace
