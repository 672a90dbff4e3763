// The developer's flag names file.
#pragma once

namespace sf {

void ResetFlagIni();
void LoadFlagIni();
void FreeFlagIni();

}  // namespace sf
