#pragma once
// The host binding's screen globals for one physical size (its scale factors and
// the logical screen they give, and the offsets), put back when the test ends.
#include "platform/android/kavjni_globals.h"

class ScreenGlobals {
public:
    ScreenGlobals(int physicalWidth, int physicalHeight, int offsetX = 0, int offsetY = 0)
        : m_saved{__kavjni_real_width,       __kavjni_real_height,      __kavjni_upscale_factor_x,
                  __kavjni_upscale_factor_y, __kavjni_screen_offset_x, __kavjni_screen_offset_y} {
        const KavScreenScale scale = kavjni_computeScreenScale(physicalWidth, physicalHeight);
        __kavjni_real_width = physicalWidth;
        __kavjni_real_height = physicalHeight;
        __kavjni_upscale_factor_x = scale.upX;
        __kavjni_upscale_factor_y = scale.upY;
        __kavjni_screen_offset_x = offsetX;
        __kavjni_screen_offset_y = offsetY;
        logicalWidth = scale.logicalWidth;
        logicalHeight = scale.logicalHeight;
    }
    ~ScreenGlobals() {
        __kavjni_real_width = m_saved[0];
        __kavjni_real_height = m_saved[1];
        __kavjni_upscale_factor_x = m_saved[2];
        __kavjni_upscale_factor_y = m_saved[3];
        __kavjni_screen_offset_x = m_saved[4];
        __kavjni_screen_offset_y = m_saved[5];
    }
    ScreenGlobals(const ScreenGlobals&) = delete;
    ScreenGlobals& operator=(const ScreenGlobals&) = delete;

    int logicalWidth = 0;
    int logicalHeight = 0;

private:
    int m_saved[6];
};
