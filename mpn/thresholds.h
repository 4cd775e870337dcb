// Every size threshold of the kernel, in limbs.  A size below a threshold
// takes the smaller method.  The values are fixed; nothing tunes them at
// run time.  Each family keeps its constants in its own section.

#ifndef ZRV_MPN_THRESHOLDS_H
#define ZRV_MPN_THRESHOLDS_H

#include "zrv-impl.h"

// --- multiplication (schoolbook, Toom-Cook) ---

// --- FFT multiplication ---

// --- division ---

// --- radix conversion ---

// --- gcd ---

#endif
