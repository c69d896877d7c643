/*
 * Drains a damaged record stream and turns floats into the integers the records store.
 */
#include "game/data/RecordStream.h"

namespace RecordStream {

void Abandon(JDataInputStream& in) {
    unsigned char scratch[256];
    while (in.available() > 0) {
        const int n = in.available() < static_cast<int>(sizeof scratch) ? in.available()
                                                                         : static_cast<int>(sizeof scratch);
        in.read(scratch, static_cast<unsigned>(n));
    }
}

int32_t FloatToStored(float value) {
    const float scaled = value * 4096.0f;
    if (!(scaled == scaled)) return 0;
    // 2147483647.0f rounds up to 2^31, so both limits are tested before a cast that would be
    // undefined outside the int range; 1.5 gives 6144.
    if (scaled >= 2147483647.0f) return INT32_MAX;
    if (scaled <= -2147483648.0f) return INT32_MIN;
    return static_cast<int32_t>(scaled);
}

}  // namespace RecordStream
