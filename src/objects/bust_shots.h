// The bust-shot table of the graphic objects.
#pragma once

namespace sf {

// Not built yet: these keep their callers correct until the bust-shot table lands.
void InitBustShotTable();
void LoadBustShotTable();
void FreeBustShotTable();
// 2 when "#BUSTSHOT_FILENAME=" is empty, 1 when the file exists, 0 with the name copied out.
int CheckBustShotFile(char* nameOut);

}  // namespace sf
