// Powers of a radix cut to a limb precision, for the float text
// conversions.
//
// b^e by left-to-right binary powering in which every intermediate value
// keeps only its top `limit` limbs: square (dropping a zero top limb),
// double the count of ignored low limbs, drop the square's limbs below the
// top `limit` (adding them to the count), and multiply by b where e's bit
// is set (its carry limb becomes a new top limb when non-zero).  The value
// kept times B^ignored is then at most b^e, and below it by less than one
// unit in the last kept limb per step, i.e. relatively by about
// log2(e) B^(1 - limit); the callers ask for a limb or two more than
// their results need.  Every kernel product is at most limit + 1 limbs
// square, so the cost is that of log2(e) squares at the precision.
//
// The two areas alternate as source and destination of the squares; the
// result ends in rp.
//
//   area      holds
//   rp, tp    x (the current power, at some offset after a cut) or its
//             square; a square of limit + 1 limbs fills 2 limit + 2 limbs
//             and the multiply by b may append one limb after a cut.

#include "mpf/float.h"

namespace zrv {

mp_size_t pow_base_truncated(mp_ptr rp, mp_ptr tp, int b, u128 e, mp_size_t limit, i128 &ignored) noexcept {
  ignored = 0;
  if (e == 0) {
    rp[0] = 1;
    return 1;
  }
  int top = 127;
  while (((e >> top) & 1) == 0) --top;

  mp_ptr area[2] = {rp, tp};
  int cur = 0;  // the area x lives in
  mp_ptr x = rp;
  x[0] = static_cast<limb>(b);
  mp_size_t xn = 1;
  for (int i = top - 1; i >= 0; --i) {
    mp_ptr y = area[cur ^ 1];
    mpn_sqr(y, x, xn);
    mp_size_t yn = 2 * xn - (y[2 * xn - 1] == 0);
    ignored *= 2;
    if (yn > limit) {
      y += yn - limit;
      ignored += yn - limit;
      yn = limit;
    }
    if ((e >> i) & 1) {
      const limb cy = mpn_mul_1(y, y, yn, static_cast<limb>(b));
      if (cy != 0) y[yn++] = cy;
    }
    x = y;
    xn = yn;
    cur ^= 1;
  }
  if (xn > limit) {
    x += xn - limit;
    ignored += xn - limit;
    xn = limit;
  }
  if (x != rp) mpn_copyi(rp, x, xn);  // down within rp, or from tp
  return xn;
}

}  // namespace zrv
