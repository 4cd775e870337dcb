// The primitive kernels that exist in more than one implementation, and the
// choice among them.
//
// The portable C++ code (mpn/mul_1.cpp, mpn/add_sub.cpp, mpn/shift.cpp,
// mpn/mul_schoolbook.cpp, the word-by-word REDC of mpn/powm_redc.cpp) runs
// everywhere.  On x86-64 processors with the
// BMI2 and ADX extensions (mulx, adcx, adox) the assembly kernels of
// mpn/x86_64/ replace it; they give identical results.  The set is chosen
// once, on the first call of any of these entry points, from the processor's
// feature flags; ZRV_FORCE_PORTABLE=1 in the environment at that moment
// keeps the portable set (so that it stays tested on machines that have the
// extensions).  After the choice each exported entry point costs one
// indirect jump.

#ifndef ZRV_MPN_KERNEL_SELECT_H
#define ZRV_MPN_KERNEL_SELECT_H

#include "zrv-impl.h"

namespace zrv {

// Where modular exponentiation leaves the schoolbook products and the
// word-by-word REDC (mpn/powm_odd.cpp); the switches depend on the speed
// of the row kernels.
struct powm_sizes {
  mp_size_t mul_general_min;
  mp_size_t redc_full_min;
};

// One implementation of every dispatched entry point; the contracts are
// those of the exported functions of the same names.
struct kernel_set {
  const char *name;
  mp_limb_t (*add_n)(mp_ptr, mp_srcptr, mp_srcptr, mp_size_t) noexcept;
  mp_limb_t (*add_nc)(mp_ptr, mp_srcptr, mp_srcptr, mp_size_t, mp_limb_t) noexcept;
  mp_limb_t (*sub_n)(mp_ptr, mp_srcptr, mp_srcptr, mp_size_t) noexcept;
  mp_limb_t (*sub_nc)(mp_ptr, mp_srcptr, mp_srcptr, mp_size_t, mp_limb_t) noexcept;
  mp_limb_t (*mul_1)(mp_ptr, mp_srcptr, mp_size_t, mp_limb_t) noexcept;
  mp_limb_t (*mul_1c)(mp_ptr, mp_srcptr, mp_size_t, mp_limb_t, mp_limb_t) noexcept;
  mp_limb_t (*addmul_1)(mp_ptr, mp_srcptr, mp_size_t, mp_limb_t) noexcept;
  mp_limb_t (*submul_1)(mp_ptr, mp_srcptr, mp_size_t, mp_limb_t) noexcept;
  mp_limb_t (*lshift)(mp_ptr, mp_srcptr, mp_size_t, unsigned int) noexcept;
  mp_limb_t (*rshift)(mp_ptr, mp_srcptr, mp_size_t, unsigned int) noexcept;
  void (*mul_schoolbook)(mp_ptr, mp_srcptr, mp_size_t, mp_srcptr, mp_size_t) noexcept;
  void (*sqr_schoolbook)(mp_ptr, mp_srcptr, mp_size_t) noexcept;
  void (*sqr_diag_double)(mp_ptr, mp_srcptr, mp_srcptr, mp_size_t) noexcept;
  mp_limb_t (*redc_single)(mp_ptr, mp_ptr, mp_srcptr, mp_size_t, mp_limb_t) noexcept;
  powm_sizes powm;
};

// The portable C++ set.
extern const kernel_set portable_kernels;

// The x86-64 BMI2/ADX set, or null when this processor (or build target)
// lacks it.
const kernel_set *x86_bmi2_kernels() noexcept;

// The set the exported entry points use (chosen on first use).
const kernel_set &active_kernels() noexcept;

}  // namespace zrv

// The portable implementations (C linkage, so the benchmarks and tests can
// name them next to the selected ones).
#define mpn_portable_add_n __zrvn_portable_add_n
#define mpn_portable_add_nc __zrvn_portable_add_nc
#define mpn_portable_sub_n __zrvn_portable_sub_n
#define mpn_portable_sub_nc __zrvn_portable_sub_nc
#define mpn_portable_mul_1 __zrvn_portable_mul_1
#define mpn_portable_mul_1c __zrvn_portable_mul_1c
#define mpn_portable_addmul_1 __zrvn_portable_addmul_1
#define mpn_portable_submul_1 __zrvn_portable_submul_1
#define mpn_portable_lshift __zrvn_portable_lshift
#define mpn_portable_rshift __zrvn_portable_rshift
#define mpn_portable_mul_schoolbook __zrvn_portable_mul_schoolbook
#define mpn_portable_sqr_schoolbook __zrvn_portable_sqr_schoolbook
#define mpn_portable_sqr_diag_double __zrvn_portable_sqr_diag_double
#define mpn_portable_redc_single __zrvn_portable_redc_single
extern "C" {
mp_limb_t mpn_portable_add_n(mp_ptr, mp_srcptr, mp_srcptr, mp_size_t) noexcept;
mp_limb_t mpn_portable_add_nc(mp_ptr, mp_srcptr, mp_srcptr, mp_size_t, mp_limb_t) noexcept;
mp_limb_t mpn_portable_sub_n(mp_ptr, mp_srcptr, mp_srcptr, mp_size_t) noexcept;
mp_limb_t mpn_portable_sub_nc(mp_ptr, mp_srcptr, mp_srcptr, mp_size_t, mp_limb_t) noexcept;
mp_limb_t mpn_portable_mul_1(mp_ptr, mp_srcptr, mp_size_t, mp_limb_t) noexcept;
mp_limb_t mpn_portable_mul_1c(mp_ptr, mp_srcptr, mp_size_t, mp_limb_t, mp_limb_t) noexcept;
mp_limb_t mpn_portable_addmul_1(mp_ptr, mp_srcptr, mp_size_t, mp_limb_t) noexcept;
mp_limb_t mpn_portable_submul_1(mp_ptr, mp_srcptr, mp_size_t, mp_limb_t) noexcept;
mp_limb_t mpn_portable_lshift(mp_ptr, mp_srcptr, mp_size_t, unsigned int) noexcept;
mp_limb_t mpn_portable_rshift(mp_ptr, mp_srcptr, mp_size_t, unsigned int) noexcept;
void mpn_portable_mul_schoolbook(mp_ptr, mp_srcptr, mp_size_t, mp_srcptr, mp_size_t) noexcept;
void mpn_portable_sqr_schoolbook(mp_ptr, mp_srcptr, mp_size_t) noexcept;
void mpn_portable_sqr_diag_double(mp_ptr, mp_srcptr, mp_srcptr, mp_size_t) noexcept;
mp_limb_t mpn_portable_redc_single(mp_ptr, mp_ptr, mp_srcptr, mp_size_t, mp_limb_t) noexcept;
}

#endif
