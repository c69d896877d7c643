#pragma once
// The scene the root node runs in place of the menu shell until the shell
// exists: the demo 3D world with its turning camera and the hunt's animals in it,
// one species after another with its name (until the hunt exists), the test
// screen (the test picture and text in each font) over it, and the small stand-in
// menu. It plays the pack's music loop while the music switch is on.
#include "game/CStandInAnimals.h"
#include "ui/CNode.h"

class CStandInMenu;
class CTestScreen;

class CStandInScene : public CNode {
public:
    // The pack's music loop.
    static constexpr uint32_t kMusicLoop = 0x09000BBAu;

    CStandInScene() {}
    ~CStandInScene() override;

    int Start() override;
    void Stop() override;
    int HandleEvent(uint32_t id, uintptr_t param1, uintptr_t param2) override;
    int HandleUpdate(int elapsedMs) override;
    int HandleRender() override;

    CStandInMenu* GetMenu() const { return m_pMenu; }
    const CStandInAnimals& GetAnimals() const { return m_animals; }

private:
    void Free();

    // Made on the first update and the first render, once the pack and the 2D
    // renderer are up.
    CStandInMenu* m_pMenu = nullptr;
    CTestScreen* m_pTestScreen = nullptr;
    CStandInAnimals m_animals;
    uint32_t m_musicId = 0;
};
