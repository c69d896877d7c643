#pragma once
// The scene the root node runs in place of the menu shell until the shell
// exists: the demo 3D world with its turning camera and the hunt's animals in it,
// one species after another with its name, the test screen (the test picture and
// text in each font) over it, and the small stand-in menu. It plays the pack's
// music loop while the music switch is on. The menu's hunt item runs a quick-game
// round in its place, in silence; at the round's end the menu is back.
#include "game/CStandInAnimals.h"
#include "ui/CNode.h"

class CStandInHunt;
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
    // The round that runs now; null in the menu.
    CStandInHunt* GetHunt() const { return m_pHunt; }
    const CStandInAnimals& GetAnimals() const { return m_animals; }

private:
    void Free();
    void StartMusic();
    void StopMusic();
    void StartHunt();
    void EndHunt();

    // Made on the first update and the first render, once the pack and the 2D
    // renderer are up.
    CStandInMenu* m_pMenu = nullptr;
    CTestScreen* m_pTestScreen = nullptr;
    CStandInHunt* m_pHunt = nullptr;
    CStandInAnimals m_animals;
    uint32_t m_musicId = 0;
};
