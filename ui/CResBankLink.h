#pragma once
// The resource bank the loading screen steps, as the game defines it. Declared
// here and defined by the game, as the toolkit's other links to the game are.
class CResBank;

class CResBankLink {
public:
    // The bank's state after a failed load.
    static constexpr int kStateFailed = 2;

    static void Create(CResBank* bank, int keySetId);
    static void HandleUpdate(CResBank* bank, int ms);
    static int GetState(const CResBank* bank);
    // 0-100.
    static int GetProgressPercent(const CResBank* bank);
};
