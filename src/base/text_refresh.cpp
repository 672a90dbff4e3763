/*
 * Holds one pending flag, so several requests made before a take collapse into one.
 */
#include "base/text_refresh.h"

namespace sf {

namespace {
int refreshRequest = 0;
}  // namespace

void RequestTextRefresh() { refreshRequest = 1; }

int TakeTextRefreshRequest() {
  const int request = refreshRequest;
  refreshRequest = 0;
  return request;
}

}  // namespace sf
