// The C++ layer (zrvxx.h) against the C interface: every operator on random
// values of both signs, zero and long runs of bits, in each form (copies,
// temporaries whose storage is reused, compound assignment, aliasing such
// as a = a * a), mixed with the built-in integer types; comparisons;
// conversions; the exceptions thrown before the C layer would signal;
// stream flags; the literal; hashes; moves and self-assignment.  Every test
// runs under the counting allocator, which fails it on a leaked block or a
// block released with the wrong size.

#include "zrvxx.h"

#include "support/counting_alloc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <functional>
#include <iomanip>
#include <sstream>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

using zrv::Integer;
using zrv::Rational;
using namespace zrv::literals;

// ------------------------------------------------------------ random values

// Random integers: zero, small values, values of up to 8 limbs with random
// bits or long runs of ones and zeros, either sign.
class Random {
 public:
  // The fixed seed makes every run draw the same values, so operands shown by a failing trace
  // recur on the next run.
  Random() {
    zrv_randinit_mt(&state_);
    zrv_randseed_ui(&state_, 20240917);
  }
  ~Random() { zrv_randclear(&state_); }
  // A copy would make two destructors call zrv_randclear on copies of one state.
  Random(const Random &) = delete;
  Random &operator=(const Random &) = delete;

  // zrv_urandomm_ui draws a value below n; below(6) picks one of integer()'s six cases.
  unsigned long below(unsigned long n) { return zrv_urandomm_ui(&state_, n); }

  Integer integer() {
    Integer x;
    // Case 2 stays near one 64-bit limb, case 3 uses mpz_rrandomb for long runs of ones and zeros,
    // and the two remaining draws fall to the default, uniform bits up to 512.
    switch (below(6)) {
      case 0: break;  // zero
      case 1: x = static_cast<long>(below(1000)); break;
      case 2: mpz_urandomb(x.mpz(), &state_, 64 + below(3)); break;  // around one limb
      case 3: mpz_rrandomb(x.mpz(), &state_, 1 + below(512)); break;
      default: mpz_urandomb(x.mpz(), &state_, 1 + below(512)); break;
    }
    // Negation leaves zero as zero, so the sign draw never makes a negative zero.
    if (below(2)) mpz_neg(x.mpz(), x.mpz());
    return x;
  }

  Rational rational() {
    Integer n = integer(), d = integer();
    // A zero denominator is replaced by 1 to 5, since Rational(n, 0) throws domain_error.
    if (!d) d = 1 + static_cast<long>(below(5));
    return Rational(n, d);
  }

 private:
  zrv_randstate state_;
};

std::string hex(mpz_srcptr z) {
  // The raw value is copied into an Integer only so its to_string can print it.
  Integer copy;
  mpz_set(copy.mpz(), z);
  return copy.to_string(16);
}

::testing::AssertionResult same(const Integer &got, mpz_srcptr want) {
  // Equality by mpz_cmp; on a mismatch both values are shown in hex.
  if (mpz_cmp(got.mpz(), want) == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got " << got.to_string(16) << ", want " << hex(want);
}

::testing::AssertionResult same(const Rational &got, mpq_srcptr want) {
  // The expected value is copied into a Rational only for printing.
  if (mpq_equal(got.mpq(), want)) return ::testing::AssertionSuccess();
  Rational w;
  mpq_set(w.mpq(), want);
  return ::testing::AssertionFailure() << "got " << got.to_string(16) << ", want " << w.to_string(16);
}

// ------------------------------------------------------------ integer operators

using IntC = void (*)(mpz_ptr, mpz_srcptr, mpz_srcptr) noexcept;
using RatC = void (*)(mpq_ptr, mpq_srcptr, mpq_srcptr) noexcept;

// One binary operator of value type V in each of its forms, with the C
// function computing the same.
template <class V, class CFn>
struct BinaryOp {
  const char *name;
  CFn c;
  bool divides;  // the right operand must not be zero
  // The five forms call the operator in different ways: copies with two lvalues, the temp forms
  // with operands moved in so the rvalue overloads that may reuse storage run, and compound with
  // op=.
  V (*copies)(const V &, const V &);
  V (*left_temp)(V, const V &);
  V (*right_temp)(const V &, V);
  V (*both_temp)(V, V);
  void (*compound)(V &, const V &);
};

// "op## =" pastes the operator and "=" into its compound form, so + gives +=; #op names the
// operator in traces.
#define ZRV_BINARY_OP(V, CFn, op, cfn, div)                                                 \
  BinaryOp<V, CFn> {                                                                        \
    #op, cfn, div, [](const V &a, const V &b) { return a op b; },                           \
        [](V a, const V &b) { return std::move(a) op b; },                                  \
        [](const V &a, V b) { return a op std::move(b); },                                  \
        [](V a, V b) { return std::move(a) op std::move(b); }, [](V &a, const V &b) { a op## = b; } \
  }
#define ZRV_INT_OP(op, cfn, div) ZRV_BINARY_OP(Integer, IntC, op, cfn, div)
#define ZRV_RAT_OP(op, cfn, div) ZRV_BINARY_OP(Rational, RatC, op, cfn, div)

using IntOp = BinaryOp<Integer, IntC>;
using RatOp = BinaryOp<Rational, RatC>;

// / and % are paired with tdiv, the truncating C division, which rounds as the built-in operators
// do.
const IntOp kIntOps[] = {
    ZRV_INT_OP(+, mpz_add, false),    ZRV_INT_OP(-, mpz_sub, false),    ZRV_INT_OP(*, mpz_mul, false),
    ZRV_INT_OP(/, mpz_tdiv_q, true),  ZRV_INT_OP(%, mpz_tdiv_r, true),  ZRV_INT_OP(&, mpz_and, false),
    ZRV_INT_OP(|, mpz_ior, false),    ZRV_INT_OP(^, mpz_xor, false),
};

// For each of 400 random pairs, every form of every operator must equal the C function's result.
TEST(CxxInteger, BinaryOperatorsMatchTheCInterface) {
  testalloc::Scope scope;
  Random rnd;
  for (int iter = 0; iter < 400; ++iter) {
    Integer a = rnd.integer(), b = rnd.integer();
    for (const IntOp &op : kIntOps) {
      // For a zero right operand the division forms are skipped, and so is the aliasing part of
      // the loop body.
      if (op.divides && !b) continue;
      Integer want;
      op.c(want.mpz(), a.mpz(), b.mpz());
      SCOPED_TRACE(std::string(op.name) + " a=" + a.to_string(16) + " b=" + b.to_string(16));
      EXPECT_TRUE(same(op.copies(a, b), want.mpz()));
      EXPECT_TRUE(same(op.left_temp(a, b), want.mpz()));
      EXPECT_TRUE(same(op.right_temp(a, b), want.mpz()));
      EXPECT_TRUE(same(op.both_temp(a, b), want.mpz()));
      Integer c = a;
      op.compound(c, b);
      EXPECT_TRUE(same(c, want.mpz()));
      // The operands are untouched by the copying form.
      Integer a2 = a, b2 = b;
      (void)op.copies(a2, b2);
      // The forms that take const references must leave their arguments unchanged.
      EXPECT_EQ(a2, a);
      EXPECT_EQ(b2, b);

      // Aliasing: both operands the same value.
      if (op.divides && !a) continue;
      Integer square;
      op.c(square.mpz(), a.mpz(), a.mpz());
      Integer x = a;
      // Both arguments refer to x and the result is assigned back, checking a = a op a.
      x = op.copies(x, x);  // a = a op a
      EXPECT_TRUE(same(x, square.mpz()));
      Integer y = a;
      // y is written as the left operand while it is also the right one, so the result must not
      // depend on reading y after the write begins.
      op.compound(y, y);  // a op= a
      EXPECT_TRUE(same(y, square.mpz()));
    }
  }
}

// A built-in value and the Integer holding it must give the same result in
// every mixed operator, in both orders.
template <class T>
void check_mixed(Random &rnd, T v) {
  // Converting v and printing it must give the built-in's own decimal text, so the conversion is
  // exact for each type, LONG_MIN and ULONG_MAX included.
  const Integer iv = v;
  EXPECT_EQ(iv.to_string(), std::to_string(v));
  for (int iter = 0; iter < 20; ++iter) {
    Integer a = rnd.integer();
    SCOPED_TRACE("a=" + a.to_string(16) + " v=" + std::to_string(v));
    EXPECT_EQ(a + v, a + iv);
    EXPECT_EQ(v + a, iv + a);
    EXPECT_EQ(a - v, a - iv);
    EXPECT_EQ(v - a, iv - a);
    EXPECT_EQ(a * v, a * iv);
    EXPECT_EQ(v * a, iv * a);
    EXPECT_EQ(a & v, a & iv);
    EXPECT_EQ(v | a, iv | a);
    EXPECT_EQ(a ^ v, a ^ iv);
    // Divisions by v are skipped when v is zero, and divisions of v by a when a is zero.
    if (v != 0) {
      EXPECT_EQ(a / v, a / iv);
      EXPECT_EQ(a % v, a % iv);
    }
    if (a) {
      EXPECT_EQ(v / a, iv / a);
      EXPECT_EQ(v % a, iv % a);
    }
    EXPECT_EQ(a < v, a < iv);
    EXPECT_EQ(v < a, iv < a);
    EXPECT_EQ(a == v, a == iv);
    EXPECT_EQ(v != a, iv != a);
    // The three-way comparison with a built-in must order like the one with its Integer.
    EXPECT_EQ(a <=> v, a <=> iv);
    Integer c = a, d = a;
    c += v;
    d -= v;
    EXPECT_EQ(c, a + iv);
    EXPECT_EQ(d, a - iv);
    c = a;
    c *= v;
    EXPECT_EQ(c, a * iv);
    EXPECT_EQ(gcd(a, v), gcd(a, iv));
    EXPECT_EQ(lcm(v, a), lcm(iv, a));
  }
}

TEST(CxxInteger, MixedWithBuiltinTypes) {
  testalloc::Scope scope;
  Random rnd;
  // The calls cover int, long, unsigned long, short, unsigned char, long long and unsigned, with
  // the extremes of long and unsigned long.
  check_mixed(rnd, 0);
  check_mixed(rnd, 7);
  check_mixed(rnd, -7);
  check_mixed(rnd, LONG_MAX);
  check_mixed(rnd, LONG_MIN);
  check_mixed(rnd, ULONG_MAX);
  check_mixed(rnd, static_cast<short>(-300));
  check_mixed(rnd, static_cast<unsigned char>(200));
  check_mixed(rnd, static_cast<long long>(-1));
  check_mixed(rnd, static_cast<unsigned>(UINT_MAX));
  // The result of a mixed operation has the built-in semantics of / and %.
  EXPECT_EQ(Integer(-7) / 2, -3);
  EXPECT_EQ(Integer(-7) % 2, -1);
  EXPECT_EQ(7 % Integer(-2), 1);
  // -LONG_MIN is LONG_MAX + 1, which no long holds, so the product must be formed beyond the long
  // range.
  EXPECT_EQ(Integer(LONG_MIN) * -1, Integer(LONG_MAX) + 1);
}

TEST(CxxInteger, ComparisonsMatchTheCInterface) {
  testalloc::Scope scope;
  Random rnd;
  for (int iter = 0; iter < 300; ++iter) {
    // One pair in four compares a value with itself, so the equal case is reached.
    Integer a = rnd.integer(), b = rnd.below(4) == 0 ? a : rnd.integer();
    int c = mpz_cmp(a.mpz(), b.mpz());
    // c <=> 0 turns the sign of the C result into an ordering the operator's can be compared with.
    EXPECT_EQ(a <=> b, c <=> 0);
    EXPECT_EQ(a == b, c == 0);
    EXPECT_EQ(a != b, c != 0);
    EXPECT_EQ(a < b, c < 0);
    EXPECT_EQ(a <= b, c <= 0);
    EXPECT_EQ(a > b, c > 0);
    EXPECT_EQ(a >= b, c >= 0);
  }
}

TEST(CxxInteger, ShiftsAndUnaryOperators) {
  testalloc::Scope scope;
  Random rnd;
  for (int iter = 0; iter < 200; ++iter) {
    Integer a = rnd.integer();
    unsigned long n = rnd.below(200);
    Integer want;
    // << by n equals multiplication by 2^n.
    mpz_mul_2exp(want.mpz(), a.mpz(), n);
    EXPECT_TRUE(same(a << n, want.mpz()));
    Integer c = a;
    c <<= n;
    EXPECT_TRUE(same(c, want.mpz()));
    mpz_fdiv_q_2exp(want.mpz(), a.mpz(), n);  // toward minus infinity, as for the built-ins
    EXPECT_TRUE(same(a >> n, want.mpz()));
    // Integer(a) is a temporary, so the rvalue overload of >> is checked too.
    EXPECT_TRUE(same(Integer(a) >> n, want.mpz()));
    c = a;
    c >>= n;
    EXPECT_TRUE(same(c, want.mpz()));

    mpz_neg(want.mpz(), a.mpz());
    EXPECT_TRUE(same(-a, want.mpz()));
    EXPECT_TRUE(same(-Integer(a), want.mpz()));
    mpz_com(want.mpz(), a.mpz());
    // ~a equals -a - 1, as mpz_com gives.
    EXPECT_TRUE(same(~a, want.mpz()));
    EXPECT_TRUE(same(~Integer(a), want.mpz()));
    mpz_abs(want.mpz(), a.mpz());
    EXPECT_TRUE(same(abs(a), want.mpz()));
    EXPECT_TRUE(same(abs(Integer(a)), want.mpz()));
    EXPECT_TRUE(same(+a, a.mpz()));

    c = a;
    mpz_add_ui(want.mpz(), a.mpz(), 1);
    // Postfix ++ returns the old value; prefix -- and ++ return the new one.
    EXPECT_TRUE(same(c++, a.mpz()));
    EXPECT_TRUE(same(c, want.mpz()));
    EXPECT_TRUE(same(--c, a.mpz()));
    EXPECT_TRUE(same(++c, want.mpz()));
    c--;
    EXPECT_EQ(c, a);
  }
  // For the built-in, -7 >> 1 is -4, rounding toward minus infinity; Integer must agree, including
  // LONG_MIN and a shift of 63.
  for (long v : {-8L, -7L, -1L, 0L, 1L, 7L, LONG_MIN, LONG_MAX})
    for (int n : {0, 1, 3, 63}) EXPECT_EQ(Integer(v) >> n, v >> n) << v << " >> " << n;
}

// ------------------------------------------------------------ rationals

const RatOp kRatOps[] = {ZRV_RAT_OP(+, mpq_add, false), ZRV_RAT_OP(-, mpq_sub, false),
                         ZRV_RAT_OP(*, mpq_mul, false), ZRV_RAT_OP(/, mpq_div, true)};

TEST(CxxRational, OperatorsMatchTheCInterface) {
  testalloc::Scope scope;
  Random rnd;
  for (int iter = 0; iter < 300; ++iter) {
    // One pair in five uses a as both operands.
    Rational a = rnd.rational(), b = rnd.below(5) == 0 ? a : rnd.rational();
    Integer k = rnd.integer();
    for (const RatOp &op : kRatOps) {
      SCOPED_TRACE(std::string(op.name) + " a=" + a.to_string() + " b=" + b.to_string());
      if (!(op.divides && !b)) {
        Rational want;
        op.c(want.mpq(), a.mpq(), b.mpq());
        EXPECT_TRUE(same(op.copies(a, b), want.mpq()));
        EXPECT_TRUE(same(op.left_temp(a, b), want.mpq()));
        EXPECT_TRUE(same(op.right_temp(a, b), want.mpq()));
        EXPECT_TRUE(same(op.both_temp(a, b), want.mpq()));
        Rational c = a;
        op.compound(c, b);
        EXPECT_TRUE(same(c, want.mpq()));
      }
      if (!(op.divides && !a)) {
        Rational square;
        op.c(square.mpq(), a.mpq(), a.mpq());
        Rational x = a;
        x = op.copies(x, x);
        EXPECT_TRUE(same(x, square.mpq()));
        // x = a resets x and passes it as the left operand while the right parameter is bound to
        // the same x, so this is a op= a.
        op.compound(x = a, x);
        EXPECT_TRUE(same(x, square.mpq()));
      }
      // Integers and built-ins take part as fractions over 1.
      if (!(op.divides && !k)) {
        Rational want;
        // The C side takes k as Rational(k), while op.copies(a, k) converts k to a Rational
        // implicitly.
        op.c(want.mpq(), a.mpq(), Rational(k).mpq());
        EXPECT_TRUE(same(op.copies(a, k), want.mpq()));
      }
    }
    EXPECT_EQ(a + k, k + a);
    // A built-in operand acts as the fraction v/1 on either side.
    EXPECT_EQ(a - 5, a - Rational(5));
    EXPECT_EQ(-3 - a, Rational(-3) - a);
    EXPECT_EQ(a * -2, a * Rational(-2));
    if (a) {
      EXPECT_EQ(7 / a, Rational(7) / a);
    }
    int c = mpq_cmp(a.mpq(), b.mpq());
    EXPECT_EQ(a <=> b, c <=> 0);
    EXPECT_EQ(a == b, c == 0);
    // Comparing with an Integer matches mpq_cmp_z; with the operands reversed the order flips,
    // hence 0 <=> the C result.
    EXPECT_EQ(a <=> k, mpq_cmp_z(a.mpq(), k.mpz()) <=> 0);
    EXPECT_EQ(k <=> a, 0 <=> mpq_cmp_z(a.mpq(), k.mpz()));
    EXPECT_EQ(a < 1, mpq_cmp(a.mpq(), Rational(1).mpq()) < 0);
    EXPECT_EQ(-a, Rational(0) - a);
    EXPECT_EQ(abs(a), a < 0 ? -a : a);
    unsigned long n = rnd.below(100);
    Rational want;
    mpq_mul_2exp(want.mpq(), a.mpq(), n);
    // For rationals, << and >> multiply and divide by 2^n exactly, with no rounding.
    EXPECT_TRUE(same(a << n, want.mpq()));
    mpq_div_2exp(want.mpq(), a.mpq(), n);
    EXPECT_TRUE(same(a >> n, want.mpq()));
  }
}

// Construction reduces by the gcd and moves any sign to the numerator, whatever the input's form:
// 2/-4 becomes -1/2, and 2^70 over 6 × 2^64 is 64/6 = 32/3.
TEST(CxxRational, ConstructionIsCanonical) {
  testalloc::Scope scope;
  struct Case {
    Rational value;
    const char *text;
  } cases[] = {
      {Rational(1, 3), "1/3"},
      {Rational(2, -4), "-1/2"},
      {Rational(-6, -3), "2"},
      {Rational(0, -5), "0"},
      {Rational(Integer(1) << 70, Integer(6) << 64), "32/3"},
      {Rational(LONG_MIN, LONG_MIN), "1"},
      {Rational(ULONG_MAX, 5), "3689348814741910323"},
      {Rational("4/-6"), "-2/3"},
      {Rational("0x10/0x30", 0), "1/3"},
      {Rational(Integer(7)), "7"},
      {Rational(0.375), "3/8"},
      {Rational(-1e-3), "-1152921504606847/1152921504606846976"},  // the double nearest to -0.001
      {Rational(0.0), "0"},
  };
  // Each case must print as listed, with a positive denominator coprime to the numerator.
  for (const Case &c : cases) {
    EXPECT_EQ(c.value.to_string(), c.text);
    EXPECT_EQ(c.value.den().sign(), 1);
    EXPECT_EQ(gcd(c.value.num(), c.value.den()), 1);
  }
  EXPECT_EQ(Rational(1, 3).num(), 1);
  EXPECT_EQ(Rational(1, 3).den(), 3);
  EXPECT_TRUE(Rational(6, 3).is_integer());
  // 1/3 + 1/6 = 3/6, reduced to 1/2.
  EXPECT_EQ(Rational(1, 3) + Rational(1, 6), Rational(1, 2));
  EXPECT_EQ(Rational(1, 2) + Rational(1, 2), 1);
}

// ------------------------------------------------------------ conversions

TEST(CxxConversion, CheckedIntegerConversions) {
  testalloc::Scope scope;
  const Integer long_max = LONG_MAX, long_min = LONG_MIN;
  // to_long and to_ulong accept every value in their type's range and throw overflow_error one
  // step beyond either end; a negative value never fits to_ulong.
  EXPECT_EQ(long_max.to_long(), LONG_MAX);
  EXPECT_EQ(long_min.to_long(), LONG_MIN);
  EXPECT_EQ(Integer(0).to_long(), 0);
  EXPECT_EQ(Integer(-1).to_long(), -1);
  EXPECT_THROW((long_max + 1).to_long(), std::overflow_error);
  EXPECT_THROW((long_min - 1).to_long(), std::overflow_error);
  EXPECT_THROW((Integer(1) << 64).to_long(), std::overflow_error);
  EXPECT_EQ(Integer(ULONG_MAX).to_ulong(), ULONG_MAX);
  EXPECT_THROW(Integer(-1).to_ulong(), std::overflow_error);
  EXPECT_THROW((Integer(ULONG_MAX) + 1).to_ulong(), std::overflow_error);
}

TEST(CxxConversion, DoublesAreTruncatedTowardZero) {
  testalloc::Scope scope;
  Random rnd;
  // to_double(x) = d with |d| <= |x| < the next double above |d|; checked
  // exactly through the explicit conversions from double.
  for (int iter = 0; iter < 300; ++iter) {
    Integer x = rnd.integer();
    double d = x.to_double();
    // |d| is a whole number, so Integer(fabs(d)) is exact, and the next double above it, made a
    // Rational, bounds |x| exactly.
    Integer ad = Integer(std::fabs(d)), ax = abs(x);
    EXPECT_LE(ad, ax) << x;
    EXPECT_LT(ax, Rational(std::nextafter(std::fabs(d), INFINITY))) << x;
    // A nonzero double carries x's sign; the d != 0 guard keeps a zero from counting as negative.
    EXPECT_EQ(std::signbit(d) && d != 0, x < 0);
    Rational q = rnd.rational();
    double e = q.to_double();
    EXPECT_LE(Rational(std::fabs(e)), abs(q)) << q;
    EXPECT_LT(abs(q), Rational(std::nextafter(std::fabs(e), INFINITY))) << q;
  }
  EXPECT_EQ(Integer(-2.9), -2);
  EXPECT_EQ(Integer(0.5), 0);
  EXPECT_EQ(Integer(1e300).to_double(), 1e300);
  // 2^2000 is beyond the double range and converts to an infinity of its own sign.
  EXPECT_EQ((Integer(1) << 2000).to_double(), INFINITY);
  EXPECT_EQ((-(Integer(1) << 2000)).to_double(), -INFINITY);
  // Above 2^53 doubles are two apart, so 2^53 + 1 truncates to 2^53.
  EXPECT_EQ(Integer((1L << 53) + 1).to_double(), static_cast<double>(1L << 53));
  EXPECT_EQ(Rational(1, 3).to_double(), 1.0 / 3);            // the nearest double is below 1/3
  EXPECT_EQ(Rational(1, 10).to_double(), std::nextafter(0.1, 0.0));  // and above 1/10
  EXPECT_EQ(Rational(-1, 4).to_double(), -0.25);
  // NaN and the infinities have no integer or rational value and throw domain_error.
  EXPECT_THROW(Integer{NAN}, std::domain_error);
  EXPECT_THROW(Rational{INFINITY}, std::domain_error);
  EXPECT_THROW(Integer{-INFINITY}, std::domain_error);
}

TEST(CxxConversion, TextRoundTripsInEveryBase) {
  testalloc::Scope scope;
  Random rnd;
  for (int iter = 0; iter < 100; ++iter) {
    Integer x = rnd.integer();
    // Each base, negative ones included, must print as mpz_get_str does; the text is parsed back
    // with the base's absolute value.
    for (int base : {2, 8, 10, 16, 36, 62, -16, -36}) {
      std::string s = x.to_string(base);
      char *c = mpz_get_str(nullptr, base, x.mpz());
      EXPECT_EQ(s, c);
      // The C string came from the hooks, so it goes back through the current free hook with
      // strlen + 1 bytes, which the counting allocator checks.
      void (*free_func)(void *, size_t);
      zrv_get_memory_functions(nullptr, nullptr, &free_func);
      free_func(c, std::strlen(c) + 1);
      EXPECT_EQ(Integer(s, base < 0 ? -base : base), x);
    }
  }
  EXPECT_EQ(Integer("  -12 34"), -1234);  // white space between digits, as the C parser allows
  // Base 0 reads the prefix: 0b101 is 5, and a leading 0 makes 017 octal, 15.
  EXPECT_EQ(Integer("0b101", 0), 5);
  EXPECT_EQ(Integer("017", 0), 15);
  EXPECT_EQ(Integer(std::string("ff"), 16), 255);
}

// ------------------------------------------------------------ exceptions

TEST(CxxErrors, DivisionByZeroThrowsBeforeTheCLayer) {
  testalloc::Scope scope;
  Integer a = (Integer(1) << 100) + 3, zero;
  Rational q(1, 3), qzero;
  // The C layer would raise SIGFPE; the C++ layer throws first and leaves
  // the left operand as it was.
  EXPECT_THROW(a / zero, std::domain_error);
  EXPECT_THROW(a % zero, std::domain_error);
  EXPECT_THROW(a / 0, std::domain_error);
  EXPECT_THROW(a % 0UL, std::domain_error);
  EXPECT_THROW(5 / zero, std::domain_error);
  EXPECT_THROW(Integer(a) / zero, std::domain_error);
  EXPECT_THROW(a /= zero, std::domain_error);
  EXPECT_THROW(a %= 0, std::domain_error);
  // The failed operations, compound ones included, left a as it was.
  EXPECT_EQ(a, (Integer(1) << 100) + 3);
  EXPECT_THROW(q / qzero, std::domain_error);
  EXPECT_THROW(q / 0, std::domain_error);
  EXPECT_THROW(q / zero, std::domain_error);
  EXPECT_THROW(q /= qzero, std::domain_error);
  EXPECT_EQ(q, Rational(1, 3));
  EXPECT_THROW(Rational(1, 0), std::domain_error);
  EXPECT_THROW(Rational(a, zero), std::domain_error);
  // Negative shift counts throw domain_error, for Integer and Rational alike.
  EXPECT_THROW(a << -1, std::domain_error);
  EXPECT_THROW(a >>= -5, std::domain_error);
  EXPECT_THROW(q << -1, std::domain_error);
}

TEST(CxxErrors, MalformedTextThrowsAndBuildsNothing) {
  testalloc::Scope scope;
  const struct {
    std::string_view text;
    int base;
  } bad_integers[] = {
      {"", 10},          {" ", 10},   {"-", 10},     {"+5", 10},   {"--1", 10},  {"12a", 10},
      {"0x1g", 0},       {"9", 8},    {"g", 16},     {"1.5", 10},  {"5", 1},     {"5", 63},
      {"5", -10},        {{"12\0" "3", 4}, 10},      {{"\0", 1}, 10},
  };
  // Each text must throw invalid_argument: empty, a lone or doubled sign, a leading +, a stray
  // character, a digit beyond the base, a base of 1, 63 or -10, or an embedded NUL, written "12\0"
  // "3" so the escape stays \0 and the view keeps all four characters.
  for (const auto &c : bad_integers) {
    EXPECT_THROW(Integer(c.text, c.base), std::invalid_argument) << '"' << c.text << "\" base " << c.base;
  }
  for (const char *text : {"1/0", "1/", "/3", "1/2/3", "a/b", "1/-0"}) {
    // Braces matter: as a statement, Rational(text) would declare a variable named text instead of
    // parsing it.
    EXPECT_THROW(Rational{text}, std::invalid_argument) << text;
  }
  // Bases 1, 63 and -37 throw for Integer, and 0 for Rational, while 62 and -36 print in the round
  // trip above.
  EXPECT_THROW(Integer(5).to_string(1), std::invalid_argument);
  EXPECT_THROW(Integer(5).to_string(63), std::invalid_argument);
  EXPECT_THROW(Integer(5).to_string(-37), std::invalid_argument);
  EXPECT_THROW(Rational(1, 2).to_string(0), std::invalid_argument);
}

// ------------------------------------------------------------ streams

// Non-negative values fitting a long must print exactly as a long does under
// the same flags (the built-in types are the reference for the flags).
TEST(CxxStream, OutputFollowsTheBuiltinFormatting) {
  testalloc::Scope scope;
  using F = std::ios_base;
  const F::fmtflags flag_sets[] = {
      F::dec, F::hex, F::oct, F::hex | F::showbase, F::oct | F::showbase, F::hex | F::showbase | F::uppercase,
      F::hex | F::uppercase, F::dec | F::showpos, F::dec | F::showbase, F::dec | F::left, F::dec | F::internal | F::showpos,
      F::hex | F::showbase | F::internal, F::hex | F::showbase | F::left,
  };
  for (long v : {0L, 1L, 7L, 255L, 4096L, 0x7fffffffffffffffL, 123456789L}) {
    for (F::fmtflags f : flag_sets) {
      for (int width : {0, 3, 25}) {
        std::ostringstream want, got;
        want.flags(f);
        got.flags(f);
        want.fill('*');
        got.fill('*');
        // setw applies to the next item only, so the second v after '|' prints unpadded for the
        // built-in and the Integer alike; the fill '*' shows where padding lands.
        want << std::setw(width) << v << '|' << v;
        got << std::setw(width) << Integer(v) << '|' << Integer(v);
        EXPECT_EQ(got.str(), want.str()) << "flags " << f << " width " << width;
      }
    }
  }
  // Negative decimal values, too.
  for (long v : {-1L, -255L, LONG_MIN})
    for (F::fmtflags f : {F::dec, F::dec | F::internal, F::dec | F::left, F::dec | F::showpos}) {
      std::ostringstream want, got;
      want.flags(f);
      got.flags(f);
      want << std::setw(30) << v;
      got << std::setw(30) << Integer(v);
      EXPECT_EQ(got.str(), want.str());
    }
  // Beyond a long; negative numbers in other bases carry a sign.
  std::ostringstream s;
  // -(2^68) + 0xabc is -(2^68 - 0xabc), -0xFFFFFFFFFFFFFF544; internal with width 8 pads between
  // the sign and 42, and a Rational in hex with showbase gives both parts the prefix.
  s << std::hex << std::showbase << std::uppercase << -(Integer(1) << 68) + 0xabc << ' ' << std::oct << Integer(-8)
    << ' ' << std::dec << std::setw(8) << std::internal << Integer(-42) << ' ' << std::hex << std::nouppercase
    << Rational(-255, 16) << ' ' << std::dec << std::noshowbase << std::showpos << Rational(1, 3);
  EXPECT_EQ(s.str(), "-0XFFFFFFFFFFFFFF544 -010 -     42 -0xff/0x10 +1/3");
}

TEST(CxxStream, InputFollowsTheBuiltinParsing) {
  testalloc::Scope scope;
  using F = std::ios_base;
  const char *inputs[] = {"123 rest", "  -42", "+17x", "0x1F;", "-0X1f", "017 ", "0", "09", "ff", "abc",
                          "-", "0x", "  ", "", "0xg", "7fffffffffffffff"};
  // fmtflags{} clears the base field, so the prefix decides the base, as it does for long.
  for (F::fmtflags f : {F::dec, F::hex, F::oct, F::fmtflags{}}) {
    for (const char *text : inputs) {
      std::istringstream want_in(text), got_in(text);
      want_in.setf(f, F::basefield);
      got_in.setf(f, F::basefield);
      long want = 99;
      // 99 marks an untouched value: on failure the Integer must keep it.
      Integer got = 99;
      want_in >> want;
      got_in >> got;
      SCOPED_TRACE(std::string("\"") + text + "\" flags " + std::to_string(f));
      EXPECT_EQ(got_in.fail(), want_in.fail());
      EXPECT_EQ(got_in.eof(), want_in.eof());
      if (!want_in.fail()) {
        EXPECT_EQ(got, want);
      } else {
        EXPECT_EQ(got, 99);  // unchanged on failure
      }
      // After clearing the state, the rest of each stream is read to show both parsers stopped at
      // the same character.
      got_in.clear();
      want_in.clear();
      std::string rest_want, rest_got;
      std::getline(want_in, rest_want);
      std::getline(got_in, rest_got);
      if (!want_in.fail()) {
        EXPECT_EQ(rest_got, rest_want);
      }
    }
  }
  // Numbers beyond a long, and fractions.
  std::istringstream in("123456789012345678901234567890 -0xffffffffffffffffff 6/-4 12/8 5 1/0");
  Integer big, neg;
  Rational q1, q2, q3, q4 = 7;
  in >> big >> std::hex >> neg >> std::dec >> q1 >> q2 >> q3;
  // 30 decimal digits exceed any long, and std::hex reads the next number with its 0x prefix.
  EXPECT_EQ(big, 123456789012345678901234567890_z);
  EXPECT_EQ(neg, -0xffffffffffffffffff_z);
  EXPECT_TRUE(in.fail());  // "6/-4": no sign after the slash
  EXPECT_EQ(q1, 7 - 7);     // untouched
  in.clear();
  // Reading resumes on a fresh stream: 12/8 reduces to 3/2, a plain 5 reads as 5/1, and 1/0 fails,
  // leaving q4 at 7.
  std::istringstream in2("12/8 5 1/0");
  in2 >> q1 >> q2 >> q4;
  EXPECT_EQ(q1, Rational(3, 2));
  EXPECT_EQ(q2, 5);
  EXPECT_TRUE(in2.fail());
  EXPECT_EQ(q4, 7);
  (void)q3;
}

// ------------------------------------------------------------ literal, hash, moves

TEST(CxxLiteral, AnyLengthAndEveryPrefix) {
  testalloc::Scope scope;
  EXPECT_EQ(123456789012345678901234567890_z, Integer("123456789012345678901234567890"));
  EXPECT_EQ(0_z, 0);
  EXPECT_EQ(0x7f_z, 127);
  // Digit separators are allowed; 0XFFFF'FFFF'FFFF'FFFF'FF has 18 hex digits, 72 bits.
  EXPECT_EQ(0XFFFF'FFFF'FFFF'FFFF'FF_z, Integer("ffffffffffffffffff", 16));
  EXPECT_EQ(0b1010_z, 10);
  EXPECT_EQ(017_z, 15);
  EXPECT_EQ(1'000'000_z, 1000000);
  // -5_z is unary minus applied to 5_z.
  EXPECT_EQ(-5_z, -5);
}

TEST(CxxHash, EqualValuesHashAlike) {
  testalloc::Scope scope;
  Random rnd;
  std::hash<Integer> hi;
  std::hash<Rational> hq;
  for (int iter = 0; iter < 100; ++iter) {
    Integer x = rnd.integer();
    Integer y = x * 3 + 1;  // the same value reached another way, in a larger block
    y -= 1;
    y /= 3;
    ASSERT_EQ(x, y);
    // Equal values must hash alike whatever block holds them.
    EXPECT_EQ(hi(x), hi(y));
    Rational q = rnd.rational();
    // A rational rebuilt from its own text is the same canonical value and must hash alike.
    EXPECT_EQ(hq(q), hq(Rational(q.to_string())));
  }
  // The sign takes part in the hash: 5 and -5 differ.
  EXPECT_NE(hi(Integer(5)), hi(Integer(-5)));
  std::unordered_set<Integer> set;
  for (int i = -50; i < 50; ++i) set.insert(Integer(i) << 70);
  // (i << 71) >> 1 is exactly i << 70, since the bit shifted out is zero even for negative i, so
  // each lookup finds its element.
  for (int i = -50; i < 50; ++i) EXPECT_EQ(set.count((Integer(i) << 71) >> 1), 1U);
  std::unordered_set<Rational> qset{Rational(1, 3), Rational(2, 6), Rational(-1, 3)};
  // 1/3 and 2/6 are one canonical value, so two elements remain.
  EXPECT_EQ(qset.size(), 2U);
}

TEST(CxxValue, MovesCopiesAndSelfAssignment) {
  testalloc::Scope scope;
  const Integer big = (Integer(1) << 300) - 12345;
  Integer a = big;
  // a's limb pointer, to check that the move takes it.
  const mp_limb_t *storage = a.mpz()->_mp_d;
  Integer b = std::move(a);  // takes the storage
  EXPECT_EQ(b.mpz()->_mp_d, storage);
  EXPECT_EQ(a, 0);  // valid and cheap: 0 without storage
  EXPECT_EQ(a.mpz()->_mp_alloc, 0);
  a = 5;  // usable again
  EXPECT_EQ(a + b, big + 5);
  a = std::move(b);  // exchanges storage
  EXPECT_EQ(a, big);
  EXPECT_EQ(b, 5);
  Integer &ra = a;
  a = ra;  // self copy-assignment
  EXPECT_EQ(a, big);
  // Self move-assignment must keep the value.
  a = std::move(ra);  // self move-assignment
  EXPECT_EQ(a, big);
  a = a * a;
  EXPECT_EQ(a, big * big);
  // Both operands are moved from the same object; big² × big² is assigned back into a.
  a = std::move(a) * std::move(a);
  EXPECT_EQ(a, big * big * big * big);
  swap(a, b);
  EXPECT_EQ(a, 5);

  // A moved-from (or fresh) value owns no storage and serves as the
  // destination of operations in place, which must give it storage first.
  Integer m = big;
  // m is now moved-from, zero with no storage, and each compound operation below must allocate
  // before it writes; all leave zero until taken is added.
  Integer taken = std::move(m);
  m >>= 3;
  m <<= 5;
  m = -std::move(m);
  m |= 0;
  m %= 7;
  EXPECT_EQ(m, 0);
  EXPECT_EQ(mpz_get_ui(m.mpz()), 0u);
  m += taken;
  m *= m;
  EXPECT_EQ(m, big * big);
  // ~0 is -1, a nonzero result written into a record with no limbs.
  Integer fresh;
  mpz_com(fresh.mpz(), fresh.mpz());
  EXPECT_EQ(fresh, -1);

  // A compound assignment works in the value's own storage: once that has
  // room (a sum asks for one limb above its larger operand), nothing moves.
  Integer c = big;
  c += 0;
  // Sampled after c += 0 has grown the block; every later operation in the chain must run in that
  // same block.
  storage = c.mpz()->_mp_d;
  c -= 1;
  c += 12345;
  c >>= 2;
  c &= big;
  c ^= 5;
  c %= big - 1;
  c *= 3;
  EXPECT_EQ(c.mpz()->_mp_d, storage);

  Rational q(2, 3);
  // A moved-from Rational reads as 0 and can be used again.
  Rational r = std::move(q);
  EXPECT_EQ(r, Rational(2, 3));
  EXPECT_EQ(q, 0);
  q += 1;
  EXPECT_EQ(q, 1);
  q = std::move(r);
  EXPECT_EQ(q, Rational(2, 3));
  Rational &rq = q;
  q = rq;
  q = std::move(rq);
  EXPECT_EQ(q, Rational(2, 3));
  // q as both operands: (2/3)² = 4/9.
  q = q * q;
  EXPECT_EQ(q, Rational(4, 9));
}

TEST(CxxValue, NumberTheoryFunctions) {
  testalloc::Scope scope;
  Random rnd;
  for (int iter = 0; iter < 100; ++iter) {
    Integer a = rnd.integer(), b = rnd.integer();
    Integer want;
    mpz_gcd(want.mpz(), a.mpz(), b.mpz());
    EXPECT_TRUE(same(gcd(a, b), want.mpz()));
    EXPECT_TRUE(same(gcd(Integer(a), b), want.mpz()));
    mpz_lcm(want.mpz(), a.mpz(), b.mpz());
    EXPECT_TRUE(same(lcm(a, b), want.mpz()));
    // 2|b| + 1 is a positive odd number, a valid modulus for the Jacobi symbol.
    Integer odd = abs(b) * 2 + 1;
    EXPECT_EQ(jacobi(a, odd), mpz_jacobi(a.mpz(), odd.mpz()));
  }
  for (int iter = 0; iter < 60; ++iter) {
    Integer a = rnd.integer(), m = rnd.integer();
    unsigned long e = rnd.below(40);
    Integer want;
    mpz_pow_ui(want.mpz(), a.mpz(), e);
    EXPECT_TRUE(same(pow(a, e), want.mpz()));
    EXPECT_TRUE(same(pow(Integer(a), e), want.mpz()));
    // powm needs a nonzero modulus.
    if (m) {
      Integer ex = rnd.integer();
      mpz_powm(want.mpz(), a.mpz(), abs(ex).mpz(), m.mpz());
      EXPECT_TRUE(same(powm(a, abs(ex), m), want.mpz()));
      Integer inv;
      // A negative exponent is compared only when a is invertible mod m and |m| is not 1.
      if (mpz_invert(inv.mpz(), a.mpz(), m.mpz()) && abs(m) != 1) {
        // A negative exponent powers the inverse.
        EXPECT_EQ(powm(a, -abs(ex), m), powm(inv, abs(ex), m));
      }
    }
    Integer u = abs(a);
    mpz_sqrt(want.mpz(), u.mpz());
    EXPECT_TRUE(same(sqrt(u), want.mpz()));
    EXPECT_EQ(is_perfect_square(u * u), true);
    unsigned long k = 1 + rnd.below(7);
    // Even roots of negatives are skipped; they throw, as root(-8, 2) shows below.
    if (a >= 0 || k % 2 == 1) {
      mpz_root(want.mpz(), a.mpz(), k);
      EXPECT_TRUE(same(root(a, k), want.mpz()));
    }
  }
  EXPECT_EQ(pow(Integer(-3), 3), -27);
  // 0^0 is 1.
  EXPECT_EQ(pow(Integer(0), 0), 1);
  // 3 × 5 = 15 ≡ 1 mod 7, so 3^-1 mod 7 is 5; 2^10 = 1024 ≡ 24 mod 1000.
  EXPECT_EQ(powm(Integer(3), -1, 7), 5);
  EXPECT_EQ(powm(2, Integer(10), 1000), 24);
  EXPECT_EQ(sqrt(Integer(99)), 9);
  EXPECT_EQ(root(Integer(-27), 3), -3);
  EXPECT_EQ(zrv::factorial(20), Integer(2432902008176640000UL));
  EXPECT_EQ(zrv::factorial(0), 1);
  EXPECT_EQ(zrv::fibonacci(90), Integer(2880067194370816120L));
  EXPECT_EQ(binomial(Integer(10), 3), 120);
  // binomial(-3, 2) = (-3)(-4)/2 = 6.
  EXPECT_EQ(zrv::binomial(-3, 2), 6);
  // The C layer would stop the program; the C++ layer throws first.
  EXPECT_THROW(pow(Integer(2), -1), std::domain_error);
  EXPECT_THROW(powm(Integer(2), 5, 0), std::domain_error);
  // 2 has no inverse mod 4, so a negative exponent throws.
  EXPECT_THROW(powm(Integer(2), -1, 4), std::domain_error);
  EXPECT_THROW(sqrt(Integer(-4)), std::domain_error);
  EXPECT_THROW(root(Integer(8), 0), std::domain_error);
  EXPECT_THROW(root(Integer(-8), 2), std::domain_error);
  EXPECT_THROW(zrv::factorial(-1), std::domain_error);
  EXPECT_THROW(zrv::fibonacci(-2), std::domain_error);
  // gcd and lcm come out non-negative whatever the signs.
  EXPECT_EQ(gcd(Integer(-12), 18), 6);
  EXPECT_EQ(lcm(-4, Integer(6)), 12);
  // 2 ≡ 3² mod 7 is a square mod 7 and 3 is not, so jacobi gives 1 and -1.
  EXPECT_EQ(jacobi(Integer(2), 7), 1);
  EXPECT_EQ(jacobi(Integer(3), 7), -1);
}

TEST(CxxValue, PrimesMatchTheCInterface) {
  using zrv::is_probable_prime, zrv::next_prime;
  testalloc::Scope scope;
  Random rnd;
  for (int iter = 0; iter < 120; ++iter) {
    const Integer a = rnd.integer();
    SCOPED_TRACE("a=" + a.to_string(16));
    // The default count of tests is 25, the count passed to mpz_probab_prime_p here.
    EXPECT_EQ(is_probable_prime(a), mpz_probab_prime_p(a.mpz(), 25));
    EXPECT_EQ(is_probable_prime(a, 30), mpz_probab_prime_p(a.mpz(), 30));
    Integer want;
    mpz_nextprime(want.mpz(), a.mpz());
    Integer copy = a;
    EXPECT_TRUE(same(next_prime(copy), want.mpz()));
    EXPECT_EQ(copy, a);  // an lvalue argument is left alone
    // The rvalue overload must give the same prime.
    EXPECT_TRUE(same(next_prime(std::move(copy)), want.mpz()));
  }
  // Built-in arguments are viewed, not converted through a narrower type:
  // the extremes of long and unsigned long included.
  struct Case {
    long long n;
    int prime;
    const char *next;
  };
  // -7 is rated prime like 7, yet its next prime is 2, the least prime above it; LONG_MIN is
  // composite with next prime 2.
  const Case cases[] = {
      {0, 0, "2"},           {1, 0, "2"},      {2, 2, "3"},          {-7, 2, "2"},
      {7, 2, "11"},          {999983, 2, "1000003"}, {1000000, 0, "1000003"},
      {1016801, 0, "1016839"},  // a strong pseudoprime to base 2 without a factor up to 53
      {LONG_MIN, 0, "2"},    {LONG_MAX, 0, "9223372036854775837"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::to_string(c.n));
    EXPECT_EQ(is_probable_prime(c.n), c.prime);
    EXPECT_EQ(is_probable_prime(Integer(c.n)), c.prime);
    // next_prime takes the long long directly.
    EXPECT_EQ(next_prime(c.n), Integer(c.next));
  }
  EXPECT_EQ(next_prime(ULONG_MAX), Integer("18446744073709551629"));  // 2^64 + 13
  // ULONG_MAX, 2^64 - 1, is divisible by 3 and so composite.
  EXPECT_EQ(is_probable_prime(ULONG_MAX), 0);
}

// ------------------------------------------------------------ floats

using zrv::Float;
using FltC = void (*)(mpf_ptr, mpf_srcptr, mpf_srcptr) noexcept;

// A float of the given precision holding a random fraction n/d.
Float random_float(Random &rnd, mp_bitcnt_t bits) {
  // mpf_set_q rounds the fraction into bits of precision; a zero denominator is replaced by 7.
  Float x = Float::with_precision(bits);
  Integer d = rnd.integer();
  if (!d) d = 7;
  mpf_set_q(x.mpf(), Rational(rnd.integer(), d).mpq());
  return x;
}

// The C function into a fresh record of bits, then compared with got.
::testing::AssertionResult same_as_c(const Float &got, FltC c, mpf_srcptr a, mpf_srcptr b, mp_bitcnt_t bits) {
  mpf_t want;
  mpf_init2(want, bits);
  c(want, a, b);
  // The result must equal the C function's at that precision and carry that precision too, so an
  // operator working at another precision fails even when the values agree.
  const bool ok = mpf_cmp(got.mpf(), want) == 0 && got.precision() == mpf_get_prec(want);
  mpf_clear(want);
  if (ok) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got " << got.to_string(16) << " at " << got.precision() << " bits";
}

struct FloatOp {
  const char *name;
  FltC c;
  bool divides;
  Float (*both)(const Float &, const Float &);
  Float (*with_long)(const Float &, long);
  Float (*long_with)(long, const Float &);
  void (*compound)(Float &, const Float &);
  void (*compound_long)(Float &, long);
};

#define ZRV_FLOAT_OP(op, cfn, div)                                                                       \
  FloatOp {                                                                                              \
    #op, cfn, div, [](const Float &a, const Float &b) { return a op b; },                                \
        [](const Float &a, long k) { return a op k; }, [](long k, const Float &b) { return k op b; },    \
        [](Float &a, const Float &b) { a op## = b; }, [](Float &a, long k) { a op## = k; }              \
  }

TEST(CxxFloat, OperatorsMatchTheCInterface) {
  testalloc::Scope scope;
  const FloatOp ops[] = {ZRV_FLOAT_OP(+, mpf_add, false), ZRV_FLOAT_OP(-, mpf_sub, false),
                         ZRV_FLOAT_OP(*, mpf_mul, false), ZRV_FLOAT_OP(/, mpf_div, true)};
  Random rnd;
  for (int iter = 0; iter < 150; ++iter) {
    // Precisions of 64, 128, 192 or 256 bits, chosen per operand.
    Float a = random_float(rnd, 64 * (1 + rnd.below(4))), b = random_float(rnd, 64 * (1 + rnd.below(4)));
    const long k = static_cast<long>(rnd.below(2000)) - 1000;
    // k lies in -1000..999, exact at 64 bits.
    Float kf = Float::with_precision(64);
    kf = k;
    // A binary operator on two floats works at the larger operand precision; the compound and
    // mixed forms use a's.
    const mp_bitcnt_t wide = std::max(a.precision(), b.precision());
    for (const auto &op : ops) {
      SCOPED_TRACE(op.name);
      if (!(op.divides && !b)) {
        EXPECT_TRUE(same_as_c(op.both(a, b), op.c, a.mpf(), b.mpf(), wide));
        Float c = a;
        op.compound(c, b);  // in place, at a's precision
        EXPECT_TRUE(same_as_c(c, op.c, a.mpf(), b.mpf(), a.precision()));
      }
      Float self = a;
      // self op= self, skipped for division when a is zero.
      if (!(op.divides && !a)) {
        op.compound(self, self);  // a op= a
        EXPECT_TRUE(same_as_c(self, op.c, a.mpf(), a.mpf(), a.precision()));
      }
      // Division by k is skipped when k is zero, and k / a when a is zero.
      if (!(op.divides && k == 0)) {
        EXPECT_TRUE(same_as_c(op.with_long(a, k), op.c, a.mpf(), kf.mpf(), a.precision()));
        Float c = a;
        op.compound_long(c, k);
        EXPECT_TRUE(same_as_c(c, op.c, a.mpf(), kf.mpf(), a.precision()));
      }
      if (!(op.divides && !a)) {
        EXPECT_TRUE(same_as_c(op.long_with(k, a), op.c, kf.mpf(), a.mpf(), a.precision()));
      }
    }
    EXPECT_EQ(a <=> b, mpf_cmp(a.mpf(), b.mpf()) <=> 0);
    EXPECT_EQ(a == b, mpf_cmp(a.mpf(), b.mpf()) == 0);
    EXPECT_EQ(a < k, mpf_cmp_si(a.mpf(), k) < 0);
    EXPECT_EQ(k < a, mpf_cmp_si(a.mpf(), k) > 0);
    EXPECT_EQ((-a).sign(), -a.sign());
    // abs gives sign 1 for a nonzero value and 0 for zero.
    EXPECT_EQ(abs(a).sign(), a.sign() != 0);
    EXPECT_EQ((a << 128) >> 128, a);  // whole limbs: exact at any precision
  }
}

TEST(CxxFloat, ConversionsTextAndFunctions) {
  testalloc::Scope scope;
  EXPECT_EQ(Float(1.375).to_string(), "1.375");
  EXPECT_EQ(Float(-0.001).to_string(10, 3), "-0.001");
  EXPECT_EQ(Float(0.0).to_string(), "0");
  // 2^200 prints in exponent form with 21 significant digits.
  EXPECT_EQ((Float(1) << 200).to_string(), "1.60693804425899027554e+60");
  // In base 16 the text is a fraction and a power of 16 after @: 0.ff × 16² = 255; base -16 prints
  // upper-case digits.
  EXPECT_EQ(Float(255.0).to_string(16), "0.ff@2");
  EXPECT_EQ(Float(-255.0).to_string(-16), "-0.FF@2");
  EXPECT_EQ(Float(0.0).to_string(2), "0");
  const Float third = Float(Rational(1, 3), 256);
  EXPECT_EQ(third.precision(), 256u);
  EXPECT_EQ(third.to_string(10, 5), "0.33333");
  EXPECT_EQ(Float("0.33333", 10, 256).to_string(), "0.33333");
  EXPECT_EQ(Float("-ff.8", 16), Float(-255.5));
  // "1@2" in base 16 is 16² = 256.
  EXPECT_EQ(Float("1@2", 16), 256);
  EXPECT_EQ(Float(Integer("123456789012345678901234567890"), 128).to_string(), "123456789012345678901234567890");
  // to_long truncates toward zero, so -2.75 gives -2.
  EXPECT_EQ(Float(2.75).to_long(), 2);
  EXPECT_EQ(Float(-2.75).to_long(), -2);
  EXPECT_EQ(Float(-2.75).to_double(), -2.75);
  EXPECT_THROW((void)(Float(1) << 64).to_long(), std::overflow_error);
  EXPECT_EQ(sqrt(Float(2, 128)).to_string(10, 30), "1.41421356237309504880168872421");
  EXPECT_EQ(pow(Float(1.5), 3), Float(3.375));
  // floor, ceil and trunc of -2.5 give -3, -2 and -2.
  EXPECT_EQ(floor(Float(-2.5)), -3);
  EXPECT_EQ(ceil(Float(-2.5)), -2);
  EXPECT_EQ(trunc(Float(-2.5)), -2);
  EXPECT_TRUE(Float(4).is_integer());
  Float x(1.5, 512);
  // set_precision lowers the precision of an existing value.
  x.set_precision(64);
  EXPECT_EQ(x.precision(), 64u);
}

TEST(CxxFloat, ErrorsThrowBeforeTheCLayer) {
  testalloc::Scope scope;
  // NaN and infinity cannot be held and throw domain_error; HUGE_VAL is the double infinity.
  EXPECT_THROW((void)Float(std::nan("")), std::domain_error);
  EXPECT_THROW((void)Float(HUGE_VAL), std::domain_error);
  EXPECT_THROW((void)Float("1.2.3"), std::invalid_argument);
  EXPECT_THROW((void)Float("1e"), std::invalid_argument);
  // A NUL inside the text, kept by the explicit length 3, makes it invalid.
  EXPECT_THROW((void)Float(std::string("1\0" "5", 3)), std::invalid_argument);
  EXPECT_THROW((void)Float("1", 63), std::invalid_argument);
  Float one(1), zero;
  EXPECT_THROW(one / zero, std::domain_error);
  EXPECT_THROW(one / 0, std::domain_error);
  EXPECT_THROW(5 / zero, std::domain_error);
  EXPECT_THROW(one /= zero, std::domain_error);
  EXPECT_THROW(sqrt(Float(-1)), std::domain_error);
  // A negative power throws domain_error.
  EXPECT_THROW(pow(one, -1), std::domain_error);
  EXPECT_THROW(one.to_string(63), std::invalid_argument);
  // The failed operations left one unchanged.
  EXPECT_EQ(one, 1);
}

TEST(CxxFloat, Streams) {
  testalloc::Scope scope;
  auto show = [](auto manip, const Float &x) {
    std::ostringstream os;
    manip(os);
    os << x << '|';
    return os.str();
  };
  const Float x(1.375);
  // With no flags a float prints like a double under default settings: 1.375.
  EXPECT_EQ(show([](std::ostream &) {}, x), "1.375|");
  // fixed with precision 2 rounds 1.375 to 1.38, while showpos with precision 2 counts significant
  // digits, +1.4.
  EXPECT_EQ(show([](std::ostream &os) { os << std::fixed << std::setprecision(2); }, x), "1.38|");
  EXPECT_EQ(show([](std::ostream &os) { os << std::scientific << std::uppercase; }, x), "1.375000E+00|");
  // hexfloat: 1.5 is 0x1.8p+0.
  EXPECT_EQ(show([](std::ostream &os) { os << std::hexfloat; }, Float(1.5)), "0x1.8p+0|");
  EXPECT_EQ(show([](std::ostream &os) { os << std::showpos << std::setprecision(2); }, x), "+1.4|");
  // showpoint keeps trailing zeros up to 6 significant digits: 2.00000.
  EXPECT_EQ(show([](std::ostream &os) { os << std::showpoint; }, Float(2)), "2.00000|");
  EXPECT_EQ(show([](std::ostream &os) { os << std::setw(8) << std::left; }, x), "1.375   |");
  // internal puts the fill between the sign and the digits, and for hexfloat after the 0x prefix.
  EXPECT_EQ(show([](std::ostream &os) { os << std::setw(8) << std::internal << std::setfill('0'); }, Float(-1.5)),
            "-00001.5|");
  EXPECT_EQ(show([](std::ostream &os) { os << std::setw(12) << std::internal << std::hexfloat; }, Float(-1.5)),
            "-0x   1.8p+0|");
  // The third token, x, fails and leaves c at 7.
  std::istringstream in("2.5 -1e3 x");
  Float a, b, c(7);
  in >> a >> b;
  EXPECT_EQ(a, Float(2.5));
  EXPECT_EQ(b, -1000);
  EXPECT_FALSE(in >> c);
  EXPECT_EQ(c, 7);
}

TEST(CxxFloat, MovesCopiesHashes) {
  testalloc::Scope scope;
  Float a(2.5, 256);
  const mp_limb_t *storage = a.mpf()->_mp_d;
  Float b = std::move(a);
  // The move takes the limb block and the 256-bit precision.
  EXPECT_EQ(b.mpf()->_mp_d, storage);
  EXPECT_EQ(b.precision(), 256u);
  EXPECT_EQ(a, 0);  // valid: 0 at the default precision
  a += 1;
  EXPECT_EQ(a, 1);
  Float c = b;
  EXPECT_EQ(c.precision(), 256u);
  // Copy construction and assignment both take the source's precision, 256 bits.
  Float d;
  d = c;
  EXPECT_EQ(d.precision(), 256u);
  EXPECT_EQ(d, Float(2.5));
  Float &rd = d;
  d = rd;
  d = std::move(rd);
  EXPECT_EQ(d, Float(2.5));
  // d as both operands: 2.5² = 6.25.
  d = d * d;
  EXPECT_EQ(d, Float(6.25));
  swap(a, d);
  EXPECT_EQ(a, Float(6.25));
  EXPECT_EQ(d, 1);

  std::hash<Float> h;
  // The hash depends on the value only: 1.5 at 64 and 640 bits, and 3 at the default precision and
  // at 1000 bits, hash alike.
  EXPECT_EQ(h(Float(1.5, 64)), h(Float(1.5, 640)));
  EXPECT_EQ(h(Float(3)), h(Float(Integer(3), 1000)));
  EXPECT_NE(h(Float(1.5)), h(Float(-1.5)));
  std::unordered_set<Float> set{Float(1), Float(1.0, 300), Float(2)};
  // Float(1) and Float(1.0, 300) are equal, leaving two elements.
  EXPECT_EQ(set.size(), 2U);
}

}  // namespace
