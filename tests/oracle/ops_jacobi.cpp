// Oracle operations of the Jacobi and Kronecker symbols.

#include "oracle.h"

namespace {

using namespace oracle;

OpRegistrar jacobi_ops({
    {"jacobi", {2, [](Args &x) { return ret_int(mpz_jacobi(x.a, x.b)); }}},
    {"jacobi_large", {2, [](Args &x) { return ret_int(mpz_jacobi(x.a, x.b)); }}},
    {"kronecker_ui", {1, [](Args &x) { return ret_int(mpz_kronecker_ui(x.a, parse_u(x.extra.at(0)))); }}},
});

}  // namespace
