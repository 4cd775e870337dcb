// Tests of the generic expression evaluator through a small integer front
// end written here on top of the integer records (the library's own
// integer front end is tested on its own).
//
// Every evaluation runs under a red-zone allocator that checks the exact
// byte size of every resize and release, and with the text placed at the
// very end of a readable page followed by an inaccessible one, so a read
// past text_len faults at once in every build.

#include "zrv.h"
#include "zrv-impl.h"
#include "expr/expr-impl.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

// ---------------------------------------------------------------------------
// Red-zone allocator: every block is framed by guard bytes and remembered
// with its size; a resize or release must give that exact size.

constexpr size_t RED = 32;
// Fill patterns for the RED guard bytes below and above each user block; check_block compares
// every guard byte against these after the block's use.
constexpr unsigned char RED_LO = 0xA5, RED_HI = 0x5A;

// One logged allocator call. An Alloc has a null old_p and old_size 0, and a Free has a null new_p
// and new_size 0. track_stack follows one block through its moves by matching old_p against the
// block's latest address.
struct AllocEvent {
  enum Kind { Alloc, Realloc, Free } kind;
  void *old_p, *new_p;
  size_t old_size, new_size;
};

// live maps each user pointer (just past the low red zone) to the size it was requested with. log
// holds every call in order. errors gathers mismatch messages, which run splits off per evaluation
// and TearDown reports.
struct Heap {
  std::map<void *, size_t> live;
  std::vector<AllocEvent> log;
  std::vector<std::string> errors;
};
// The allocator callbacks take no context argument, so they reach the fixture's Heap through this
// pointer, set only between SetUp and TearDown.
Heap *heap = nullptr;

// Steps back from the user pointer to the start of the malloc'd frame, which begins with RED guard
// bytes.
unsigned char *frame(void *p) { return static_cast<unsigned char *>(p) - RED; }

void check_block(void *p, size_t size, const char *what) {
  auto it = heap->live.find(p);
  if (it == heap->live.end()) {
    heap->errors.push_back(std::string(what) + ": block not allocated");
    return;
  }
  if (it->second != size)
    heap->errors.push_back(std::string(what) + ": size " + std::to_string(size) + " given for a block of " +
                           std::to_string(it->second));
  // Stops at the first damaged guard byte, so each block gives at most one red-zone message.
  const unsigned char *b = frame(p);
  for (size_t i = 0; i < RED; ++i)
    if (b[i] != RED_LO || b[RED + it->second + i] != RED_HI) {
      heap->errors.push_back(std::string(what) + ": red zone overwritten");
      return;
    }
}

// Lays out [RED low guard][n user bytes][RED high guard] in one malloc of n + 64 bytes. A
// zero-size request still gets both guards, adjacent to each other.
void *new_block(size_t n) {
  auto *b = static_cast<unsigned char *>(std::malloc(n + 2 * RED));
  std::memset(b, RED_LO, RED);
  std::memset(b + RED, 0xCC, n);  // never zero: uninitialised reads show
  std::memset(b + RED + n, RED_HI, RED);
  void *p = b + RED;
  heap->live[p] = n;
  return p;
}

// Every allocation goes through new_block and is logged with its address and size, so track_stack
// can find the evaluator's stacks by position in the log.
void *rz_alloc(size_t n) {
  void *p = new_block(n);
  heap->log.push_back({AllocEvent::Alloc, nullptr, p, 0, n});
  return p;
}

// Always moves the data to a fresh block and never resizes in place. Every growth therefore shows
// a new address in the log, and a caller still holding the old pointer touches freed memory. The
// copy uses the recorded size, not old_size, so a wrong old_size is reported without changing what
// is copied.
void *rz_realloc(void *old, size_t old_size, size_t n) {
  check_block(old, old_size, "realloc");
  // An unknown pointer yields have = 0, so nothing is copied and nothing is freed, but the event
  // is still logged.
  size_t have = heap->live.count(old) ? heap->live[old] : 0;
  void *p = new_block(n);
  std::memcpy(p, old, std::min(have, n));
  if (heap->live.erase(old)) std::free(frame(old));
  heap->log.push_back({AllocEvent::Realloc, old, p, old_size, n});
  return p;
}

// Checks the caller's size against the recorded one, frees only a known block, and logs the
// release either way so track_stack sees it.
void rz_free(void *p, size_t n) {
  check_block(p, n, "free");
  if (heap->live.erase(p)) std::free(frame(p));
  heap->log.push_back({AllocEvent::Free, p, nullptr, n, 0});
}

// ---------------------------------------------------------------------------
// Test front end: integers, with routines written on the record operations.

int inits, clears, moves;

// Counts every slot the evaluator initialises, and expect_clean requires a matching count of
// clears. The unsigned long argument is ignored. Each init allocates through rz_alloc, which is
// why ShortExpressionsAllocateEachStackOnce counts one allocation per slot.
void t_init(void *x, unsigned long) {
  mpz_init2(static_cast<mpz_ptr>(x), 1);  // owns a block: a missed clear leaks
  ++inits;
}
void t_clear(void *x) {
  mpz_clear(static_cast<mpz_ptr>(x));
  ++clears;
}
// Adapters exposing the integer calls through the untyped pointers that the state's op_ fields
// take.
int t_fits(const void *x) { return mpz_fits_ulong_p(static_cast<mpz_srcptr>(x)); }
unsigned long t_get(const void *x) { return mpz_get_ui(static_cast<mpz_srcptr>(x)); }
void t_set(void *d, const void *s) { mpz_set(static_cast<mpz_ptr>(d), static_cast<mpz_srcptr>(s)); }
// Moves the final value into the result by swapping rather than copying. The count lets
// expect_clean require exactly one move on success and none on failure.
void t_set_or_swap(void *d, void *s) {
  mpz_swap(static_cast<mpz_ptr>(d), static_cast<mpz_ptr>(s));
  ++moves;
}
void t_set_si(void *d, long v) { mpz_set_si(static_cast<mpz_ptr>(d), v); }
void t_swap(void *a, void *b) { mpz_swap(static_cast<mpz_ptr>(a), static_cast<mpz_ptr>(b)); }

// Any byte that is not a letter or digit gives 99, which is above every radix up to 36, so the "<
// radix" test in t_read stops there. This includes bytes above 0x7f, which may be negative as
// char.
int digit_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'z') return c - 'a' + 10;
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  return 99;
}

// Literal reader: digits of the base; in base 0 decimal, or hexadecimal
// after "0x".  Never looks past len.
size_t t_read(void *xv, const char *p, size_t len, int base) {
  // In base 0 the "0x" prefix counts only when a hex digit follows within len. "0x" cut at two
  // characters therefore reads as "0" and returns 1, leaving "x" for the evaluator (the {"0x1f",
  // len 2} case expects EXPR_ERR_VAR).
  auto x = static_cast<mpz_ptr>(xv);
  size_t i = 0;
  int radix = base;
  if (base == 0) {
    radix = 10;
    if (len >= 3 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X') && digit_value(p[2]) < 16) {
      radix = 16;
      i = 2;
    }
  }
  // A base outside 2..36 reads nothing, which is reported the same way as a text with no digits.
  if (radix < 2 || radix > 36) return 0;
  size_t start = i;
  mpz_set_ui(x, 0);
  // Horner accumulation x = x*radix + digit. In base 16, "ff" goes 0 → 15 → 255, and a lone "a"
  // reads as 10, which is why V("a", "10", 16) holds.
  for (; i < len && digit_value(p[i]) < radix; ++i) {
    mpz_mul_ui(x, x, static_cast<unsigned long>(radix));
    mpz_add_ui(x, x, static_cast<unsigned long>(digit_value(p[i])));
  }
  // The return value counts the characters consumed, including any "0x", or is 0 when no digit was
  // read. "0x1f" returns 4, and "12345" with len 2 returns 2 and the value 12.
  return i == start ? 0 : i;
}

void t_com(mpz_ptr r, mpz_srcptr x) {  // ~x = -x - 1
  // Adding before negating works even when r and x are the same integer: ~0 = -(0+1) = -1, and ~~1
  // = ~(-2) = 1.
  mpz_add_ui(r, x, 1);
  mpz_neg(r, r);
}
// The truth test for the !, &&, || and ? entries, and also the sgn function. Only the sign
// matters, so -1 counts as true.
int t_sgn(mpz_srcptr x) { return mpz_sgn(x); }

// Schoolbook product on the raw limbs into a temporary vector, so r may alias x or y (t_pow calls
// it as t_mul(acc, acc, x)). Row 0 comes from mpn_mul_1. Each later row j is added at offset j,
// and its carry lands in t[xn+j]. For example, 2^64 has limbs [0,1], and 2^64 * 2^64 fills
// [0,0,1,0].
void t_mul(mpz_ptr r, mpz_srcptr x, mpz_srcptr y) {
  mp_size_t xn = static_cast<mp_size_t>(mpz_size(x)), yn = static_cast<mp_size_t>(mpz_size(y));
  // A zero operand has no limbs to read, so it is handled before y->_mp_d[0] is touched.
  if (xn == 0 || yn == 0) {
    mpz_set_ui(r, 0);
    return;
  }
  std::vector<mp_limb_t> t(static_cast<size_t>(xn + yn));
  t[static_cast<size_t>(xn)] = mpn_mul_1(t.data(), x->_mp_d, xn, y->_mp_d[0]);
  for (mp_size_t j = 1; j < yn; ++j)
    t[static_cast<size_t>(xn + j)] = mpn_addmul_1(t.data() + j, x->_mp_d, xn, y->_mp_d[j]);
  mp_size_t n = zrv::normalize(t.data(), xn + yn);
  // The sign is negative when exactly one operand is negative. Both operands are nonzero here, so
  // the product never becomes a negative zero.
  bool neg = (x->_mp_size < 0) != (y->_mp_size < 0);
  mp_ptr rp = MPZ_ENSURE_ALLOC(r, n);
  std::memcpy(rp, t.data(), static_cast<size_t>(n) * sizeof(mp_limb_t));
  r->_mp_size = static_cast<int>(neg ? -n : n);
}

// Multiplies n times into a separate accumulator, so r may alias x. n = 0 leaves 1, and the swap
// hands r the result while acc takes r's old value to be cleared.
void t_pow(mpz_ptr r, mpz_srcptr x, unsigned long n) {
  mpz_t acc;
  mpz_init_set_ui(acc, 1);
  if (n > 4096) n = 0;  // the tests need no more; keeps random texts quick
  for (unsigned long i = 0; i < n; ++i) t_mul(acc, acc, x);
  mpz_swap(r, acc);
  mpz_clear(acc);
}

// Shifts the magnitude limbs only and rewrites _mp_size as a positive limb count, so a negative
// input would lose its sign.
void shift_right_1(mpz_ptr x) {  // x >= 0
  mp_size_t n = static_cast<mp_size_t>(mpz_size(x));
  if (n == 0) return;
  mpn_rshift(x->_mp_d, x->_mp_d, n, 1);
  x->_mp_size = static_cast<int>(zrv::normalize(x->_mp_d, n));
}
// Zero has no limbs, so it is tested by size first and counts as even.
bool is_even(mpz_srcptr x) { return x->_mp_size == 0 || (x->_mp_d[0] & 1) == 0; }

// Works on absolute values. A zero x gives |y|, and a zero y gives |x|. Trace of gcd(12,18): both
// halve once (k=1) to 6 and 9; u becomes 3; v goes 9 → 6 → 3 → 0; the result is 3 << 1 = 6.
void t_gcd(mpz_ptr r, mpz_srcptr x, mpz_srcptr y) {  // binary method
  mpz_t u, v;
  mpz_init_set(u, x);
  mpz_init_set(v, y);
  mpz_abs(u, u);
  mpz_abs(v, v);
  if (u->_mp_size == 0) {
    mpz_swap(u, v);
  } else if (v->_mp_size != 0) {
    unsigned long k = 0;
    // Counts the factors of two shared by both operands; mpz_mul_2exp puts them back at the end.
    for (; is_even(u) && is_even(v); ++k) {
      shift_right_1(u);
      shift_right_1(v);
    }
    while (is_even(u)) shift_right_1(u);
    // Keeps u odd and u <= v, then subtracts. v is even after each subtraction, so it is halved
    // down to odd again until it reaches zero.
    do {
      while (is_even(v)) shift_right_1(v);
      if (mpz_cmp(u, v) > 0) mpz_swap(u, v);
      mpz_sub(v, v, u);
    } while (v->_mp_size != 0);
    mpz_mul_2exp(u, u, k);
  }
  mpz_swap(r, u);
  mpz_clear(u);
  mpz_clear(v);
}

// The routines marked "small operands" read their arguments only through this value.
unsigned long small(mpz_srcptr x) { return mpz_get_ui(x); }  // |x|, low limb

// Integer square root by counting s up while (s+1)^2 <= v. The 128-bit product keeps the test from
// overflowing near the top of the range. For 49, s stops at 7 because 64 > 49. Zero, negative or
// multi-limb values all give 0.
void t_sqrt(mpz_ptr r, mpz_srcptr x) {
  unsigned long v = x->_mp_size == 1 ? small(x) : 0, s = 0;
  while ((static_cast<unsigned __int128>(s) + 1) * (s + 1) <= v) ++s;
  mpz_set_ui(r, s);
}
// Starts at 1 and multiplies by 2..n, so fac(0) and fac(1) are 1 and fac(5) is 120.
void t_fac(mpz_ptr r, unsigned long n) {
  mpz_set_ui(r, 1);
  for (unsigned long i = 2; i <= n; ++i) mpz_mul_ui(r, r, i);
}
// Bit length of u: bits(255) is 8, and bits(0) is 0 because countl_zero(0) is 64.
int t_bits(unsigned long u) { return 64 - std::countl_zero(u); }
// Picks limb i/64 and bit i%64 within it. Bits past the stored limbs read as 0. For tstbit(5,2):
// limb 0, 5 >> 2 & 1 = 1.
int t_tstbit(mpz_srcptr x, unsigned long i) {  // x >= 0
  size_t limb = i / 64;
  return limb < mpz_size(x) ? static_cast<int>((x->_mp_d[limb] >> (i % 64)) & 1) : 0;
}
// A zero divisor returns the dividend unchanged. "7 mod 3" gives 1.
void t_mod(mpz_ptr r, mpz_srcptr x, mpz_srcptr y) {  // small non-negative operands
  unsigned long d = small(y);
  mpz_set_ui(r, d != 0 ? small(x) % d : small(x));
}
// Repeated multiplication by base, reduced each step, with a 128-bit intermediate. Starting from 1
// % mod makes modulus 1 give 0. For powm(3,2,8): acc goes 1 → 3 → 9 % 8 = 1.
void t_powm(mpz_ptr r, mpz_srcptr b, mpz_srcptr e, mpz_srcptr m) {  // small operands
  unsigned long mod = small(m), acc = 1 % mod, base = small(b) % mod;
  for (unsigned long i = 0; i < small(e); ++i) acc = static_cast<unsigned long>(static_cast<unsigned __int128>(acc) * base % mod);
  mpz_set_ui(r, acc);
}
// The temporary lets r alias a or b. addmul_ui(1,2,3) is 1 + 2*3 = 7.
void t_addmul(mpz_ptr r, mpz_srcptr a, mpz_srcptr b, unsigned long n) {  // a + b*n
  mpz_t t;
  mpz_init(t);
  mpz_mul_ui(t, b, n);
  mpz_add(r, a, t);
  mpz_clear(t);
}
// Compares remainders: for congruent_p(7,1,3), 7 % 3 = 1 and 1 % 3 = 1, so the result is 1.
int t_congruent(mpz_srcptr a, mpz_srcptr c, mpz_srcptr d) {  // small non-negative operands
  return small(a) % small(d) == small(c) % small(d);
}
// eqlow(5,13,3) masks with 0b111: 5 & 7 = 5 and 13 & 7 = 5, so the result is 1. With n = 4, 5 and
// 13 differ, so the result is 0.
int t_eqlow(mpz_srcptr x, mpz_srcptr y, unsigned long n) {  // low n bits, n < 64
  unsigned long mask = (1UL << n) - 1;
  return (small(x) & mask) == (small(y) & mask);
}
// Fixed-result routines behind the no-argument entries seven(), answer(), ten and dozen; t_inc
// backs inc.
void t_seven(mpz_ptr r) { mpz_set_ui(r, 7); }
int t_answer() { return 42; }
void t_ten(mpz_ptr r) { mpz_set_ui(r, 10); }
int t_dozen() { return 12; }
void t_inc(mpz_ptr r, mpz_srcptr x) { mpz_add_ui(r, x, 1); }

// Turns any routine pointer into expr_fn_t so routines of every signature fit one table field.
// Calling one requires converting it back to its own type.
template <class F>
expr_fn_t F_(F f) {
  return reinterpret_cast<expr_fn_t>(f);
}

// Each entry gives a name, a routine, a kind and a precedence, and the all-null entry ends the
// table. The tests show that higher precedence binds tighter: "**" at 220 beats prefix "-" at 210,
// so -2**2 is -4. "-" appears both as a prefix and as a binary entry, and context chooses between
// them. Named routines carry precedence 0.
const expr_op test_table[] = {
    {"**", F_(t_pow), 0x250, 220},
    {"~", F_(t_com), 0x140, 210},
    {"!", F_(t_sgn), EXPR_KIND_NOT, 210},
    {"-", F_(mpz_neg), 0x140, 210},
    {"*", F_(t_mul), 0x200, 200},
    {"mod", F_(t_mod), EXPR_WORD_OP | 0x200, 200},
    {"+", F_(mpz_add), 0x200, 190},
    {"-", F_(mpz_sub), 0x200, 190},
    {"<<", F_(mpz_mul_2exp), 0x210, 180},
    {"<=", F_(mpz_cmp), EXPR_KIND_LE, 170},
    {"<", F_(mpz_cmp), EXPR_KIND_LT, 170},
    {">=", F_(mpz_cmp), EXPR_KIND_GE, 170},
    {">", F_(mpz_cmp), EXPR_KIND_GT, 170},
    {"==", F_(mpz_cmp), EXPR_KIND_EQ, 160},
    {"!=", F_(mpz_cmp), EXPR_KIND_NE, 160},
    {"&&", F_(t_sgn), EXPR_KIND_AND, 120},
    {"||", F_(t_sgn), EXPR_KIND_OR, 110},
    {":", nullptr, EXPR_KIND_COLON, 101},
    {"?", F_(t_sgn), EXPR_KIND_QUERY, 100},
    {")", nullptr, EXPR_KIND_CLOSE, 4},
    {"(", nullptr, EXPR_KIND_OPEN, 3},
    {",", nullptr, EXPR_KIND_COMMA, 2},
    {"$", nullptr, EXPR_KIND_VAR, 1},
    {"abs", F_(mpz_abs), 0x100, 0},
    {"addmul_ui", F_(t_addmul), 0x310, 0},
    {"answer", F_(t_answer), 0x020, 0},
    {"bits", F_(t_bits), 0x130, 0},
    {"cmp", F_(mpz_cmp), 0x220, 0},
    {"congruent_p", F_(t_congruent), 0x320, 0},
    {"dozen", F_(t_dozen), EXPR_PREFIX | 0x020, 0},
    {"eqlow", F_(t_eqlow), 0x330, 0},
    {"fac", F_(t_fac), 0x110, 0},
    {"gcd", F_(t_gcd), 0x280, 0},
    {"inc", F_(t_inc), EXPR_PREFIX_NAME | 0x100, 0},
    {"max", F_(mpz_cmp), EXPR_KIND_MAX, 0},
    {"maxabs", F_(mpz_cmpabs), EXPR_KIND_MAX, 0},
    {"min", F_(mpz_cmp), EXPR_KIND_MIN, 0},
    {"minabs", F_(mpz_cmpabs), EXPR_KIND_MIN, 0},
    {"powm", F_(t_powm), 0x300, 0},
    {"seven", F_(t_seven), 0x000, 0},
    {"sgn", F_(t_sgn), 0x120, 0},
    {"sqrt", F_(t_sqrt), 0x100, 0},
    {"ten", F_(t_ten), EXPR_PREFIX_NAME | EXPR_PREFIX, 0},
    {"tstbit", F_(t_tstbit), 0x230, 0},
    {nullptr, nullptr, 0, 0},
};

// The test table with extra entries in front (they win ties by order).
std::vector<expr_op> with_entries(std::initializer_list<expr_op> front) {
  // Front entries come first, then every test_table entry up to its terminator, then a new
  // terminator. Callers pass data() as the table, so the vector must outlive the run.
  std::vector<expr_op> t(front);
  for (const expr_op *op = test_table; op->name != nullptr; ++op) t.push_back(*op);
  t.push_back({nullptr, nullptr, 0, 0});
  return t;
}

// ---------------------------------------------------------------------------
// Text at the end of a readable area, followed by an inaccessible page.

class GuardedText {
 public:
  // The page size from sysconf sets both the guard-page size and the placement granularity.
  GuardedText() : page_(static_cast<size_t>(sysconf(_SC_PAGESIZE))) {}
  ~GuardedText() { release(); }
  // Copies text so that its last byte sits directly before a PROT_NONE page, with no terminator
  // after it. With 4096-byte pages and len 0, pages is 1 and pages_ is 2: one readable page plus
  // the guard, and the returned pointer is the guard page itself.
  const char *place(const char *text, size_t len) {
    size_t pages = (len + page_ - 1) / page_ + 1;
    // The mapping is kept while it is large enough; a longer text unmaps it and maps pages + 1
    // (one readable spare plus the guard). For len 5000 that is 3 + 1 = 4 pages.
    if (pages + 1 > pages_) {
      release();
      pages_ = pages + 1;
      void *m = mmap(nullptr, pages_ * page_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
      if (m == MAP_FAILED) std::abort();
      base_ = static_cast<char *>(m);
      if (mprotect(base_ + (pages_ - 1) * page_, page_, PROT_NONE) != 0) std::abort();
    }
    char *end = base_ + (pages_ - 1) * page_;
    // The text is right-aligned against the guard, so reading text[len] faults instead of reading
    // leftover bytes.
    std::memcpy(end - len, text, len);
    return end - len;
  }

 private:
  // Also called from the destructor; resetting pages_ to 0 makes the next place map afresh.
  void release() {
    if (base_ != nullptr) munmap(base_, pages_ * page_);
    base_ = nullptr;
    pages_ = 0;
  }
  size_t page_;
  size_t pages_ = 0;
  char *base_ = nullptr;
};

// ---------------------------------------------------------------------------
// One evaluation and everything observed about it.

struct StackUse {
  size_t first = 0, last = 0;  // bytes at allocation and at release
  // grows counts reallocations of the tracked block, and frees counts its releases; expect_clean
  // wants exactly one release.
  int grows = 0, frees = 0;
  bool steady = true;          // every growth added exactly one step
};

// Everything run observes for one evaluation, compared by expect_clean and by the individual
// tests.
struct Outcome {
  // Stays -1 only if run never assigns it; every call of run overwrites it with the evaluator's
  // return.
  int code = -1;
  std::string value;           // hex of the result when code is EXPR_OK
  // Copies of the global counters for this evaluation, which run resets before each call.
  int inits = 0, clears = 0, moves = 0;
  StackUse controls, values;
  // Blocks live after the evaluation minus those live before it, so the fixture's own a_ and b_ do
  // not count.
  size_t leaked = 0;
  std::vector<std::string> heap_errors;
  // Computed only on failure: true when the result still has its original limb pointer, size 1 and
  // the seed value.
  bool result_untouched = true;
};

// Prints the top limb without padding and each lower limb as 16 hex digits. 2^64, with limbs
// [0,1], prints "0x1" followed by sixteen zeros. expected_hex uses the same routine, so the two
// strings compare directly.
std::string to_hex(mpz_srcptr x) {
  if (x->_mp_size == 0) return "0";
  std::string s = x->_mp_size < 0 ? "-0x" : "0x";
  char buf[24];
  for (size_t i = mpz_size(x); i-- > 0;) {
    std::snprintf(buf, sizeof buf, i + 1 == mpz_size(x) ? "%lx" : "%016lx", x->_mp_d[i]);
    s += buf;
  }
  return s;
}

// "[-]digits" in the base-0 syntax of the test reader, as hex.
std::string expected_hex(const std::string &v) {
  // Parses through t_read in base 0, so expected values may be decimal or "0x" hex, and a leading
  // "-" is applied afterwards: "-3" becomes "-0x3". The EXPECT catches a mistyped expected value.
  bool neg = !v.empty() && v[0] == '-';
  std::string digits = neg ? v.substr(1) : v;
  mpz_t x;
  mpz_init(x);
  size_t n = t_read(x, digits.data(), digits.size(), 0);
  EXPECT_EQ(n, digits.size()) << "bad expected value " << v;
  if (neg) mpz_neg(x, x);
  std::string h = to_hex(x);
  mpz_clear(x);
  return h;
}

// run calls this for log entries 0 and 1, relying on the evaluator's first two allocations being
// its control and value stacks. Each realloc of the current address must start from the last known
// size and add exactly one step. The free must give the last size. If the entry is not an Alloc,
// use stays zeroed, and expect_clean then fails on frees.
void track_stack(const std::vector<AllocEvent> &log, size_t index, size_t step, StackUse &use) {
  if (index >= log.size() || log[index].kind != AllocEvent::Alloc) return;
  void *p = log[index].new_p;
  use.first = use.last = log[index].new_size;
  for (size_t i = index + 1; i < log.size(); ++i) {
    const AllocEvent &e = log[i];
    if (e.kind == AllocEvent::Realloc && e.old_p == p) {
      use.steady &= e.new_size == e.old_size + step && e.old_size == use.last;
      ++use.grows;
      use.last = e.new_size;
      p = e.new_p;
    } else if (e.kind == AllocEvent::Free && e.old_p == p) {
      use.steady &= e.old_size == use.last;
      ++use.frees;
      p = nullptr;
    }
  }
}

class ExprTest : public ::testing::Test {
 protected:
  // heap is set before the memory functions are installed, so a_, b_ and every evaluator block
  // pass through the red-zone allocator. Slots 0 and 1 of vars_ back the letters a and b. Every
  // other letter is null, so "c" gives EXPR_ERR_VAR.
  void SetUp() override {
    heap = &heap_;
    zrv_set_memory_functions(rz_alloc, rz_realloc, rz_free);
    mpz_init_set_ui(a_, 55);
    mpz_init_set_ui(b_, 99);
    for (auto &v : vars_) v = nullptr;
    vars_[0] = a_;
    vars_[1] = b_;
  }
  // a_ and b_ are cleared before the live-block check so that only blocks leaked by an evaluation
  // remain.
  void TearDown() override {
    mpz_clear(a_);
    mpz_clear(b_);
    EXPECT_TRUE(heap_.live.empty()) << heap_.live.size() << " blocks still allocated";
    for (auto &e : heap_.errors) ADD_FAILURE() << e;
    zrv_set_memory_functions(nullptr, nullptr, nullptr);
    heap = nullptr;
  }

  // Evaluate len characters of text (placed before an inaccessible page).
  Outcome run(const char *text, size_t len, int base = 0, const expr_op *table = test_table) {
    // result is seeded with a recognisable value, and its limb pointer is remembered, so a failed
    // evaluation that writes the result can be detected.
    Outcome o;
    mpz_t result;
    mpz_init_set_ui(result, 0x5eed);
    const mp_limb_t *result_limbs = result->_mp_d;
    // Heap counts from before the evaluation, so leaks and errors are measured for this call
    // alone.
    size_t live_before = heap_.live.size();
    size_t errors_before = heap_.errors.size();

    expr_state s;
    std::memset(&s, 0xEE, sizeof s);  // the evaluator sets what it owns
    // After the 0xEE fill, only these inputs are set; anything else the evaluator read without
    // setting first would be that fill pattern.
    s.table = table;
    s.result = result;
    s.base = base;
    // Passed through to t_init, which ignores it.
    s.precision = 0;
    s.text = guard_.place(text, len);
    s.text_len = len;
    s.vars = vars_;
    s.op_clear = t_clear;
    s.op_fits_ulong = t_fits;
    s.op_get_ulong = t_get;
    s.op_init = t_init;
    s.op_read_number = t_read;
    s.op_set = t_set;
    s.op_set_or_swap = t_set_or_swap;
    s.op_set_si = t_set_si;
    s.op_swap = t_swap;

    // The log is cleared so that entries 0 and 1 are this evaluation's first allocations.
    inits = clears = moves = 0;
    heap_.log.clear();
    o.code = expr_evaluate(&s);
    o.inits = inits;
    o.clears = clears;
    o.moves = moves;
    // Both stacks are expected to grow by EXPR_TABLE_STEP entries of their own element type per
    // reallocation.
    track_stack(heap_.log, 0, EXPR_TABLE_STEP * sizeof(expr_control), o.controls);
    track_stack(heap_.log, 1, EXPR_TABLE_STEP * sizeof(expr_value), o.values);
    o.leaked = heap_.live.size() - live_before;
    // Errors raised during this evaluation move into the Outcome and are removed from the heap, so
    // TearDown reports only what happens outside run.
    o.heap_errors.assign(heap_.errors.begin() + static_cast<long>(errors_before), heap_.errors.end());
    heap_.errors.resize(errors_before);
    if (o.code == EXPR_OK)
      o.value = to_hex(result);
    else
      o.result_untouched = result->_mp_d == result_limbs && result->_mp_size == 1 && result->_mp_d[0] == 0x5eed;
    mpz_clear(result);
    return o;
  }
  // Convenience overload for whole strings; std::string::data is contiguous, and place copies
  // exactly size characters.
  Outcome run(const std::string &text, int base = 0, const expr_op *table = test_table) {
    return run(text.data(), text.size(), base, table);
  }

  // The checks every evaluation must pass, whatever its outcome.
  void expect_clean(const Outcome &o, const std::string &what) {
    // Every slot the evaluator initialised must be cleared, on success and on every error path
    // alike.
    EXPECT_EQ(o.inits, o.clears) << what << ": initialised slots not all cleared";
    // The result is moved into exactly once on success and never on failure.
    EXPECT_EQ(o.moves, o.code == EXPR_OK ? 1 : 0) << what;
    EXPECT_EQ(o.leaked, 0u) << what;
    EXPECT_TRUE(o.heap_errors.empty()) << what << ": " << (o.heap_errors.empty() ? "" : o.heap_errors[0]);
    EXPECT_TRUE(o.result_untouched) << what << ": result written on failure";
    // Each stack must be released exactly once, and every size handed back must match what the
    // allocator recorded.
    for (const StackUse *u : {&o.controls, &o.values}) {
      EXPECT_EQ(u->frees, 1) << what << ": stack not released exactly once";
      EXPECT_TRUE(u->steady) << what << ": stack grown or released with a wrong size";
    }
    // Each stack starts at exactly one step of entries.
    EXPECT_EQ(o.controls.first, EXPR_TABLE_STEP * sizeof(expr_control)) << what;
    EXPECT_EQ(o.values.first, EXPR_TABLE_STEP * sizeof(expr_value)) << what;
  }

  Heap heap_;
  GuardedText guard_;
  mpz_t a_, b_;
  // One slot per lowercase letter, a to z.
  const void *vars_[26];
};

std::string quoted(const std::string &s) {
  std::string q(1, '"');
  q += s;
  q += '"';
  return q;
}

// Builds deep nesting and long operator runs for the stack-growth cases.
std::string repeat(const std::string &s, int n) {
  std::string r;
  for (int i = 0; i < n; ++i) r += s;
  return r;
}

// One row of table_cases, run by TableOfCases.
struct Case {
  std::string text;
  int base;
  std::string value;  // expected value, or empty when code is an error
  int code;
  long len;           // characters handed over; -1: the whole text
};

// V expects success with a value in t_read's base-0 syntax; E expects the given error code. Both
// hand over the whole text.
Case V(std::string t, std::string v, int base = 0) { return {std::move(t), base, std::move(v), EXPR_OK, -1}; }
Case E(std::string t, int code, int base = 0) { return {std::move(t), base, "", code, -1}; }

std::vector<Case> table_cases() {
  // Fourteen nested "1+(" around "1+1" sum to 16 and push the control stack past one step.
  std::string nest14 = repeat("1+(", 14) + "1+1" + repeat(")", 14);
  // The last group cuts texts short with an explicit len: {"12345", len 2} evaluates "12", and
  // {"ab", len 1} reads just the variable a, giving 55. std::string("1\0", 2) keeps the NUL inside
  // the text.
  return {
      // Empty, blank and incomplete texts.
      E("", EXPR_ERR_SYNTAX), E("   \t\n\v\f\r ", EXPR_ERR_SYNTAX), E("1+", EXPR_ERR_SYNTAX),
      E("+2", EXPR_ERR_SYNTAX), E("1,2", EXPR_ERR_SYNTAX), E("()", EXPR_ERR_SYNTAX), E("!", EXPR_ERR_SYNTAX),
      E("10!", EXPR_ERR_SYNTAX), E("$", EXPR_ERR_SYNTAX), E(")", EXPR_ERR_SYNTAX), E("1)", EXPR_ERR_SYNTAX),
      E("1 2", EXPR_ERR_SYNTAX), E("1 a", EXPR_ERR_SYNTAX), E("a(1)", EXPR_ERR_SYNTAX), E("-", EXPR_ERR_SYNTAX),
      E("1 *", EXPR_ERR_SYNTAX), E("1 + * 2", EXPR_ERR_SYNTAX), E("#", EXPR_ERR_SYNTAX),
      E("1\xff", EXPR_ERR_SYNTAX), E("\xa0" "1", EXPR_ERR_SYNTAX), E(std::string("1\0", 2), EXPR_ERR_SYNTAX),
      // Variables.
      E("$-", EXPR_ERR_VAR), E("c", EXPR_ERR_VAR), E("$c", EXPR_ERR_VAR), E("$A", EXPR_ERR_VAR),
      E("$1", EXPR_ERR_VAR), E("$ a", EXPR_ERR_VAR), E("ab", EXPR_ERR_SYNTAX), E("a b", EXPR_ERR_SYNTAX),
      E("A", EXPR_ERR_SYNTAX), V("a+b", "154"), V("$a", "55"), V("$b*2", "198"), V("b", "99", 10),
      V("b", "11", 16), V("$b", "99", 16), V("a", "10", 16), V("ff", "255", 16), V("abs(-b)", "11", 16),
      // Unknown names.
      E("foo(1,2)", EXPR_ERR_SYNTAX), E("1+foo", EXPR_ERR_SYNTAX), E("gcdx(4,6)", EXPR_ERR_SYNTAX),
      E("ab(1)", EXPR_ERR_SYNTAX),
      // Parentheses.
      E("gcd((4,6))", EXPR_ERR_SYNTAX), E("(1", EXPR_ERR_SYNTAX), E("((1", EXPR_ERR_SYNTAX),
      E("(1))", EXPR_ERR_SYNTAX), E("(1)(2)", EXPR_ERR_SYNTAX), V("(1)", "1"), V("((((7))))", "7"),
      V("sqrt(49", "7"), V("sqrt(49)", "7"), V("sqrt ( 49 ) + 1", "8"), V("sqrt((((((((49))))))))", "7"),
      V("gcd(12,18", "6"), E("gcd(12,", EXPR_ERR_SYNTAX), E("sqrt", EXPR_ERR_SYNTAX), E("sqrt 4", EXPR_ERR_SYNTAX),
      E("sqrt(", EXPR_ERR_SYNTAX), E("sqrt()", EXPR_ERR_SYNTAX),
      // Argument counts and pairwise folding.
      E("cmp(1)", EXPR_ERR_SYNTAX), E("sqrt(1,2)", EXPR_ERR_SYNTAX), E("cmp(1,2,3)", EXPR_ERR_SYNTAX),
      E("powm(1,2)", EXPR_ERR_SYNTAX), E("powm(1,2,3,4)", EXPR_ERR_SYNTAX), V("max(5)", "5"),
      V("gcd(4)", "4"), V("gcd(-4)", "-4"), V("gcd(4,6)", "2", 10), V("gcd(4,6,9)", "1", 10),
      V("gcd(12,18,27)", "3"), V("gcd(0,-8)", "8"), V(" max ( 1, 9, 2, 3, 4, 5, 6, 7, 8)", "9"),
      V(" min ( 1, 9, 2, 3, 4, 5, 6, 7, 8)", "1"), V("max(-3,-7)", "-3"), V("min(-3,-7)", "-7"),
      V("maxabs(-3,3)", "-3"), V("maxabs(3,-3)", "3"), V("minabs(-3,3)", "-3"), V("minabs(3,-3)", "3"),
      V("maxabs(2,-3,3)", "-3"), V("max(1+2,2*2,-5)", "4"),
      // Conditional operator.
      V("1 ? 4+5 : 6+7", "9"), V("0 ? 4+5 : 6+7", "13"), V("-1?2:3", "2"), V("1 ? 2 : 3 ? 4 : 5", "4"),
      V("0 ? 2 : 0 ? 4 : 5", "5"), V("1 ? 2 : 3 + 4", "2"), E("1 ? 2", EXPR_ERR_SYNTAX),
      E("1 : 2", EXPR_ERR_SYNTAX), E("1 ? 2 : 3 : 4", EXPR_ERR_SYNTAX), E("1 ?", EXPR_ERR_SYNTAX),
      E("? 1 : 2", EXPR_ERR_SYNTAX),
      // Precedence and associativity.
      V("-2**2**2", "-16"), V("2**2**2", "16"), V("-2**2", "-4"), V("4**3 * 2 + 1", "129"), V("2**3**2", "512"),
      V("10-3-2", "5"), V("2*3+4", "10"), V("2+3*4", "14"), V("(2+3)*4", "20"), V("--1", "1"), V("~~1", "1"),
      V("!-1", "0"), V("!0", "1"), V("!9", "0"), V("-~0", "1"), V("1 - -1", "2"), V("2 ** 64", "0x10000000000000000"),
      V("1 ? 1 : 1 || 1 && 1 == 1 >= 1 << 1 - 1 * 1 ** 1", "1"), V("1 + 2 << 3", "24"), V("1 < 2 == 1", "1"),
      // Shifts and longest names.
      V("1<<2", "4"), V("1 << 16", "65536"), E("1< <2", EXPR_ERR_SYNTAX), V("1!=2", "1"), E("1! =2", EXPR_ERR_SYNTAX),
      V("7 mod 3", "1"), V("7mod 3", "1"), E("7 mod3", EXPR_ERR_SYNTAX), E("7 modx 3", EXPR_ERR_SYNTAX),
      V("tenmod 3", "1"), E("mod 3", EXPR_ERR_SYNTAX),
      // Comparisons and logic.
      V("1<2", "1"), V("2<1", "0"), V("1<=1", "1"), V("2<=1", "0"), V("2>=3", "0"), V("3>=3", "1"), V("3>2", "1"),
      V("2>2", "0"), V("1==1", "1"), V("1==2", "0"), V("1!=1", "0"), V("-5<3", "1"),
      V("0 && 1", "0"), V("2 && 3", "1"), V("-1 && -1", "1"), V("0 || 0", "0"), V("0 || 5", "1"),
      V("1 || 0 && 0", "1"), V("(1 || 0) && 0", "0"),
      // Calling styles.
      V("abs(-5)", "5"), V("sgn(-5)", "-1"), V("sgn(0)", "0"), V("fac(5)", "120"), V("fac(0)", "1"),
      V("bits(255)", "8"), V("cmp(1,2)", "-1"), V("cmp(2,2)", "0"), V("tstbit(5,2)", "1"), V("tstbit(5,1)", "0"),
      V("powm(3,2,9)", "0"), V("powm(3,2,8)", "1"), V("addmul_ui(1,2,3)", "7"), V("congruent_p(7,1,3)", "1"),
      V("congruent_p(7,2,3)", "0"), V("eqlow(5,13,3)", "1"), V("eqlow(5,13,4)", "0"), V("inc(5)", "6"),
      V("inc (5)", "6"),
      // Functions of no arguments and named constants.
      V("seven()", "7"), V("seven ( ) + 1", "8"), V("2*seven()", "14"), E("seven(1)", EXPR_ERR_SYNTAX),
      E("seven", EXPR_ERR_SYNTAX), E("seven(", EXPR_ERR_SYNTAX), E("seven()3", EXPR_ERR_SYNTAX),
      V("answer()", "42"), V("ten", "10"), V("ten+1", "11"), V("-ten*ten", "-100"), E("ten()", EXPR_ERR_SYNTAX),
      E("ten 1", EXPR_ERR_SYNTAX), V("dozen", "12"), V("dozen - ten", "2"), V("tenmod 3", "1"),
      // Range errors.
      E("1 << -1", EXPR_ERR_RANGE), E("2**-1", EXPR_ERR_RANGE), E("fac(-1)", EXPR_ERR_RANGE),
      E("fac(2**64)", EXPR_ERR_RANGE), E("1 << 2**64", EXPR_ERR_RANGE), E("bits(-1)", EXPR_ERR_RANGE),
      E("tstbit(5,-1)", EXPR_ERR_RANGE), E("addmul_ui(1,2,-3)", EXPR_ERR_RANGE), E("eqlow(1,1,-1)", EXPR_ERR_RANGE),
      V("1 << (2**64 - 2**64)", "1"),
      // Literals, blanks, big values.
      V("0x100", "256"), E("0x100", EXPR_ERR_SYNTAX, 10), V("100", "256", 16), V(" \t1\n+\r2\v*\f3 ", "7"),
      V("0xffffffffffffffffffffffffffffffff + 1", "0x100000000000000000000000000000000"),
      V("-0x10000000000000000 * 0x10000000000000000", "-0x100000000000000000000000000000000"),
      V("123456789012345678901234567890 - 123456789012345678901234567889", "1"),
      // Nesting that makes the control stack grow.
      V(nest14, "16"), V(repeat("-", 52) + "1", "1"), V(repeat("-", 51) + "1", "-1"), V(repeat("~", 374) + "1", "1"),
      V(repeat("~", 375) + "1", "-2"), V(repeat("(", 300) + "1" + repeat(")", 300), "1"),
      E(repeat("(", 300) + "1" + repeat(")", 299), EXPR_ERR_SYNTAX),
      E(repeat("(", 300) + "1" + repeat(")", 301), EXPR_ERR_SYNTAX),
      // Texts that end before their NUL: only len characters count.
      {"12345", 0, "12", EXPR_OK, 2}, {"1+23", 0, "3", EXPR_OK, 3}, {"1+2", 0, "1", EXPR_OK, 1},
      {"sqrt(49)", 0, "7", EXPR_OK, 7}, {"1<<2", 0, "", EXPR_ERR_SYNTAX, 2}, {"$a", 0, "", EXPR_ERR_SYNTAX, 1},
      {"ab", 0, "55", EXPR_OK, 1}, {"0x1f", 0, "0", EXPR_OK, 1}, {"0x1f", 0, "", EXPR_ERR_VAR, 2}, {"tenmod 3", 0, "10", EXPR_OK, 3},
      {"!=", 0, "", EXPR_ERR_SYNTAX, 1}, {"   ", 0, "", EXPR_ERR_SYNTAX, 0},
  };
}

// Every row: the value or the code, and a clean evaluation either way.
TEST_F(ExprTest, TableOfCases) {
  for (const Case &c : table_cases()) {
    // A negative len means the whole text, so the cut cases share the loop with the rest.
    size_t len = c.len < 0 ? c.text.size() : static_cast<size_t>(c.len);
    // Long texts are cut to 60 characters in the label so failure messages stay readable.
    std::string what = quoted(c.text.substr(0, 60)) + " base " + std::to_string(c.base) + " len " + std::to_string(len);
    Outcome o = run(c.text.data(), len, c.base);
    EXPECT_EQ(o.code, c.code) << what;
    // The value is compared only when both codes are OK, so a wrong code is not reported a second
    // time as a wrong value.
    if (c.code == EXPR_OK && o.code == EXPR_OK) {
      EXPECT_EQ(o.value, expected_hex(c.value)) << what;
    }
    expect_clean(o, what);
  }
}

// Stack sizes and slot counts for nesting deep enough to grow the stacks.
TEST_F(ExprTest, DeepNestingGrowsStacksByTwentyEntries) {
  // Sizes in bytes of one growth step for each stack. The expected sizes below are multiples of
  // these.
  const size_t cstep = EXPR_TABLE_STEP * sizeof(expr_control), vstep = EXPR_TABLE_STEP * sizeof(expr_value);
  // control_grows and value_grows are the expected reallocation counts, and slots is the expected
  // number of t_init calls.
  struct Deep {
    std::string text, value;
    int control_grows, value_grows, slots;
  } cases[] = {
      // DONE + 14 x ("+", "(") + the innermost "+" = 30 entries: one growth.
      {repeat("1+(", 14) + "1+1" + repeat(")", 14), "16", 1, 0, 17},
      {repeat("-", 52) + "1", "1", 2, 0, 1},      // 53 entries
      {repeat("-", 19) + "1", "-1", 0, 0, 1},     // 20 entries: still fits
      {repeat("-", 20) + "1", "1", 1, 0, 1},      // 21 entries
      {repeat("~", 374) + "1", "1", 18, 0, 1},    // 375 entries
      {repeat("(", 500) + "1" + repeat(")", 500), "1", 25, 0, 2},
      {repeat("abs(", 300) + "-1" + repeat(")", 300), "1", 15, 0, 2},
      {repeat("-(", 200) + "1" + repeat(")", 200), "1", 20, 0, 2},
      {repeat("!", 300) + "5", "1", 15, 0, 1},
      // 41 pending values and the slot above the last: 42 slots in 60.
      {repeat("1+(", 40) + "1" + repeat(")", 40), "41", 4, 2, 42},
      {repeat("1**", 30) + "2", "1", 1, 1, 31},
      {"gcd(" + repeat("6,", 300) + "4)", "2", 0, 0, 3},
  };
  for (const Deep &d : cases) {
    Outcome o = run(d.text);
    std::string what = d.text.substr(0, 40) + "... (" + std::to_string(d.text.size()) + " chars)";
    ASSERT_EQ(o.code, EXPR_OK) << what;
    EXPECT_EQ(o.value, expected_hex(d.value)) << what;
    EXPECT_EQ(o.controls.grows, d.control_grows) << what;
    EXPECT_EQ(o.values.grows, d.value_grows) << what;
    // After g growths the last size is (1 + g) steps. For 53 entries with a step of twenty, two
    // growths give three steps, which is room for 60.
    EXPECT_EQ(o.controls.last, cstep * static_cast<size_t>(1 + d.control_grows)) << what;
    EXPECT_EQ(o.values.last, vstep * static_cast<size_t>(1 + d.value_grows)) << what;
    EXPECT_EQ(o.inits, d.slots) << what;
    expect_clean(o, what);
  }
}

// Short expressions: one allocation and one release per stack, slots reused.
TEST_F(ExprTest, ShortExpressionsAllocateEachStackOnce) {
  // slots is the number of slots initialised. Expressions such as a long chain of "+" reuse slots,
  // so that count stays small.
  struct Short {
    const char *text;
    int slots;
  } cases[] = {{"1", 1}, {"1+2", 2}, {"1+2+3+4+5+6+7+8+9", 3}, {"(((1)))", 2}, {"1*2+3*4", 3}, {"$a", 1}};
  for (const Short &c : cases) {
    Outcome o = run(c.text);
    ASSERT_EQ(o.code, EXPR_OK) << c.text;
    size_t allocs = 0;
    // run cleared the log, so this counts only this evaluation's allocations.
    for (const AllocEvent &e : heap_.log) allocs += e.kind == AllocEvent::Alloc;
    EXPECT_EQ(o.controls.grows + o.values.grows, 0) << c.text;
    EXPECT_EQ(o.inits, c.slots) << c.text;
    // The two stacks plus one block per initialised slot; nothing else.
    EXPECT_EQ(allocs, 2u + static_cast<size_t>(c.slots)) << c.text;
  }
}

// Tables with entries the evaluator does not know, or misuses of entries.
TEST_F(ExprTest, TableErrors) {
  // Each bad entry goes at the front of the table, where it wins over any test_table entry of the
  // same name. code is the result expected from text.
  struct Bad {
    expr_op entry;
    const char *text;
    int code;
  } cases[] = {
      {{"@", F_(t_sgn), 0x146, 210}, "@1", EXPR_ERR_TABLE},            // one argument, special 6
      {{"@", F_(t_sgn), 0x141, 210}, "@1", EXPR_ERR_TABLE},            // one argument, special 1
      {{"@", F_(mpz_add), 0x213, 50}, "1@2", EXPR_ERR_TABLE},          // two arguments, special 3
      {{"z", F_(t_seven), 0x010, 0}, "z()", EXPR_ERR_TABLE},           // no arguments, unsigned long style
      {{"z", F_(t_seven), 0x030, 0}, "z()", EXPR_ERR_TABLE},
      {{"pf", F_(t_inc), 0x140, 0}, "pf", EXPR_ERR_TABLE},             // function with arguments, no parentheses
      {{"pf", F_(t_inc), 0x140, 0}, "pf(1)", EXPR_ERR_TABLE},
      {{"@", nullptr, EXPR_KIND_END, 50}, "1@", EXPR_ERR_TABLE},       // the end marker belongs to the evaluator
      {{"+", nullptr, 0x200, 190}, "1+2", EXPR_ERR_TABLE},             // routine missing
      {{"!", nullptr, EXPR_KIND_NOT, 210}, "!1", EXPR_ERR_TABLE},
      {{"?", nullptr, EXPR_KIND_QUERY, 100}, "1?2:3", EXPR_ERR_TABLE},
      {{"neg", nullptr, 0x100, 0}, "neg(1)", EXPR_ERR_TABLE},
      {{"@", F_(t_powm), 0x300, 50}, "1@2", EXPR_ERR_SYNTAX},          // three-argument operator
      {{"@", F_(t_powm), 0x300, 50}, "1@2,3", EXPR_ERR_SYNTAX},
      {{"@", F_(t_powm), 0x340, 50}, "@1", EXPR_ERR_SYNTAX},
      {{"four", F_(t_powm), 0x400, 0}, "four(1,2,3,4)", EXPR_ERR_SYNTAX},
      {{"@", F_(t_seven), 0x040, 50}, "1@", EXPR_ERR_SYNTAX},          // operator of no arguments
      {{"@", F_(t_seven), 0x000, 50}, "@", EXPR_ERR_SYNTAX},
      {{"@", F_(t_powm), 0x400, 50}, "1@2", EXPR_ERR_SYNTAX},
      {{"", F_(t_com), 0x140, 210}, "1+2", EXPR_OK},                   // an empty name never matches
  };
  // The kind is shown in the label as a decimal number.
  for (const Bad &b : cases) {
    std::vector<expr_op> t = with_entries({b.entry});
    std::string what = std::string(b.text) + " with kind " + std::to_string(b.entry.kind);
    Outcome o = run(b.text, 0, t.data());
    EXPECT_EQ(o.code, b.code) << what;
    expect_clean(o, what);
  }
}

// Equal names: the context picks the entry, then table order.
TEST_F(ExprTest, EqualNamesChosenByContextThenOrder) {
  // Both "-" entries go in front with the binary one first. "-3" still negates and "5--3" is 8, so
  // context decides before table order.
  std::vector<expr_op> binary_first = with_entries({{"-", F_(mpz_sub), 0x200, 190}, {"-", F_(mpz_neg), 0x140, 210}});
  for (auto [text, value] : {std::pair{"-3", "-3"}, {"5-3", "2"}, {"5--3", "8"}, {"-5-3", "-8"}}) {
    Outcome o = run(text, 0, binary_first.data());
    EXPECT_EQ(o.code, EXPR_OK) << text;
    EXPECT_EQ(o.value, expected_hex(value)) << text;
  }
  // With the same name in the same context, the front entry wins, so "5+3" subtracts and gives 2.
  std::vector<expr_op> plus_is_minus = with_entries({{"+", F_(mpz_sub), 0x200, 190}});
  Outcome o = run("5+3", 0, plus_is_minus.data());
  EXPECT_EQ(o.value, expected_hex("2"));
}

// "&&" and "||" skip the truth test of the right operand when the left one
// decides; "?" evaluates both branches before choosing.
int sign_calls, ticks;
// Counts truth tests so the logical cases can tell a skipped test from a performed one.
int t_counting_sgn(mpz_srcptr x) {
  ++sign_calls;
  return mpz_sgn(x);
}
// Counts evaluations of tick(...) and passes its argument through unchanged.
void t_tick(mpz_ptr r, mpz_srcptr x) {
  ++ticks;
  mpz_set(r, x);
}

TEST_F(ExprTest, LogicalOperatorsAndConditional) {
  // Only &&, || and ! count calls; "?" stays on test_table's plain t_sgn, so the conditional cases
  // expect 0 calls.
  std::vector<expr_op> t = with_entries({{"&&", F_(t_counting_sgn), EXPR_KIND_AND, 120},
                                         {"||", F_(t_counting_sgn), EXPR_KIND_OR, 110},
                                         {"!", F_(t_counting_sgn), EXPR_KIND_NOT, 210},
                                         {"tick", F_(t_tick), 0x100, 0}});
  struct {
    const char *text, *value;
    int calls, ticks;
  } cases[] = {
      {"0 && 5", "0", 1, 0},          {"1 && 5", "1", 2, 0},          {"1 && 0", "0", 2, 0},
      {"1 || 5", "1", 1, 0},          {"0 || 5", "1", 2, 0},          {"0 || 0", "0", 2, 0},
      {"0 && tick(5)", "0", 1, 1},    {"!!3", "1", 2, 0},
      {"1 ? tick(2) : tick(3)", "2", 0, 2}, {"0 ? tick(2) : tick(3)", "3", 0, 2},
  };
  // "0 && tick(5)" still runs tick once and makes one truth test: the right operand is evaluated,
  // and only its test is skipped.
  for (const auto &c : cases) {
    sign_calls = ticks = 0;
    Outcome o = run(c.text, 0, t.data());
    EXPECT_EQ(o.code, EXPR_OK) << c.text;
    EXPECT_EQ(o.value, expected_hex(c.value)) << c.text;
    EXPECT_EQ(sign_calls, c.calls) << c.text;
    EXPECT_EQ(ticks, c.ticks) << c.text;
  }
}

// A chain entry prints "new" for every token read, then continues the walk
// in the table it points to; entries after it are never seen.
TEST_F(ExprTest, ChainEntry) {
  // The name field of a chain entry holds a pointer to the next table. Because "hidden" follows
  // the chain, it is never reached and "hidden()" is a syntax error.
  const expr_op chained[] = {
      {reinterpret_cast<const char *>(test_table), nullptr, EXPR_KIND_CHAIN, 0},
      {"hidden", F_(t_seven), 0x000, 0},
      {nullptr, nullptr, 0, 0},
  };
  // An entry of its own, then a chain to chained, so each token read prints "new" twice: "triple (
  // ) + 1" is 5 tokens and 10 lines.
  const expr_op extended[] = {
      {"triple", F_(t_ten), 0x000, 0},
      {reinterpret_cast<const char *>(chained), nullptr, EXPR_KIND_CHAIN, 0},
      {nullptr, nullptr, 0, 0},
  };
  struct {
    const expr_op *table;
    const char *text;
    int code;
    const char *value;
    int lines;
  } cases[] = {
      {chained, "1+2", EXPR_OK, "3", 3},
      {chained, "  1 +\t2  ", EXPR_OK, "3", 3},  // blanks and the end read no table
      {chained, "gcd(4,6)", EXPR_OK, "2", 6},
      {chained, "$a", EXPR_OK, "55", 1},
      {chained, "hidden()", EXPR_ERR_SYNTAX, "", 1},
      {chained, "", EXPR_ERR_SYNTAX, "", 0},
      {extended, "triple()+1", EXPR_OK, "11", 10},  // two chain entries per token
  };
  for (const auto &c : cases) {
    // Flushing on both sides of the capture keeps earlier buffered output out of it and lets the
    // evaluator's output arrive before it is read.
    std::fflush(stdout);
    ::testing::internal::CaptureStdout();
    Outcome o = run(c.text, 0, c.table);
    std::fflush(stdout);
    std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(o.code, c.code) << c.text;
    if (c.code == EXPR_OK) {
      EXPECT_EQ(o.value, expected_hex(c.value)) << c.text;
    }
    // Line counts follow the token counts: "gcd(4,6)" reads gcd, (, 4, ",", 6 and ) for 6 lines.
    EXPECT_EQ(out, repeat("new\n", c.lines)) << c.text;
    expect_clean(o, c.text);
  }
}

// Tokens one at a time, with the context deciding between equal names.
TEST_F(ExprTest, NextTokenDirectly) {
  // Drives the tokenizer by hand on a zeroed state, with a value stack allocated here and
  // values_top at -1 (empty). This state never goes through expr_evaluate.
  expr_state s{};
  s.table = test_table;
  s.text = "  - 12$b";
  s.text_len = std::strlen(s.text);
  s.vars = vars_;
  s.op_init = t_init;
  s.op_read_number = t_read;
  s.op_set = t_set;
  s.values_alloc = EXPR_TABLE_STEP;
  s.values = static_cast<expr_value *>(std::calloc(EXPR_TABLE_STEP, sizeof(expr_value)));
  s.values_top = -1;

  // EXPR_PREFIX marks a place where an operand is due. The leading blanks are skipped and "-" is
  // matched as negation.
  ASSERT_EQ(expr_next_token(&s, EXPR_PREFIX), 1);
  EXPECT_EQ(s.token, TOKEN_OPERATOR);
  EXPECT_EQ(s.token_op->kind, 0x140u);  // negation where an operand is due
  // Steps back over the "-" so the same character is read again in the after-operand context.
  s.text -= 1;
  s.text_len += 1;
  ASSERT_EQ(expr_next_token(&s, 0), 1);
  EXPECT_EQ(s.token_op->kind, 0x200u);  // subtraction after an operand
  ASSERT_EQ(expr_next_token(&s, EXPR_PREFIX), 1);
  EXPECT_EQ(s.token, TOKEN_VALUE);
  EXPECT_EQ(s.values_top, 0);
  // The number is pushed as slot 0: 12 is 0xc.
  EXPECT_EQ(to_hex(&s.values[0].z), "0xc");
  ASSERT_EQ(expr_next_token(&s, 0), 1);
  EXPECT_EQ(s.token, TOKEN_VALUE);
  EXPECT_EQ(s.values_top, 1);
  // "$b" pushes a copy of b (99, or 0x63) into slot 1.
  EXPECT_EQ(to_hex(&s.values[1].z), "0x63");
  ASSERT_EQ(expr_next_token(&s, 0), 1);
  EXPECT_EQ(s.token, TOKEN_END);
  EXPECT_EQ(s.values_ready, 2);  // the end token prepares no slot
  // The text is replaced with a bare name to check that a name is classified as a function.
  s.text = "gcd";
  s.text_len = 3;
  ASSERT_EQ(expr_next_token(&s, EXPR_PREFIX), 1);
  EXPECT_EQ(s.token, TOKEN_FUNCTION);
  s.text = "$-";
  s.text_len = 2;
  // The failure leaves text_len at 1, having consumed "$" and stopped in front of "-".
  EXPECT_EQ(expr_next_token(&s, EXPR_PREFIX), 0);
  EXPECT_EQ(s.error, EXPR_ERR_VAR);
  EXPECT_EQ(s.text_len, 1u);

  // Only expr_evaluate would clean up, so the slots the tokenizer prepared are cleared and the
  // stack is freed here.
  for (int i = 0; i < s.values_ready; ++i) t_clear(&s.values[i]);
  std::free(s.values);
}

// Packs the variadic pointers into a va_list, the form expr_collect_vars takes.
int collect(void *vars[26], ...) {
  va_list ap;
  va_start(ap, vars);
  int r = expr_collect_vars(vars, ap);
  va_end(ap);
  return r;
}

TEST(ExprCollectVars, UpToTwentySixVariables) {
  int x[27];
  void *vars[26];
  // The 0x11 fill shows that every one of the 26 slots is written, with the unused ones set to
  // null.
  std::memset(vars, 0x11, sizeof vars);
  EXPECT_EQ(collect(vars, static_cast<void *>(nullptr)), EXPR_OK);
  for (void *v : vars) EXPECT_EQ(v, nullptr);

  EXPECT_EQ(collect(vars, &x[0], &x[1], static_cast<void *>(nullptr)), EXPR_OK);
  EXPECT_EQ(vars[0], &x[0]);
  EXPECT_EQ(vars[1], &x[1]);
  for (int i = 2; i < 26; ++i) EXPECT_EQ(vars[i], nullptr);

  EXPECT_EQ(collect(vars, &x[0], &x[1], &x[2], &x[3], &x[4], &x[5], &x[6], &x[7], &x[8], &x[9], &x[10], &x[11],
                    &x[12], &x[13], &x[14], &x[15], &x[16], &x[17], &x[18], &x[19], &x[20], &x[21], &x[22], &x[23],
                    &x[24], &x[25], static_cast<void *>(nullptr)),
            EXPR_OK);
  for (int i = 0; i < 26; ++i) EXPECT_EQ(vars[i], &x[i]);

  // A 27th pointer before the terminator is rejected with EXPR_ERR_VAR.
  EXPECT_EQ(collect(vars, &x[0], &x[1], &x[2], &x[3], &x[4], &x[5], &x[6], &x[7], &x[8], &x[9], &x[10], &x[11],
                    &x[12], &x[13], &x[14], &x[15], &x[16], &x[17], &x[18], &x[19], &x[20], &x[21], &x[22], &x[23],
                    &x[24], &x[25], &x[26], static_cast<void *>(nullptr)),
            EXPR_ERR_VAR);
}

// Malformed texts: random token strings and random bytes, each evaluated
// in full and cut at every length, all before an inaccessible page.
TEST_F(ExprTest, MalformedTextsNeverMisbehave) {
  // Token pieces mix valid operands, operators and names with unknown letters, lone "$", "#" and a
  // high byte.
  static const char *const tokens[] = {
      "1",   "0",  "12", "0x1f", "a",   "b",   "c",    "$a",  "$",   "$-", "+",     "-",    "*",   "~",
      "!",   "<",  "<=", "==",   "!=",  ">",   "&&",   "||",  "?",   ":",  "(",     ")",    ",",   " ",
      "gcd", "max", "min", "cmp", "abs", "sgn", "seven", "ten", "dozen", "inc", "mod", "maxabs", "tstbit", "#",
      "\xff", "ab", "x"};
  const int ntok = sizeof tokens / sizeof tokens[0];
  // A fixed seed makes any failing text reproducible.
  std::mt19937_64 rng(20240601);
  int codes[5] = {0, 0, 0, 0, 0};
  const int rounds = 5000;
  for (int round = 0; round < rounds; ++round) {
    std::string text;
    int n = 1 + static_cast<int>(rng() % 24);
    // Every fourth round uses raw bytes instead of tokens.
    if (round % 4 == 3) {
      for (int i = 0; i < n; ++i) {
        char c = static_cast<char>(rng() & 0xff);
        text += c == '<' || c == '*' ? '#' : c;  // no huge shifts or powers
      }
    } else {
      for (int i = 0; i < n; ++i) text += tokens[rng() % ntok];
    }
    // Every prefix, from 0 to the full size, is evaluated, so each text is also cut between and
    // inside tokens.
    for (size_t len = 0; len <= text.size(); ++len) {
      Outcome o = run(text.data(), len);
      std::string what = quoted(text.substr(0, len));
      // The code must lie within the range the codes array is indexed by.
      ASSERT_GE(o.code, EXPR_OK) << what;
      ASSERT_LE(o.code, EXPR_ERR_RANGE) << what;
      ++codes[o.code];
      expect_clean(o, what);
      // Stops at the first failing text, so one fault does not flood the output with thousands of
      // repeats.
      if (::testing::Test::HasFailure()) return;
    }
  }
  // The generator reaches successes and every parse-level failure.
  EXPECT_GT(codes[EXPR_OK], 100);
  // Counts above 100 show that the random texts reach variable and syntax failures as well as
  // successes.
  EXPECT_GT(codes[EXPR_ERR_VAR], 100);
  EXPECT_GT(codes[EXPR_ERR_SYNTAX], 100);
}

}  // namespace
