#pragma once
// A text model: a piece of one-byte text bound to a bitmap font, drawn by the 2D
// renderer as one object. The renderer reads only the fields below; building a
// model from parameters and streams belongs to its implementation.
#include <stdint.h>

#include "graphics/device/ICGraphics.h"
#include "platform/core/CClass.h"

class CGraphicFont;
class CInputStream;
class CStrWChar;

class ICRenderText2d : public CClass {
public:
    static constexpr uint32_t kClassId = CStringToKey("ICRenderText2d", 0);

    enum Flags : uint16_t {
        Flag_FontSet = 0x0001,
        Flag_SystemFont = 0x0002,
        Flag_Software = 0x0020,
        Flag_Hardware = 0x0040,
        Flag_Reference = 0x0800,
        Flag_Initialized = 0x8000,
    };

    struct Param {
        uint32_t id;
        uintptr_t value;

        // One line of the parameter's dump, between prefix and suffix.
        CStrWChar ToString(const char* prefix, const char* suffix) const;
    };

    struct Description {
        ICGraphics::Abstraction abstraction;
        CGraphicFont* pFont;
        const char* pModel;
        uint32_t modelMimeKey;
        uint16_t modelLength;

        CStrWChar ToString(const char* prefix, const char* suffix) const;
    };

    // Debug hooks; nothing creates the debug object (GetInstance gives null).
    class IDebug;

    ICRenderText2d() : CClass(kClassId) {}
    ~ICRenderText2d() override {}
    ICRenderText2d(const ICRenderText2d&) = delete;
    ICRenderText2d& operator=(const ICRenderText2d&) = delete;

    virtual ICGraphics::Abstraction GetAbstraction() = 0;
    virtual int Load(CInputStream& stream, unsigned int mimeKey) = 0;
    virtual int Initialize(const Param* params) = 0;
    virtual void Destroy() = 0;
    // Fills the description from the fields: 1 when an abstraction flag is set,
    // else 0 (the abstraction is then left alone).
    virtual int GetDescription(Description& out);

    // A new text model (a hardware one, whatever was asked); null without memory.
    static ICRenderText2d* CreateInstance(ICGraphics::Abstraction abstraction);

    uint16_t m_flags = Flag_Hardware;
    // Characters of the model.
    uint16_t m_length = 0;
    uint32_t m_mimeKey = 0;
    // Owned unless Flag_Reference.
    const char* m_pModel = nullptr;
    // Not owned.
    CGraphicFont* m_pFont = nullptr;
};
