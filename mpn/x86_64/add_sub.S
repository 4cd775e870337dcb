// Addition and subtraction of limb vectors for x86-64: add_n, add_nc,
// sub_n, sub_nc.  Chosen at run time next to the BMI2/ADX products
// (mpn/kernel_select.cpp); same results as mpn/add_sub.cpp.
//
// The carry (borrow) stays in CF from the first limb to the last: the loop
// counters are decremented with dec, which leaves CF alone, and the jumps
// between the n mod 4 single-limb steps and the four-limb body test rcx with
// jrcxz, which reads no flags.  Loads of a block come before its stores, so
// rp may coincide exactly with up or vp.
//
// System V: rdi = rp, rsi = up, rdx = vp, rcx = n >= 1, r8 = carry-in (0/1).

#if defined(__x86_64__)

	.text

// Body shared by the four entry points: OP is adc or sbb.
#define ADDSUB_BODY(OP) \
	mov	%rcx, %r9;		/* r9: four-limb blocks */ \
	shr	$2, %r9; \
	and	$3, %ecx;		/* rcx: single limbs first */ \
	bt	$0, %r8;		/* CF = carry-in */ \
	jrcxz	2f; \
1:	mov	(%rsi), %r10; \
	OP	(%rdx), %r10; \
	mov	%r10, (%rdi); \
	lea	8(%rsi), %rsi; \
	lea	8(%rdx), %rdx; \
	lea	8(%rdi), %rdi; \
	dec	%rcx; \
	jnz	1b; \
2:	mov	%r9, %rcx; \
	jrcxz	9f; \
	.p2align 4; \
3:	mov	(%rsi), %r8; \
	mov	8(%rsi), %r9; \
	mov	16(%rsi), %r10; \
	mov	24(%rsi), %r11; \
	OP	(%rdx), %r8; \
	OP	8(%rdx), %r9; \
	OP	16(%rdx), %r10; \
	OP	24(%rdx), %r11; \
	mov	%r8, (%rdi); \
	mov	%r9, 8(%rdi); \
	mov	%r10, 16(%rdi); \
	mov	%r11, 24(%rdi); \
	lea	32(%rsi), %rsi; \
	lea	32(%rdx), %rdx; \
	lea	32(%rdi), %rdi; \
	dec	%rcx; \
	jnz	3b; \
9:	mov	$0, %eax; \
	adc	%eax, %eax; \
	ret

#define ENTRY(name) \
	.globl	name; \
	.hidden	name; \
	.type	name, @function; \
name:

// mp_limb_t __zrvn_x86_add_n(rp, up, vp, n): {rp, n} = {up, n} + {vp, n}.
	.p2align 5
ENTRY(__zrvn_x86_add_n)
	xor	%r8d, %r8d
ENTRY(__zrvn_x86_add_nc)
	ADDSUB_BODY(adc)
	.size	__zrvn_x86_add_n, .-__zrvn_x86_add_n
	.size	__zrvn_x86_add_nc, .-__zrvn_x86_add_nc

// mp_limb_t __zrvn_x86_sub_n(rp, up, vp, n): {rp, n} = {up, n} - {vp, n}.
	.p2align 5
ENTRY(__zrvn_x86_sub_n)
	xor	%r8d, %r8d
ENTRY(__zrvn_x86_sub_nc)
	ADDSUB_BODY(sbb)
	.size	__zrvn_x86_sub_n, .-__zrvn_x86_sub_n
	.size	__zrvn_x86_sub_nc, .-__zrvn_x86_sub_nc

#endif

	.section .note.GNU-stack,"",@progbits
