#pragma once
// Formatted printing for every layer, through the platform's formatter (the
// module's own: integers only, no floating point; see bprintf.h). Each call is
// bounded by the buffer size: at most outSize - 1 characters and a NUL are
// written, and the result is the number of characters written, NUL not counted.
#include <cstddef>

class ICStdUtil {
public:
    static int SPrintF(char* out, size_t outSize, const char* format, ...);
    // The same for the one-byte wide strings.
    static int SWPrintF(char* out, size_t outSize, const char* format, ...);
};

// The platform's debug log (which keeps nothing on this platform; the host log is
// separate).
class ICDebug {
public:
    static void LogMessage(const char* format, ...);
};
