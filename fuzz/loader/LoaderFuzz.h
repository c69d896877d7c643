#pragma once
// What the Loader and archive fuzz targets share: an engine started for one input
// with allocation hooks that count every block and refuse the very large ones (a
// phone's memory; a few bytes of scene can ask for a 1 GB mutable image), inside a
// bare application whose files live in a folder of the target's own.
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "engine3d/runtime/CkvSystem.h"
#include "platform/android/CFileMgr_Android.h"
#include "support/FuzzApp.h"

namespace loader_fuzz {
inline long g_live = 0;
constexpr size_t kLargest = 4u << 20;

inline void* Allocate(size_t size) {
    if (size > kLargest) return nullptr;
    void* p = std::malloc(size);
    if (p) ++g_live;
    return p;
}
inline void Free(void* block) {
    if (!block) return;
    --g_live;
    std::free(block);
}

// The folder the file manager serves: made once per process, empty unless the
// target writes into it, and removed with what it holds when the process exits.
class TempFolder {
public:
    TempFolder() {
        char templ[] = "/tmp/loader-fuzz-XXXXXX";
        if (const char* made = mkdtemp(templ)) m_path = made;
    }
    ~TempFolder() {
        std::error_code ignored;
        if (!m_path.empty()) std::filesystem::remove_all(m_path, ignored);
    }
    const std::string& path() const { return m_path.empty() ? kFallback : m_path; }

private:
    inline static const std::string kFallback = "/tmp";
    std::string m_path;
};

inline const std::string& Folder() {
    static const TempFolder folder;
    return folder.path();
}

class Engine {
public:
    Engine() {
        std::string path = Folder();
        path.copy(CFileMgr_Android::sm_wcsResPath, CFileMgr_Android::kPathSize - 1);
        CFileMgr_Android::sm_wcsResPath[path.size() < CFileMgr_Android::kPathSize ? path.size()
                                                                                  : CFileMgr_Android::kPathSize - 1] = 0;
        g_live = 0;
        if (vlmNew(&m_system) != 0 || velmor_initialize(m_system, &Allocate, &Free) != 0) std::abort();
    }
    ~Engine() {
        velmor_release(m_system);
        // Every engine block went back through the free hook.
        if (g_live != 0) std::abort();
    }
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

private:
    FuzzApp m_app;
    SkvSystem* m_system = nullptr;
};
}  // namespace loader_fuzz
