/* tests.h -- the check harness: the support routines that self-check
   programs link with (libzrvcheck).

   tests_start brackets a run at its beginning: it checks that the program
   runs against the library version it was built for, makes the standard
   streams unbuffered, replaces the allocation hooks with a debugging
   allocator that keeps every live block on a list and guards it with red
   zones, and seeds the global random state (from ZRV_CHECK_RANDOMIZE when
   set).  tests_finish releases the random state and fails the run if any
   block is still allocated.  Every check failure prints its message and
   calls abort.  Compiles as C and C++; everything has C linkage. */

#ifndef ZRV_CHECK_TESTS_H
#define ZRV_CHECK_TESTS_H

#include "zrv.h"

#include <setjmp.h>

ZRV_EXTERN_C_BEGIN

/* A live block of the debugging allocator. */
typedef struct tests_block {
  void *ptr;                /* the caller's area */
  size_t nbytes;            /* its requested size */
  struct tests_block *next; /* the block allocated before it, or null */
} tests_block;

/* The live blocks, the newest first (null when none). */
extern tests_block *tests_blocks;
/* Where tests_fpe_jump returns to (with 1); a check sets it with setjmp. */
extern jmp_buf tests_fpe_target;

/* Start and end of a run. */
void tests_start(void) ZRV_NOEXCEPT;
void tests_finish(void) ZRV_NOEXCEPT;
/* Installs tests_allocate, tests_reallocate and tests_free as the hooks. */
void tests_install_allocator(void) ZRV_NOEXCEPT;
/* Aborts with the count when any block is still allocated. */
void tests_memory_end(void) ZRV_NOEXCEPT;

/* The debugging allocator: blocks with red zones on both sides, checked at
   every reallocation and release. */
void *tests_allocate(size_t size) ZRV_NOEXCEPT;
void *tests_reallocate(void *ptr, size_t old_size, size_t new_size) ZRV_NOEXCEPT;
void tests_free(void *ptr, size_t size) ZRV_NOEXCEPT;
void tests_free_unsized(void *ptr) ZRV_NOEXCEPT;
/* The link (tests_blocks or a record's next) pointing at ptr's record, or null. */
tests_block **tests_find_block(void *ptr) ZRV_NOEXCEPT;
/* 1 when ptr is a live block, else 0. */
int tests_block_known(void *ptr) ZRV_NOEXCEPT;

/* Random states. */
void tests_seed_randoms(void) ZRV_NOEXCEPT;
void tests_release_randoms(void) ZRV_NOEXCEPT;
/* 64 bits from the global state (initialised unseeded on first use). */
mp_limb_t tests_random_word(void) ZRV_NOEXCEPT;
/* Calls routine with a name and a fresh state of each generator kind. */
void tests_for_each_random_state(void (*routine)(const char *name, zrv_randstate *state)) ZRV_NOEXCEPT;

/* Conversions that abort with a report when the text does not parse. */
void tests_mpz_set_str_checked(mpz_ptr z, const char *str, int base) ZRV_NOEXCEPT;
void tests_mpq_set_str_checked(mpq_ptr q, const char *str, int base) ZRV_NOEXCEPT;
void tests_mpf_set_str_checked(mpf_ptr f, const char *str, int base) ZRV_NOEXCEPT;

/* Floating point. */
int tests_dbl_mant_bits(void) ZRV_NOEXCEPT;    /* 53 for IEEE doubles */
double tests_double_inf(void) ZRV_NOEXCEPT;    /* positive infinity */
int tests_double_is_inf(double d) ZRV_NOEXCEPT; /* 1 for either infinity */
int tests_set_fp_rounding(int mode) ZRV_NOEXCEPT; /* 0: not supported */
int tests_get_fp_rounding(void) ZRV_NOEXCEPT;     /* -1: unknown */
/* A SIGFPE handler: long jump to tests_fpe_target with 1. */
void tests_fpe_jump(int sig);
/* Restores the default action of SIGFPE. */
void tests_fpe_restore(void) ZRV_NOEXCEPT;

/* Memory and strings. */
size_t tests_align_up(size_t x, size_t a) ZRV_NOEXCEPT; /* a: a power of two */
void *tests_allocate_aligned(size_t size, size_t a) ZRV_NOEXCEPT;
void *tests_realloc_or_alloc(void *p, size_t old_size, size_t new_size) ZRV_NOEXCEPT;
char *tests_strdup(const char *s) ZRV_NOEXCEPT;     /* block of strlen + 1 from the hook */
char *tests_strtoupper(char *s) ZRV_NOEXCEPT;       /* in place; returns s */

/* Limbs and random operands. */
void tests_mpz_set_limbs(mpz_ptr z, mp_srcptr limbs, mp_size_t n) ZRV_NOEXCEPT;
void tests_mpz_init_set_limbs(mpz_ptr z, mp_srcptr limbs, mp_size_t n) ZRV_NOEXCEPT;
/* Index of the lowest / highest differing element, -1 when equal. */
mp_size_t tests_limbs_first_diff(mp_srcptr a, mp_srcptr b, mp_size_t n) ZRV_NOEXCEPT;
mp_size_t tests_limbs_last_diff(mp_srcptr a, mp_srcptr b, mp_size_t n) ZRV_NOEXCEPT;
long tests_bytes_first_diff(const void *a, const void *b, size_t n) ZRV_NOEXCEPT;
long tests_bytes_last_diff(const void *a, const void *b, size_t n) ZRV_NOEXCEPT;
int tests_mpz_is_pow2abs(mpz_srcptr z) ZRV_NOEXCEPT;
/* z := uniform (or long-runs) random number of a random bit length below maxbits. */
void tests_mpz_random_bits(mpz_ptr z, zrv_randstate *state, unsigned long maxbits) ZRV_NOEXCEPT;
void tests_mpz_random_runs(mpz_ptr z, zrv_randstate *state, unsigned long maxbits) ZRV_NOEXCEPT;
void tests_mpz_random_bits_nonzero(mpz_ptr z, zrv_randstate *state, unsigned long maxbits) ZRV_NOEXCEPT;
void tests_mpz_random_runs_nonzero(mpz_ptr z, zrv_randstate *state, unsigned long maxbits) ZRV_NOEXCEPT;
/* Negates z when one drawn bit is 1. */
void tests_mpz_random_sign(mpz_ptr z, zrv_randstate *state) ZRV_NOEXCEPT;
/* Fills z's limbs with marks and its size with 0xDEFACE. */
void tests_mpz_poison(mpz_ptr z) ZRV_NOEXCEPT;

ZRV_EXTERN_C_END

#endif /* ZRV_CHECK_TESTS_H */
