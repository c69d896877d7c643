// The reply envelope ("|" user id "~" token "|" payload) read by the request
// base, in pieces as the parser may be resumed; the user id it finds goes to the
// shared store, kept in a temporary folder.
#include "net/NetHttp.h"
#include "net/SharedStore.h"

#include "platform/android/CFileMgr_Android.h"

#include "support/FuzzApp.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

class Sink : public NetHttpMemory {
public:
    int processTransactionResult() override { return 0; }
    int Parse(const uint8_t* data, size_t size, size_t cut) {
        const int n = static_cast<int>(size);
        const int c = static_cast<int>(cut > size ? size : cut);
        int result = disassembleResponse(data, c);
        if (result == 0) result = disassembleResponse(data + c, n - c);
        return result;
    }
};

const char* Folder() {
    static std::string folder;
    if (folder.empty()) {
        char pattern[] = "/tmp/fuzz_envelope_XXXXXX";
        if (!mkdtemp(pattern)) std::abort();
        folder = pattern;
    }
    return folder.c_str();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::strncpy(CFileMgr_Android::sm_wcsResPath, Folder(), CFileMgr_Android::kPathSize - 1);
    FuzzTail tail(data, size);
    const size_t cut = tail.Take();
    FuzzApp app;
    Sink sink;
    const int result = sink.Parse(tail.data(), tail.size(), cut);
    if (result != 0 && result != NET_ERROR_INVALID_USER && result != NET_ERROR_NO_MEMORY) std::abort();
    if (sink.getResultLength() > static_cast<int>(tail.size())) std::abort();
    return 0;
}
