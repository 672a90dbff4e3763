// Feeds arbitrary text to the headless back end's input-script parser: it either gives events
// for polls from 1 on, or refuses the script and names the line.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/headless/headless.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<sf::platform::headless::ScriptedEvent> events;
  std::string error;
  if (sf::platform::headless::ParseInputScript(text, &events, &error)) {
    for (const auto& scripted : events) Check(scripted.poll >= 1);
  } else {
    Check(!error.empty());
  }
  return 0;
}
