// The packet requests' reply parsers: the last input byte picks the family, the
// one before it the response type, the rest is the payload. Whatever the
// parser accepts, it accepts again the same way, and the data object goes
// without a leak.
#include "net/packet/CNetGame.h"
#include "net/packet/CNetHighscore.h"
#include "net/packet/CNetResource.h"
#include "net/packet/CNetRoom.h"
#include "net/packet/CNetStat.h"

#include "support/FuzzApp.h"

#include <cstdlib>

namespace {

struct Resource : CNetResource {
    explicit Resource(int count) { m_count = count; }
};

CNetAPI* Make(int family) {
    switch (family % 6) {
        case 0: return new CNetHighscore();
        case 1: return new CNetGame();
        case 2: return new CNetRoom();
        case 3: return new CNetStat();
        case 4: return new Resource(family / 6 % 8);
        default: return new CNetAPI();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzTail tail(data, size);
    const int family = tail.Take();
    const int type = tail.Take();
    CNetAPI* api = Make(family);
    const int first = api->ParseResponse(type, data, static_cast<uint32_t>(tail.size()));
    const int again = api->ParseResponse(type, data, static_cast<uint32_t>(tail.size()));
    if (first != again) std::abort();
    if (first == HNET_OK && !api->GetResponsePtr()) std::abort();
    if (type >= 240) {
        char text[64];
        CHNet::GetErrorMessageText(api->GetResponsePtr()->m_otherData, text, sizeof text);
    }
    delete api;
    return 0;
}
