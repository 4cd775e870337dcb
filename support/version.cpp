// Library version string, spelled from the header's three version constants
// (which the build checks against the project version).

#include "zrv-impl.h"

#define ZRV_STRINGIFY_(x) #x
#define ZRV_STRINGIFY(x) ZRV_STRINGIFY_(x)

extern "C" {
const char *const zrv_version =
    ZRV_STRINGIFY(ZRV_VERSION_MAJOR) "." ZRV_STRINGIFY(ZRV_VERSION_MINOR) "." ZRV_STRINGIFY(ZRV_VERSION_PATCHLEVEL);
}
