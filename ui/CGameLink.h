#pragma once
// The few things the toolkit reads of the game above it. Declared here and
// defined by the game, as the framework's other per-application hooks are.
class CGameLink {
public:
    // The screen size kept by the game-context singleton; false when there is none.
    static bool GetScreenSize(int& width, int& height);
    // Height of the menu tools' scroll image, which a vertical container adds to
    // its content height when it shows a slider; 0 when the tools have none.
    static int GetMenuToolImageHeight();
    // The score of the last hunt, kept by the game data.
    static int GetLastHuntScore();
};
