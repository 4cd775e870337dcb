// Oracle operations of the formatted-output family: one library conversion
// through zrv_snprintf, printed as "<result>:<text>".
//
//   printf_z <z> <fspec>               "%<fspec with Z>" of an integer
//   printf_q <num> <den> <fspec>       "%<fspec with Q>" of a canonical rational
//   printf_n <z> <fspec> <zeros>       "%<fspec with N>" of the limbs of z with
//                                     <zeros> high zero limbs added
//   printf_f <float> <fspec>           "%<fspec with F>" of a float record given as
//                                     "<prec>/<exp>/<signed size>/<limbs>" (prec
//                                     and limbs hexadecimal, limbs from the least
//                                     significant, joined by ".")
//
// A fspec is the conversion without its type letter ("+08.3x"), with '_'
// for a space flag; the values of its "*" fields follow it after commas
// ("-*.*d,12,-3").

#include "oracle.h"

#include <vector>

namespace {

using namespace oracle;

struct Conv {
  std::string format;  // the whole format, "%" and type letter included
  int star[2] = {0, 0};
  int stars = 0;
};

Conv parse_spec(const std::string &token, char type) {
  Conv s;
  std::string body = token.substr(0, token.find(','));
  for (char &c : body)
    if (c == '_') c = ' ';
  s.format.assign(1, '%');
  s.format.append(body, 0, body.size() - 1);
  s.format.push_back(type);
  s.format.push_back(body.back());
  for (size_t at = token.find(','); at != std::string::npos && s.stars < 2; at = token.find(',', at + 1))
    s.star[s.stars++] = std::stoi(token.substr(at + 1));
  return s;
}

// The format with its "*" values and the record arguments.
template <class... A>
std::string run(const Conv &s, A... args) {
  int r;
  if (s.stars == 0) r = zrv_snprintf(nullptr, 0, s.format.c_str(), args...);
  else if (s.stars == 1) r = zrv_snprintf(nullptr, 0, s.format.c_str(), s.star[0], args...);
  else r = zrv_snprintf(nullptr, 0, s.format.c_str(), s.star[0], s.star[1], args...);
  if (r < 0) return std::to_string(r) + ":";
  std::vector<char> buf(size_t(r) + 1);
  int again;
  if (s.stars == 0) again = zrv_snprintf(buf.data(), buf.size(), s.format.c_str(), args...);
  else if (s.stars == 1) again = zrv_snprintf(buf.data(), buf.size(), s.format.c_str(), s.star[0], args...);
  else again = zrv_snprintf(buf.data(), buf.size(), s.format.c_str(), s.star[0], s.star[1], args...);
  if (again != r) return "length changed between calls";
  return std::to_string(r) + ":" + buf.data();
}

// A float record of the given fields, built limb by limb.
struct FloatOperand {
  mpf_t f;
  explicit FloatOperand(const std::string &text) {
    size_t at = 0;
    auto field = [&](int base) {
      size_t used;
      const long v = std::stol(text.substr(at), &used, base);
      at += used + 1;
      return v;
    };
    const long prec = field(16);
    mpf_init2(f, static_cast<mp_bitcnt_t>(64 * (prec - 1)));
    f->_mp_exp = field(10);
    f->_mp_size = static_cast<int>(field(10));
    for (int i = 0; at < text.size(); ++i) {
      size_t used;
      f->_mp_d[i] = std::stoul(text.substr(at), &used, 16);
      at += used + 1;
    }
  }
  ~FloatOperand() { mpf_clear(f); }
  FloatOperand(const FloatOperand &) = delete;
  FloatOperand &operator=(const FloatOperand &) = delete;
};

OpRegistrar printf_ops{
    {"printf_z", {1, [](Args &x) { return run(parse_spec(x.extra.at(0), 'Z'), static_cast<mpz_srcptr>(x.a)); }}},
    {"printf_q", {0, [](Args &x) {
       mpq_t q;
       mpq_init(q);
       parse_z(mpq_numref(q), x.extra.at(0));
       parse_z(mpq_denref(q), x.extra.at(1));
       std::string out = run(parse_spec(x.extra.at(2), 'Q'), static_cast<mpq_srcptr>(q));
       mpq_clear(q);
       return out;
     }}},
    {"printf_n", {1, [](Args &x) {
       const mp_size_t n = ABSIZ(x.a);
       std::vector<mp_limb_t> limbs(x.a->_mp_d, x.a->_mp_d + n);
       limbs.resize(size_t(n) + std::stoul(x.extra.at(1)) + 1, 0);  // one spare so data() is never null
       const mp_size_t size = static_cast<mp_size_t>(limbs.size() - 1);
       return run(parse_spec(x.extra.at(0), 'N'), static_cast<mp_srcptr>(limbs.data()),
                  x.a->_mp_size < 0 ? -size : size);
     }}},
    {"printf_f", {0, [](Args &x) {
       FloatOperand u(x.extra.at(0));
       return run(parse_spec(x.extra.at(1), 'F'), static_cast<mpf_srcptr>(u.f));
     }}},
};

}  // namespace
