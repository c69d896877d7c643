#pragma once
// The menu drawing tools: the frame art of the game's menus. The application
// makes them at start and releases them at exit; until the game's menus exist
// they hold no images.
#include "platform/core/CClass.h"

class CRK_MenuTools : public CClass {
public:
    static constexpr uint32_t kClassId = CStringToKey("CRK_MenuTools", 0);

    CRK_MenuTools() : CClass(kClassId) {}
    ~CRK_MenuTools() override { releaseResources(); }
    CRK_MenuTools(const CRK_MenuTools&) = delete;
    CRK_MenuTools& operator=(const CRK_MenuTools&) = delete;

    void loadResources() { m_loaded = true; }
    void releaseResources() { m_loaded = false; }
    bool IsLoaded() const { return m_loaded; }

private:
    bool m_loaded = false;
};
