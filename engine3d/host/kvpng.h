// The host's PNG hook: PNG data met by the scene loader becomes an engine Image2D.
#pragma once

#include <stdint.h>

#include "engine3d/runtime/CkvSystem.h"

#ifdef __cplusplus
extern "C" {
#endif

// The out handle is cleared first. 1 with a new Image2D handle (owned by the
// caller) for a decodable PNG; 1 without a handle for data that is no PNG or
// cannot be decoded; 0 when the engine refused the image.
int vlmPNGLoadBuffer(SkvSystem* system, int32_t length, const uint8_t* data, SkvHandle** outImage);

#ifdef __cplusplus
}
#endif
