// Oracle operations of integer multiplication: mpz_mul with every aliasing
// of destination and operands, and the square of one record.

#include "oracle.h"

namespace {

using namespace oracle;

OpRegistrar mul_ops({
    {"mul", {2, [](Args &x) { mpz_mul(x.r, x.a, x.b); return print_z(x.r); }}},
    // One record as both operands: the square path.
    {"sqr", {1, [](Args &x) { mpz_mul(x.r, x.a, x.a); return print_z(x.r); }}},
});

}  // namespace
