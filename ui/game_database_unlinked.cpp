#include "operations/game_database/game_database.h"

// Built while the game database is not part of the build: nothing matches.
int findGameRecord(const uint8_t*, GameRecord*) { return -1; }
