// Row loops of the single-limb products, shared by mul_1.S and
// mul_schoolbook.S as assembler macros.  The method is explained at the top
// of mul_1.S.  Each macro runs one row of n >= 1 limbs with the multiplier
// in rdx, advances the up and rp registers past the row and leaves the
// carry limb in c; t0..t3 are scratch registers, zero holds 0.  Numeric
// labels 1 to 5 are used inside.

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

// {rp, n} += {up, n} * rdx; c = carry limb (c is 0 on entry).
.macro ADDMUL1_ROW up, rp, n, c, zero, t0, t1
	test	$1, \n			// test clears CF and OF
	jz	1f
	mulx	(\up), \t0, \c
	adox	(\rp), \t0
	mov	\t0, (\rp)
	adox	\zero, \c
	lea	8(\up), \up
	lea	8(\rp), \rp
1:	test	$2, \n
	jz	2f
	mulx	(\up), \t0, \t1
	adcx	\c, \t0
	adox	(\rp), \t0
	mov	\t0, (\rp)
	mulx	8(\up), \t0, \c
	adcx	\t1, \t0
	adox	8(\rp), \t0
	mov	\t0, 8(\rp)
	adcx	\zero, \c
	adox	\zero, \c
	lea	16(\up), \up
	lea	16(\rp), \rp
2:	shr	$2, \n
	jz	4f
	test	\n, \n			// CF = OF = 0
	.p2align 4
3:	mulx	(\up), \t0, \t1
	adcx	\c, \t0
	adox	(\rp), \t0
	mov	\t0, (\rp)
	mulx	8(\up), \t0, \c
	adcx	\t1, \t0
	adox	8(\rp), \t0
	mov	\t0, 8(\rp)
	mulx	16(\up), \t0, \t1
	adcx	\c, \t0
	adox	16(\rp), \t0
	mov	\t0, 16(\rp)
	mulx	24(\up), \t0, \c
	adcx	\t1, \t0
	adox	24(\rp), \t0
	mov	\t0, 24(\rp)
	adcx	\zero, \c		// both flags end clear: the carry limb
	adox	\zero, \c		// of a partial result is below B
	lea	32(\up), \up
	lea	32(\rp), \rp
	dec	\n
	jnz	3b
4:
.endm
