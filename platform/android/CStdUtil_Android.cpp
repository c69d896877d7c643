/*
 * Supplies the platform's clocks, text comparison and bounded printing, and routes the shared
 * ICStdUtil and ICDebug calls to them. The variadic functions only unpack their arguments and pass
 * a va_list on, so formatting has one implementation. Assertion and hex dump lines are built in
 * stack buffers and end in a writer that drops them.
 */
#include "platform/android/CStdUtil_Android.h"

#include "platform/core/ICStdUtil.h"
#include "platform/core/bprintf.h"
#include "platform/android/kavjni_globals.h"

#include <ctime>

// The value moves only when the host ticks, so two reads within one frame give the same time.
int CStdUtil_Android::GetUpTimeMS() { return __kavjni_uptimeMS; }

int CStdUtil_Android::GetTimeSeconds() {
    struct timespec now;
    if (clock_gettime(CLOCK_REALTIME, &now) != 0) return 0;
    return static_cast<int>(now.tv_sec);
}

// Null compares as an empty string. For "Ab" and "aC" the first pair folds to equal, then 'b' (98)
// is below 'c' (99) and the result is -1.
int CStdUtil_Android::StrICmp(const char* a, const char* b) {
    const unsigned char* pa = reinterpret_cast<const unsigned char*>(a ? a : "");
    const unsigned char* pb = reinterpret_cast<const unsigned char*>(b ? b : "");
    for (;; ++pa, ++pb) {
        unsigned ca = *pa;
        unsigned cb = *pb;
        if (ca >= 'A' && ca <= 'Z') ca += 32;
        if (cb >= 'A' && cb <= 'Z') cb += 32;
        if (ca != cb) return ca > cb ? 1 : -1;
        if (ca == 0) return 0;
    }
}

int CStdUtil_Android::WcsICmp(const char* a, const char* b) { return StrICmp(a, b); }

int CStdUtil_Android::VSPrintF(char* out, size_t outSize, const char* format, va_list args) {
    return bvsprintf(out, outSize, format, args);
}

int CStdUtil_Android::VSWPrintF(char* out, size_t outSize, const char* format, va_list args) {
    return bvsprintf(out, outSize, format, args);
}

// --- the platform interfaces ---

int ICStdUtil::SPrintF(char* out, size_t outSize, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const int n = CStdUtil_Android::VSPrintF(out, outSize, format, args);
    va_end(args);
    return n;
}

int ICStdUtil::SWPrintF(char* out, size_t outSize, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const int n = CStdUtil_Android::VSWPrintF(out, outSize, format, args);
    va_end(args);
    return n;
}

void ICDebug::LogMessage(const char* format, ...) {
    va_list args;
    va_start(args, format);
    CDebug_Android::LogMessage(format, args);
    va_end(args);
}

// --- CDebug_Android ---

// This platform's debug log keeps nothing; the lines are still built so that a
// platform with a log sees the same text.
void CDebug_Android::Write(const char*) {}

int CDebug_Android::OpenLogFile() { return 1; }

void CDebug_Android::CloseLogFile() {}

void CDebug_Android::LogMessage(const char*, va_list) {}

void CDebug_Android::LogTextDump(const char*, int) {}

// Returns to the caller after building the line; it does not stop the program.
void CDebug_Android::Assert(const char* expression, const char* file, int line) {
    char text[512];
    ICStdUtil::SPrintF(text, sizeof text, "ASSERT FAILED \"%s\" - File: %s, Line: %i", expression ? expression : "",
                       file ? file : "", line);
    Write(text);
}

void CDebug_Android::LogHexDump(const unsigned char* bytes, int length) {
    if (!bytes) return;
    // One line covers 16 bytes. A length of 20 gives two lines, the second with 4 bytes and 12
    // blank cells of three spaces, which keep the text column aligned.
    for (int offset = 0; offset < length; offset += 16) {
        char line[96];
        // n is the write position, so each print continues over the previous NUL. Prefix 6, cells
        // 48, gap 2, text 16 and the NUL make 73 characters; an eight-digit offset makes 77, still
        // within 96.
        int n = ICStdUtil::SPrintF(line, sizeof line, "%04x: ", offset);
        for (int i = 0; i < 16; ++i) {
            if (offset + i < length)
                n += ICStdUtil::SPrintF(line + n, sizeof line - n, "%02x ", bytes[offset + i]);
            else
                n += ICStdUtil::SPrintF(line + n, sizeof line - n, "   ");
        }
        n += ICStdUtil::SPrintF(line + n, sizeof line - n, "  ");
        for (int i = 0; i < 16 && offset + i < length; ++i) {
            const unsigned char c = bytes[offset + i];
            // Bytes outside printable ASCII become a dot, so one byte is always one column.
            line[n++] = (c >= 32 && c <= 126) ? static_cast<char>(c) : '.';
        }
        line[n] = '\0';
        Write(line);
    }
}
