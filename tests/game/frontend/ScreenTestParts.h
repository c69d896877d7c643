#pragma once
// What the tests of the progression, options, set-up and main-menu screens share
// over the front-end stage: tuning texts as pack resources, the main
// configuration with a threshold on every level, a screen's widgets by class, and
// presses on a widget as the player makes them.
#include "FrontendStage.h"

#include "game/data/ConfigReader.h"
#include "game/frontend/CRK_ButtonWidget.h"
#include "game/frontend/CRK_WidgetScreen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace screen_test {

using frontend_test::FrontendStage;

// A tuning text ("KEY = value" lines) as the data resource the reader takes.
inline std::string ConfigResource(uint32_t id, const std::string& text) {
    static const char kDigits[] = "0123456789ABCDEF";
    std::string hex;
    for (unsigned char c : text) {
        hex += kDigits[c >> 4];
        hex += kDigits[c & 15];
    }
    return "resource " + frontend_test::Hex32(id) + " CBinary hex=" + hex + "\n";
}

// The main configuration: level n (1-16, table order) needs 1000 x n points.
inline std::string MainConfig() {
    static const char* const kLocations[] = {"AMERICAN_MIDWEST", "NORTHERN_EUROPE", "WESTERN_RUSSIA", "MEXICO"};
    static const char kLevels[] = {'R', 'S', 'V', 'M'};
    std::string text;
    for (int i = 0; i < 16; ++i)
        text += std::string("POINTS_TO_UNLOCK_") + kLocations[i / 4] + "_" + kLevels[i % 4] + " = " +
                std::to_string(1000 * (i + 1)) + "\n";
    return ConfigResource(ConfigReader::kMainConfigResourceId, text);
}

// A sound that never ends, as nothing mixes in a test.
inline std::string Sound(uint32_t resourceId) {
    return "resource " + frontend_test::Hex32(resourceId) + " audio/basic hex=" + std::string(512, '1') + "\n";
}

// The widgets of a screen's list of one class, in list order.
template <class T>
std::vector<T*> WidgetsOf(const CRK_WidgetScreen& screen, uint32_t classId = T::kClassId) {
    std::vector<T*> out;
    for (int i = 0; i < screen.getWidgetCount(); ++i)
        if (screen.getWidget(i) && screen.getWidget(i)->GetClassId() == classId)
            out.push_back(static_cast<T*>(screen.getWidget(i)));
    return out;
}

inline void Open(CRK_WidgetScreen& screen) {
    ASSERT_EQ(screen.Start(), 0);
    screen.Activate();
}

inline void Close(CRK_WidgetScreen& screen) {
    screen.Deactivate();
    screen.Stop();
}

inline CRectangle ClipOf(CWidget& widget) {
    CRectangle r;
    widget.GetClipRect(r);
    return r;
}

// A point on a button's text: a few pixels in from the side it is aligned to.
inline uintptr_t OnText(CRK_ButtonWidget& button) {
    const CRectangle r = ClipOf(button);
    const int x = (button.GetAlignment() & ALIGN_RIGHT) ? r.x + r.width - 6 : r.x + 6;
    return FrontendStage::At(x, r.y + r.height / 2);
}

// A press on the widget (its centre unless a point is given), then the pass that
// delivers what it answered.
inline void Press(FrontendStage& stage, CNode& screen, CWidget& widget, uintptr_t at = 0) {
    screen.HandleEvent(EVENT_POINTER_PRESSED, 0, at ? at : FrontendStage::Centre(widget));
    stage.executor.Pass();
}

inline void Key(FrontendStage& stage, CNode& screen, uint32_t id) {
    screen.HandleEvent(id, 0, 0);
    stage.executor.Pass();
}

// The colour at the middle of the widget's clip rectangle after the last draw.
inline uint32_t MiddleColour(FrontendStage& stage, CWidget& widget) {
    const CRectangle r = ClipOf(widget);
    return stage.Pixel(r.x + r.width / 2, r.y + r.height / 2);
}

}  // namespace screen_test

