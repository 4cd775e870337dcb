// Memory, string and text-conversion helpers of the check harness.

#include "check/tests.h"
#include "zrv-impl.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Writes the headline, then the offending text and base on their own lines, and aborts, so the
// checked setters below never return on bad input.
[[noreturn]] void conversion_failed(const char *headline, const char *str, int base) {
  std::fputs(headline, stderr);
  std::fprintf(stderr, "   str  = \"%s\"\n", str);
  std::fprintf(stderr, "   base = %d\n", base);
  std::abort();
}

}  // namespace

extern "C" {

// a must be a power of two for the mask to work: x = 13, a = 8 gives (13 + 7) & ~7 = 16.
size_t tests_align_up(size_t x, size_t a) noexcept { return (x + a - 1) & ~(a - 1); }

// The block cannot be released (its start is not returned); checks use it
// for data that lives to the end of the process.
void *tests_allocate_aligned(size_t size, size_t a) noexcept {
  // Asking for a - 1 extra bytes leaves room for size bytes past the rounded-up start, wherever
  // the raw block lands.
  auto raw = reinterpret_cast<uintptr_t>(__zrv_allocate_func(size + a - 1));
  return reinterpret_cast<void *>(tests_align_up(raw, a));
}

void *tests_realloc_or_alloc(void *p, size_t old_size, size_t new_size) noexcept {
  // A null p means nothing to grow, so a fresh block of new_size is taken and old_size is ignored.
  return p == nullptr ? __zrv_allocate_func(new_size) : __zrv_reallocate_func(p, old_size, new_size);
}

char *tests_strdup(const char *s) noexcept {
  // The + 1 copies the terminating zero too.
  const size_t size = std::strlen(s) + 1;
  auto *copy = static_cast<char *>(__zrv_allocate_func(size));
  std::memcpy(copy, s, size);
  return copy;
}

char *tests_strtoupper(char *s) noexcept {
  // Only the ASCII letters a to z change, in place.
  for (char *p = s; *p != '\0'; ++p)
    if (*p >= 'a' && *p <= 'z') *p = static_cast<char>(*p - 'a' + 'A');
  return s;
}

void tests_mpz_set_str_checked(mpz_ptr z, const char *str, int base) noexcept {
  if (mpz_set_str(z, str, base) != 0) conversion_failed("ERROR: mpz_set_str failed\n", str, base);
}

void tests_mpq_set_str_checked(mpq_ptr q, const char *str, int base) noexcept {
  if (mpq_set_str(q, str, base) != 0) conversion_failed("ERROR: mpq_set_str failed\n", str, base);
}

void tests_mpf_set_str_checked(mpf_ptr f, const char *str, int base) noexcept {
  if (mpf_set_str(f, str, base) != 0) conversion_failed("ERROR mpf_set_str failed\n", str, base);
}

}  // extern "C"
