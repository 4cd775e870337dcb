// Word-by-word Montgomery reduction (REDC) for x86-64 with BMI2 and ADX.
// Chosen at run time (mpn/kernel_select.cpp); same results as
// mpn_portable_redc_single in mpn/powm_redc.cpp, whose comment explains the
// method: n rows u[i..i+n) += q_i m with q_i = u[i] minv mod B, each row's
// carry limb parked in the limb it cleared, then one addition of the
// parked carries to the high half.
//
// The rows all have n limbs, so the plan of the accumulating row
// (mul_rows.h) is made once; a row then costs the multiplication for q,
// four register moves and the call.  q_(i+1) needs u[i+1] after row i,
// which row i writes at its second limb, so the next row can start while
// the tail of this one is still in flight.
//
// System V: rdi = r, rsi = u, rdx = m, rcx = n >= 1, r8 = minv.

#if defined(__x86_64__)

#include "mpn/x86_64/mul_rows.h"

	.text

// mp_limb_t __zrvn_x86_redc_single(r, u, m, n, minv): {r, n} + carry B^n =
// {u, 2n} B^-n mod m; u destroyed.  rbx = &u[i], r12 = m, r13 = minv,
// r14 = rows left; the row plan in rbp (entry), r15 (8s), rdi (blocks),
// with r and n saved on the stack.
	.p2align 5
	.globl	__zrvn_x86_redc_single
	.hidden	__zrvn_x86_redc_single
	.type	__zrvn_x86_redc_single, @function
__zrvn_x86_redc_single:
	push	%rbx
	push	%rbp
	push	%r12
	push	%r13
	push	%r14
	push	%r15
	push	%rdi
	push	%rcx
	mov	%rsi, %rbx
	mov	%rdx, %r12
	mov	%r8, %r13
	mov	%rcx, %r14
	ROW_PLAN %r14
	mov	%rax, %rbp
	mov	%r9, %r15
	mov	%rcx, %rdi
	.p2align 4
1:	mov	(%rbx), %rdx
	imul	%r13, %rdx		// q
	mov	%rbp, %rax
	mov	%rdi, %rcx
	mov	%rbx, %r10
	sub	%r15, %r10
	mov	%r12, %r11
	sub	%r15, %r11
	call	__zrvn_x86_addmul_row
	mov	%r8, (%rbx)		// u[i] is zero now: park the carry
	lea	8(%rbx), %rbx
	dec	%r14
	jnz	1b
	// add_n(r, u + n, u, n): rbx = u + n here
	pop	%rcx
	pop	%rdi
	mov	%rbx, %rsi
	lea	(,%rcx,8), %rax
	mov	%rbx, %rdx
	sub	%rax, %rdx
	pop	%r15
	pop	%r14
	pop	%r13
	pop	%r12
	pop	%rbp
	pop	%rbx
	jmp	__zrvn_x86_add_n
	.size	__zrvn_x86_redc_single, .-__zrvn_x86_redc_single

#endif

	.section .note.GNU-stack,"",@progbits
