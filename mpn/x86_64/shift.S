// Bit shifts of limb vectors for x86-64 with BMI2: lshift and rshift by
// 1 to 63 bits.  Chosen at run time (mpn/kernel_select.cpp); same results as
// mpn/shift.cpp.
//
// shlx and shrx take the count from any register and leave the flags alone,
// so each output limb costs a load, two shifts, an or and a store.  The
// complementary count 64 - cnt is kept as -cnt: the instructions use the
// count modulo 64.  lshift runs from the top limb down (rp >= up may
// overlap), rshift from the bottom up (rp <= up may overlap); each limb of
// up is loaded once, before any store that could overwrite it.
//
// System V: rdi = rp, rsi = up, rdx = n >= 1, ecx = cnt in 1..63.

#if defined(__x86_64__)

	.text

#define ENTRY(name) \
	.globl	name; \
	.hidden	name; \
	.type	name, @function; \
name:

// mp_limb_t __zrvn_x86_lshift(rp, up, n, cnt): {rp, n} = {up, n} << cnt;
// returns the bits shifted out, in the low bits.
	.p2align 5
ENTRY(__zrvn_x86_lshift)
	mov	%ecx, %r8d
	neg	%r8d			// r8: 64 - cnt (mod 64)
	lea	-8(%rsi,%rdx,8), %rsi	// &up[n-1]
	lea	-8(%rdi,%rdx,8), %rdi	// &rp[n-1]
	mov	(%rsi), %r9		// r9: the limb being shifted (high)
	shrx	%r8, %r9, %rax
	dec	%rdx			// limbs below the top
	test	$1, %dl
	jz	1f
	mov	-8(%rsi), %r10
	shlx	%rcx, %r9, %r9
	shrx	%r8, %r10, %r11
	or	%r11, %r9
	mov	%r9, (%rdi)
	mov	%r10, %r9
	lea	-8(%rsi), %rsi
	lea	-8(%rdi), %rdi
1:	shr	%rdx			// pairs
	jz	9f
	.p2align 4
2:	mov	-8(%rsi), %r10
	shlx	%rcx, %r9, %r9
	shrx	%r8, %r10, %r11
	or	%r11, %r9
	mov	%r9, (%rdi)
	mov	-16(%rsi), %r9
	shlx	%rcx, %r10, %r10
	shrx	%r8, %r9, %r11
	or	%r11, %r10
	mov	%r10, -8(%rdi)
	lea	-16(%rsi), %rsi
	lea	-16(%rdi), %rdi
	dec	%rdx
	jnz	2b
9:	shlx	%rcx, %r9, %r9
	mov	%r9, (%rdi)
	ret
	.size	__zrvn_x86_lshift, .-__zrvn_x86_lshift

// mp_limb_t __zrvn_x86_rshift(rp, up, n, cnt): {rp, n} = {up, n} >> cnt;
// returns the bits shifted out, in the high bits.
	.p2align 5
ENTRY(__zrvn_x86_rshift)
	mov	%ecx, %r8d
	neg	%r8d
	mov	(%rsi), %r9		// r9: the limb being shifted (low)
	shlx	%r8, %r9, %rax
	dec	%rdx			// limbs above the bottom
	test	$1, %dl
	jz	1f
	mov	8(%rsi), %r10
	shrx	%rcx, %r9, %r9
	shlx	%r8, %r10, %r11
	or	%r11, %r9
	mov	%r9, (%rdi)
	mov	%r10, %r9
	lea	8(%rsi), %rsi
	lea	8(%rdi), %rdi
1:	shr	%rdx
	jz	9f
	.p2align 4
2:	mov	8(%rsi), %r10
	shrx	%rcx, %r9, %r9
	shlx	%r8, %r10, %r11
	or	%r11, %r9
	mov	%r9, (%rdi)
	mov	16(%rsi), %r9
	shrx	%rcx, %r10, %r10
	shlx	%r8, %r9, %r11
	or	%r11, %r10
	mov	%r10, 8(%rdi)
	lea	16(%rsi), %rsi
	lea	16(%rdi), %rdi
	dec	%rdx
	jnz	2b
9:	shrx	%rcx, %r9, %r9
	mov	%r9, (%rdi)
	ret
	.size	__zrvn_x86_rshift, .-__zrvn_x86_rshift

#endif

	.section .note.GNU-stack,"",@progbits
