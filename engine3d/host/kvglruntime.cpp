/*
 * Answers the engine's queries about the GL context, packs separate vertex arrays into one
 * interleaved buffer, forwards buffer-object calls to GL, and lets the engine render into one of
 * its images through a framework surface. The vertex packer works out its layout on every call, so
 * a call with a null destination yields the size and layout and a second call writes the data. For
 * rendering, bind hangs a heap record on the image, rebind reuses it, and release reads the pixels
 * back, restores the earlier surface and frees the record. Rebind and release return 0 while the
 * image's binding field is null.
 */
#include "engine3d/host/kvglruntime.h"

#include <GLES/gl.h>

#include <cstring>

#include "engine3d/host/CVelmor.h"
#include "engine3d/host/kvstdlib.h"
#include "graphics/device/ICGraphics.h"
#include "graphics/device/ICRenderSurface.h"
#include "platform/android/kavjni_globals.h"
#include "platform/core/np_memory.h"

namespace {

// What vlmGLBindImage keeps in the image between bind and release.
struct SImageBinding {
  ICRenderSurface* surface;
  // Target that was current before the bind; null when there was none, and release then has
  // nothing to restore.
  ICRenderSurface* previous;
};

constexpr int32_t kMaxTextureSize = 1024;
constexpr int32_t kFormatRGB = 99;
constexpr int32_t kFormatRGBA = 100;

// Floats and 16.16 values both take four bytes, so one size serves the source stride and the
// packed attribute. The 0 for other kinds also tells the packer to leave the set out.
int32_t texCoordBytes(int32_t kind) {
  switch (kind) {
    case VLM_KIND_FLOAT2:
    case VLM_KIND_FIXED2: return 8;
    case VLM_KIND_FLOAT3:
    case VLM_KIND_FIXED3: return 12;
    default: return 0;
  }
}

int32_t texCoordComponents(int32_t kind) { return texCoordBytes(kind) / 4; }

// Puts the attribute at the running offset and moves the offset past it, so the order of the calls
// is the order in the vertex.
void place(vlmVBOAttribute& attribute, int32_t& offset, int32_t bytes, int32_t type) {
  attribute.offset = offset;
  attribute.type = type;
  offset += bytes;
}

// Positions and normals: three components, 16-bit or byte, as floats unscaled.
void copyVector(const void* source, int32_t kind, int32_t vertex, float* out) {
  // The copy through memcpy needs no alignment of the source. Vertex 2 starts at byte 12 here, and
  // at byte 6 in the byte form below.
  if (kind == VLM_KIND_SHORT3) {
    int16_t v[3];
    std::memcpy(v, static_cast<const uint8_t*>(source) + 6 * vertex, 6);
    for (int i = 0; i < 3; ++i) out[i] = static_cast<float>(v[i]);
  } else {
    const int8_t* v = static_cast<const int8_t*>(source) + 3 * vertex;
    for (int i = 0; i < 3; ++i) out[i] = static_cast<float>(v[i]);
  }
}

void copyTexCoords(const void* source, int32_t kind, int32_t vertex, float* out) {
  const int32_t n = texCoordComponents(kind);
  const uint8_t* p = static_cast<const uint8_t*>(source) + 4 * n * vertex;
  if (kind == VLM_KIND_FLOAT2 || kind == VLM_KIND_FLOAT3) {
    std::memcpy(out, p, 4 * n);
    return;
  }
  for (int32_t i = 0; i < n; ++i) {
    int32_t fixed;
    std::memcpy(&fixed, p + 4 * i, 4);
    // 16.16 to float: 0x00018000 is 98304, and 98304 / 65536 gives 1.5.
    out[i] = static_cast<float>(fixed) * (1.0f / 65536.0f);
  }
}

ICRenderSurface* currentTarget() {
  ICGraphics* device = ICGraphics::GetInstance();
  return device ? device->GetTargetSurface() : nullptr;
}

}  // namespace

extern "C" {

// This program keeps no GL state of its own between engine start and end.
void vlmGLRuntimePrepare(void) {}
void vlmGLRuntimeCleanup(void) {}

int vlmGLShareContext(void) { return 1; }
vlmStretchBlitFn vlmGetGLStretchBlit(void) { return nullptr; }
int vlmGLUnpalettizeImage2D(void) { return 0; }
int vlmGLCanDeleteImage2DData(void) { return 0; }

void vlmGetGLMaxViewportDims(int32_t* outPair) {
  if (!outPair) return;
  outPair[0] = 1024;
  outPair[1] = 1024;
}

int32_t vlmGetGLMaxTextureSize(void) { return kMaxTextureSize; }

int vlmGLSupportVBO(void) {
  vlmDbgPrintf("vlmGLSupportVBO: %s", "TRUE");
  return 1;
}

int32_t vlmGetGLSubmeshPacking(void) {
  // The packing follows the device's ATITC texture support flag.
  const bool stitch = KAVJNI_ATITC_COMPRESSION_SUPPORTED != 0;
  vlmDbgPrintf("vlmGetGLSubmeshPacking: %s", stitch ? "STITCH" : "UNSTRIP");
  return stitch ? VLM_PACKING_STITCH : VLM_PACKING_UNSTRIP;
}

vlmPopulateVBOFn vlmGetGLPopulateVBO(void) { return &vlmPopulateVBO_CM_V3F_N3F_T23F_C4UB; }

int32_t vlmPopulateVBO_CM_V3F_N3F_T23F_C4UB(const vlmVertexData* data, void* destination, vlmVBOFormat* layout) {
  vlmVBOAttribute* attributes[5] = {&layout->position, &layout->normal, &layout->color, &layout->texCoord0,
                                    &layout->texCoord1};
  // Offset -1 marks an attribute as absent; the write loop below tests it, so values left from an
  // earlier use of the layout must go first.
  for (vlmVBOAttribute* a : attributes) {
    a->offset = -1;
    a->stride = 0;
    a->type = 0;
  }
  int32_t size = 0;
  // Example: positions, normals, a two-component set 0 and colours land at 0, 12, 24 and 32, which
  // makes a 36-byte vertex.
  if (data->positionKind != VLM_KIND_ABSENT) place(layout->position, size, 12, GL_FLOAT);
  if (data->normalKind != VLM_KIND_ABSENT) place(layout->normal, size, 12, GL_FLOAT);
  if (texCoordBytes(data->texCoord0Kind)) place(layout->texCoord0, size, texCoordBytes(data->texCoord0Kind), GL_FLOAT);
  if (texCoordBytes(data->texCoord1Kind)) place(layout->texCoord1, size, texCoordBytes(data->texCoord1Kind), GL_FLOAT);
  // Colour is placed last and takes four bytes even for an RGB source, so the vertex size stays a
  // multiple of four.
  if (data->colorKind != VLM_KIND_ABSENT) place(layout->color, size, 4, GL_UNSIGNED_BYTE);
  // The stride is the whole vertex size, known only once all attributes are placed.
  for (vlmVBOAttribute* a : attributes)
    if (a->offset >= 0) a->stride = size;

  const int32_t total = size * data->vertexCount;
  // Size query: the layout is complete by now and no source array has been read.
  if (!destination) return total;

  uint8_t* out = static_cast<uint8_t*>(destination);
  const uint32_t alpha = static_cast<uint32_t>(data->alpha);
  for (int32_t v = 0; v < data->vertexCount; ++v, out += size) {
    float f[3];
    if (layout->position.offset >= 0) {
      copyVector(data->positions, data->positionKind, v, f);
      std::memcpy(out + layout->position.offset, f, 12);
    }
    if (layout->normal.offset >= 0) {
      copyVector(data->normals, data->normalKind, v, f);
      std::memcpy(out + layout->normal.offset, f, 12);
    }
    if (layout->texCoord0.offset >= 0) {
      copyTexCoords(data->texCoords0, data->texCoord0Kind, v, f);
      std::memcpy(out + layout->texCoord0.offset, f, texCoordBytes(data->texCoord0Kind));
    }
    if (layout->texCoord1.offset >= 0) {
      copyTexCoords(data->texCoords1, data->texCoord1Kind, v, f);
      std::memcpy(out + layout->texCoord1.offset, f, texCoordBytes(data->texCoord1Kind));
    }
    if (layout->color.offset >= 0) {
      const bool rgb = data->colorKind == VLM_KIND_RGB;
      const uint8_t* c = static_cast<const uint8_t*>(data->colors) + (rgb ? 3 : 4) * v;
      uint8_t* d = out + layout->color.offset;
      d[0] = c[0];
      d[1] = c[1];
      d[2] = c[2];
      const uint32_t source = rgb ? 255u : c[3];
      // Scales by the 16.16 alpha and rounds to nearest: alpha 0x8000 with source 255 gives
      // (8355840 + 32768) >> 16 = 128, and alpha 0x10000 keeps 255.
      d[3] = static_cast<uint8_t>((alpha * source + 0x8000u) >> 16);
    }
  }
  return total;
}

void glBindBufferKORVANTE(unsigned int target, unsigned int buffer) { glBindBuffer(target, buffer); }
void glBufferDataKORVANTE(unsigned int target, ptrdiff_t size, const void* data, unsigned int usage) {
  glBufferData(target, size, data, usage);
}
void glBufferSubDataKORVANTE(unsigned int target, ptrdiff_t offset, ptrdiff_t size, const void* data) {
  glBufferSubData(target, offset, size, data);
}
void glDeleteBuffersKORVANTE(int n, const unsigned int* buffers) { glDeleteBuffers(n, buffers); }
void glGenBuffersKORVANTE(int n, unsigned int* buffers) { glGenBuffers(n, buffers); }

int vlmGLBindImage(vlmImage* image) {
  if (!image) return 0;
  // Allocated before the surface is looked up, so the failure path below must free it; the image
  // is not touched until both have succeeded.
  SImageBinding* binding = static_cast<SImageBinding*>(np_malloc(sizeof(SImageBinding)));
  if (!binding) return 0;
  CVelmor* velmor = CVelmor::GetInstance();
  CVelmorGraphics3D* g3d = velmor ? velmor->GetGraphics3D() : nullptr;
  ICRenderSurface* surface = g3d ? g3d->GetMutableSurface(image) : nullptr;
  if (!surface) {
    np_free(binding);
    return 0;
  }
  binding->surface = surface;
  // Must be read before Bind() below, or the image's own surface would be recorded as the previous
  // one.
  binding->previous = currentTarget();
  image->binding = binding;
  surface->Bind();
  return 1;
}

int vlmGLRebindImage(vlmImage* image) {
  SImageBinding* binding = image ? static_cast<SImageBinding*>(image->binding) : nullptr;
  if (!binding || !binding->surface) return 0;
  binding->surface->Bind();
  return 1;
}

int vlmGLReleaseImage(vlmImage* image) {
  // Makes the image's surface current again, since glReadPixels reads from the current target, and
  // turns away an image that has no binding.
  if (!vlmGLRebindImage(image)) return 0;
  SImageBinding* binding = static_cast<SImageBinding*>(image->binding);
  const int32_t w = image->width;
  const int32_t h = image->height;
  int result = 0;
  // Computed in 64 bits because large sides overflow 32: 32768 x 16384 x 4 is exactly 2^31. The
  // allocator takes an int, hence the upper bound below.
  const int64_t bytes = static_cast<int64_t>(w) * h * 4;
  uint8_t* block = (w > 0 && h > 0 && bytes <= 0x7FFFFFFF) ? static_cast<uint8_t*>(np_malloc(static_cast<int>(bytes))) : nullptr;
  if (block) {
    // The row arithmetic below expects w * 4 bytes per row without padding; an alignment of 8
    // would stretch a 3-pixel row from 12 bytes to 16.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, block);
    const int32_t bpp = image->format == kFormatRGBA ? 4 : 3;
    // With no pixel pointer or another format nothing is copied, yet the release still counts as
    // successful.
    if (image->pixels && (image->format == kFormatRGB || image->format == kFormatRGBA)) {
      // GL's rows run bottom-up: its last row is the image's first.
      for (int32_t row = 0; row < h; ++row) {
        const uint8_t* src = block + static_cast<size_t>(h - 1 - row) * w * 4;
        uint8_t* dst = image->pixels + static_cast<size_t>(row) * w * bpp;
        // For RGB images bpp is 3, which drops the alpha byte of each pixel read.
        for (int32_t x = 0; x < w; ++x) std::memcpy(dst + x * bpp, src + x * 4, bpp);
      }
    }
    np_free(block);
    result = 1;
  }
  // Runs even when the read-back block could not be had: the result is then 0, but the binding is
  // gone all the same.
  if (binding->previous) binding->previous->Bind();
  np_free(binding);
  // A later rebind or release now returns 0 instead of using the freed record.
  image->binding = nullptr;
  return result;
}
}
