// Run-time choice of the primitive kernels (see mpn/kernel_select.h).
//
// Every dispatched entry point reads its own function pointer from a slot.
// The slots start out pointing at a first-call routine that makes the
// choice, fills all slots and then forwards the call, so there is no
// initialisation order to respect and no flag tested on later calls.  The
// slots are relaxed atomics: two threads making the first calls at once
// store the same pointers, and a relaxed load is a plain load.

#include "mpn/kernel_select.h"
#include "mpn/thresholds.h"

#include <atomic>
#include <cstdlib>
#if defined(__x86_64__)
#include <cpuid.h>
#endif

#if defined(__x86_64__)
// The assembly kernels of mpn/x86_64/.
extern "C" {
mp_limb_t __zrvn_x86_add_n(mp_ptr, mp_srcptr, mp_srcptr, mp_size_t) noexcept;
mp_limb_t __zrvn_x86_add_nc(mp_ptr, mp_srcptr, mp_srcptr, mp_size_t, mp_limb_t) noexcept;
mp_limb_t __zrvn_x86_sub_n(mp_ptr, mp_srcptr, mp_srcptr, mp_size_t) noexcept;
mp_limb_t __zrvn_x86_sub_nc(mp_ptr, mp_srcptr, mp_srcptr, mp_size_t, mp_limb_t) noexcept;
mp_limb_t __zrvn_x86_mul_1(mp_ptr, mp_srcptr, mp_size_t, mp_limb_t) noexcept;
mp_limb_t __zrvn_x86_mul_1c(mp_ptr, mp_srcptr, mp_size_t, mp_limb_t, mp_limb_t) noexcept;
mp_limb_t __zrvn_x86_addmul_1(mp_ptr, mp_srcptr, mp_size_t, mp_limb_t) noexcept;
mp_limb_t __zrvn_x86_submul_1(mp_ptr, mp_srcptr, mp_size_t, mp_limb_t) noexcept;
mp_limb_t __zrvn_x86_lshift(mp_ptr, mp_srcptr, mp_size_t, unsigned int) noexcept;
mp_limb_t __zrvn_x86_rshift(mp_ptr, mp_srcptr, mp_size_t, unsigned int) noexcept;
void __zrvn_x86_mul_schoolbook(mp_ptr, mp_srcptr, mp_size_t, mp_srcptr, mp_size_t) noexcept;
void __zrvn_x86_sqr_schoolbook(mp_ptr, mp_srcptr, mp_size_t) noexcept;
void __zrvn_x86_sqr_diag_double(mp_ptr, mp_srcptr, mp_srcptr, mp_size_t) noexcept;
mp_limb_t __zrvn_x86_redc_single(mp_ptr, mp_ptr, mp_srcptr, mp_size_t, mp_limb_t) noexcept;
}
#endif

namespace zrv {

const kernel_set portable_kernels = {
    "portable",
    mpn_portable_add_n,
    mpn_portable_add_nc,
    mpn_portable_sub_n,
    mpn_portable_sub_nc,
    mpn_portable_mul_1,
    mpn_portable_mul_1c,
    mpn_portable_addmul_1,
    mpn_portable_submul_1,
    mpn_portable_lshift,
    mpn_portable_rshift,
    mpn_portable_mul_schoolbook,
    mpn_portable_sqr_schoolbook,
    mpn_portable_sqr_diag_double,
    mpn_portable_redc_single,
    {POWM_MUL_GENERAL_MIN, REDC_FULL_MIN},
};

#if defined(__x86_64__)
namespace {
const kernel_set x86_bmi2_set = {
    "x86-64 BMI2/ADX",
    __zrvn_x86_add_n,
    __zrvn_x86_add_nc,
    __zrvn_x86_sub_n,
    __zrvn_x86_sub_nc,
    __zrvn_x86_mul_1,
    __zrvn_x86_mul_1c,
    __zrvn_x86_addmul_1,
    __zrvn_x86_submul_1,
    __zrvn_x86_lshift,
    __zrvn_x86_rshift,
    __zrvn_x86_mul_schoolbook,
    __zrvn_x86_sqr_schoolbook,
    __zrvn_x86_sqr_diag_double,
    __zrvn_x86_redc_single,
    {POWM_MUL_GENERAL_MIN_X86, REDC_FULL_MIN_X86},
};
}  // namespace
#endif

const kernel_set *x86_bmi2_kernels() noexcept {
#if defined(__x86_64__)
  // CPUID leaf 7, subleaf 0: EBX bit 8 is BMI2 (mulx, shlx, shrx), bit 19
  // ADX (adcx, adox).  Both extend the general registers only, so no
  // operating-system support needs checking.
  unsigned a, b, c, d;
  if (__get_cpuid_count(7, 0, &a, &b, &c, &d) && (b & (1u << 8)) && (b & (1u << 19))) return &x86_bmi2_set;
#endif
  return nullptr;
}

namespace {

const kernel_set &choose() noexcept {
  const char *force = std::getenv("ZRV_FORCE_PORTABLE");
  if (force != nullptr && force[0] == '1') return portable_kernels;
  const kernel_set *x86 = x86_bmi2_kernels();
  return x86 != nullptr ? *x86 : portable_kernels;
}

std::atomic<const kernel_set *> chosen{nullptr};

void install() noexcept;

// Slot<F, M>: the pointer the entry point for member M of kernel_set jumps
// through, initially the first-call routine.
template <class F, F kernel_set::*M>
struct Slot;
template <class R, class... A, R (*kernel_set::*M)(A...) noexcept>
struct Slot<R (*)(A...) noexcept, M> {
  static R first(A... a) noexcept {
    install();
    return slot.load(std::memory_order_relaxed)(a...);
  }
  static inline std::atomic<R (*)(A...) noexcept> slot{&first};
  static R call(A... a) noexcept { return slot.load(std::memory_order_relaxed)(a...); }
  static void set(const kernel_set &k) noexcept { slot.store(k.*M, std::memory_order_relaxed); }
};

#define ZRV_SLOT(member) Slot<decltype(kernel_set::member), &kernel_set::member>

void install() noexcept {
  const kernel_set &k = choose();
  ZRV_SLOT(add_n)::set(k);
  ZRV_SLOT(add_nc)::set(k);
  ZRV_SLOT(sub_n)::set(k);
  ZRV_SLOT(sub_nc)::set(k);
  ZRV_SLOT(mul_1)::set(k);
  ZRV_SLOT(mul_1c)::set(k);
  ZRV_SLOT(addmul_1)::set(k);
  ZRV_SLOT(submul_1)::set(k);
  ZRV_SLOT(lshift)::set(k);
  ZRV_SLOT(rshift)::set(k);
  ZRV_SLOT(mul_schoolbook)::set(k);
  ZRV_SLOT(sqr_schoolbook)::set(k);
  ZRV_SLOT(sqr_diag_double)::set(k);
  ZRV_SLOT(redc_single)::set(k);
  chosen.store(&k, std::memory_order_release);
}

}  // namespace

const kernel_set &active_kernels() noexcept {
  const kernel_set *k = chosen.load(std::memory_order_acquire);
  if (k == nullptr) {
    install();
    k = chosen.load(std::memory_order_acquire);
  }
  return *k;
}

}  // namespace zrv

using zrv::Slot;
using zrv::kernel_set;

extern "C" {

mp_limb_t mpn_add_n(mp_ptr rp, mp_srcptr up, mp_srcptr vp, mp_size_t n) noexcept {
  return ZRV_SLOT(add_n)::call(rp, up, vp, n);
}
mp_limb_t mpn_add_nc(mp_ptr rp, mp_srcptr up, mp_srcptr vp, mp_size_t n, mp_limb_t ci) noexcept {
  return ZRV_SLOT(add_nc)::call(rp, up, vp, n, ci);
}
mp_limb_t mpn_sub_n(mp_ptr rp, mp_srcptr up, mp_srcptr vp, mp_size_t n) noexcept {
  return ZRV_SLOT(sub_n)::call(rp, up, vp, n);
}
mp_limb_t mpn_sub_nc(mp_ptr rp, mp_srcptr up, mp_srcptr vp, mp_size_t n, mp_limb_t bi) noexcept {
  return ZRV_SLOT(sub_nc)::call(rp, up, vp, n, bi);
}
mp_limb_t mpn_mul_1(mp_ptr rp, mp_srcptr up, mp_size_t n, mp_limb_t v) noexcept {
  return ZRV_SLOT(mul_1)::call(rp, up, n, v);
}
mp_limb_t mpn_mul_1c(mp_ptr rp, mp_srcptr up, mp_size_t n, mp_limb_t v, mp_limb_t c) noexcept {
  return ZRV_SLOT(mul_1c)::call(rp, up, n, v, c);
}
mp_limb_t mpn_addmul_1(mp_ptr rp, mp_srcptr up, mp_size_t n, mp_limb_t v) noexcept {
  return ZRV_SLOT(addmul_1)::call(rp, up, n, v);
}
mp_limb_t mpn_submul_1(mp_ptr rp, mp_srcptr up, mp_size_t n, mp_limb_t v) noexcept {
  return ZRV_SLOT(submul_1)::call(rp, up, n, v);
}
mp_limb_t mpn_lshift(mp_ptr rp, mp_srcptr up, mp_size_t n, unsigned int cnt) noexcept {
  return ZRV_SLOT(lshift)::call(rp, up, n, cnt);
}
mp_limb_t mpn_rshift(mp_ptr rp, mp_srcptr up, mp_size_t n, unsigned int cnt) noexcept {
  return ZRV_SLOT(rshift)::call(rp, up, n, cnt);
}
void mpn_mul_schoolbook(mp_ptr r, mp_srcptr u, mp_size_t un, mp_srcptr v, mp_size_t vn) noexcept {
  ZRV_SLOT(mul_schoolbook)::call(r, u, un, v, vn);
}
void mpn_sqr_schoolbook(mp_ptr r, mp_srcptr u, mp_size_t n) noexcept { ZRV_SLOT(sqr_schoolbook)::call(r, u, n); }
void mpn_sqr_diag_double(mp_ptr r, mp_srcptr t, mp_srcptr u, mp_size_t n) noexcept {
  ZRV_SLOT(sqr_diag_double)::call(r, t, u, n);
}
mp_limb_t mpn_redc_single(mp_ptr r, mp_ptr u, mp_srcptr m, mp_size_t n, mp_limb_t minv) noexcept {
  return ZRV_SLOT(redc_single)::call(r, u, m, n, minv);
}

}  // extern "C"
