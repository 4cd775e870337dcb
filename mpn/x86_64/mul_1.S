// Single-limb products for x86-64 with BMI2 and ADX: mul_1, mul_1c,
// addmul_1, submul_1.  Chosen at run time (mpn/kernel_select.cpp) on
// processors that report both extensions; same results as mpn/mul_1.cpp.
//
// Method.  mulx forms the 128-bit product u[i]*v into two registers without
// touching the flags, so the additions can keep their carries in the flags
// across the whole unrolled body:
//   mul_1:     r[i] = lo_i + hi_(i-1) + CF              (one adc chain)
//   addmul_1:  t_i  = lo_i + hi_(i-1) + CF               (adcx: CF chain)
//              r[i] = r[i] + t_i + OF                    (adox: OF chain)
//   submul_1:  t_i  = lo_i + hi_(i-1) + CF               (adcx: CF chain)
//              r[i] = r[i] + ~t_i + OF                   (adox: OF chain,
//                                                         OF = no borrow)
// Each carry limb is below B: hi <= B - 2, and the partial result
// r + u*v < B^(k+1) after k limbs, so folding a pending CF and OF into the
// high limb of the last product never overflows.  mul_1 and submul_1 run
// four-limb bodies after n mod 4 single limbs and pairs, each block ending
// with its carries folded into the carry limb (their loop counter is
// decremented with dec, which leaves CF alone and, for counts far from
// 2^63, clears OF).  addmul_1, the row of the schoolbook products and of
// REDC, has a sixteen-limb body entered part-way for n mod 16 and loop
// control that leaves both flags alone, so its chains are folded once per
// row (see __zrvn_x86_addmul_row below).
//
// Calling convention (System V): rdi = rp, rsi = up, rdx = n >= 1, rcx = v,
// r8 = carry-in (mul_1c).  mulx takes its implicit operand from rdx, so v
// moves there and n to r9.  Only caller-saved registers are used.

#if defined(__x86_64__)

#include "mpn/x86_64/mul_rows.h"

	.text

// mp_limb_t __zrvn_x86_mul_1(rp, up, n, v): {rp, n} = {up, n} * v; high limb.
	.p2align 5
	.globl	__zrvn_x86_mul_1
	.hidden	__zrvn_x86_mul_1
	.type	__zrvn_x86_mul_1, @function
__zrvn_x86_mul_1:
	xor	%r8d, %r8d
	// fall into mul_1c with carry-in 0
	.size	__zrvn_x86_mul_1, .-__zrvn_x86_mul_1

// mp_limb_t __zrvn_x86_mul_1c(rp, up, n, v, c): {rp, n} = {up, n} * v + c.
	.globl	__zrvn_x86_mul_1c
	.hidden	__zrvn_x86_mul_1c
	.type	__zrvn_x86_mul_1c, @function
__zrvn_x86_mul_1c:
	mov	%rdx, %r9
	mov	%rcx, %rdx
	mov	%r8, %rax
	MUL1_ROW %rsi, %rdi, %r9, %rax, %r10, %r11, %rcx, %r8
	ret
	.size	__zrvn_x86_mul_1c, .-__zrvn_x86_mul_1c

// mp_limb_t __zrvn_x86_addmul_1(rp, up, n, v): {rp, n} += {up, n} * v;
// returns the carry limb.
	.p2align 5
	.globl	__zrvn_x86_addmul_1
	.hidden	__zrvn_x86_addmul_1
	.type	__zrvn_x86_addmul_1, @function
__zrvn_x86_addmul_1:
	mov	%rdx, %r8
	mov	%rcx, %rdx
	ROW_SETUP %r8, %rdi, %rsi
	call	__zrvn_x86_addmul_row
	mov	%r8, %rax
	ret
	.size	__zrvn_x86_addmul_1, .-__zrvn_x86_addmul_1

// The accumulating row (convention in mul_rows.h).  Limb k of the body:
//   mulx  u[k] * v -> lo, hi_k
//   lo += hi_(k-1) + CF   (adcx)      lo += r[k] + OF   (adox)
// with the high halves alternating between r9 (k even) and r8 (k odd),
// so hi_(k-1) is r8 at even k; both start at 0, and the xor that clears
// them clears CF and OF too.  The loop control (lea, jrcxz, jmp) leaves
// the flags alone, so both chains run unbroken from the first limb to the
// last and are folded into the carry limb once (it cannot overflow: the
// partial result r + u v is below B^(n+1)).
.macro ADDMUL_STEP k, prev, next
	mulx	8*\k(%r11), %rax, \next
	adcx	\prev, %rax
	adox	8*\k(%r10), %rax
	mov	%rax, 8*\k(%r10)
.endm

	.p2align 5
	.globl	__zrvn_x86_addmul_row
	.hidden	__zrvn_x86_addmul_row
	.type	__zrvn_x86_addmul_row, @function
__zrvn_x86_addmul_row:
	xor	%r8d, %r8d
	xor	%r9d, %r9d
	jmp	*%rax
	.p2align 4
.Lrow_top:
	.irp	k, 0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15
.Lrow_limb\k:
	.if	\k & 1
	ADDMUL_STEP \k, %r9, %r8
	.else
	ADDMUL_STEP \k, %r8, %r9
	.endif
	.endr
	lea	128(%r11), %r11
	lea	128(%r10), %r10
	lea	-1(%rcx), %rcx
	jrcxz	1f
	jmp	.Lrow_top
1:	mov	$0, %eax
	adcx	%rax, %r8
	adox	%rax, %r8
	ret
	.size	__zrvn_x86_addmul_row, .-__zrvn_x86_addmul_row

// Entry address of the row body for s = 0..15, relative to the table.
	.p2align 2
	.globl	__zrvn_x86_addmul_row_entries
	.hidden	__zrvn_x86_addmul_row_entries
__zrvn_x86_addmul_row_entries:
	.irp	k, 0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15
	.long	.Lrow_limb\k - __zrvn_x86_addmul_row_entries
	.endr

// mp_limb_t __zrvn_x86_submul_1(rp, up, n, v): {rp, n} -= {up, n} * v;
// returns the borrow limb.  sbb would clobber OF, so the subtraction runs
// as an addition of the complement on the OF chain: r - t = r + ~t + 1 - B,
// with OF standing for "no borrow" (set at the start of each block by
// comparing 2^63 with 1, which also clears CF).  A block ends by adding
// CF and 1 - OF to the carry limb.
	.p2align 5
	.globl	__zrvn_x86_submul_1
	.hidden	__zrvn_x86_submul_1
	.type	__zrvn_x86_submul_1, @function
__zrvn_x86_submul_1:
	mov	%rdx, %r9
	mov	%rcx, %rdx
	xor	%r8d, %r8d		// r8 = 0 for folding CF
	movabs	$0x8000000000000000, %rcx
	xor	%eax, %eax
	test	$1, %r9b
	jz	1f
	mulx	(%rsi), %r10, %rax
	mov	(%rdi), %r11
	sub	%r10, %r11
	mov	%r11, (%rdi)
	adc	%r8, %rax
	lea	8(%rsi), %rsi
	lea	8(%rdi), %rdi
1:	test	$2, %r9b
	jz	2f
	cmp	$1, %rcx		// CF = 0, OF = 1
	mulx	(%rsi), %r10, %r11
	adcx	%rax, %r10
	not	%r10
	adox	(%rdi), %r10
	mov	%r10, (%rdi)
	mulx	8(%rsi), %r10, %rax
	adcx	%r11, %r10
	not	%r10
	adox	8(%rdi), %r10
	mov	%r10, 8(%rdi)
	adcx	%r8, %rax
	lea	1(%rax), %r11
	cmovno	%r11, %rax
	lea	16(%rsi), %rsi
	lea	16(%rdi), %rdi
2:	shr	$2, %r9
	jz	9f
	.p2align 4
3:	cmp	$1, %rcx
	mulx	(%rsi), %r10, %r11
	adcx	%rax, %r10
	not	%r10
	adox	(%rdi), %r10
	mov	%r10, (%rdi)
	mulx	8(%rsi), %r10, %rax
	adcx	%r11, %r10
	not	%r10
	adox	8(%rdi), %r10
	mov	%r10, 8(%rdi)
	mulx	16(%rsi), %r10, %r11
	adcx	%rax, %r10
	not	%r10
	adox	16(%rdi), %r10
	mov	%r10, 16(%rdi)
	mulx	24(%rsi), %r10, %rax
	adcx	%r11, %r10
	not	%r10
	adox	24(%rdi), %r10
	mov	%r10, 24(%rdi)
	adcx	%r8, %rax
	lea	1(%rax), %r11
	cmovno	%r11, %rax
	lea	32(%rsi), %rsi
	lea	32(%rdi), %rdi
	dec	%r9
	jnz	3b
9:	ret
	.size	__zrvn_x86_submul_1, .-__zrvn_x86_submul_1

#endif

	.section .note.GNU-stack,"",@progbits
