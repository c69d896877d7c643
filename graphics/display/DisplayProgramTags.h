#pragma once
// Command tags of the operations a display program records.
#include <cstdint>

enum : uint32_t {
    DPTag_SetColor = 0x93E08C5F,
    DPTag_SetBlendArg = 0x9B25D779,
    DPTag_Enable = 0xDC7991B1,
    DPTag_Disable = 0xC6FB25F8,
    DPTag_PushState = 0xBB855BF6,
    DPTag_PopState = 0xA9B130F8,
    DPTag_SetClip = 0xD13E0BBD,
    DPTag_LoadIdentity = 0xE0E5C6AC,
    DPTag_Translate = 0xD9C4DBF2,
    DPTag_Scale = 0xBDD149F4,
    DPTag_Rotate = 0xDD09C331,
    DPTag_LoadTransform = 0xFA5B810F,
    DPTag_MultiplyTransform = 0xE2E99E40,
    DPTag_PushTransform = 0xFA4633CF,
    DPTag_PopTransform = 0xD54821FB,
    // Ends a command component.
    DPTag_End = 0xBCA5EF3B,
};
