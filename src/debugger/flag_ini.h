// The developer's flag names file.
#pragma once

namespace sf {

// Not built yet: these keep their callers correct until the flag names file lands.
void ResetFlagIni();
void LoadFlagIni();
void FreeFlagIni();

}  // namespace sf
