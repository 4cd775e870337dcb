// Tests under an emulator (the cross build's tests run under qemu-user).
//
// A death test that matches a dying program's whole standard error ends
// its pattern with ZT_STDERR_END instead of "$".  Under qemu-user, a
// program killed by a signal gets one more line from the emulator itself
// ("qemu: uncaught target signal 6 (Aborted) - core dumped") after
// everything the program wrote; that line, and nothing else, may follow.
// Patterns are POSIX extended regular expressions (GoogleTest on Linux).
//
// emulated() is true when ZRV_EMULATED is set to anything but "" or "0"
// (the cross build's CTest runs set it): programs then run many times
// slower, and the longest tests take fewer cases of the same sizes.

#ifndef ZRV_TESTS_SUPPORT_EMULATOR_H
#define ZRV_TESTS_SUPPORT_EMULATOR_H

#include <cstdlib>

#define ZT_STDERR_END "(qemu: uncaught target signal [^\n]*\n)?$"

namespace zt {

inline bool emulated() {
  const char *e = std::getenv("ZRV_EMULATED");
  return e != nullptr && *e != '\0' && !(e[0] == '0' && e[1] == '\0');
}

}  // namespace zt

#endif  // ZRV_TESTS_SUPPORT_EMULATOR_H
