#include "platform/android/KavLog.h"

#include "platform/android/kavjni_globals.h"

#include <cstdarg>
#include <cstdio>

const char* const KAVLOG_TAG = "KavGame";

namespace {

char PriorityLetter(int priority) {
    switch (priority) {
        case KAVLOG_VERBOSE: return 'V';
        case KAVLOG_DEBUG: return 'D';
        case KAVLOG_INFO: return 'I';
        case KAVLOG_WARN: return 'W';
        case KAVLOG_ERROR: return 'E';
        case KAVLOG_FATAL: return 'F';
        default: return '?';
    }
}

}  // namespace

void KavLog_Print(int priority, const char* format, ...) {
    if (!KAVJNI_DEBUG_ENABLED || !format) return;
    // One fprintf per line keeps a line whole when the host writes to stderr as well.
    char text[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    std::fprintf(stderr, "%c/%s: %s\n", PriorityLetter(priority), KAVLOG_TAG, text);
}
