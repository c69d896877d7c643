#pragma once
// The module's own formatter (integers only, no floating point). Output is bounded
// by the buffer size: at most outSize - 1 characters and a NUL are written, and the
// result is the number of characters written, NUL not counted.
#include <cstdarg>
#include <cstddef>

// Flag bits of pf_number.
enum {
    PF_ZEROPAD = 1,
    PF_SIGN = 2,
    PF_PLUS = 4,
    PF_SPACE = 8,
    PF_LEFT = 16,
    PF_SPECIAL = 32,
    PF_LARGE = 64
};

int bvsprintf(char* out, size_t outSize, const char* format, va_list args);
// The same, but a null string argument prints "NULL" instead of "<NULL>".
int bwsprintf(char* out, size_t outSize, const char* format, va_list args);
// Reads decimal digits at the cursor and advances it.
int pf_skip_atoi(const char** cursor);
// The length of s, at most max.
unsigned pf_strnlen(const char* s, unsigned max);
// Formats value into [out, end) and returns the position after what was written;
// what does not fit before end is dropped. Null for a base outside 2-36. Integer
// conversions are 32 bits wide on every target.
char* pf_number(char* out, char* end, long value, int base, int width, int precision, int flags);
