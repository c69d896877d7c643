// Defaults of the sanitizer runtimes for every program of a sanitized build; the
// options in the environment (ASAN_OPTIONS) still override them one by one.
//
// intercept_tls_get_addr=0: the leak checker's record of dynamically loaded
// thread-local blocks, taken from __tls_get_addr, goes wrong with this system's
// C library once a program has loaded the GL driver (which brings thread-local
// data of its own): a bogus block makes the checker's thread crash at exit
// ("LeakSanitizer has encountered a fatal error"), depending on the memory
// layout of the run. The module keeps no heap pointer in thread-local storage,
// so leaving those blocks out of the scan loses nothing.
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }
