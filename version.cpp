// Library version string; the header carries the same as three constants.

#include "zrv-impl.h"

extern "C" {
const char *const zrv_version = "6.2.1";
}
