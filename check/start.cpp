// Start and end of a checked run: the version check, unbuffered standard
// streams, the debugging allocator and the seeded global random state.

#include "check/tests.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

extern "C" {

void tests_start(void) noexcept {
  // The version this program was compiled against, next to the one it runs with.
  char local[10];
  std::snprintf(local, sizeof local, "%u.%u.%u", unsigned(ZRV_VERSION_MAJOR), unsigned(ZRV_VERSION_MINOR),
                unsigned(ZRV_VERSION_PATCHLEVEL));
  if (std::strcmp(local, zrv_version) != 0) {
    std::fprintf(stderr, "tests are not linked to the newly compiled library\n");
    std::fprintf(stderr, "  local version is: %s\n", local);
    std::fprintf(stderr, "  linked version is: %s\n", zrv_version);
    std::abort();
  }
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  std::setvbuf(stderr, nullptr, _IONBF, 0);
  tests_install_allocator();
  tests_seed_randoms();
}

void tests_finish(void) noexcept {
  tests_release_randoms();
  tests_memory_end();
}

}  // extern "C"
