/* The public header alone: a C translation unit that includes only zrv.h
   compiles as plain C (-std=c99 -pedantic), sees no internal header, and
   links against every function the header declares.  The list of functions
   is read from zrv.h at configure time (zrv_public_functions.h), so a
   function added to the header without a definition in the libraries
   fails this test. */
#include "zrv.h"

#ifdef ZRV_MPN_KERNEL_H
#error "zrv.h pulls in the internal kernel header"
#endif
#ifdef ZRV_IMPL_H
#error "zrv.h pulls in the internal helpers"
#endif

#include <stdio.h>

typedef void (*any_function)(void);

/* The address of every public function, taken through its public name. */
#define X(name) (any_function)name,
static const any_function public_functions[] = {
#include "zrv_public_functions.h"
};
#undef X

int main(void) {
  size_t i, n = sizeof public_functions / sizeof public_functions[0];
  mp_limb_t a[2] = {~(mp_limb_t)0, 1}, b[2] = {1, 0}, r[2];
  for (i = 0; i < n; ++i)
    if (public_functions[i] == 0) return 1;
  /* One call through the table's first kernel entry would need its type;
     a direct call shows the names resolve to working code. */
  if (mpn_add_n(r, a, b, 2) != 0 || r[0] != 0 || r[1] != 2) return 2;
  printf("ok: %u public functions\n", (unsigned)n);
  return 0;
}
