// Oracle operations of the integer core: assignment, sign, comparison,
// addition, subtraction and the products by limbs and powers of two.

#include "oracle.h"

namespace {

using namespace oracle;

OpRegistrar core_ops({
    {"set", {1, [](Args &x) { mpz_set(x.r, x.a); return print_z(x.r); }}},
    {"neg", {1, [](Args &x) { mpz_neg(x.r, x.a); return print_z(x.r); }}},
    {"abs", {1, [](Args &x) { mpz_abs(x.r, x.a); return print_z(x.r); }}},
    {"add", {2, [](Args &x) { mpz_add(x.r, x.a, x.b); return print_z(x.r); }}},
    {"sub", {2, [](Args &x) { mpz_sub(x.r, x.a, x.b); return print_z(x.r); }}},
    {"cmp", {2, [](Args &x) { return ret_int(mpz_cmp(x.a, x.b)); }}},
    {"cmpabs", {2, [](Args &x) { return ret_int(mpz_cmpabs(x.a, x.b)); }}},
    {"add_ui", {1, [](Args &x) { mpz_add_ui(x.r, x.a, parse_u(x.extra.at(0))); return print_z(x.r); }}},
    {"sub_ui", {1, [](Args &x) { mpz_sub_ui(x.r, x.a, parse_u(x.extra.at(0))); return print_z(x.r); }}},
    {"mul_ui", {1, [](Args &x) { mpz_mul_ui(x.r, x.a, parse_u(x.extra.at(0))); return print_z(x.r); }}},
    {"mul_si", {1, [](Args &x) { mpz_mul_si(x.r, x.a, parse_s(x.extra.at(0))); return print_z(x.r); }}},
    {"mul_2exp", {1, [](Args &x) { mpz_mul_2exp(x.r, x.a, parse_u(x.extra.at(0))); return print_z(x.r); }}},
    {"cmp_ui", {1, [](Args &x) { return ret_int(mpz_cmp_ui(x.a, parse_u(x.extra.at(0)))); }}},
    {"cmpabs_ui", {1, [](Args &x) { return ret_int(mpz_cmpabs_ui(x.a, parse_u(x.extra.at(0)))); }}},
    {"get_ui", {1, [](Args &x) { return print_u(mpz_get_ui(x.a)); }}},
    {"fits_ulong_p", {1, [](Args &x) { return ret_int(mpz_fits_ulong_p(x.a)); }}},
    // The first operand is the accumulator and the destination; "@ab" makes
    // the multiplicand that same record.
    {"addmul_ui", {2, [](Args &x) { mpz_addmul_ui(x.a, x.b, parse_u(x.extra.at(0))); return print_z(x.a); }}},
    {"submul_ui", {2, [](Args &x) { mpz_submul_ui(x.a, x.b, parse_u(x.extra.at(0))); return print_z(x.a); }}},
});

}  // namespace
