// Rational text: mpq_set_str on valid and malformed texts (return value,
// which parts change, the numerator copy released), mpq_get_str with and
// without a caller buffer, mpq_out_str counts, bases and stream errors.

#include "support/counting_alloc.h"
#include "support/rational.h"
#include "zrv-impl.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

using testq::Rat;

// ------------------------------------------------------------------ text

TEST(MpqSetStr, ValidAndMalformedTexts) {
  // Every case starts from 5/7.  A failing numerator leaves both parts;
  // a failing denominator leaves the denominator (the numerator is read).
  struct Case {
    const char *text;
    int base;
    int ret;
    const char *want;
  } cases[] = {
      {"3/6", 10, 0, "3/6"},  // stored unreduced
      {"12", 10, 0, "12/1"},
      {"-12/8", 10, 0, "-12/8"},
      {"1/-2", 10, 0, "1/-2"},  // signs are not adjusted
      {"  -1/  2", 10, 0, "-1/2"},
      {"1 /2 ", 10, 0, "1/2"},
      {"1 000/3", 10, 0, "1000/3"},
      {"ff/-A", 16, 0, "255/-10"},
      {"0x1f/0b11", 0, 0, "31/3"},
      {"Zz/a", 62, 0, "2231/36"},
      {"0/0", 10, 0, "0/0"},
      {"1/", 10, -1, "1/7"},
      {"/2", 10, -1, "5/7"},
      {"1//2", 10, -1, "1/7"},
      {"/", 10, -1, "5/7"},
      {"", 10, -1, "5/1"},  // no slash: the denominator is set to 1 first
      {"+1/2", 10, -1, "5/7"},
      {"1/+2", 10, -1, "1/7"},
      {"- 1/2", 10, -1, "5/7"},
      {"1/- 2", 10, -1, "1/7"},
      {"--1/2", 10, -1, "5/7"},
      {"1/2/3", 10, -1, "1/7"},
      {"1-/2", 10, -1, "5/7"},
      {"1/2-", 10, -1, "1/7"},
      {"1a/2", 10, -1, "5/7"},
      {"1/2a", 10, -1, "1/7"},
      {"2/3", 2, -1, "5/7"},
      {"1/3", 2, -1, "1/7"},
      {"1/2", 63, -1, "5/7"},
      {"12", 63, -1, "5/1"},
      {"x", 10, -1, "5/1"},
      {"1/ ", 10, -1, "1/7"},   // a blank part has no digits
      {" /2", 10, -1, "5/7"},
      {"1/\t2", 10, 0, "1/2"},
      {" 1 / 2 ", 10, 0, "1/2"},
      {"1/2 /3", 10, -1, "1/7"},
      {"-0/5", 10, 0, "0/5"},   // stored as written, not as 0/1
      {"fg/1", 16, -1, "5/7"},
      {"1/fg", 16, -1, "1/7"},
  };
  for (const Case &c : cases) {
    testalloc::Scope scope;
    Rat q;
    mpq_set_ui(q.q, 5, 7);
    EXPECT_EQ(mpq_set_str(q.q, c.text, c.base), c.ret) << '"' << c.text << "\" base " << c.base;
    EXPECT_EQ(q.str(), c.want) << '"' << c.text << "\" base " << c.base;
  }
}

// The numerator text is copied into a block from the allocation hook and
// released with the same size, also when it fails to parse.
TEST(MpqSetStr, NumeratorCopyIsReleased) {
  testalloc::Scope scope;
  Rat q;
  std::string text(5000, '7');
  text += "/3";
  ASSERT_EQ(mpq_set_str(q.q, text.c_str(), 10), 0);
  bool saw = false;
  for (const auto &e : testalloc::state().events)
    if (e.kind == 'a' && e.size == 5001) saw = true;
  EXPECT_TRUE(saw);
  std::string bad = "123456789x/3";
  EXPECT_EQ(mpq_set_str(q.q, bad.c_str(), 10), -1);
}

// Long parts that fail late: the copy of the numerator and whatever the
// integer parser took are released, and the parts are left as above.
TEST(MpqSetStr, LongMalformedParts) {
  const std::string digits(3000, '7');
  struct Case {
    std::string text;
    const char *want;  // the parts afterwards, from 5/7
  } cases[] = {
      {digits + "x/3", "5/7"},
      {digits + "/" + digits + "x", nullptr},  // numerator read, denominator kept
      {digits + "//" + digits, nullptr},
      {"/" + digits, "5/7"},
      {digits + "/", nullptr},
  };
  for (const Case &c : cases) {
    testalloc::Scope scope;
    Rat q;
    mpq_set_ui(q.q, 5, 7);
    EXPECT_EQ(mpq_set_str(q.q, c.text.c_str(), 10), -1) << c.text.substr(2990);
    EXPECT_EQ(q.str(), c.want != nullptr ? std::string(c.want) : digits + "/7") << c.text.substr(2990);
  }
}

TEST(MpqGetStr, Texts) {
  struct Case {
    const char *q;
    int base;
    const char *want;  // null: the call returns null
  } cases[] = {
      {"5", 10, "5"},          {"-1/3", 16, "-1/3"},   {"0", 10, "0"},
      {"-255/256", 16, "-ff/100"}, {"-255/256", -16, "-FF/100"}, {"255/7", 1, "255/7"},
      {"255/7", 0, "255/7"},   {"255/7", -1, "255/7"}, {"35/36", 36, "z/10"},
      {"35/36", 37, "Z/a"},   {"61/62", 62, "z/10"},  {"5/2", 2, "101/10"},
      {"5/2", 63, nullptr},    {"5/2", -37, nullptr},  {"5/2", -36, "5/2"},
  };
  for (const Case &c : cases) {
    testalloc::Scope scope;
    Rat q(c.q);
    size_t before = testalloc::state().allocs;
    char *s = mpq_get_str(nullptr, c.base, q.q);
    if (c.want == nullptr) {
      EXPECT_EQ(s, nullptr) << c.q << " base " << c.base;
      EXPECT_EQ(testalloc::state().allocs, before);
      continue;
    }
    ASSERT_NE(s, nullptr);
    EXPECT_STREQ(s, c.want) << c.q << " base " << c.base;
    // The block is exactly the text and its terminator.
    __zrv_free_func(s, std::strlen(s) + 1);
    char buf[64];
    EXPECT_EQ(mpq_get_str(buf, c.base, q.q), buf);
    EXPECT_STREQ(buf, c.want);
  }
  // Four characters for -1/3 in base 16.
  Rat q("-1/3");
  char *s = mpq_get_str(nullptr, 16, q.q);
  EXPECT_EQ(std::strlen(s), 4u);
  __zrv_free_func(s, 5);
}

// Non-canonical parts print as stored, the buffer estimate covering a
// second sign; a long value survives the round trip through the text.
TEST(MpqGetStr, StoredPartsAndRoundTrip) {
  testalloc::Scope scope;
  Rat q;
  mpq_set_str(q.q, "-99999999999999999999/-99999999999999999999", 10);
  char *s = mpq_get_str(nullptr, 10, q.q);
  EXPECT_STREQ(s, "-99999999999999999999/-99999999999999999999");
  __zrv_free_func(s, std::strlen(s) + 1);

  Rat big, back;
  mpz_set_ui(mpq_numref(big.q), 1);
  mpz_mul_2exp(mpq_numref(big.q), mpq_numref(big.q), 20000);
  mpz_sub_ui(mpq_numref(big.q), mpq_numref(big.q), 1);
  mpz_set_ui(mpq_denref(big.q), 3);
  mpz_mul_2exp(mpq_denref(big.q), mpq_denref(big.q), 9000);
  mpz_add_ui(mpq_denref(big.q), mpq_denref(big.q), 1);
  mpz_neg(mpq_numref(big.q), mpq_numref(big.q));
  for (int base : {10, 2, 62, -36, 7}) {
    char *t = mpq_get_str(nullptr, base, big.q);
    ASSERT_EQ(mpq_set_str(back.q, t, base < 0 ? -base : base), 0) << base;
    EXPECT_TRUE(mpq_equal(back.q, big.q)) << base;
    __zrv_free_func(t, std::strlen(t) + 1);
  }
}

// The block taken for a null buffer holds the longest texts: parts of all
// one-bits (the most digits for their limb counts), a negative numerator,
// and a negative denominator as set_str may store, in every base.
TEST(MpqGetStr, EstimateCoversLongestTexts) {
  testalloc::Scope scope;
  Rat q;
  for (mp_size_t nn : {1, 2, 3, 7, 19, 40})
    for (mp_size_t dn : {1, 2, 5, 33}) {
      mpz_set_ui(mpq_numref(q.q), 1);
      mpz_mul_2exp(mpq_numref(q.q), mpq_numref(q.q), 64 * nn);
      mpz_sub_ui(mpq_numref(q.q), mpq_numref(q.q), 1);
      mpz_neg(mpq_numref(q.q), mpq_numref(q.q));
      mpz_set_ui(mpq_denref(q.q), 1);
      mpz_mul_2exp(mpq_denref(q.q), mpq_denref(q.q), 64 * dn);
      mpz_sub_ui(mpq_denref(q.q), mpq_denref(q.q), 1);
      for (int neg_den : {0, 1}) {
        if (neg_den) mpz_neg(mpq_denref(q.q), mpq_denref(q.q));
        for (int base = -36; base <= 62; ++base) {
          size_t first = testalloc::state().events.size();
          char *t = mpq_get_str(nullptr, base, q.q);
          ASSERT_NE(t, nullptr);
          const testalloc::Event &e = testalloc::state().events[first];
          ASSERT_EQ(e.kind, 'a');
          size_t len = std::strlen(t);
          EXPECT_LE(len + 1, e.size) << nn << "/" << dn << " base " << base;
          __zrv_free_func(t, len + 1);
        }
      }
    }
}

TEST(MpqOutStr, CountsAndErrors) {
  struct Case {
    const char *q;
    int base;
    const char *want;
  } cases[] = {
      {"-1/3", 16, "-1/3"}, {"5", 10, "5"}, {"0", 2, "0"}, {"-255/256", -16, "-FF/100"},
      {"61/62", 62, "z/10"}, {"5/2", 63, ""}, {"5/2", -37, ""},
  };
  for (const Case &c : cases) {
    Rat q(c.q);
    FILE *f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    size_t n = mpq_out_str(f, c.base, q.q);
    EXPECT_EQ(n, std::strlen(c.want)) << c.q << " base " << c.base;
    std::rewind(f);
    char buf[64] = {};
    size_t got = std::fread(buf, 1, sizeof buf - 1, f);
    EXPECT_EQ(std::string(buf, got), c.want);
    std::fclose(f);
  }
  // A stream that cannot be written reports 0.
  Rat q("7/9");
  FILE *ro = std::fopen("/dev/null", "r");
  ASSERT_NE(ro, nullptr);
  EXPECT_EQ(mpq_out_str(ro, 10, q.q), 0u);
  std::fclose(ro);
  // A null stream is standard output.
  testing::internal::CaptureStdout();
  size_t n = mpq_out_str(nullptr, 10, q.q);
  std::fflush(stdout);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "7/9");
  EXPECT_EQ(n, 3u);
}

}  // namespace
