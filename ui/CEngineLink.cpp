#include "ui/CEngineLink.h"

#include "engine3d/host/CVelmor.h"

int CEngineLink::sm_clearCount = 0;

namespace {

// graphics3d_clearBuffers in the Graphics3D family's interface table.
const int kGraphics3DClearBuffersSlot = 16;

typedef int32_t (*TClearBuffers)(SkvHandle* graphics3D);

}  // namespace

void CEngineLink::ClearEngineBuffers() {
    ++sm_clearCount;
    // Only an engine the wrapper already started can hold GL objects, so the
    // wrapper is looked up, not created for the occasion.
    CSingleton* found = CSingleton::GetFromSingletonTable(CVelmor::kSingletonKey);
    CVelmorGraphics3D* g3d = found ? static_cast<CVelmor*>(found)->GetGraphics3D() : nullptr;
    SkvHandle* handle = g3d ? g3d->GetHandle() : nullptr;
    if (!handle || !handle->table || !handle->table[kGraphics3DClearBuffersSlot]) return;
    // The engine creates its textures and buffer objects again on next use; the
    // result code has nothing to tell here.
    reinterpret_cast<TClearBuffers>(handle->table[kGraphics3DClearBuffersSlot])(handle);
}
