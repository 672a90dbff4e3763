/*
 * Loads libX11 and opens the display; if either fails, the display stays null and the root window
 * is 0.
 */
#include "support/x_client.h"

namespace sf::test {

XClient::XClient() {
  library_ = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
  const auto open = Function<void* (*)(const char*)>("XOpenDisplay");
  if (open != nullptr) display_ = open(nullptr);
}

XClient::~XClient() {
  const auto close = Function<int (*)(void*)>("XCloseDisplay");
  // The connection closes first, since the closing function lives in the library.
  if (display_ != nullptr && close != nullptr) close(display_);
  if (library_ != nullptr) dlclose(library_);
}

unsigned long XClient::RootWindow() const {
  const auto root = Function<unsigned long (*)(void*)>("XDefaultRootWindow");
  return display_ != nullptr && root != nullptr ? root(display_) : 0;
}

}  // namespace sf::test
