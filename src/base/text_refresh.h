// A change to how texts look (a font setting, a rerendered frame) asks the next system frame
// step to render every message text again; that step takes the request.
#pragma once

namespace sf {

void RequestTextRefresh();
// 1 once when a refresh was asked for since the last call.
int TakeTextRefreshRequest();

}  // namespace sf
