// Fuzz target: the formatted-output engine (zrv_snprintf) on arbitrary
// formats with the library's conversions.
//
// Input: the size of the caller's buffer, an integer, a rational and
// two doubles, a pool of small values, then the format text (up to its
// first NUL byte).
//
// A variadic call must pass what the format consumes, so the target reads
// the format first with a strict grammar of conversions whose arguments it
// knows:
//   '%' flags* [width | '*'] ['.' [digits | '*']] [modifier] conversion
// with the C integer conversions (none, h, hh, l, ll, j, z, t, and M for a
// limb), c, s, p, m, the double conversions e E f g G a A, "%%", the
// library's Z and Q with the integer conversions, N (limb vector and size)
// with the integer conversions, and n with every type the engine stores
// into.  Every other '%' is written as "%%" (it then prints as text), as
// are conversions past the argument budget or the 32nd, and widths or
// precisions above 3 digits (the target's own output limit).  Integer-class arguments are
// passed as 64-bit values and doubles separately; on x86-64 and AArch64
// both classes are read in order from their own registers and slots, so
// the engine and the C library see exactly the arguments they ask for.
//
// Checks: no crash, no read past the format (an exact-size block), no
// write past the caller's buffer (an exact-size block of 0 to 300 bytes),
// and the truncated call agrees with a call into a large buffer: the same
// result, the same leading characters and a terminator.

#include "fuzz_util.h"

#include <memory>
#include <vector>

using fuzz::Q;
using fuzz::Z;

namespace {

constexpr int kMaxInts = 16;    // integer-class arguments passed
constexpr int kMaxDoubles = 8;  // double arguments passed (all in registers)
constexpr int kMaxConversions = 32;
constexpr size_t kLarge = 1 << 17;

struct Args {
  int conversions = 0;
  long ints[kMaxInts] = {};
  int nints = 0;
  double doubles[kMaxDoubles] = {};
  int ndoubles = 0;
};

// Storage for %n of every type.
union CountStore {
  long long ll;
  long l;
  int i;
  short s;
  signed char c;
};

struct Values {
  Z z, nz, counted_z;
  Q q, counted_q;
  std::vector<mp_limb_t> limbs = std::vector<mp_limb_t>(4, 0);
  // %Nn stores here, apart from the vector %Nd prints: the two calls that
  // are compared must print the same values.
  std::vector<mp_limb_t> counted_limbs = std::vector<mp_limb_t>(4, 0);
  double d[2] = {};
  uint8_t pool[16] = {};
  int next = 0;
  CountStore store{};
  const char *text = "text";

  uint8_t take() { return pool[next++ % 16]; }
  // -128 .. 127, now and then times 7 (star widths and precisions).
  long small() {
    long x = static_cast<int8_t>(take());
    return take() % 8 == 0 ? 7 * x : x;
  }
  // Any 64-bit pattern built from the pool.
  long wide() {
    long x = static_cast<long>(take() * 0x0101010101010101ULL);  // wraps to negative from 0x80 on
    return take() % 2 == 0 ? x : -x;
  }
};

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Reads one conversion at f (just after '%'); on success appends its
// arguments to a and returns the length read, else 0.
size_t conversion(const char *f, Args &a, Values &v) {
  size_t i = 0;
  Args add = a;
  auto push_int = [&](long x) {
    if (add.nints == kMaxInts) return false;
    add.ints[add.nints++] = x;
    return true;
  };
  while (f[i] != '\0' && std::strchr("-+ #'0", f[i]) != nullptr) ++i;
  auto number = [&]() {
    size_t start = i;
    while (is_digit(f[i])) ++i;
    return i - start <= 3;
  };
  if (f[i] == '*') {
    if (!push_int(v.small())) return 0;
    ++i;
  } else if (!number()) {
    return 0;
  }
  if (f[i] == '.') {
    ++i;
    if (f[i] == '*') {
      if (!push_int(v.small())) return 0;
      ++i;
    } else if (!number()) {
      return 0;
    }
  }
  std::string mod;
  if ((f[i] == 'h' && f[i + 1] == 'h') || (f[i] == 'l' && f[i + 1] == 'l')) {
    mod.assign(f + i, 2);
    i += 2;
  } else if (f[i] != '\0' && std::strchr("hljztZQNM", f[i]) != nullptr) {
    mod.assign(1, f[i++]);
  }
  const char conv = f[i++];
  const bool integer = conv != '\0' && std::strchr("diuoxX", conv) != nullptr;
  bool ok = true;
  if (integer) {
    if (mod == "Z") ok = push_int(reinterpret_cast<long>(static_cast<mpz_ptr>(v.z)));
    else if (mod == "Q") ok = push_int(reinterpret_cast<long>(static_cast<mpq_ptr>(v.q)));
    else if (mod == "N") ok = push_int(reinterpret_cast<long>(v.limbs.data())) && push_int(v.small() % 5);
    else ok = push_int(v.wide());
  } else if (conv == 'n') {
    if (mod == "Z") ok = push_int(reinterpret_cast<long>(static_cast<mpz_ptr>(v.counted_z)));
    else if (mod == "Q") ok = push_int(reinterpret_cast<long>(static_cast<mpq_ptr>(v.counted_q)));
    else if (mod == "N") ok = push_int(reinterpret_cast<long>(v.counted_limbs.data())) && push_int(v.small() % 5);
    else if (mod == "M") return 0;
    else ok = push_int(reinterpret_cast<long>(&v.store));
  } else if (!mod.empty()) {
    return 0;  // c, s, p, m, %, and the doubles take no modifier here
  } else if (conv == 'c') {
    ok = push_int(v.take());
  } else if (conv == 's') {
    ok = push_int(reinterpret_cast<long>(v.text));
  } else if (conv == 'p') {
    ok = push_int(reinterpret_cast<long>(&v));
  } else if (conv == 'm') {
  } else if (conv == '%') {
    if (i != 1) return 0;  // only the plain "%%"
  } else if (conv != '\0' && std::strchr("eEfgGaA", conv) != nullptr) {
    if (add.ndoubles == kMaxDoubles) return 0;
    add.doubles[add.ndoubles] = v.d[add.ndoubles % 2];
    ++add.ndoubles;
  } else {
    return 0;
  }
  if (!ok || ++add.conversions > kMaxConversions) return 0;
  a = add;
  return i;
}

// The format with every '%' outside the grammar escaped; args receives the
// arguments of the conversions kept.
std::vector<char> sanitize(const std::string &in, Args &args, Values &v) {
  std::vector<char> out;
  for (size_t k = 0; k < in.size();) {
    if (in[k] != '%') {
      out.push_back(in[k++]);
      continue;
    }
    size_t n = conversion(in.c_str() + k + 1, args, v);
    if (n == 0) {
      out.push_back('%');
      out.push_back('%');
      ++k;
    } else {
      out.insert(out.end(), in.begin() + static_cast<long>(k), in.begin() + static_cast<long>(k + 1 + n));
      k += 1 + n;
    }
  }
  out.push_back('\0');
  return out;
}

int call(char *buffer, size_t size, const char *format, const Args &a) {
  const long *i = a.ints;
  const double *d = a.doubles;
  return zrv_snprintf(buffer, size, format, i[0], i[1], i[2], i[3], i[4], i[5], i[6], i[7], i[8], i[9], i[10],
                      i[11], i[12], i[13], i[14], i[15], d[0], d[1], d[2], d[3], d[4], d[5], d[6], d[7]);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  fuzz::Bytes in(data, size);
  const uint8_t sel = in.byte(), extra = in.byte();
  const size_t bufsize = sel % 4 == 0 ? 0 : extra + sel % 45;  // 0 to 299 bytes
  Values v;
  fuzz::operand(in, v.z, 12);
  fuzz::operand(in, mpq_numref(v.q.q), 6);
  fuzz::operand(in, mpq_denref(v.q.q), 6);
  if (mpz_sgn(mpq_denref(v.q.q)) == 0) mpz_set_ui(mpq_denref(v.q.q), 3);
  for (size_t k = 0; k < v.limbs.size(); ++k) v.limbs[k] = in.word(8);
  for (double &x : v.d) {
    uint64_t bits = in.word(8);
    std::memcpy(&x, &bits, sizeof x);
  }
  for (uint8_t &b : v.pool) b = in.byte();
  std::string rest = in.rest();
  rest.resize(std::strlen(rest.c_str()));
  if (rest.size() > 2000) rest.resize(2000);

  Args args;
  const std::vector<char> sanitized = sanitize(rest, args, v);
  std::unique_ptr<char[]> format(new char[sanitized.size()]);
  std::memcpy(format.get(), sanitized.data(), sanitized.size());
  const std::string shown = "format \"" + std::string(format.get()) + "\"";

  std::unique_ptr<char[]> large(new char[kLarge]);
  const int whole = call(large.get(), kLarge, format.get(), args);
  FUZZ_CHECK(whole >= -1 && whole < static_cast<int>(kLarge), shown + ": result " + std::to_string(whole));

  std::unique_ptr<char[]> small(bufsize > 0 ? new char[bufsize] : nullptr);
  const int cut = call(small.get(), bufsize, format.get(), args);
  FUZZ_CHECK(cut == whole, shown + ": truncated call returned " + std::to_string(cut) + ", whole " +
                               std::to_string(whole));
  if (whole >= 0 && bufsize > 0) {
    const size_t kept = std::min(static_cast<size_t>(whole), bufsize - 1);
    FUZZ_CHECK(std::memcmp(small.get(), large.get(), kept) == 0 && small[kept] == '\0',
               shown + ": truncated output differs");
  }
  return 0;
}
