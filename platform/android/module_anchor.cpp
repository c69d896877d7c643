// libgame.so is the whole of game_app and game_core linked in; this unit only
// gives the shared target a source of its own.
