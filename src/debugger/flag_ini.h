// The developer's flag names file.
#pragma once

namespace sf {

// Not built yet: these keep their callers correct until the flag names file lands.
void ResetFlagIni();
void LoadFlagIni();
void FreeFlagIni();
// The title "flag.ini" gives flag window n (0 to 19), or null without one.
const char* FlagWindowTitle(int window);

}  // namespace sf
