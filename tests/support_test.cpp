// Runtime support: allocation hooks, temporary space, error signalling,
// the internal-check report and the version.

#include "support/counting_alloc.h"
#include "zrv-impl.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstring>

namespace {

void *my_alloc(size_t n) { return std::malloc(n); }
void *my_realloc(void *p, size_t, size_t n) { return std::realloc(p, n); }
void my_free(void *p, size_t) { std::free(p); }

TEST(MemoryHooks, DefaultsSetAndRestore) {
  zrv_alloc_fn a;
  zrv_realloc_fn r;
  zrv_free_fn f;
  zrv_get_memory_functions(&a, &r, &f);
  EXPECT_EQ(a, &__zrv_default_allocate);
  EXPECT_EQ(r, &__zrv_default_reallocate);
  EXPECT_EQ(f, &__zrv_default_free);

  zrv_set_memory_functions(my_alloc, my_realloc, my_free);
  zrv_get_memory_functions(&a, &r, &f);
  EXPECT_EQ(a, &my_alloc);
  EXPECT_EQ(r, &my_realloc);
  EXPECT_EQ(f, &my_free);

  // One null argument reverts only that hook.
  zrv_set_memory_functions(my_alloc, nullptr, my_free);
  zrv_get_memory_functions(&a, &r, &f);
  EXPECT_EQ(a, &my_alloc);
  EXPECT_EQ(r, &__zrv_default_reallocate);
  EXPECT_EQ(f, &my_free);

  // Three nulls restore all defaults.
  zrv_set_memory_functions(nullptr, nullptr, nullptr);
  zrv_get_memory_functions(&a, &r, &f);
  EXPECT_EQ(a, &__zrv_default_allocate);
  EXPECT_EQ(r, &__zrv_default_reallocate);
  EXPECT_EQ(f, &__zrv_default_free);
}

TEST(MemoryHooks, GetWithNullOutPointersWritesOnlyTheOthers) {
  zrv_realloc_fn r = nullptr;
  zrv_get_memory_functions(nullptr, &r, nullptr);
  EXPECT_EQ(r, &__zrv_default_reallocate);
  zrv_get_memory_functions(nullptr, nullptr, nullptr);
}

// Exercises the temporary-space macros the way a kernel routine does.
size_t use_tmp(size_t bytes) {
  // The scope frees any heap chain when use_tmp returns, while alloca areas live in use_tmp's own
  // frame until that same return.
  TmpScope tmp;
  auto *p = static_cast<unsigned char *>(ZRV_TMP_ALLOC(tmp, bytes));
  std::memset(p, 0xa5, bytes);
  size_t sum = 0;
  // Reads every 97th byte so the filled area is actually used.
  for (size_t i = 0; i < bytes; i += 97) sum += p[i];
  return sum;
}

TEST(TempSpace, StackUpToLimitHeapAbove) {
  struct Case {
    size_t bytes;
    bool heap;
  } cases[] = {{1, false}, {16, false}, {4064 * 8, false}, {32512, false}, {32513, true}, {100000, true}};
  for (const Case &c : cases) {
    testalloc::Scope scope;
    use_tmp(c.bytes);
    auto &ev = testalloc::state().events;
    if (!c.heap) {
      EXPECT_TRUE(ev.empty()) << c.bytes << " bytes should come from the stack";
    } else {
      // A heap request gives one allocation and one free of the same block, each sized as the
      // request plus the 16-byte tmp_block header.
      ASSERT_EQ(ev.size(), 2u) << c.bytes;
      EXPECT_EQ(ev[0].kind, 'a');
      EXPECT_EQ(ev[0].size, c.bytes + 16);
      EXPECT_EQ(ev[1].kind, 'f');
      EXPECT_EQ(ev[1].size, c.bytes + 16);
      EXPECT_EQ(ev[1].block, ev[0].block);
    }
  }
}

TEST(TempSpace, ExactBoundaryThroughHooks) {
  testalloc::Scope scope;
  use_tmp(32513);
  auto &ev = testalloc::state().events;
  ASSERT_EQ(ev.size(), 2u);
  // 32513 data bytes plus the 16-byte header give 32529.
  EXPECT_EQ(ev[0].size, 32529u);
  EXPECT_EQ(ev[1].size, 32529u);
}

TEST(TempSpace, HeapAreasFreedNewestFirstWithTheirSizes) {
  testalloc::Scope scope;
  {
    TmpScope tmp;
    // a is 10 limbs (80 bytes), so its block is 96 bytes. b is 40000 bytes, over the stack limit,
    // so 40016. c is 3 limbs, so 40.
    void *a = ZRV_TMP_HEAP_LIMBS(tmp, 10);
    void *b = ZRV_TMP_ALLOC(tmp, 40000);
    void *c = ZRV_TMP_HEAP_LIMBS(tmp, 3);
    // The marker points at the newest block (c), so two steps along next reach a's header. a's
    // data starts right after that 16-byte header.
    EXPECT_EQ(static_cast<char *>(a) - static_cast<char *>(static_cast<void *>(tmp.marker->next->next)), 16);
    std::memset(a, 1, 80);
    std::memset(b, 2, 40000);
    std::memset(c, 3, 24);
  }
  auto &ev = testalloc::state().events;
  ASSERT_EQ(ev.size(), 6u);
  size_t sizes[3] = {96, 40016, 40};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(ev[i].kind, 'a');
    EXPECT_EQ(ev[i].size, sizes[i]);
    // Blocks are freed newest first: ev[3] frees c, ev[4] frees b and ev[5] frees a, each with the
    // size it was allocated with.
    EXPECT_EQ(ev[5 - i].kind, 'f');
    EXPECT_EQ(ev[5 - i].size, sizes[i]);
    EXPECT_EQ(ev[5 - i].block, ev[i].block);
  }
}

TEST(TempSpace, ReentrantFreeOfNullDoesNothing) {
  testalloc::Scope scope;
  // A null marker is an empty chain, so no hook is called.
  __zrv_tmp_reentrant_free(nullptr);
  EXPECT_TRUE(testalloc::state().events.empty());
}

TEST(TempSpace, BlockHeaderLayout) {
  testalloc::Scope scope;
  tmp_marker m = nullptr;
  // Starting from a null marker, the first block becomes the chain head. Its size is 100 + 16 =
  // 116 and its next is null.
  void *d1 = __zrv_tmp_reentrant_alloc(&m, 100);
  tmp_block *b1 = m;
  EXPECT_EQ(static_cast<char *>(d1) - reinterpret_cast<char *>(b1), 16);
  EXPECT_EQ(b1->size, 116u);
  EXPECT_EQ(b1->next, nullptr);
  __zrv_tmp_reentrant_alloc(&m, 5);
  EXPECT_EQ(m->next, b1);
  // The second request is not rounded: 5 + 16 = 21. It becomes the head and links to b1.
  EXPECT_EQ(m->size, 21u);
  // Freeing from the head releases both blocks.
  __zrv_tmp_reentrant_free(m);
}

TEST(Errors, DivideByZeroRaisesSigfpe) {
  EXPECT_EXIT(
      {
        __zrv_divide_by_zero();
      },
      testing::KilledBySignal(SIGFPE), "");
}

TEST(Errors, SqrtOfNegativeRaisesSigfpe) {
  EXPECT_EXIT(__zrv_sqrt_of_negative(), testing::KilledBySignal(SIGFPE), "");
}

TEST(Errors, InvalidOperationDoesNotReturn) {
  EXPECT_EXIT(__zrv_invalid_operation(), testing::KilledBySignal(SIGFPE), "");
}

// With a handler that returns, the error routine still ends the process
// (abort) and the flag word holds the bit.
void returning_handler(int) {
  std::fprintf(stderr, "flags=%d\n", __zrv_error_flags);
}

// If the SIGFPE handler returns, the process still ends with SIGABRT. The handler sees the error
// bit already set in __zrv_error_flags.
TEST(Errors, HandlerThatReturnsLeadsToAbort) {
  EXPECT_EXIT(
      {
        std::signal(SIGFPE, returning_handler);
        __zrv_signal_error(ZRV_ERR_SQRT_OF_NEGATIVE);
      },
      testing::KilledBySignal(SIGABRT), "flags=4");
  EXPECT_EXIT(
      {
        std::signal(SIGFPE, returning_handler);
        __zrv_divide_by_zero();
      },
      testing::KilledBySignal(SIGABRT), "flags=2");
}

// The report is one whole line on standard error; nothing after it is
// matched, since an emulator (qemu-user) adds a line of its own when the
// program dies by a signal.
TEST(Errors, AssertionReportFormats) {
  // An empty or null file drops the "file:line: " prefix. A line of -1 keeps "f.c:" but drops the
  // number.
  EXPECT_DEATH(__zrv_assert_fail("", 17, "rn == dn"), "^Zorvan assertion failed: rn == dn\n");
  EXPECT_DEATH(__zrv_assert_fail(nullptr, 17, "x"), "^Zorvan assertion failed: x\n");
  EXPECT_DEATH(__zrv_assert_fail("f.c", 9, "x < y"), "^f.c:9: Zorvan assertion failed: x < y\n");
  EXPECT_DEATH(__zrv_assert_fail("f.c", -1, "z"), "^f.c:Zorvan assertion failed: z\n");
}

TEST(Errors, AlwaysOnCheckPrintsTheCondition) {
  int rn = 1, dn = 2;
  // ZRV_ASSERT_ALWAYS passes an empty file name, so the report has no location prefix.
  EXPECT_DEATH(ZRV_ASSERT_ALWAYS(rn == dn), "^Zorvan assertion failed: rn == dn\n");
}

TEST(Version, StringMatchesHeaderConstants) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%u.%u.%u", ZRV_VERSION_MAJOR, ZRV_VERSION_MINOR, ZRV_VERSION_PATCHLEVEL);
  EXPECT_STREQ(zrv_version, buf);
  EXPECT_STREQ(zrv_version, "6.2.1");
}

TEST(LimbHelpers, WideArithmetic) {
  using namespace zrv;
  limb lo;
  // (2^64-1)^2 = 2^128 - 2^65 + 1, so the high limb is LIMB_MAX-1 and the low limb is 1.
  EXPECT_EQ(umul_ppmm(lo, LIMB_MAX, LIMB_MAX), LIMB_MAX - 1);
  EXPECT_EQ(lo, 1u);
  limb c;
  // LIMB_MAX + 1 + 1 = 2^64 + 1, giving sum 1 and carry 1.
  EXPECT_EQ(addc(LIMB_MAX, 1, 1, c), 1u);
  EXPECT_EQ(c, 1u);
  // 0 - 0 - 1 wraps to LIMB_MAX with a borrow. The next check, 5 - 3 - 1 = 1, has no borrow.
  EXPECT_EQ(subb(0, 0, 1, c), LIMB_MAX);
  EXPECT_EQ(c, 1u);
  EXPECT_EQ(subb(5, 3, 1, c), 1u);
  EXPECT_EQ(c, 0u);
  limb h, l;
  // (1:MAX) + (2:1) = 2^64 + 2^64 - 1 + 2·2^64 + 1 = 4·2^64, so h is 4 and l is 0.
  add_ssaaaa(h, l, 1, LIMB_MAX, 2, 1);
  EXPECT_EQ(h, 4u);
  EXPECT_EQ(l, 0u);
  // (4:0) - (2:1) = 2·2^64 - 1, so h is 1 and l is LIMB_MAX.
  sub_ddmmss(h, l, 4, 0, 2, 1);
  EXPECT_EQ(h, 1u);
  EXPECT_EQ(l, LIMB_MAX);
  EXPECT_EQ(count_leading_zeros(1), 63);
  EXPECT_EQ(count_trailing_zeros(LIMB_HIGHBIT), 63);

  limb v[4] = {LIMB_MAX, LIMB_MAX, 0, 7};
  // Adding 1 turns both LIMB_MAX limbs to 0, and the carry stops at v[2], which becomes 1.
  incr_u(v, 1);
  EXPECT_EQ(v[0], 0u);
  EXPECT_EQ(v[1], 0u);
  EXPECT_EQ(v[2], 1u);
  // The borrow ripples back through the two zero limbs and leaves v[3] untouched.
  decr_u(v, 1);
  EXPECT_EQ(v[0], LIMB_MAX);
  EXPECT_EQ(v[1], LIMB_MAX);
  EXPECT_EQ(v[2], 0u);
  EXPECT_EQ(v[3], 7u);
  // v[2] is 0 again, so the size drops from 3 to 2. An all-zero vector normalizes to 0.
  EXPECT_EQ(normalize(v, 3), 2);
  limb z[2] = {0, 0};
  EXPECT_EQ(normalize(z, 2), 0);
}

}  // namespace
