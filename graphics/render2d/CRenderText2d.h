#pragma once
// The text model: a piece of one-byte text bound to a bitmap font, either a
// caller's string clipped to an offset and span (a reference, not owned) or an
// owned copy built from a source stream.
#include <cstdarg>
#include <cstdint>

#include "graphics/render2d/ICRenderText2d.h"
#include "platform/core/CSingleton.h"

class CRenderText2d : public ICRenderText2d {
public:
    // Parameter ids of Initialize's list, ended by ParamId_End.
    enum ParamId : uint32_t {
        ParamId_End = 0,
        ParamId_Font = 1,
        ParamId_ReferenceText = 2,
        ParamId_ReferenceMimeKey = 3,
        ParamId_SourceStream = 4,
        ParamId_SourceMimeKey = 5,
        // A pointer to a va_list.
        ParamId_SourceVAList = 6,
        ParamId_Offset = 7,
        ParamId_Span = 8,
    };

    // Model keys: a byte string, and the 16-bit units that every model built from a
    // stream carries.
    static constexpr uint32_t kMimeChar = 0x00025E62;
    static constexpr uint32_t kMimeWChar = 0x02515E62;
    // String objects and UTF-8 text.
    static constexpr uint32_t kMimeStrWChar = 0x43735EB4;
    static constexpr uint32_t kMimeStrChar = 0x64365E6E;
    static constexpr uint32_t kMimeTextPlain = 0xF686AADC;

    static constexpr uint32_t kMaxSpan = 0xFFFF;
    // Characters of the working buffers, terminator included.
    static constexpr unsigned kBufferSize = 2048;

    class Debug;

    CRenderText2d();
    ~CRenderText2d() override;

    ICGraphics::Abstraction GetAbstraction() override;
    // Text models are not loaded from resources: always 0.
    int Load(CInputStream& stream, unsigned int mimeKey) override;
    // 1, or 0 after destroying the object.
    int Initialize(const Param* params) override;
    void Destroy() override;

    // There are no system fonts.
    int CreateUninitializedSurface() { return 0; }
    int AssocSystemFont() { return 0; }

    // strlen + 1 of the text, -1 for an unknown key.
    static int GetSizeOfModel(const void* model, unsigned int key);
    // The text's strlen, with offset and span clipped to it; an unknown key zeroes both.
    static unsigned ClipOffsetAndSpan(const void* model, unsigned int key, unsigned int& offset, unsigned short& span);
    // An owned model from the stream, or null. The argument list is accepted for
    // the interface's sake: stream text is never used as a format.
    static void CreateModelWStr(char** model, CInputStream& stream, unsigned int key, unsigned int offset,
                                unsigned int span, va_list* args);
    static void CreateModelStr(char** model, CInputStream& stream, unsigned int key, unsigned int offset,
                               unsigned int span, va_list* args);
};

// Debug hooks that do nothing; nothing creates the debug object.
class ICRenderText2d::IDebug {
public:
    enum State : uint32_t { State_None = 0 };

    virtual ~IDebug() {}
    virtual void Bind(ICRenderText2d* text) = 0;
    virtual void PushText() = 0;
    virtual void PopText() = 0;
    virtual void SetState(State state, unsigned char value) = 0;
    virtual void PushState(State state) = 0;
    virtual void PopState(State state) = 0;
    virtual void LogParams(unsigned int level, const Param* params) = 0;
    virtual void LogDescription(unsigned int level) = 0;
    virtual void LogMessage(unsigned int level, const char* format, ...) = 0;
    virtual void LogMessage(unsigned int level, const char* format, va_list args) = 0;

    // Always null.
    static IDebug* GetInstance() { return nullptr; }
};

class CRenderText2d::Debug : public ICRenderText2d::IDebug, public CSingleton {
public:
    static constexpr uint32_t kClassId = 0x38BD7E7B;

    Debug() : CSingleton(kClassId) {}
    ~Debug() override {}

    void Bind(ICRenderText2d*) override {}
    void PushText() override {}
    void PopText() override {}
    void SetState(State, unsigned char) override {}
    void PushState(State) override {}
    void PopState(State) override {}
    void LogParams(unsigned int, const Param*) override {}
    void LogDescription(unsigned int) override {}
    void LogMessage(unsigned int, const char*, ...) override {}
    void LogMessage(unsigned int, const char*, va_list) override {}

    static void TextInitProlog() {}
    static void TextInitEpilog() {}

    uint8_t m_state[84] = {};
};
