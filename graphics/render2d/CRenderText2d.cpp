/*
 * Binds a font to one text, which is either a pointer into memory the caller keeps or a private
 * copy decoded from a stream. Initialize walks a parameter list, then clips the referenced text to
 * an offset and span, or passes the stream to CreateModelWStr, which picks one of three readers by
 * mime key. Every reader ends in zero-terminated one-byte characters. The flag word records
 * whether the text is borrowed, and Destroy depends on it to decide what to free. Initialize
 * starts with Destroy and calls it again on failure, so a failed call leaves no font or text
 * behind.
 */
#include "graphics/render2d/CRenderText2d.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "graphics/render2d/CGraphicFont.h"
#include "platform/io/CInputStream.h"
#include "platform/text/CStrChar.h"
#include "platform/text/CStrWChar.h"
#include "platform/text/CUtf.h"

namespace {

// The bits that outlive Destroy: an emptied object still knows its abstraction and can be
// initialized again.
constexpr uint16_t kAbstractionFlags = ICRenderText2d::Flag_Software | ICRenderText2d::Flag_Hardware;

// A null prefix adds nothing, but a null suffix becomes one space, so items joined without a
// suffix stay apart and the result ends in a space.
void Append(CStrWChar& out, const char* prefix, const char* item, const char* suffix) {
    if (prefix) out.Concatenate(prefix);
    out.Concatenate(item);
    out.Concatenate(suffix ? suffix : " ");
}

// The character data behind a model of a known key, or null.
const char* TextOf(const void* model, unsigned int key) {
    // All the known keys lead to one-byte characters, the wide ones included, which is why callers
    // can use strlen on the result. An unknown key gives null just as a null model does.
    if (!model) return nullptr;
    switch (key) {
    case CRenderText2d::kMimeChar:
    case CRenderText2d::kMimeWChar:
    case CRenderText2d::kMimeTextPlain: return static_cast<const char*>(model);
    case CRenderText2d::kMimeStrWChar: return static_cast<const CStrWChar*>(model)->GetBuffer();
    case CRenderText2d::kMimeStrChar: return static_cast<const CStrChar*>(model)->GetBuffer();
    default: return nullptr;
    }
}

// The block comes from np_malloc and passes to the caller, who must release it with np_free. An
// empty text still yields a one-byte block, so null means that the allocation failed, not that the
// text is empty.
char* CopyText(const char* text, unsigned length) {
    char* model = static_cast<char*>(np_malloc(static_cast<int>(length + 1)));
    if (!model) return nullptr;
    np_memcpy(model, text, length);
    model[length] = 0;
    return model;
}

unsigned Min(unsigned a, unsigned b) { return a < b ? a : b; }

// Bytes: the stream text ends at the span or at its last byte, which the
// stream's own terminator takes.
char* ModelFromBytes(CInputStream& stream, unsigned offset, unsigned span) {
    stream.Skip(offset);
    if (stream.HasError()) return nullptr;
    const unsigned available = stream.Available();
    // Without this test the subtraction below would wrap to a huge length. With 6 bytes left and a
    // span of 10, the length becomes 5.
    if (available == 0) return nullptr;
    unsigned length = Min(span, available - 1);
    // Longer texts are cut to the working buffer rather than written past it.
    length = Min(length, CRenderText2d::kBufferSize - 1);
    char buffer[CRenderText2d::kBufferSize];
    stream.Read(reinterpret_cast<unsigned char*>(buffer), length);
    if (stream.HasError()) return nullptr;
    buffer[length] = 0;
    // Measuring the buffer again cuts the copy at the first zero byte inside the span.
    return CopyText(buffer, static_cast<unsigned>(strlen(buffer)));
}

// 16-bit units in the stream's byte order; characters are one byte, so each unit
// keeps its low 8 bits, as decoded UTF-8 does.
char* ModelFromUnits(CInputStream& stream, unsigned offset, unsigned span) {
    // Offsets count 16-bit units, so the skip doubles them; a larger value would overflow 32 bits
    // and land at the wrong place.
    if (offset > 0x7FFFFFFFu) return nullptr;
    stream.Skip(2 * offset);
    if (stream.HasError()) return nullptr;
    const unsigned available = stream.Available();
    if (available == 0) return nullptr;
    // The span and its terminator, or what the stream holds but its last unit.
    unsigned length = (static_cast<uint64_t>(span) + 1) * 2 <= available ? span : (available - 1) / 2;
    length = Min(length, CRenderText2d::kBufferSize - 1);
    char buffer[CRenderText2d::kBufferSize];
    unsigned n = 0;
    for (; n < length; ++n) {
        const uint16_t unit = stream.ReadUInt16();
        // A zero unit ends the text early. A read error does too, but the units read before it are
        // kept, whereas the byte reader drops the whole text on an error.
        if (stream.HasError() || unit == 0) break;
        buffer[n] = static_cast<char>(unit & 0xFF);
    }
    buffer[n] = 0;
    return CopyText(buffer, n);
}

// Offset and span count decoded characters here, not bytes, so the rest of the stream is read and
// decoded before either is applied.
char* ModelFromUtf8(CInputStream& stream, unsigned offset, unsigned span) {
    const unsigned available = stream.Available();
    if (available == 0) return nullptr;
    unsigned char* bytes = static_cast<unsigned char*>(np_malloc(static_cast<int>(available)));
    if (!bytes) return nullptr;
    stream.Read(bytes, available);
    char text[CRenderText2d::kBufferSize];
    text[0] = 0;
    if (!stream.HasError()) CUtf::Utf8ToWcs(bytes, available, text, sizeof text);
    np_free(bytes);
    // The count includes the terminator, so an offset right at the end is accepted and gives an
    // empty model. For "hello" n is 6: offset 5 gives an empty text, offset 6 gives null, and
    // offset 2 with span 10 is cut to 4 and copies "llo".
    const unsigned n = static_cast<unsigned>(strlen(text)) + 1;
    if (offset >= n) return nullptr;
    if (span > n - offset) span = n - offset;
    if (span == 0) return nullptr;
    return CopyText(text + offset, static_cast<unsigned>(strnlen(text + offset, span)));
}

}  // namespace

// The interface.

ICRenderText2d* ICRenderText2d::CreateInstance(ICGraphics::Abstraction) { return new CRenderText2d(); }

// The font and model are handed out as the object's own pointers, so they are of no use after the
// next Destroy or Initialize. The software bit wins if both are set; with neither, the result is 0
// and the abstraction in out is left as it was.
int ICRenderText2d::GetDescription(Description& out) {
    int result = 0;
    if (m_flags & Flag_Software) {
        out.abstraction = ICGraphics::Software;
        result = 1;
    } else if (m_flags & Flag_Hardware) {
        out.abstraction = ICGraphics::Hardware;
        result = 1;
    }
    out.pFont = m_pFont;
    out.pModel = m_pModel;
    out.modelMimeKey = m_mimeKey;
    out.modelLength = m_length;
    return result;
}

// Numbers carry a literal 0 before their padded digits, so a span of 12 prints as "Span:00012".
// For an unknown id the id itself is printed, not its value.
CStrWChar ICRenderText2d::Param::ToString(const char* prefix, const char* suffix) const {
    char item[128];
    const uint32_t v32 = static_cast<uint32_t>(value);
    switch (id) {
    case CRenderText2d::ParamId_End: snprintf(item, sizeof item, "Unknown:0x%.8x", v32); break;
    case CRenderText2d::ParamId_Font: snprintf(item, sizeof item, "PointerToFont:0x%.8" PRIxPTR, value); break;
    case CRenderText2d::ParamId_ReferenceText:
        snprintf(item, sizeof item, "PointerToReferenceText:0x%.8" PRIxPTR, value);
        break;
    case CRenderText2d::ParamId_ReferenceMimeKey: snprintf(item, sizeof item, "MimeKeyOfReferenceText:0x%.8x", v32); break;
    case CRenderText2d::ParamId_SourceStream:
        snprintf(item, sizeof item, "PointerToSourceFormatStream:0x%.8" PRIxPTR, value);
        break;
    case CRenderText2d::ParamId_SourceMimeKey:
        snprintf(item, sizeof item, "MimeKeyOfSourceFormatStream:0x%.8x", v32);
        break;
    case CRenderText2d::ParamId_SourceVAList:
        snprintf(item, sizeof item, "PointerToSourceVAList:0x%.8" PRIxPTR, value);
        break;
    case CRenderText2d::ParamId_Offset: snprintf(item, sizeof item, "Offset:0%.8i", static_cast<int>(v32)); break;
    case CRenderText2d::ParamId_Span: snprintf(item, sizeof item, "Span:0%.4i", static_cast<int>(v32)); break;
    default:
        snprintf(item, sizeof item, "Unknown ParamId:0x%.8x (either of additional profile or invalid)", id);
        break;
    }
    CStrWChar out;
    Append(out, prefix, item, suffix);
    return out;
}

CStrWChar ICRenderText2d::Description::ToString(const char* prefix, const char* suffix) const {
    CStrWChar out;
    char item[128];
    if (abstraction == ICGraphics::Hardware) Append(out, prefix, "Abstraction:Hardware", suffix);
    if (abstraction == ICGraphics::Software) Append(out, prefix, "Abstraction:Software", suffix);
    snprintf(item, sizeof item, "Font:0x%.8" PRIxPTR, reinterpret_cast<uintptr_t>(pFont));
    Append(out, prefix, item, suffix);
    snprintf(item, sizeof item, "Model:0x%.8" PRIxPTR, reinterpret_cast<uintptr_t>(pModel));
    Append(out, prefix, item, suffix);
    snprintf(item, sizeof item, "Model Mime Key:0x%.8x", modelMimeKey);
    Append(out, prefix, item, suffix);
    snprintf(item, sizeof item, "Model Length:0%.4i", static_cast<int>(modelLength));
    Append(out, prefix, item, suffix);
    return out;
}

// The model.

CRenderText2d::CRenderText2d() { m_flags = Flag_Hardware; }

CRenderText2d::~CRenderText2d() { Destroy(); }

ICGraphics::Abstraction CRenderText2d::GetAbstraction() {
    if (m_flags & Flag_Software) return ICGraphics::Software;
    if (m_flags & Flag_Hardware) return ICGraphics::Hardware;
    return ICGraphics::Abstraction_None;
}

int CRenderText2d::Load(CInputStream&, unsigned int) { return 0; }

void CRenderText2d::Destroy() {
    // The flag has to be tested before the mask below clears it; otherwise borrowed text would be
    // freed. The font is only forgotten, not released.
    if (!(m_flags & Flag_Reference)) np_free(m_pModel);
    m_pModel = nullptr;
    m_length = 0;
    m_mimeKey = 0;
    m_pFont = nullptr;
    m_flags &= kAbstractionFlags;
}

// Counts the terminator: "abc" gives 4 and an empty text 1, so -1 stands only for a null model or
// an unknown key.
int CRenderText2d::GetSizeOfModel(const void* model, unsigned int key) {
    const char* text = TextOf(model, key);
    if (!text) return -1;
    return static_cast<int>(strlen(text)) + 1;
}

// Narrows offset and span in place but returns the length of the whole text. For "hello", offset 3
// with span 10 leaves span 2 and returns 5; offset 6 sets both to 0 and still returns 5.
unsigned CRenderText2d::ClipOffsetAndSpan(const void* model, unsigned int key, unsigned int& offset,
                                          unsigned short& span) {
    const char* text = TextOf(model, key);
    if (!text) {
        offset = 0;
        span = 0;
        return 0;
    }
    const unsigned n = static_cast<unsigned>(strlen(text));
    if (n < offset) {
        offset = 0;
        span = 0;
    } else if (span > n - offset) {
        span = static_cast<unsigned short>(n - offset);
    }
    return n;
}

void CRenderText2d::CreateModelWStr(char** model, CInputStream& stream, unsigned int key, unsigned int offset,
                                    unsigned int span, va_list*) {
    // With an argument list the stream text was once the format of a printf:
    // text from the pack or a caller's stream must never steer the formatter, so
    // it is taken literally.
    *model = nullptr;
    // The result is already null at this point, so a zero span, an unknown key and a failed reader
    // all look the same to the caller. A non-null result belongs to the caller.
    if (span == 0) return;
    switch (key) {
    case kMimeChar: *model = ModelFromBytes(stream, offset, span); break;
    case kMimeWChar: *model = ModelFromUnits(stream, offset, span); break;
    case kMimeTextPlain: *model = ModelFromUtf8(stream, offset, span); break;
    default: break;
    }
}

void CRenderText2d::CreateModelStr(char** model, CInputStream& stream, unsigned int key, unsigned int offset,
                                   unsigned int span, va_list* args) {
    // Characters are one byte, so the narrow model is the wide one.
    CreateModelWStr(model, stream, key, offset, span, args);
}

int CRenderText2d::Initialize(const Param* params) {
    unsigned int offset = 0;
    // A list without a span entry asks for as much text after the offset as this limit allows.
    unsigned int span = kMaxSpan;
    Destroy();

    CGraphicFont* font = nullptr;
    const char* referenceText = nullptr;
    uint32_t referenceKey = 0;
    bool haveReferenceKey = false;
    CInputStream* source = nullptr;
    uint32_t sourceKey = 0;
    bool haveSourceKey = false;
    va_list* args = nullptr;
    bool refused = false;
    for (const Param* p = params; p && p->id != ParamId_End; ++p) {
        switch (p->id) {
        case ParamId_Font: font = reinterpret_cast<CGraphicFont*>(p->value); break;
        case ParamId_ReferenceText: referenceText = reinterpret_cast<const char*>(p->value); break;
        case ParamId_ReferenceMimeKey:
            // Conflicts are only noted, and the refusal comes after the loop. Each check sees just
            // the entries already read, so the order of the list matters; a repeated key is
            // refused as well.
            if (haveReferenceKey || source || haveSourceKey || args) refused = true;
            referenceKey = static_cast<uint32_t>(p->value);
            haveReferenceKey = true;
            break;
        case ParamId_SourceStream: source = reinterpret_cast<CInputStream*>(p->value); break;
        case ParamId_SourceMimeKey:
            if (haveSourceKey || referenceText || haveReferenceKey) refused = true;
            sourceKey = static_cast<uint32_t>(p->value);
            haveSourceKey = true;
            break;
        case ParamId_SourceVAList:
            if (args || referenceText || haveReferenceKey) refused = true;
            args = reinterpret_cast<va_list*>(p->value);
            break;
        case ParamId_Offset: offset = static_cast<unsigned int>(p->value); break;
        case ParamId_Span:
            // The comparison uses the full parameter value, before the cast could cut a large one
            // down to something that passes.
            if (p->value > kMaxSpan) refused = true;
            else span = static_cast<unsigned int>(p->value);
            break;
        default: break;
        }
    }

    // A null or empty list ends here too, because it leaves the font null. The class id check
    // rejects an object of another kind.
    if (!font || font->GetClassId() != CGraphicFont::kClassId) {
        Destroy();
        return 0;
    }
    m_pFont = font;
    m_flags |= Flag_FontSet;
    if (refused) {
        Destroy();
        return 0;
    }

    if (referenceText) {
        if (referenceKey != kMimeChar && referenceKey != kMimeWChar) {
            Destroy();
            return 0;
        }
        unsigned short clippedSpan = static_cast<unsigned short>(span);
        ClipOffsetAndSpan(referenceText, referenceKey, offset, clippedSpan);
        // The model points into the caller's text, which must outlive this object or its next
        // Destroy. It is not cut at the span: "hello world" with offset 6 and span 3 points at
        // "world" with length 3, so readers must go by the length. A span clipped to 0 leaves the
        // model null, and initialization still succeeds.
        if (clippedSpan != 0) m_pModel = referenceText + offset;
        m_length = clippedSpan;
        m_mimeKey = referenceKey;
        m_flags |= Flag_Reference;
    } else if (source) {
        if (!haveSourceKey) {
            Destroy();
            return 0;
        }
        char* model = nullptr;
        CreateModelWStr(&model, *source, sourceKey, offset, span, args);
        // A stream that yields no model is not a failure: the object ends up initialized with a
        // null model and length 0.
        if (model) {
            const size_t length = strlen(model);
            m_length = static_cast<uint16_t>(length > kMaxSpan ? kMaxSpan : length);
            m_pModel = model;
        }
        // Whatever the source key was, the stored copy is now one-byte text, so the key describes
        // the copy and not the stream.
        m_mimeKey = kMimeWChar;
    } else {
        Destroy();
        return 0;
    }

    if ((m_flags & Flag_SystemFont) && !AssocSystemFont()) {
        Destroy();
        return 0;
    }
    m_flags |= Flag_Initialized;
    return 1;
}
