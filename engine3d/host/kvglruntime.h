// The GL runtime hooks of the host: what the engine's renderer, GL buffer manager
// and images ask about the OpenGL ES context, the buffer-object forwards, the
// vertex interleaver, and rendering into an engine image through a framework
// render surface.
#pragma once

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// An engine image that is to receive rendering; filled by Graphics3D. The pixel
// pointer also names the image's render surface (the mutable-surface cache's key).
typedef struct vlmImage {
  int32_t width;
  int32_t height;
  int32_t format;  // 99 RGB, 100 RGBA
  int32_t reserved;
  uint8_t* pixels;
  void* binding;   // the host's binding record; null while unbound
} vlmImage;

// Attribute kinds of a vertex-data request.
enum {
  VLM_KIND_ABSENT = 0,
  VLM_KIND_BYTE3 = 1,       // positions and normals: signed bytes
  VLM_KIND_RGB = 2,         // colours: R, G, B bytes
  VLM_KIND_RGBA = 3,        // colours: R, G, B, A bytes
  VLM_KIND_SHORT3 = 4,      // positions and normals: signed 16-bit
  VLM_KIND_FLOAT2 = 5,      // texture coordinates
  VLM_KIND_FLOAT3 = 6,
  VLM_KIND_FIXED2 = 7,      // 16.16 texture coordinates
  VLM_KIND_FIXED3 = 8,
};

// The vertex-data request of the GL buffer manager. The data slots are
// pointer-sized.
typedef struct vlmVertexData {
  int32_t vertexCount;
  int32_t positionKind;
  const void* positions;
  int32_t normalKind;
  const void* normals;
  int32_t colorKind;
  const void* colors;
  int32_t alpha;  // 16.16 fraction
  int32_t texCoord0Kind;
  const void* texCoords0;
  int32_t texCoord1Kind;
  const void* texCoords1;
} vlmVertexData;

// One attribute of an interleaved buffer object: byte offset (-1 absent), stride,
// GL component type.
typedef struct vlmVBOAttribute {
  int32_t offset;
  int32_t stride;
  int32_t type;
} vlmVBOAttribute;

// In the order position, normal, colour, texture set 0, texture set 1.
typedef struct vlmVBOFormat {
  vlmVBOAttribute position;
  vlmVBOAttribute normal;
  vlmVBOAttribute color;
  vlmVBOAttribute texCoord0;
  vlmVBOAttribute texCoord1;
} vlmVBOFormat;

typedef int32_t (*vlmPopulateVBOFn)(const vlmVertexData* data, void* destination, vlmVBOFormat* layout);
typedef void (*vlmStretchBlitFn)(void);

enum { VLM_PACKING_UNSTRIP = 1, VLM_PACKING_STITCH = 2 };

void vlmGLRuntimePrepare(void);
void vlmGLRuntimeCleanup(void);
int vlmGLShareContext(void);
vlmStretchBlitFn vlmGetGLStretchBlit(void);
int vlmGLUnpalettizeImage2D(void);
int vlmGLCanDeleteImage2DData(void);
void vlmGetGLMaxViewportDims(int32_t* outPair);
int32_t vlmGetGLMaxTextureSize(void);
int vlmGLSupportVBO(void);
int32_t vlmGetGLSubmeshPacking(void);
vlmPopulateVBOFn vlmGetGLPopulateVBO(void);
int32_t vlmPopulateVBO_CM_V3F_N3F_T23F_C4UB(const vlmVertexData* data, void* destination, vlmVBOFormat* layout);

// Buffer objects: each forwards to the OpenGL ES 1.1 function of the same name.
void glBindBufferKORVANTE(unsigned int target, unsigned int buffer);
void glBufferDataKORVANTE(unsigned int target, ptrdiff_t size, const void* data, unsigned int usage);
void glBufferSubDataKORVANTE(unsigned int target, ptrdiff_t offset, ptrdiff_t size, const void* data);
void glDeleteBuffersKORVANTE(int n, const unsigned int* buffers);
void glGenBuffersKORVANTE(int n, unsigned int* buffers);

// Rendering into an engine image. 1/0.
int vlmGLBindImage(vlmImage* image);
int vlmGLRebindImage(vlmImage* image);
int vlmGLReleaseImage(vlmImage* image);

#ifdef __cplusplus
}
#endif
