// Integer text conversion: mpz_set_str's syntax and every way it fails (the
// destination must not change), mpz_get_str's radix rules and buffers,
// mpz_out_str on streams, mpz_sizeinbase, and round trips in every base.

#include "mpn/radix.h"
#include "mpn/thresholds.h"
#include "support/radix_ref.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <unistd.h>

namespace {

struct Z {
  mpz_t z;
  Z() { mpz_init(z); }
  ~Z() { mpz_clear(z); }
};

std::string str(mpz_srcptr x, int radix = 10) {
  char *s = mpz_get_str(nullptr, radix, x);
  std::string r = s ? s : "<null>";
  if (s) __zrv_free_func(s, std::strlen(s) + 1);
  return r;
}

// A record holding a large negative value, to see that failures leave it.
void set_sentinel(mpz_ptr x) {
  mpz_set_ui(x, 0x123456789abcdefUL);
  mpz_mul_2exp(x, x, 300);
  mpz_add_ui(x, x, 77);
  mpz_neg(x, x);
}

struct Case {
  const char *text;
  int base;
  const char *value;  // decimal, or nullptr when the parse must fail
};

// clang-format off
const Case kCases[] = {
    // Base 0: the prefix picks the base.
    {"0x1F", 0, "31"}, {"0X1f", 0, "31"}, {"0b101", 0, "5"}, {"0B11", 0, "3"}, {"017", 0, "15"},
    {"0x", 0, "0"}, {"0b", 0, "0"}, {"0", 0, "0"}, {"000", 0, "0"}, {"-0x10", 0, "-16"},
    {"0x 1f", 0, "31"}, {" \t0x1F", 0, "31"}, {"123", 0, "123"}, {"-9", 0, "-9"},
    {"09", 0, nullptr}, {"08", 0, nullptr}, {"0 8", 0, nullptr}, {"x1", 0, nullptr},
    {"0xg", 0, nullptr}, {"0x1g", 0, nullptr}, {"0b102", 0, nullptr}, {"0b2", 0, nullptr},
    {"0X", 0, "0"}, {"-", 0, nullptr}, {"", 0, nullptr}, {"a", 0, nullptr},
    // Base 10: white space, signs, malformed text.
    {"  -123", 10, "-123"}, {"1 000 000", 10, "1000000"}, {"1\t2\n3\v4\f5\r6", 10, "123456"},
    {"123 ", 10, "123"}, {"-000123", 10, "-123"}, {"0000", 10, "0"}, {"-0", 10, "0"},
    {"18446744073709551616", 10, "18446744073709551616"},
    {"+5", 10, nullptr}, {"- 5", 10, nullptr}, {"", 10, nullptr}, {"   ", 10, nullptr},
    {"-", 10, nullptr}, {"--5", 10, nullptr}, {"12a", 10, nullptr}, {"1-2", 10, nullptr},
    {"1.5", 10, nullptr}, {"1_000", 10, nullptr}, {"\xd9\xa1", 10, nullptr}, {"5\xff", 10, nullptr},
    {"0x10", 10, nullptr},
    // Letters: one case up to base 36, two from 37 on.
    {"0x10", 16, nullptr}, {"ff", 16, "255"}, {"FF", 16, "255"}, {"fF", 16, "255"}, {"g", 16, nullptr},
    {"z", 36, "35"}, {"Z", 36, "35"}, {"a", 37, "36"}, {"A", 37, "10"}, {"Z", 37, "35"},
    {"b", 37, nullptr}, {"zz", 62, "3843"}, {"Zz", 62, "2231"}, {"z", 61, nullptr},
    // Digits beyond the base.
    {"102", 2, nullptr}, {"2", 2, nullptr}, {"78", 8, nullptr}, {"77", 8, "63"},
    {"12", 3, "5"}, {"3", 3, nullptr},
    // Bases out of range: above 62 always fails; below 2 (not 0) rejects
    // every non-zero digit.
    {"0", 63, nullptr}, {"1", 63, nullptr}, {"1", 100, nullptr}, {"1", INT_MAX, nullptr},
    {"0", 1, "0"}, {"000", 1, "0"}, {"-0", 1, "0"}, {"1", 1, nullptr}, {"01", 1, nullptr},
    {"0", -5, nullptr}, {"1", -5, nullptr}, {"1", INT_MIN, nullptr},
};
// clang-format on

TEST(SetStr, SyntaxTable) {
  for (const Case &c : kCases) {
    Z x;
    set_sentinel(x.z);
    const int alloc = x.z->_mp_alloc;
    const mp_ptr limbs = x.z->_mp_d;
    const std::string before = str(x.z);
    int r = mpz_set_str(x.z, c.text, c.base);
    if (c.value == nullptr) {
      EXPECT_EQ(r, -1) << "'" << c.text << "' base " << c.base;
      EXPECT_EQ(str(x.z), before) << "failed parse changed the value: '" << c.text << "'";
      EXPECT_EQ(x.z->_mp_alloc, alloc);
      EXPECT_EQ(x.z->_mp_d, limbs);
    } else {
      EXPECT_EQ(r, 0) << "'" << c.text << "' base " << c.base;
      EXPECT_EQ(str(x.z), c.value) << "'" << c.text << "' base " << c.base;
      if (std::strcmp(c.value, "0") == 0) {
        EXPECT_EQ(x.z->_mp_size, 0) << "negative zero";
      }
    }
  }
}

// Long texts fail as a whole: an invalid character anywhere, even the last.
TEST(SetStr, LongTextWithOneBadCharacter) {
  std::string digits(5000, '7');
  for (size_t pos : {size_t(1), size_t(2500), size_t(4999)}) {
    for (char bad : {'x', '.', '+', '-', '\x80'}) {
      std::string t = digits;
      t[pos] = bad;
      Z x;
      set_sentinel(x.z);
      std::string before = str(x.z);
      EXPECT_EQ(mpz_set_str(x.z, t.c_str(), 10), -1) << pos << " " << int(bad);
      EXPECT_EQ(str(x.z), before);
    }
  }
  // The same text with spaces instead parses.
  std::string t = digits;
  t[1] = ' ';
  t[2500] = '\n';
  Z x;
  ASSERT_EQ(mpz_set_str(x.z, t.c_str(), 10), 0);
  EXPECT_EQ(str(x.z), std::string(4998, '7'));
}

TEST(SetStr, InitSetStrFailureLeavesZero) {
  mpz_t x;
  EXPECT_EQ(mpz_init_set_str(x, "12a", 10), -1);
  EXPECT_EQ(x->_mp_size, 0);
  mpz_clear(x);
  EXPECT_EQ(mpz_init_set_str(x, "-0x7fffffffffffffffffff", 0), 0);
  EXPECT_EQ(str(x, 16), "-7fffffffffffffffffff");
  mpz_clear(x);
}

// The destination grows only as needed and a smaller result after a
// larger one is normalized (no stale high limbs).
TEST(SetStr, ReusesDestination) {
  Z x;
  ASSERT_EQ(mpz_set_str(x.z, std::string(400, '9').c_str(), 10), 0);
  ASSERT_EQ(mpz_set_str(x.z, "-1", 10), 0);
  EXPECT_EQ(x.z->_mp_size, -1);
  EXPECT_EQ(x.z->_mp_d[0], 1u);
  ASSERT_EQ(mpz_set_str(x.z, "0x0000000000000000000000000000000001", 0), 0);
  EXPECT_EQ(x.z->_mp_size, 1);
}

// Plain decimal text converts straight from the characters; text with
// white space goes through digit values.  Both must give the reference
// value and grow a fresh record to the same size, at every length 1 to 60,
// around multiples of 19 and around the divide-and-conquer length, for
// random digits, all nines, a 1 then zeros, and with a sign and leading
// zeros.
TEST(SetStr, DecimalTextPathsAgree) {
  using namespace radix_ref;
  std::mt19937_64 rng(31);
  std::vector<size_t> lens;
  for (size_t len = 1; len <= 60; ++len) lens.push_back(len);
  for (size_t m = 76; m <= 2000; m += 19 * (1 + m / 400)) lens.insert(lens.end(), {m - 1, m, m + 1});
  for (size_t d = 0; d < 3; ++d) lens.push_back(SET_STR_PRECOMPUTE_MIN - 1 + d);
  for (size_t len : lens) {
    Digits nines(len, 9), pow(len, 0);
    pow[0] = 1;
    for (const Digits &d : {random_digits(rng, len, 10, 0), nines, pow}) {
      std::string digits;
      for (unsigned char c : d) digits += static_cast<char>('0' + c);
      const Limbs want = from_digits(d, 10);
      const std::string lead(rng() % 3 == 0 ? rng() % 30 : 0, '0');
      const bool neg = rng() & 1;
      const std::string text = (neg ? "-" : "") + lead + digits;
      Z plain, spaced;
      ASSERT_EQ(mpz_set_str(plain.z, text.c_str(), 10), 0) << text;
      const size_t at = text.size() - rng() % digits.size();
      const std::string with_space = text.substr(0, at) + (rng() & 1 ? " " : "\n") + text.substr(at);
      ASSERT_EQ(mpz_set_str(spaced.z, with_space.c_str(), 10), 0) << with_space;
      for (const Z *x : {&plain, &spaced}) {
        ASSERT_EQ(x->z->_mp_size, neg ? -int(want.size()) : int(want.size())) << text;
        ASSERT_EQ(Limbs(x->z->_mp_d, x->z->_mp_d + want.size()), want) << text;
      }
      ASSERT_EQ(plain.z->_mp_alloc, spaced.z->_mp_alloc) << "len " << len;
    }
  }
}

// The run of digits is measured eight characters at a time: one bad
// character at each position of the first words -- just below and above
// the digit range ('/' and ':'), a digit with its top bit set, the first
// digit past the base -- fails the whole parse and leaves the record, in
// every base up to 10; the same text without it parses.
TEST(SetStr, BadCharacterAtEveryPositionOfAWord) {
  using namespace radix_ref;
  std::mt19937_64 rng(32);
  for (int base = 2; base <= 10; ++base) {
    for (size_t len : {8u, 17u, 24u}) {
      Digits d = random_digits(rng, len, base, 0);
      std::string good;
      for (unsigned char c : d) good += static_cast<char>('0' + c);
      Z x;
      ASSERT_EQ(mpz_set_str(x.z, good.c_str(), base), 0);
      ASSERT_EQ(Limbs(x.z->_mp_d, x.z->_mp_d + x.z->_mp_size), from_digits(d, base)) << good;
      for (size_t pos = 0; pos < len; ++pos) {
        for (char bad : {'/', ':', static_cast<char>(good[pos] | 0x80), static_cast<char>('0' + base)}) {
          std::string t = good;
          t[pos] = bad;
          Z y;
          set_sentinel(y.z);
          const std::string before = str(y.z);
          EXPECT_EQ(mpz_set_str(y.z, t.c_str(), base), -1) << "base " << base << " pos " << pos << " " << int(bad);
          EXPECT_EQ(str(y.z), before);
        }
      }
    }
  }
}

// --------------------------------------------------------------- get_str

TEST(GetStr, RadixRules) {
  Z x;
  mpz_set_si(x.z, -255);
  EXPECT_EQ(str(x.z, 16), "-ff");
  EXPECT_EQ(str(x.z, -16), "-FF");
  EXPECT_EQ(str(x.z, 2), "-11111111");
  EXPECT_EQ(str(x.z, 37), "-6X");  // 255 = 6 * 37 + 33
  EXPECT_EQ(str(x.z, 62), "-47");  // 255 = 4 * 62 + 7
  for (int r : {-1, 0, 1}) EXPECT_EQ(str(x.z, r), "-255") << r;
  mpz_set_ui(x.z, 35);
  EXPECT_EQ(str(x.z, 36), "z");
  EXPECT_EQ(str(x.z, -36), "Z");
  mpz_set_ui(x.z, 61);
  EXPECT_EQ(str(x.z, 62), "z");
  mpz_set_ui(x.z, 0);
  EXPECT_EQ(str(x.z, 10), "0");
  EXPECT_EQ(str(x.z, -2), "0");
  for (int r : {63, 64, 256, -37, -62, INT_MAX, INT_MIN}) {
    char buf[8] = "keep";
    EXPECT_EQ(mpz_get_str(nullptr, r, x.z), nullptr) << r;
    EXPECT_EQ(mpz_get_str(buf, r, x.z), nullptr) << r;
    EXPECT_STREQ(buf, "keep");
  }
}

// Blocks handed out by get_str have exactly strlen + 1 bytes: hooks that
// record every live block and check each resize and free against it.
std::map<void *, size_t> g_live;
void *track_alloc(size_t n) {
  void *p = __zrv_default_allocate(n);
  g_live[p] = n;
  return p;
}
void *track_realloc(void *p, size_t old, size_t n) {
  EXPECT_EQ(g_live[p], old);
  g_live.erase(p);
  void *q = __zrv_default_reallocate(p, old, n);
  g_live[q] = n;
  return q;
}
void track_free(void *p, size_t n) {
  EXPECT_EQ(g_live[p], n);
  g_live.erase(p);
  __zrv_default_free(p, n);
}

TEST(GetStr, AllocatedStringIsShrunkToFit) {
  Z x;
  ASSERT_EQ(mpz_set_str(x.z, ("-" + std::string(2000, '1') + "0").c_str(), 10), 0);
  zrv_set_memory_functions(track_alloc, track_realloc, track_free);
  for (int radix : {2, 3, 10, 16, -16, 36, 37, 62}) {
    char *s = mpz_get_str(nullptr, radix, x.z);
    ASSERT_EQ(g_live.size(), 1u);
    EXPECT_EQ(g_live[s], std::strlen(s) + 1) << radix;
    EXPECT_EQ(s[0], '-');
    __zrv_free_func(s, std::strlen(s) + 1);
  }
  zrv_set_memory_functions(nullptr, nullptr, nullptr);
}

// A caller's buffer of mpz_sizeinbase + 2 bytes always suffices (the heap
// area is exact, so an overrun shows under the address sanitizer).
TEST(GetStr, CallerBufferOfSizeinbasePlusTwo) {
  std::mt19937_64 rng(21);
  Z x;
  for (int radix = 2; radix <= 62; ++radix) {
    for (size_t n : {1u, 2u, 20u, 40u}) {
      radix_ref::Limbs v = radix_ref::shaped(rng, n, static_cast<int>(rng() % 4));
      mpz_import(x.z, n, -1, 8, 0, 0, v.data());
      mpz_neg(x.z, x.z);
      size_t cap = mpz_sizeinbase(x.z, radix) + 2;
      std::vector<char> *buf = new std::vector<char>(cap);
      char *s = mpz_get_str(buf->data(), radix, x.z);
      ASSERT_EQ(s, buf->data());
      ASSERT_LT(std::strlen(s), cap);
      Z back;
      ASSERT_EQ(mpz_set_str(back.z, s, radix), 0);
      ASSERT_EQ(mpz_cmp(back.z, x.z), 0) << "radix " << radix << " text " << s;
      delete buf;
    }
  }
}

// Decimal output at every limb count up to past the schoolbook limit, both
// signs, shaped limbs (all ones, runs, a lone top bit), into a caller's
// buffer of exactly mpz_sizeinbase + 2 bytes and into an allocated block.
TEST(GetStr, DecimalAcrossTheSchoolbookLimit) {
  using namespace radix_ref;
  std::mt19937_64 rng(22);
  Z x;
  for (size_t n = 1; n <= size_t(GET_STR_PRECOMPUTE_MIN) + 3; ++n) {
    for (int style = 0; style < 4; ++style) {
      Limbs v = shaped(rng, n, style);
      std::string want = style % 2 ? "-" : "";
      for (unsigned char c : to_digits(v, 10)) want += static_cast<char>('0' + c);
      mpz_import(x.z, n, -1, 8, 0, 0, v.data());
      if (style % 2) mpz_neg(x.z, x.z);
      std::vector<char> buf(mpz_sizeinbase(x.z, 10) + 2);
      ASSERT_EQ(mpz_get_str(buf.data(), 10, x.z), buf.data());
      ASSERT_EQ(std::string(buf.data()), want) << "limbs " << n;
      ASSERT_EQ(str(x.z), want) << "limbs " << n;
    }
  }
}

// --------------------------------------------------------------- out_str

std::string out(int base, mpz_srcptr x, size_t &ret) {
  FILE *f = std::tmpfile();
  ret = mpz_out_str(f, base, x);
  std::rewind(f);
  std::string s;
  for (int c; (c = std::fgetc(f)) != EOF;) s += char(c);
  std::fclose(f);
  return s;
}

TEST(OutStr, BasesAndCounts) {
  Z x;
  size_t ret;
  mpz_set_si(x.z, -255);
  EXPECT_EQ(out(16, x.z, ret), "-ff");
  EXPECT_EQ(ret, 3u);
  EXPECT_EQ(out(-16, x.z, ret), "-FF");
  EXPECT_EQ(out(1, x.z, ret), "-255");
  EXPECT_EQ(out(0, x.z, ret), "-255");
  EXPECT_EQ(out(-1, x.z, ret), "-255");
  EXPECT_EQ(out(37, x.z, ret), "-6X");
  EXPECT_EQ(ret, 3u);
  for (int b : {63, -37, 1000, INT_MIN}) {
    EXPECT_EQ(out(b, x.z, ret), "") << b;
    EXPECT_EQ(ret, 0u);
  }
  mpz_set_ui(x.z, 0);
  EXPECT_EQ(out(10, x.z, ret), "0");
  EXPECT_EQ(ret, 1u);
  ASSERT_EQ(mpz_set_str(x.z, std::string(3000, '8').c_str(), 10), 0);
  EXPECT_EQ(out(10, x.z, ret), std::string(3000, '8'));
  EXPECT_EQ(ret, 3000u);
}

TEST(OutStr, StreamErrorReturnsZero) {
  char path[] = "/tmp/zrv_out_str_XXXXXX";
  int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  close(fd);
  FILE *ro = std::fopen(path, "r");
  ASSERT_NE(ro, nullptr);
  Z x;
  mpz_set_ui(x.z, 12345);
  EXPECT_EQ(mpz_out_str(ro, 10, x.z), 0u);
  std::fclose(ro);
  std::remove(path);
}

TEST(OutStr, NullStreamIsStandardOutput) {
  char path[] = "/tmp/zrv_out_str_XXXXXX";
  int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  std::fflush(stdout);
  int saved = dup(1);
  dup2(fd, 1);
  Z x;
  mpz_set_si(x.z, -42);
  size_t ret = mpz_out_str(nullptr, 10, x.z);
  std::fflush(stdout);
  dup2(saved, 1);
  close(saved);
  EXPECT_EQ(ret, 3u);
  char buf[16] = {};
  ASSERT_EQ(pread(fd, buf, sizeof buf - 1, 0), 3);
  EXPECT_STREQ(buf, "-42");
  close(fd);
  std::remove(path);
}

// ----------------------------------------------------------- sizeinbase

TEST(SizeInBase, EdgeCases) {
  Z x;
  EXPECT_EQ(mpz_sizeinbase(x.z, 10), 1u);
  EXPECT_EQ(mpz_sizeinbase(x.z, 2), 1u);
  mpz_set_ui(x.z, 255);
  EXPECT_EQ(mpz_sizeinbase(x.z, 16), 2u);
  mpz_set_ui(x.z, 256);
  EXPECT_EQ(mpz_sizeinbase(x.z, 2), 9u);
  mpz_set_si(x.z, -256);
  EXPECT_EQ(mpz_sizeinbase(x.z, 2), 9u);  // the sign is not counted
  mpz_set_ui(x.z, 999);
  EXPECT_EQ(mpz_sizeinbase(x.z, 10), 4u);
  mpz_set_ui(x.z, 1000);
  EXPECT_EQ(mpz_sizeinbase(x.z, 10), 4u);
  mpz_set_ui(x.z, 99);
  EXPECT_EQ(mpz_sizeinbase(x.z, 10), 3u);
  // Bases without a digit count give 0 instead of reading past the table.
  for (int b : {0, 1, -2, 63, 257, INT_MAX, INT_MIN}) EXPECT_EQ(mpz_sizeinbase(x.z, b), 0u) << b;
}

// Exact for powers of two, at most one too large otherwise.
TEST(SizeInBase, BoundsTheDigitCount) {
  std::mt19937_64 rng(22);
  Z x;
  for (int base = 2; base <= 62; ++base) {
    for (size_t n = 1; n <= 30; n += 3) {
      radix_ref::Limbs v = radix_ref::shaped(rng, n, static_cast<int>(rng() % 4));
      mpz_import(x.z, n, -1, 8, 0, 0, v.data());
      size_t exact = radix_ref::to_digits(v, base).size();
      size_t est = mpz_sizeinbase(x.z, base);
      if (zrv::radix_is_pow2(base)) {
        EXPECT_EQ(est, exact) << base;
      } else {
        EXPECT_TRUE(est == exact || est == exact + 1) << base << " " << est << " " << exact;
      }
    }
  }
}

// ----------------------------------------------------------- round trips

// Signed values in every base through text and back, also through base 0
// with the matching prefix.
TEST(MpzText, RoundTripsInEveryBase) {
  std::mt19937_64 rng(23);
  Z x, y;
  for (int base = 2; base <= 62; ++base) {
    for (size_t n : {0u, 1u, 2u, 5u, 28u, 29u, 70u}) {
      radix_ref::Limbs v = radix_ref::shaped(rng, n, static_cast<int>(rng() % 4));
      mpz_import(x.z, n, -1, 8, 0, 0, v.data());
      if (rng() & 1) mpz_neg(x.z, x.z);
      std::string s = str(x.z, base);
      ASSERT_EQ(mpz_set_str(y.z, s.c_str(), base), 0) << s;
      ASSERT_EQ(mpz_cmp(x.z, y.z), 0) << "base " << base << " " << s;
      if (base == 2 || base == 8 || base == 10 || base == 16) {
        std::string p = s[0] == '-' ? "-" : "";
        std::string digits = s[0] == '-' ? s.substr(1) : s;
        p += base == 2 ? "0b" : base == 8 ? "0" : base == 16 ? "0X" : "";
        ASSERT_EQ(mpz_set_str(y.z, (p + digits).c_str(), 0), 0) << p + digits;
        ASSERT_EQ(mpz_cmp(x.z, y.z), 0) << p + digits;
      }
    }
  }
}

}  // namespace
