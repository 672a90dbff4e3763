// The bust-shot table of the graphic objects.
#pragma once

namespace sf {

// Not built yet: these keep their callers correct until the bust-shot table lands.
void InitBustShotTable();
void LoadBustShotTable();
void FreeBustShotTable();

}  // namespace sf
