/*
 * Loads a whole stream into one heap block held by the object, replacing what it held before.
 */
#include "platform/resource/CBinary.h"

#include "platform/io/CInputStream.h"
#include "platform/core/np_memory.h"

CBinary::CBinary() : CClass(kClassId), m_pData(nullptr), m_size(0), m_mimeKey(0) {}

CBinary::~CBinary() { Destroy(); }

void CBinary::Destroy() {
    np_free(m_pData);
    m_pData = nullptr;
    m_size = 0;
    m_mimeKey = 0;
}

int CBinary::Load(CInputStream& in, unsigned mimeKey) {
    Destroy();
    const unsigned size = in.Available();
    if (size == 0 || size > 0x7FFFFFFFu) return 0;
    // The block stays in a local until the read has succeeded, so a failure leaves the object
    // empty, as Destroy left it.
    unsigned char* data = static_cast<unsigned char*>(np_malloc(static_cast<int>(size)));
    if (!data) return 0;
    in.Read(data, size);
    if (in.HasError()) {
        np_free(data);
        return 0;
    }
    m_pData = data;
    m_size = size;
    m_mimeKey = mimeKey;
    return 1;
}
