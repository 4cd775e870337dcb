// Oracle operations of the bit family: two's complement logic, single-bit
// updates and tests, scans and counts.  Bit counts print in hexadecimal so
// that the all-ones "infinite" answer reads as ffffffffffffffff.

#include "oracle.h"

namespace {

using namespace oracle;

OpRegistrar bits_ops({
    {"and", {2, [](Args &x) { mpz_and(x.r, x.a, x.b); return print_z(x.r); }}},
    {"ior", {2, [](Args &x) { mpz_ior(x.r, x.a, x.b); return print_z(x.r); }}},
    {"xor", {2, [](Args &x) { mpz_xor(x.r, x.a, x.b); return print_z(x.r); }}},
    {"and_lz", {2, [](Args &x) { mpz_and(x.r, x.a, x.b); return print_z(x.r); }}},
    {"ior_lz", {2, [](Args &x) { mpz_ior(x.r, x.a, x.b); return print_z(x.r); }}},
    {"xor_lz", {2, [](Args &x) { mpz_xor(x.r, x.a, x.b); return print_z(x.r); }}},
    {"com", {1, [](Args &x) { mpz_com(x.r, x.a); return print_z(x.r); }}},
    // The single-bit updates work in place on their first operand.
    {"setbit", {1, [](Args &x) { mpz_setbit(x.a, parse_u(x.extra.at(0))); return print_z(x.a); }}},
    {"clrbit", {1, [](Args &x) { mpz_clrbit(x.a, parse_u(x.extra.at(0))); return print_z(x.a); }}},
    {"tstbit", {1, [](Args &x) { return ret_int(mpz_tstbit(x.a, parse_u(x.extra.at(0)))); }}},
    {"scan0", {1, [](Args &x) { return print_u(mpz_scan0(x.a, parse_u(x.extra.at(0)))); }}},
    {"scan1", {1, [](Args &x) { return print_u(mpz_scan1(x.a, parse_u(x.extra.at(0)))); }}},
    {"popcount", {1, [](Args &x) { return print_u(mpz_popcount(x.a)); }}},
    {"hamdist", {2, [](Args &x) { return print_u(mpz_hamdist(x.a, x.b)); }}},
    {"hamdist_lz", {2, [](Args &x) { return print_u(mpz_hamdist(x.a, x.b)); }}},
});

}  // namespace
