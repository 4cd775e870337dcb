// libzrvfloat.so in a process that links the static libzrv whole with its
// symbols exported (-rdynamic): dlopen binds the library's kernel and
// support imports to the program's definitions, and the float functions it
// exports compute exactly what the static library's own copies compute.
// ZRVFLOAT_PATH is the built shared library (set by the build).

#include "support/float.h"
#include "zrv-impl.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

class Shared : public testing::Test {
 protected:
  void SetUp() override {
    lib_ = dlopen(ZRVFLOAT_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(lib_, nullptr) << dlerror();
  }
  void TearDown() override {
    if (lib_ != nullptr) dlclose(lib_);
  }
  // The library's own definition of name (not the program's).
  template <class F>
  F fn(const char *name) {
    void *p = dlsym(lib_, name);
    EXPECT_NE(p, nullptr) << name;
    Dl_info info;
    EXPECT_TRUE(p != nullptr && dladdr(p, &info) != 0 && std::strstr(info.dli_fname, "libzrvfloat") != nullptr)
        << name << " does not come from the shared library";
    return reinterpret_cast<F>(p);
  }
  void *lib_ = nullptr;
};

using init2_fn = void (*)(mpf_ptr, mp_bitcnt_t);
using init_fn = void (*)(mpf_ptr);
using clear_fn = void (*)(mpf_ptr);
using set_str_fn = int (*)(mpf_ptr, const char *, int);
using binary_fn = void (*)(mpf_ptr, mpf_srcptr, mpf_srcptr);
using unary_fn = void (*)(mpf_ptr, mpf_srcptr);
using get_str_fn = char *(*)(char *, mp_exp_t *, int, size_t, mpf_srcptr);
using urandomb_fn = void (*)(mpf_ptr, zrv_randstate *, mp_bitcnt_t);

// Every field of a record: exponent, signed size and limbs.
std::string fields(mpf_srcptr x) { return testf::Flt::show(x); }

TEST_F(Shared, ComputesAsTheStaticLibrary) {
  auto init2 = fn<init2_fn>("__zrvf_init2");
  auto clear = fn<clear_fn>("__zrvf_clear");
  auto set_str = fn<set_str_fn>("__zrvf_set_str");
  auto div = fn<binary_fn>("__zrvf_div");
  auto sqrt = fn<unary_fn>("__zrvf_sqrt");
  auto get_str = fn<get_str_fn>("__zrvf_get_str");

  // Large enough for the divide-and-conquer conversions and Toom products.
  const char *text = "-12345678901234567890.0987654321e-7";
  mpf_t a, b, r, ra, rb;
  init2(a, 20000);
  init2(ra, 20000);
  mpf_init2(b, 20000);
  mpf_init2(rb, 20000);
  mpf_init2(r, 20000);
  ASSERT_EQ(set_str(a, text, 10), 0);
  ASSERT_EQ(mpf_set_str(b, text, 10), 0);
  EXPECT_EQ(fields(a), fields(b));
  mpf_set_ui(r, 7);
  div(ra, a, r);
  mpf_div(rb, b, r);
  EXPECT_EQ(fields(ra), fields(rb));
  mpf_abs(ra, ra);
  sqrt(ra, ra);
  mpf_abs(rb, rb);
  mpf_sqrt(rb, rb);
  EXPECT_EQ(fields(ra), fields(rb));
  mp_exp_t ea, eb;
  char *sa = get_str(nullptr, &ea, 10, 0, ra);  // a block from the program's hooks
  char *sb = mpf_get_str(nullptr, &eb, 10, 0, rb);
  EXPECT_STREQ(sa, sb);
  EXPECT_EQ(ea, eb);
  __zrv_free_func(sa, std::strlen(sa) + 1);
  __zrv_free_func(sb, std::strlen(sb) + 1);
  clear(a);
  clear(ra);
  mpf_clears(b, rb, r, static_cast<mpf_ptr>(nullptr));
}

// One default precision for the program and the library: the library's
// mpf_init reads the variable that the program's mpf_set_default_prec sets.
TEST_F(Shared, SharesTheProgramsGlobals) {
  auto init = fn<init_fn>("__zrvf_init");
  auto clear = fn<clear_fn>("__zrvf_clear");
  // The library exports a definition of its own, but its code binds to
  // the first one in the process, the program's.
  EXPECT_NE(dlsym(lib_, "__zrv_default_fp_limb_precision"), nullptr);
  const mp_bitcnt_t saved = mpf_get_default_prec();
  mpf_set_default_prec(1000);
  mpf_t x;
  init(x);
  EXPECT_EQ(x->_mp_prec, 17);
  clear(x);
  mpf_set_default_prec(saved);

  // A random state made by the program drives the library's draws.
  auto urandomb = fn<urandomb_fn>("__zrvf_urandomb");
  zrv_randstate s1, s2;
  zrv_randinit_mt(&s1);
  zrv_randinit_mt(&s2);
  mpf_t f1, f2;
  mpf_init2(f1, 300);
  mpf_init2(f2, 300);
  urandomb(f1, &s1, 300);
  mpf_urandomb(f2, &s2, 300);
  EXPECT_EQ(fields(f1), fields(f2));
  mpf_clears(f1, f2, static_cast<mpf_ptr>(nullptr));
  zrv_randclear(&s1);
  zrv_randclear(&s2);
}

// The library defines the float functions only: kernel, support and C++
// helper symbols are not found in it.
TEST_F(Shared, DefinesNothingElse) {
  for (const char *name : {"__zrvn_add_n", "__zrvn_get_d", "__zrv_allocate_func", "__zrvz_init", "__zrvq_init",
                           "__zrv_overflow"}) {
    EXPECT_EQ(dlsym(lib_, name), nullptr) << name;
  }
  EXPECT_NE(dlsym(RTLD_DEFAULT, "__zrvn_add_n"), nullptr) << "the program exports the kernel";
}

}  // namespace
