/*
 * Formats printf-style text into a caller's buffer. Both public printers run Format, which parses
 * one conversion at a time and pulls its argument; characters and strings are written on the spot,
 * while integers and pointers go through FormatNumber, which pf_number uses too. Output passes
 * through a Sink that drops what does not fit, so no conversion has to check the room itself. The
 * returned count is therefore of the characters stored, not of the length the full text would have
 * had.
 */
#include "platform/core/bprintf.h"

#include <cstdint>

namespace {

const char kLowerDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
const char kUpperDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// Writes into [p, end); characters that do not fit are dropped.
struct Sink {
    // p never passes end. Format sets end one short of the buffer, which keeps a byte free for the
    // NUL. Pad takes a zero or negative count as nothing, and the width arithmetic below relies on
    // that.
    char* p;
    char* end;
    void Put(char c) {
        if (p < end) *p++ = c;
    }
    // n copies of c; stops at the end, so a huge width costs nothing.
    void Pad(char c, int n) {
        while (n-- > 0 && p < end) *p++ = c;
    }
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The number routine on a magnitude that is already unsigned: 32-bit integers and,
// for %p, whole pointers.
void FormatNumber(Sink& out, uint64_t magnitude, bool negative, int base, int width, int precision,
                  int flags) {
    const char* digits = (flags & PF_LARGE) ? kUpperDigits : kLowerDigits;
    if (flags & PF_LEFT) flags &= ~PF_ZEROPAD;
    const char pad = (flags & PF_ZEROPAD) ? '0' : ' ';

    char sign = 0;
    if (flags & PF_SIGN) {
        if (negative) {
            sign = '-';
            --width;
        } else if (flags & PF_PLUS) {
            sign = '+';
            --width;
        } else if (flags & PF_SPACE) {
            sign = ' ';
            --width;
        }
    }
    // The prefix takes its columns out of the width: %#6x of 255 leaves 4, the two digits leave 2,
    // and the result is two spaces and 0xff.
    if (flags & PF_SPECIAL) {
        if (base == 16) width -= 2;
        else if (base == 8) width -= 1;
    }

    // Room for 64 digits, the most a 64-bit magnitude needs, in base 2. Digits are stored lowest
    // first and written out backwards.
    char tmp[66];
    int n = 0;
    if (magnitude == 0) {
        tmp[n++] = '0';
    } else {
        while (magnitude != 0) {
            tmp[n++] = digits[magnitude % static_cast<unsigned>(base)];
            magnitude /= static_cast<unsigned>(base);
        }
    }
    // Precision is the least number of digits, so it rises to n when it is smaller or not given;
    // %.3d of 7 prints 007.
    if (n > precision) precision = n;
    width -= precision;

    // Blanks go before the sign and prefix, zeros after them: %05d of -42 has 5 - 1 - 2 = 2
    // columns left and prints -0042. Each pad clears width so that a later one adds nothing.
    if (!(flags & (PF_ZEROPAD | PF_LEFT))) {
        out.Pad(' ', width);
        width = 0;
    }
    if (sign) out.Put(sign);
    if (flags & PF_SPECIAL) {
        if (base == 8) {
            out.Put('0');
        } else if (base == 16) {
            out.Put('0');
            // Index 33 is x in the lower-case table and X in the upper-case one.
            out.Put(digits[33]);
        }
    }
    if (!(flags & PF_LEFT)) {
        out.Pad(pad, width);
        width = 0;
    }
    out.Pad('0', precision - n);
    while (n-- > 0) out.Put(tmp[n]);
    out.Pad(' ', width);
}

// Every integer argument is 32 bits, as on the original target; a long argument is
// read whole and cut to 32 bits so 64-bit targets print the same.
uint32_t NextInteger(va_list& args, char qualifier) {
    if (qualifier == 'l') return static_cast<uint32_t>(va_arg(args, long));
    return static_cast<uint32_t>(va_arg(args, int));
}

// nullText is printed for a null string argument; it is the one thing in which bvsprintf and
// bwsprintf differ.
int Format(char* out, size_t outSize, const char* format, va_list args, const char* nullText) {
    if (!out || outSize == 0) return 0;
    Sink sink{out, out + (outSize - 1)};
    if (!format) format = "";

    // The local copy is needed because NextInteger takes the list by reference: where va_list is
    // an array type, the parameter is only a pointer and would not bind.
    va_list ap;
    va_copy(ap, args);
    for (const char* fmt = format; *fmt; ++fmt) {
        if (*fmt != '%') {
            sink.Put(*fmt);
            continue;
        }

        int flags = 0;
        for (;;) {
            // The first turn steps over the percent sign; the loop ends on the first character
            // that is not a flag.
            ++fmt;
            if (*fmt == '-') flags |= PF_LEFT;
            else if (*fmt == '+') flags |= PF_PLUS;
            else if (*fmt == ' ') flags |= PF_SPACE;
            else if (*fmt == '#') flags |= PF_SPECIAL;
            else if (*fmt == '0') flags |= PF_ZEROPAD;
            else break;
        }

        // -1 means that no width was given. The subtractions below then stay negative and pad
        // nothing, and %p recognises by it that its default applies.
        int width = -1;
        if (IsDigit(*fmt)) {
            width = pf_skip_atoi(&fmt);
        } else if (*fmt == '*') {
            ++fmt;
            width = va_arg(ap, int);
            // A negative width argument asks for left alignment in its magnitude; INT32_MIN has no
            // positive counterpart and becomes INT32_MAX.
            if (width < 0) {
                width = width == INT32_MIN ? INT32_MAX : -width;
                flags |= PF_LEFT;
            }
        }

        int precision = -1;
        if (*fmt == '.') {
            ++fmt;
            if (IsDigit(*fmt)) {
                precision = pf_skip_atoi(&fmt);
            } else if (*fmt == '*') {
                ++fmt;
                precision = va_arg(ap, int);
            }
            // A dot with neither digits nor a star counts as 0, so %.s prints nothing of its
            // string.
            if (precision < 0) precision = 0;
        }

        char qualifier = 0;
        // Only l changes how the argument is read; h and L are just stepped over.
        if (*fmt == 'h' || *fmt == 'l' || *fmt == 'L') {
            qualifier = *fmt;
            ++fmt;
        }

        int base = 10;
        // A case that writes its own output continues with the next format character; one that
        // breaks goes on to the shared integer code after the switch.
        switch (*fmt) {
            case 'c': {
                const char c = static_cast<char>(static_cast<unsigned char>(va_arg(ap, int)));
                if (!(flags & PF_LEFT)) {
                    sink.Pad(' ', width - 1);
                    width = 0;
                }
                sink.Put(c);
                sink.Pad(' ', width - 1);
                continue;
            }
            case 's':
            case 'U': {
                const char* s = va_arg(ap, const char*);
                if (!s) s = nullText;
                // The precision bounds the reading too, so a text without a NUL can be printed as
                // long as the precision stays within its length.
                const int len = static_cast<int>(pf_strnlen(s, precision < 0 ? 0xFFFFFFFFu : static_cast<unsigned>(precision)));
                if (!(flags & PF_LEFT)) {
                    sink.Pad(' ', width - len);
                    width = 0;
                }
                for (int i = 0; i < len; ++i) sink.Put(s[i]);
                sink.Pad(' ', width - len);
                continue;
            }
            case 'p': {
                // Without a width a pointer is filled up to 8 digits: 0x1234 prints as 00001234. A
                // longer address still prints in full.
                if (width == -1) {
                    width = 8;
                    flags |= PF_ZEROPAD;
                }
                const uintptr_t p = reinterpret_cast<uintptr_t>(va_arg(ap, void*));
                FormatNumber(sink, static_cast<uint64_t>(p), false, 16, width, precision, flags);
                continue;
            }
            case 'n': {
                int* countOut = va_arg(ap, int*);
                // Counts what was stored so far; characters dropped at the end of the buffer are
                // not included.
                if (countOut) *countOut = static_cast<int>(sink.p - out);
                continue;
            }
            case '%':
                sink.Put('%');
                continue;
            case 'o':
                base = 8;
                break;
            case 'X':
                flags |= PF_LARGE;
                base = 16;
                break;
            case 'x':
                base = 16;
                break;
            case 'd':
            case 'i':
                flags |= PF_SIGN;
                break;
            case 'u':
                break;
            default:
                // An unknown conversion is echoed without its flags, width and precision: %5q
                // prints %q.
                sink.Put('%');
                if (*fmt) {
                    sink.Put(*fmt);
                } else {
                    --fmt;  // the loop's ++ lands on the terminator
                }
                continue;
        }

        const uint32_t raw = NextInteger(ap, qualifier);
        const bool negative = (flags & PF_SIGN) && static_cast<int32_t>(raw) < 0;
        // Negating in unsigned arithmetic also covers INT32_MIN: 0x80000000 becomes 2147483648
        // with no signed overflow.
        const uint64_t magnitude = negative ? static_cast<uint64_t>(0u - raw) : raw;
        FormatNumber(sink, magnitude, negative, base, width, precision, flags);
    }
    va_end(ap);

    *sink.p = '\0';
    return static_cast<int>(sink.p - out);
}

}  // namespace

// Leaves the cursor on the first character that is not a digit; without any digit it returns 0 and
// does not move.
int pf_skip_atoi(const char** cursor) {
    int value = 0;
    while (IsDigit(**cursor)) {
        const int digit = *((*cursor)++) - '0';
        // Widths past the int range stay at its top instead of overflowing.
        value = value > (INT32_MAX - digit) / 10 ? INT32_MAX : value * 10 + digit;
    }
    return value;
}

// max is tested before s[n] is read, so no byte at or beyond max is touched.
unsigned pf_strnlen(const char* s, unsigned max) {
    unsigned n = 0;
    while (n < max && s[n] != '\0') ++n;
    return n;
}

char* pf_number(char* out, char* end, long value, int base, int width, int precision, int flags) {
    // The digit tables have 36 entries, base 0 would divide by zero, and base 1 would never bring
    // the magnitude down to 0.
    if (base < 2 || base > 36) return nullptr;
    Sink sink{out, end};
    const uint32_t raw = static_cast<uint32_t>(value);
    const bool negative = (flags & PF_SIGN) && static_cast<int32_t>(raw) < 0;
    const uint64_t magnitude = negative ? static_cast<uint64_t>(0u - raw) : raw;
    FormatNumber(sink, magnitude, negative, base, width, precision, flags);
    // No NUL is added here; a caller that wants a string has to write it at the returned position
    // and keep room for it.
    return sink.p;
}

int bvsprintf(char* out, size_t outSize, const char* format, va_list args) {
    return Format(out, outSize, format, args, "<NULL>");
}

int bwsprintf(char* out, size_t outSize, const char* format, va_list args) {
    return Format(out, outSize, format, args, "NULL");
}
