// Rows of the single-limb products, shared by mul_1.S, mul_schoolbook.S
// and powm_redc.S as assembler macros.  The method is explained at the top
// of mul_1.S.  MUL1_ROW runs one row of n >= 1 limbs with the multiplier
// in rdx, advances the up and rp registers past the row and leaves the
// carry limb in c; t0..t3 are scratch registers.  Numeric labels 1 to 5
// are used inside.

// {rp, n} = {up, n} * rdx + c; c = high limb.  A single adc chain, so
// the body runs eight limbs per iteration (the loop overhead is a visible
// part of the four instructions per limb): n mod 8 is done first in blocks
// of one, two and four limbs.
.macro MUL1_QUAD up, rp, off, c, t0, t1, t2, t3
	mulx	\off(\up), \t0, \t1
	mulx	\off+8(\up), \t2, \t3
	adc	\c, \t0
	adc	\t1, \t2
	mov	\t0, \off(\rp)
	mov	\t2, \off+8(\rp)
	mulx	\off+16(\up), \t0, \t1
	mulx	\off+24(\up), \t2, \c
	adc	\t3, \t0
	adc	\t1, \t2
	mov	\t0, \off+16(\rp)
	mov	\t2, \off+24(\rp)
.endm

.macro MUL1_ROW up, rp, n, c, t0, t1, t2, t3
	test	$1, \n
	jz	1f
	mulx	(\up), \t0, \t1
	add	\t0, \c
	adc	$0, \t1
	mov	\c, (\rp)
	mov	\t1, \c
	lea	8(\up), \up
	lea	8(\rp), \rp
1:	test	$2, \n
	jz	2f
	mulx	(\up), \t0, \t1
	mulx	8(\up), \t2, \t3
	add	\c, \t0
	adc	\t1, \t2
	adc	$0, \t3
	mov	\t0, (\rp)
	mov	\t2, 8(\rp)
	mov	\t3, \c
	lea	16(\up), \up
	lea	16(\rp), \rp
2:	test	$4, \n			// clears CF
	jz	3f
	MUL1_QUAD \up, \rp, 0, \c, \t0, \t1, \t2, \t3
	adc	$0, \c
	lea	32(\up), \up
	lea	32(\rp), \rp
3:	shr	$3, \n
	jz	5f
	clc
	.p2align 4
4:	MUL1_QUAD \up, \rp, 0, \c, \t0, \t1, \t2, \t3
	MUL1_QUAD \up, \rp, 32, \c, \t0, \t1, \t2, \t3
	lea	64(\up), \up
	lea	64(\rp), \rp
	dec	\n
	jnz	4b
	adc	$0, \c
5:
.endm

// The accumulating row {rp, n} += {up, n} * v is a subroutine,
// __zrvn_x86_addmul_row (mul_1.S), with its own register convention:
//   in:  rdx = v, rcx = blocks ceil(n/16), rax = entry address,
//        r10 = rp - 8s, r11 = up - 8s, where s = (-n) mod 16;
//   out: r8 = carry limb, r10 = rp + 8n, r11 = up + 8n;
//   clobbers rax, rcx, r9 and the flags; every other register is kept.
// Its body is sixteen limbs long and is entered at limb s, so that the
// first pass covers n mod 16 limbs (or sixteen) with the same code.
// ROW_PLAN computes what depends on n alone: rax = entry address, r9 = 8s,
// rcx = blocks (n must not be rax, rcx or r9); rows of a fixed length keep
// these in registers and rebias rp and up for each row.  ROW_SETUP does
// all of it for one row (rp and up must not be rax, rcx, r9, r10 or r11).
.macro ROW_PLAN n
	mov	\n, %rcx
	neg	%rcx
	and	$15, %ecx
	lea	__zrvn_x86_addmul_row_entries(%rip), %rax
	movslq	(%rax,%rcx,4), %r9
	add	%r9, %rax
	lea	(,%rcx,8), %r9
	lea	15(\n), %rcx
	shr	$4, %rcx
.endm

.macro ROW_SETUP n, rp, up
	ROW_PLAN \n
	mov	\rp, %r10
	sub	%r9, %r10
	mov	\up, %r11
	sub	%r9, %r11
.endm
