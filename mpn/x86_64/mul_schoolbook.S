// Schoolbook products and squares for x86-64 with BMI2 and ADX.  Chosen at
// run time (mpn/kernel_select.cpp); same results as mpn/mul_schoolbook.cpp.
//
// Product: the first row {rp, un+1} = {up, un} * v[0] by the mul_1 row, then
// one accumulating row per further limb of v, each one limb higher, its
// carry limb stored just above it.  The rows are those of mul_1.S
// (mul_rows.h): the first one inlined, the others calls of the accumulating
// row, whose entry point for un limbs is found once.  (Two rows per pass
// over rp would need four carry chains where the flags hold two: the extra
// folding costs more than the loads and stores of rp it saves.)
//
// Square: the triangle T = sum_{i<j} u[i] u[j] B^(i+j) is accumulated at
// t = rp + 1 (row i covers u[i+1..n) * u[i] at t[2i..], its carry at
// t[n-1+i]), then the diagonal pass forms rp = 2 T B + sum u[i]^2 B^(2i):
// the doubling runs on the CF chain (adcx x, x is 2x + CF) and the addition
// of the squares on the OF chain, two output limbs per input limb.

#if defined(__x86_64__)

#include "mpn/x86_64/mul_rows.h"

	.text

#define ENTRY(name) \
	.globl	name; \
	.hidden	name; \
	.type	name, @function; \
name:

// void __zrvn_x86_mul_schoolbook(rp, up, un, vp, vn): {rp, un+vn} =
// {up, un} * {vp, vn}, un >= vn >= 1, rp not overlapping up or vp.
// r12 = row base, r13 = up, r15 = un, rbx = vp cursor, r14 = rows left;
// the accumulating rows all have un limbs, so their plan (mul_rows.h) is
// made once: rbp = entry, rsi = 8s, rdi = blocks.
	.p2align 5
ENTRY(__zrvn_x86_mul_schoolbook)
	push	%rbx
	push	%rbp
	push	%r12
	push	%r13
	push	%r14
	push	%r15
	mov	%rdi, %r12
	mov	%rsi, %r13
	mov	%rdx, %r15
	mov	%rcx, %rbx
	mov	%r8, %r14
	mov	(%rbx), %rdx
	mov	%r13, %r10
	mov	%r12, %r11
	mov	%r15, %r9
	xor	%eax, %eax
	MUL1_ROW %r10, %r11, %r9, %rax, %rcx, %r8, %rdi, %rsi
	mov	%rax, (%r11)
	dec	%r14
	jz	.Lmul_done
	ROW_PLAN %r15
	mov	%rax, %rbp
	mov	%r9, %rsi
	mov	%rcx, %rdi
.Lmul_row:
	lea	8(%r12), %r12
	lea	8(%rbx), %rbx
	mov	(%rbx), %rdx
	mov	%rbp, %rax
	mov	%rdi, %rcx
	mov	%r12, %r10
	sub	%rsi, %r10
	mov	%r13, %r11
	sub	%rsi, %r11
	call	__zrvn_x86_addmul_row
	mov	%r8, (%r10)
	dec	%r14
	jnz	.Lmul_row
.Lmul_done:
	pop	%r15
	pop	%r14
	pop	%r13
	pop	%r12
	pop	%rbp
	pop	%rbx
	ret
	.size	__zrvn_x86_mul_schoolbook, .-__zrvn_x86_mul_schoolbook

// void __zrvn_x86_sqr_schoolbook(rp, up, n): {rp, 2n} = {up, n}^2, rp not
// overlapping up.  r12 = rp, r13 = up, r15 = n; the rows run with
// rbp = row base in t, rbx = &u[i], r14 = row length n-1-i.
	.p2align 5
ENTRY(__zrvn_x86_sqr_schoolbook)
	cmp	$1, %rdx
	jne	1f
	mov	(%rsi), %rdx
	mulx	%rdx, %rax, %rcx
	mov	%rax, (%rdi)
	mov	%rcx, 8(%rdi)
	ret
1:	push	%rbx
	push	%rbp
	push	%r12
	push	%r13
	push	%r14
	push	%r15
	mov	%rdi, %r12
	mov	%rsi, %r13
	mov	%rdx, %r15
	// row 0: t[0..n-1) = u[1..n) * u[0], carry at t[n-1]
	mov	(%r13), %rdx
	lea	8(%r13), %r10
	lea	8(%r12), %r11
	lea	-1(%r15), %r9
	xor	%eax, %eax
	MUL1_ROW %r10, %r11, %r9, %rax, %rcx, %r8, %rdi, %rsi
	mov	%rax, (%r11)
	lea	-2(%r15), %r14		// rows 1 .. n-2, of lengths n-2 .. 1
	test	%r14, %r14
	jz	.Lsqr_diag
	lea	24(%r12), %rbp		// t + 2 = rp + 3 limbs
	lea	8(%r13), %rbx
.Lsqr_row:
	mov	(%rbx), %rdx		// u[i]
	lea	8(%rbx), %rdi		// u + i + 1
	ROW_SETUP %r14, %rbp, %rdi
	call	__zrvn_x86_addmul_row
	mov	%r8, (%r10)
	lea	8(%rbx), %rbx
	lea	16(%rbp), %rbp
	dec	%r14
	jnz	.Lsqr_row
.Lsqr_diag:
	mov	%r15, %rcx
	mov	%r13, %rdx
	lea	8(%r12), %rsi
	mov	%r12, %rdi
	pop	%r15
	pop	%r14
	pop	%r13
	pop	%r12
	pop	%rbp
	pop	%rbx
	jmp	__zrvn_x86_sqr_diag_double
	.size	__zrvn_x86_sqr_schoolbook, .-__zrvn_x86_sqr_schoolbook

// void __zrvn_x86_sqr_diag_double(rp, tp, up, n): {rp, 2n} =
// 2 {tp, 2n-2} B + sum up[i]^2 B^(2i), n >= 1; tp may be rp + 1: limbs
// 2i-1 and 2i of tp are read before rp[2i] and rp[2i+1] are written.
// The flags carry both chains from the first limb to the last, so the loop
// counts with lea and jrcxz, which leave them alone.
	.p2align 5
ENTRY(__zrvn_x86_sqr_diag_double)
	mov	%rdx, %r8		// r8: &u[i-1] in the loop
	mov	(%r8), %rdx
	mulx	%rdx, %rax, %r9
	cmp	$1, %rcx
	jne	1f
	mov	%rax, (%rdi)
	mov	%r9, 8(%rdi)
	ret
1:	mov	%rax, (%rdi)
	xor	%eax, %eax		// CF = OF = 0
	mov	(%rsi), %r10
	adcx	%r10, %r10
	adox	%r9, %r10
	mov	%r10, 8(%rdi)
	lea	-2(%rcx), %rcx		// middle limbs 1 .. n-2
	jrcxz	3f
	.p2align 4
2:	mov	8(%r8), %rdx
	mulx	%rdx, %rax, %r9
	mov	8(%rsi), %r10
	mov	16(%rsi), %r11
	adcx	%r10, %r10
	adcx	%r11, %r11
	adox	%rax, %r10
	adox	%r9, %r11
	mov	%r10, 16(%rdi)
	mov	%r11, 24(%rdi)
	lea	8(%r8), %r8
	lea	16(%rsi), %rsi
	lea	16(%rdi), %rdi
	lea	-1(%rcx), %rcx
	jrcxz	3f
	jmp	2b
3:	mov	8(%r8), %rdx		// the top limb u[n-1]
	mulx	%rdx, %rax, %r9
	mov	8(%rsi), %r10
	adcx	%r10, %r10
	adox	%rax, %r10
	mov	%r10, 16(%rdi)
	mov	$0, %r10d
	adcx	%r10, %r9
	adox	%r10, %r9
	mov	%r9, 24(%rdi)
	ret
	.size	__zrvn_x86_sqr_diag_double, .-__zrvn_x86_sqr_diag_double

#endif

	.section .note.GNU-stack,"",@progbits
