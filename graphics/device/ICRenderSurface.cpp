/*
 * Turns surface parameters and descriptions into readable text. Both ToString methods write items
 * of the form name:value into a fixed local buffer where a value must be formatted, and join them
 * through Append, which puts the caller's prefix and suffix around each one. The small helpers
 * supply a fallback text for formats and transforms that have no name.
 */
#include "graphics/device/ICRenderSurface.h"

#include <inttypes.h>
#include <stdio.h>

namespace {

const char* const kInvalidFormat = "!!! invalid/unsupported format (NULL) !!!";

// Tests the low byte only, the same way Initialize reads booleans: 0x100 gives false.
const char* Bool(uintptr_t value) { return (value & 0xFF) ? "true" : "false"; }

const char* FormatName(uint32_t format) {
    const char* name = CRSBFrag::GetFormatStr(format);
    // The fallback keeps a null pointer from reaching the %s conversions of the callers.
    return name ? name : kInvalidFormat;
}

const char* TransformName(uintptr_t value) {
    // Indexed by SourceImageStreamTransform, so the order must follow that enum: value 3 gives
    // Transpose, and 7 or more gives the fallback text.
    static const char* const kNames[] = {
        "HorizontalFlip",
        "VerticalFlip",
        "HorizontalAndVerticalFlip",
        "Transpose",
        "TransposeFollowedByHorizontalFlip",
        "TransposeFollowedByVerticalFlip",
        "TransposeFollowedByHorizontalAndVerticalFlip",
    };
    return value < sizeof kNames / sizeof kNames[0] ? kNames[value] : "!!! invalid/unsupported transform (NULL) !!!";
}

// prefix, item, suffix (a null suffix is one blank).
void Append(CStrWChar& out, const char* prefix, const char* item, const char* suffix) {
    // With a null prefix and a null suffix, Width:64 is added as Width:64 and one blank, which
    // keeps successive items apart.
    if (prefix) out.Concatenate(prefix);
    out.Concatenate(item);
    out.Concatenate(suffix ? suffix : " ");
}

}  // namespace

// Reports failure without touching the stream, so a class that does not override it cannot be
// saved.
int ICRenderSurface::Save(COutputStream&, unsigned int) { return 0; }

CStrWChar ICRenderSurface::Param::ToString(const char* prefix, const char* suffix) const {
    // snprintf cuts longer text to 255 characters and a terminator, so a long format name cannot
    // overrun the buffer.
    char item[256];
    // The %x conversions expect an unsigned int, while value is as wide as a pointer. The entries
    // that carry pointers print value itself.
    const uint32_t v32 = static_cast<uint32_t>(value);
    switch (id) {
        case Param_End: snprintf(item, sizeof item, "Unknown:0x%.8x", v32); break;
        // Sizes use the low 16 bits, so 0x10040 prints as 64 and the result is never negative.
        case Param_Width: snprintf(item, sizeof item, "Width:%i", static_cast<int>(value & 0xFFFF)); break;
        case Param_Height: snprintf(item, sizeof item, "Height:%i", static_cast<int>(value & 0xFFFF)); break;
        case Param_FullScreen: snprintf(item, sizeof item, "FullScreen:%s", Bool(value)); break;
        case Param_Lockable: snprintf(item, sizeof item, "Lockable:%s", Bool(value)); break;
        case Param_MipMappable: snprintf(item, sizeof item, "MipMappable:%s", Bool(value)); break;
        case Param_ColorBufferFormat: snprintf(item, sizeof item, "ColorBufferFormat:%s", FormatName(v32)); break;
        case Param_DepthBufferFormat: snprintf(item, sizeof item, "DepthBufferFormat:%s", FormatName(v32)); break;
        case Param_StencilBufferFormat:
            snprintf(item, sizeof item, "StencilBufferFormat:%s", FormatName(v32));
            break;
        case Param_ColorKey: snprintf(item, sizeof item, "ColorKey:0x%.8x", v32); break;
        case Param_MaintainPossiblePalettization:
            snprintf(item, sizeof item, "MaintainPossiblePalettization:%s", Bool(value));
            break;
        // PRIxPTR matches the width of uintptr_t on 32-bit and 64-bit builds. The .8 is a minimum
        // number of digits, so longer addresses are not cut.
        case Param_PointerToPalette: snprintf(item, sizeof item, "PointerToPalette:0x%.8" PRIxPTR, value); break;
        case Param_PointerToReferenceImage:
            snprintf(item, sizeof item, "PointerToReferenceImage:0x%.8" PRIxPTR, value);
            break;
        case Param_MimeKeyOfReferenceImage: snprintf(item, sizeof item, "MimeKeyOfReferenceImage:0x%.8x", v32); break;
        case Param_PointerToSourceImageStream:
            snprintf(item, sizeof item, "PointerToSourceImageStream:0x%.8" PRIxPTR, value);
            break;
        case Param_MimeKeyOfSourceImageStream:
            snprintf(item, sizeof item, "MimeKeyOfSourceImageStream:0x%.8x", v32);
            break;
        case Param_MaintainHighDegreeOfSourceImageStreamColorInfo:
            snprintf(item, sizeof item, "MaintainHighDegreeOfSourceImageStreamColorInfo:%s", Bool(value));
            break;
        case Param_SourceImageStreamTransform:
            // Gets the full value rather than v32, so set upper bits lead to the fallback text
            // instead of a wrong name.
            snprintf(item, sizeof item, "SourceImageStreamTransform:%s", TransformName(value));
            break;
        default:
            snprintf(item, sizeof item, "Unknown ParamId:0x%.8x (either of additional profile or invalid)", v32);
            break;
    }
    CStrWChar out;
    Append(out, prefix, item, suffix);
    return out;
}

CStrWChar ICRenderSurface::Description::ToString(const char* prefix, const char* suffix) const {
    CStrWChar out;
    char item[256];
    // Abstraction_None matches neither test and adds no item at all.
    if (abstraction == ICGraphics::Hardware) Append(out, prefix, "Abstraction:Hardware", suffix);
    if (abstraction == ICGraphics::Software) Append(out, prefix, "Abstraction:Software", suffix);
    // Any type other than Type_Window is printed as off-screen.
    Append(out, prefix, type == Type_Window ? "Type:Window" : "Type:OffScreen", suffix);
    static const char* const kTargetability[] = {
        "Targetability:Not Targetable",
        "Targetability:Targetable By Software Renderer",
        "Targetability:Targetable By Hardware Renderer",
        "Targetability:Targetable By Software And Hardware Renderers",
    };
    // The table follows the Targetability enum. The bound keeps an unexpected value from reading
    // past the table; the item is then left out.
    if (targetability < 4) Append(out, prefix, kTargetability[targetability], suffix);
    static const char* const kSwapEffect[] = {
        "Swap Effect:None",
        "Swap Effect:Copy And Discard",
        "Swap Effect:Copy And Retain",
        "Swap Effect:True Swap And Discard",
        "Swap Effect:True Swap And Retain",
    };
    // Same scheme as above, in the order of the SwapEffect enum: 3 gives True Swap And Discard.
    if (swapEffect < 5) Append(out, prefix, kSwapEffect[swapEffect], suffix);
    // The field is an unsigned 16-bit number, so the 0xFFFF that FillDescription stores for an
    // unknown surface prints as 65535.
    snprintf(item, sizeof item, "Width:%i", static_cast<int>(width));
    Append(out, prefix, item, suffix);
    snprintf(item, sizeof item, "Height:%i", static_cast<int>(height));
    Append(out, prefix, item, suffix);
    Append(out, prefix, lockable ? "Lockable:true" : "Lockable:false", suffix);
    Append(out, prefix, locked ? "Locked:true" : "Locked:false", suffix);
    Append(out, prefix, mipMappable ? "Mip-Mappable:true" : "Mip-Mappable:false", suffix);
    Append(out, prefix, colorBufferSupport ? "Color Buffer Support:true" : "Color Buffer Support:false", suffix);
    Append(out, prefix, depthBufferSupport ? "Depth Buffer Support:true" : "Depth Buffer Support:false", suffix);
    Append(out, prefix, stencilBufferSupport ? "Stencil Buffer Support:true" : "Stencil Buffer Support:false",
           suffix);
    snprintf(item, sizeof item, "Color Buffer Format:%s", FormatName(colorBufferFormat));
    Append(out, prefix, item, suffix);
    snprintf(item, sizeof item, "Depth Buffer Format:%s", FormatName(depthBufferFormat));
    Append(out, prefix, item, suffix);
    snprintf(item, sizeof item, "Stencil Buffer Format:%s", FormatName(stencilBufferFormat));
    Append(out, prefix, item, suffix);
    // Only the address is printed; neither the palette nor the reference image below is read, and
    // null pointers print as zeros.
    snprintf(item, sizeof item, "Palette:0x%.8" PRIxPTR, reinterpret_cast<uintptr_t>(pPalette));
    Append(out, prefix, item, suffix);
    snprintf(item, sizeof item, "Ref Image:0x%.8" PRIxPTR, reinterpret_cast<uintptr_t>(pReferenceImage));
    Append(out, prefix, item, suffix);
    return out;
}
