// The bust-shot table of the graphic objects.
#pragma once

namespace sf {

void InitBustShotTable();
void LoadBustShotTable();
void FreeBustShotTable();

}  // namespace sf
