/* Links the static libzrv whole and exports its symbols (-rdynamic), then
   loads the shared float library named by argv[1] (its soname, found on the
   library path), which takes the kernel and support symbols from this
   program, computes sqrt(2) through it and prints the file it came from. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <zrv.h>

typedef void (*init2_fn)(mpf_ptr, mp_bitcnt_t);
typedef void (*sqrt_ui_fn)(mpf_ptr, unsigned long);
typedef double (*get_d_fn)(mpf_srcptr);
typedef void (*clear_fn)(mpf_ptr);

int main(int argc, char **argv) {
  if (argc != 2) return 2;
  void *lib = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
  if (!lib) {
    printf("dlopen failed: %s\n", dlerror());
    return 1;
  }
  init2_fn init2 = (init2_fn)dlsym(lib, "__zrvf_init2");
  sqrt_ui_fn sqrt_ui = (sqrt_ui_fn)dlsym(lib, "__zrvf_sqrt_ui");
  get_d_fn get_d = (get_d_fn)dlsym(lib, "__zrvf_get_d");
  clear_fn clear = (clear_fn)dlsym(lib, "__zrvf_clear");
  if (!init2 || !sqrt_ui || !get_d || !clear) {
    printf("missing float symbol\n");
    return 1;
  }
  /* The functions found must be the shared library's own. */
  Dl_info info;
  if (!dladdr((void *)sqrt_ui, &info) || !info.dli_fname || !strstr(info.dli_fname, "libzrvfloat")) {
    printf("__zrvf_sqrt_ui does not come from libzrvfloat\n");
    return 1;
  }
  mpf_t r;
  init2(r, 256);
  sqrt_ui(r, 2);
  printf("sqrt(2) = %.12f\n", get_d(r));
  clear(r);
  char *file = realpath(info.dli_fname, NULL);
  printf("loaded %s\n", file ? file : info.dli_fname);
  free(file);
  dlclose(lib);
  return 0;
}
