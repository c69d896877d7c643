#pragma once
// Clocks, case-insensitive comparison and formatted printing of this platform.
#include <cstdarg>
#include <cstddef>

class CStdUtil_Android {
public:
    // The module clock the host's frame deltas advance; 0 when the applet loads.
    static int GetUpTimeMS();
    // Whole seconds of the real-time clock.
    static int GetTimeSeconds();
    // -1, 0 or 1; A-Z compare as a-z, bytes from 128 up compare unchanged (unsigned).
    static int StrICmp(const char* a, const char* b);
    // Characters are one byte in the wide strings too.
    static int WcsICmp(const char* a, const char* b);
    // The framework formatter, bounded by the buffer size; the count of characters
    // written, without the NUL.
    static int VSPrintF(char* out, size_t outSize, const char* format, va_list args);
    static int VSWPrintF(char* out, size_t outSize, const char* format, va_list args);
};

// The debug log of this platform discards everything; the host log is separate.
class CDebug_Android {
public:
    static int OpenLogFile();
    static void CloseLogFile();
    static void LogMessage(const char* format, va_list args);
    static void LogTextDump(const char* bytes, int length);
    static void Assert(const char* expression, const char* file, int line);
    static void LogHexDump(const unsigned char* bytes, int length);

private:
    static void Write(const char* line);
};
