#include "platform/core/CSingleton.h"

#include "platform/core/CApp.h"
#include "platform/core/CApplet.h"
#include "platform/core/CHash.h"

namespace {

CHash* SingletonTable() { return CApplet::m_pApp ? CApplet::m_pApp->m_pSingletonTable : nullptr; }

}  // namespace

CSingleton::CSingleton(uint32_t key) : CClass(key) {
    if (CHash* table = SingletonTable()) table->Insert(key, this);
}

CSingleton::~CSingleton() {
    // Only this object's own entry: another object entered under the same key
    // stays in the table.
    if (CHash* table = SingletonTable()) table->Remove(m_classId, this);
}

CSingleton* CSingleton::GetFromSingletonTable(uint32_t key) {
    CHash* table = SingletonTable();
    if (!table) return nullptr;
    void* value = nullptr;
    if (!table->Find(key, &value)) return nullptr;
    return static_cast<CSingleton*>(value);
}
