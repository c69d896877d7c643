#pragma once
// The module's diagnostic log. The phone's system log is not available on every
// target, so each line goes to stderr as "<priority letter>/KavGame: text", and only
// while the host's debug flag (KAVJNI_DEBUG_ENABLED) is set.

// Priorities as the phone's log numbers them; every diagnostic of the module uses
// the error priority.
enum {
    KAVLOG_VERBOSE = 2,
    KAVLOG_DEBUG = 3,
    KAVLOG_INFO = 4,
    KAVLOG_WARN = 5,
    KAVLOG_ERROR = 6,
    KAVLOG_FATAL = 7
};

// The tag every line carries.
extern const char* const KAVLOG_TAG;

// Formats one line (C library printf conventions, floating point included) and
// writes it with a trailing newline; does nothing while logging is off.
void KavLog_Print(int priority, const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 2, 3)))
#endif
    ;
