/*
 * Fills a table of function pointers from the names a shared library exports, so the host can call
 * the module without linking it. Open first drops whatever was loaded, then loads the file and
 * looks up the names; one missing name undoes the load. After Open the table is therefore either
 * complete or back to nulls, and callers need no check per pointer.
 */
#include "host/CModuleLink.h"

#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>

namespace {

// T comes from the slot, so the cast takes the type declared in the table. Only the first failed
// name is kept, which lets Open run through the whole list and test missing once.
template <typename T>
bool Find(void* handle, const char* name, T& slot, std::string& missing) {
    slot = reinterpret_cast<T>(dlsym(handle, name));
    if (!slot && missing.empty()) missing = name;
    return slot != nullptr;
}

}  // namespace

bool CModuleLink::Open(const std::string& path, std::string& error) {
    Close();
    // A bare name would send dlopen through the library search path; the
    // module is always the file the user named.
    const std::string target = path.find('/') == std::string::npos ? "./" + path : path;
    // RTLD_NOW resolves the library's undefined functions here, so a missing dependency becomes an
    // error from Open rather than a failure in mid-frame.
    handle = dlopen(target.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        error = "cannot load " + target + ": " + (why ? why : "unknown error");
        return false;
    }
    std::string missing;
    Find(handle, "JNILink_setJavaGeneratedConstants", setJavaGeneratedConstants, missing);
    Find(handle, "JNILink_initCallbacks", initCallbacks, missing);
    Find(handle, "JNILink_initFileFixes", initFileFixes, missing);
    Find(handle, "JNILink_initStoreDirPath", initStoreDirPath, missing);
    Find(handle, "JNILink_initSDCardResPath", initSDCardResPath, missing);
    Find(handle, "JNILink_initGLAttributes", initGLAttributes, missing);
    Find(handle, "JNILink_setAdOffsets", setAdOffsets, missing);
    Find(handle, "JNILink_init", init, missing);
    Find(handle, "JNILink_tickAndDraw", tickAndDraw, missing);
    Find(handle, "JNILink_pointerPressed", pointerPressed, missing);
    Find(handle, "JNILink_pointerDragged", pointerDragged, missing);
    Find(handle, "JNILink_pointerReleased", pointerReleased, missing);
    Find(handle, "JNILink_keyPressed", keyPressed, missing);
    Find(handle, "JNILink_keyReleased", keyReleased, missing);
    Find(handle, "JNILink_reportAccelerometerPosition", reportAccelerometerPosition, missing);
    Find(handle, "JNILink_systemEvent", systemEvent, missing);
    Find(handle, "JNILink_requestAudioData", requestAudioData, missing);
    Find(handle, "JNILink_destroy", destroy, missing);
    Find(handle, "JNILink_javaToNativeFacebook", javaToNativeFacebook, missing);
    if (!missing.empty()) {
        error = target + " has no entry point " + missing;
        Close();
        return false;
    }
    return true;
}

void CModuleLink::Close() {
    // Assigning a fresh table also nulls the pointers into the unloaded code, and makes a second
    // Close do nothing.
    if (handle) dlclose(handle);
    *this = CModuleLink();
}

std::string DefaultModulePath() {
    char self[PATH_MAX];
    // readlink writes no terminating zero, hence the explicit length n below.
    const ssize_t n = readlink("/proc/self/exe", self, sizeof(self) - 1);
    if (n <= 0) return std::string();
    std::string dir(self, static_cast<size_t>(n));
    const size_t slash = dir.rfind('/');
    if (slash == std::string::npos) return std::string();
    dir.resize(slash);
    return dir + "/../libgame.so";
}
