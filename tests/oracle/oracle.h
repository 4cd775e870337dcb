// Shared pieces of the oracle driver: hexadecimal operand I/O and the
// operation registry.  Each family of operations lives in its own
// ops_<family>.cpp and registers its table with a static OpRegistrar.

#ifndef ZRV_ORACLE_H
#define ZRV_ORACLE_H

#include "zrv-impl.h"

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace oracle {

struct Z {
  mpz_t z;
  Z() { mpz_init(z); }
  ~Z() { mpz_clear(z); }
  Z(const Z &) = delete;
  Z &operator=(const Z &) = delete;
};

// Signed hexadecimal text into a record, built limb by limb.
void parse_z(mpz_ptr z, const std::string &s);
// Record as signed hexadecimal text ("0", "-1f").
std::string print_z(mpz_srcptr z);
unsigned long parse_u(const std::string &s);  // hexadecimal limb
std::string print_u(unsigned long v);         // hexadecimal limb ("1f")
long parse_s(const std::string &s);           // signed hexadecimal limb
std::string ret_int(long v);                  // decimal small result

// Arguments of one operation: integer records a, b, c (already aliased as
// the line asked), the destination r (a separate record unless aliased),
// a second destination r2 for two-result operations, and the remaining
// text operands.
struct Args {
  mpz_ptr r;
  mpz_ptr r2;
  mpz_ptr a;
  mpz_ptr b;
  mpz_ptr c;
  std::vector<std::string> extra;
};

using Handler = std::function<std::string(Args &)>;
struct Op {
  int nz;  // number of integer operands (0 to 3)
  Handler run;
};

std::map<std::string, Op> &registry();

struct OpRegistrar {
  OpRegistrar(std::initializer_list<std::pair<const std::string, Op>> ops) {
    for (auto &op : ops) registry().insert(op);
  }
};

}  // namespace oracle

#endif
