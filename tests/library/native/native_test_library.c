// A small native library that the library-call tests load: functions of
// every argument count with reals, and the string rules up to 4 arguments.
#include <stdio.h>
#include <string.h>

// Keeps a function visible to lookup by name even when the library is built with hidden symbols as
// the default.
#define EXPORT __attribute__((visibility("default")))

// lt_sumN(a1, ..., aN) = 1*a1 + 2*a2 + ... + N*aN, so that every argument
// must arrive in its own place.
EXPORT double lt_sum0(void) { return 0; }
EXPORT double lt_sum1(double a1) { return 1 * a1; }
// The weights expose swapped arguments: (1, 2) gives 5 and (2, 1) gives 4. Equal arguments would
// hide a swap, so callers should pass different values.
EXPORT double lt_sum2(double a1, double a2) { return 1 * a1 + 2 * a2; }
EXPORT double lt_sum3(double a1, double a2, double a3) { return 1 * a1 + 2 * a2 + 3 * a3; }
EXPORT double lt_sum4(double a1, double a2, double a3, double a4) { return 1 * a1 + 2 * a2 + 3 * a3 + 4 * a4; }
EXPORT double lt_sum5(double a1, double a2, double a3, double a4, double a5) { return 1 * a1 + 2 * a2 + 3 * a3 + 4 * a4 + 5 * a5; }
EXPORT double lt_sum6(double a1, double a2, double a3, double a4, double a5, double a6) { return 1 * a1 + 2 * a2 + 3 * a3 + 4 * a4 + 5 * a5 + 6 * a6; }
EXPORT double lt_sum7(double a1, double a2, double a3, double a4, double a5, double a6, double a7) { return 1 * a1 + 2 * a2 + 3 * a3 + 4 * a4 + 5 * a5 + 6 * a6 + 7 * a7; }
// Under the usual 64-bit Linux calling conventions, eight is the largest count of doubles that
// travels in registers alone.
EXPORT double lt_sum8(double a1, double a2, double a3, double a4, double a5, double a6, double a7, double a8) { return 1 * a1 + 2 * a2 + 3 * a3 + 4 * a4 + 5 * a5 + 6 * a6 + 7 * a7 + 8 * a8; }
// The ninth double goes on the stack under those conventions, so from here on a caller must get
// both register and stack passing right. Arguments 1 to 9 give 285, the sum of their squares.
EXPORT double lt_sum9(double a1, double a2, double a3, double a4, double a5, double a6, double a7, double a8, double a9) { return 1 * a1 + 2 * a2 + 3 * a3 + 4 * a4 + 5 * a5 + 6 * a6 + 7 * a7 + 8 * a8 + 9 * a9; }
EXPORT double lt_sum10(double a1, double a2, double a3, double a4, double a5, double a6, double a7, double a8, double a9, double a10) { return 1 * a1 + 2 * a2 + 3 * a3 + 4 * a4 + 5 * a5 + 6 * a6 + 7 * a7 + 8 * a8 + 9 * a9 + 10 * a10; }
EXPORT double lt_sum11(double a1, double a2, double a3, double a4, double a5, double a6, double a7, double a8, double a9, double a10, double a11) { return 1 * a1 + 2 * a2 + 3 * a3 + 4 * a4 + 5 * a5 + 6 * a6 + 7 * a7 + 8 * a8 + 9 * a9 + 10 * a10 + 11 * a11; }
EXPORT double lt_sum12(double a1, double a2, double a3, double a4, double a5, double a6, double a7, double a8, double a9, double a10, double a11, double a12) { return 1 * a1 + 2 * a2 + 3 * a3 + 4 * a4 + 5 * a5 + 6 * a6 + 7 * a7 + 8 * a8 + 9 * a9 + 10 * a10 + 11 * a11 + 12 * a12; }
EXPORT double lt_sum13(double a1, double a2, double a3, double a4, double a5, double a6, double a7, double a8, double a9, double a10, double a11, double a12, double a13) { return 1 * a1 + 2 * a2 + 3 * a3 + 4 * a4 + 5 * a5 + 6 * a6 + 7 * a7 + 8 * a8 + 9 * a9 + 10 * a10 + 11 * a11 + 12 * a12 + 13 * a13; }
EXPORT double lt_sum14(double a1, double a2, double a3, double a4, double a5, double a6, double a7, double a8, double a9, double a10, double a11, double a12, double a13, double a14) { return 1 * a1 + 2 * a2 + 3 * a3 + 4 * a4 + 5 * a5 + 6 * a6 + 7 * a7 + 8 * a8 + 9 * a9 + 10 * a10 + 11 * a11 + 12 * a12 + 13 * a13 + 14 * a14; }
EXPORT double lt_sum15(double a1, double a2, double a3, double a4, double a5, double a6, double a7, double a8, double a9, double a10, double a11, double a12, double a13, double a14, double a15) { return 1 * a1 + 2 * a2 + 3 * a3 + 4 * a4 + 5 * a5 + 6 * a6 + 7 * a7 + 8 * a8 + 9 * a9 + 10 * a10 + 11 * a11 + 12 * a12 + 13 * a13 + 14 * a14 + 15 * a15; }
// Arguments 1 to 16 give 1496. A lost last argument would lower that by 256.
EXPORT double lt_sum16(double a1, double a2, double a3, double a4, double a5, double a6, double a7, double a8, double a9, double a10, double a11, double a12, double a13, double a14, double a15, double a16) { return 1 * a1 + 2 * a2 + 3 * a3 + 4 * a4 + 5 * a5 + 6 * a6 + 7 * a7 + 8 * a8 + 9 * a9 + 10 * a10 + 11 * a11 + 12 * a12 + 13 * a13 + 14 * a14 + 15 * a15 + 16 * a16; }

// Shared by the join functions and lt_describe, so each of their calls overwrites the text
// returned before. A caller must copy the text before the next call and must not free it. At most
// 255 characters fit; snprintf cuts off the rest and still ends the text with a zero. An argument
// must not point into this buffer, since source and target would overlap.
static char result[256];

// The texts joined with "+".
EXPORT const char* lt_join1(const char* a) {
  // The text goes through "%s" instead of being the format itself, so a percent sign in it stays
  // an ordinary character.
  snprintf(result, sizeof result, "%s", a);
  return result;
}
EXPORT const char* lt_join2(const char* a, const char* b) {
  snprintf(result, sizeof result, "%s+%s", a, b);
  return result;
}
EXPORT const char* lt_join3(const char* a, const char* b, const char* c) {
  // Empty texts keep their separators: "a", "" and "c" give "a++c", so an argument that arrives
  // empty is still noticed.
  snprintf(result, sizeof result, "%s+%s+%s", a, b, c);
  return result;
}
EXPORT const char* lt_join4(const char* a, const char* b, const char* c, const char* d) {
  snprintf(result, sizeof result, "%s+%s+%s+%s", a, b, c, d);
  return result;
}

// Reals and strings mixed, in both orders, with a real result.
EXPORT double lt_mix(double a, const char* s, double b, const char* t) {
  // Each argument has its own decimal place as long as the values and lengths stay below 10: (1,
  // "ab", 3, "c") gives 1 + 20 + 300 + 1000 = 1321. Strings count by length only, so a wrong text
  // of the right length is not detected.
  return a + 10.0 * (double)strlen(s) + 100.0 * b + 1000.0 * (double)strlen(t);
}
// A string result from mixed arguments.
EXPORT const char* lt_describe(const char* s, double d) {
  // %g drops trailing zeros and keeps six significant digits: ("x", 2.5) gives "x=2.5", and
  // 1234567 would be written as 1.23457e+06.
  snprintf(result, sizeof result, "%s=%g", s, d);
  return result;
}

// Writes into its argument, as some libraries do with their buffers.
EXPORT double lt_scribble(char* s) {
  size_t n = strlen(s);
  // An empty string is left alone because its first byte is the terminating zero. Otherwise the
  // length stays the same: "abc" becomes "Xbc" and the result is 3. The caller must pass writable
  // memory.
  if (n > 0) s[0] = 'X';
  return (double)n;
}

// Gives the caller a null pointer where a text result is expected.
EXPORT const char* lt_null(void) { return NULL; }

// Counts its calls, so a test can tell a call that ran from one that did not.
static int calls;
// The first call returns 1. Nothing here resets the count, so a test should compare two results
// instead of relying on a fixed number.
EXPORT double lt_count(void) { return (double)++calls; }

