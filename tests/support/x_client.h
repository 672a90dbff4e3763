// A connection of the test's own to the X display ($DISPLAY), through libX11 taken at run time,
// so that the tests need none of its headers.
#pragma once

#include <dlfcn.h>

namespace sf::test {

class XClient {
 public:
  XClient();
  ~XClient();
  XClient(const XClient&) = delete;
  XClient& operator=(const XClient&) = delete;

  bool Ready() const { return display_ != nullptr; }
  void* Display() const { return display_; }
  unsigned long RootWindow() const;
  // libX11's function of that name as Fn; null when it has none.
  template <typename Fn>
  Fn Function(const char* name) const {
    return library_ != nullptr ? reinterpret_cast<Fn>(dlsym(library_, name)) : nullptr;
  }

 private:
  void* library_ = nullptr;
  void* display_ = nullptr;
};

}  // namespace sf::test
