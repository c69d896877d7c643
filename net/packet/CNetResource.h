#pragma once
// Downloadable resources over the packet protocol: one request names the
// wanted resources by type and id, and the response carries exactly those.
#include "net/packet/CNetAPI.h"

#include <cstdint>

enum { VMP_REQUEST_RESOURCES = 1 };
enum { VMP_RESPONSE_RESOURCES = 1 };

struct tResource {
    uint8_t type = 0;
    uint8_t id = 0;
    uint16_t length = 0;
    unsigned char taken = 0;
    sDataBlock block;
};

class CNetResourceData : public CNetData {
public:
    ~CNetResourceData() override;

    int GetCount() const { return m_count; }
    const tResource* GetResource(int position) const;
    // The position of the first resource of that type and id, or -1 (also for any
    // other response type). out receives a copy of its block, or with take the
    // block itself, which the resource then gives up.
    int GetSingleResourceInfo(int type, int id, sDataBlock* out, bool take);

    int Parse(CInputStream& in, int count);

private:
    int m_count = 0;
    tResource* m_pResources = nullptr;
};

class CNetResource : public CNetAPI {
public:
    CNetData* CreateDataInstance() override;
    int ParseResponseData(CInputStream& in) override;

    // 0 when it cannot send, 1 for no ids or a count of 0 or less.
    int GetResources(int type, const uint8_t* ids, int count);

protected:
    // The number of resources asked for, which the response must hold.
    int m_count = 0;
};
