// Feeds arbitrary bytes to the command-line readers: the switch parser, the quoted "/WORKPATH"
// value (its output always terminated inside its buffer) and the argument test and join.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "shell/command_line.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  const std::string line = text.c_str();  // as the program sees it: up to the first NUL

  sf::CommandLineSwitches switches;
  int windowStart = 0;
  sf::ParseCommandLine(line.c_str(), &switches, &windowStart);
  Check(windowStart == 0 || windowStart == 1);

  // Sized exactly, so AddressSanitizer sees a write past the value's buffer.
  std::vector<char> output(sf::kWorkPathSize, 'X');
  const char* end = sf::ParseQuotedPathValue(line.c_str(), output.data());
  Check(end >= line.c_str() && end <= line.c_str() + line.size());
  Check(std::memchr(output.data(), '\0', output.size()) != nullptr);

  // Each blank-separated word as an argument of its own.
  std::vector<std::string> words;
  for (size_t start = 0; start < line.size();) {
    size_t stop = line.find(' ', start);
    if (stop == std::string::npos) stop = line.size();
    if (stop > start) words.push_back(line.substr(start, stop - start));
    start = stop + 1;
  }
  std::vector<const char*> arguments;
  for (const std::string& word : words) {
    if (sf::IsCommandLineSwitch(word)) arguments.push_back(word.c_str());
  }
  const std::string joined = sf::JoinCommandLine(arguments);
  sf::ParseCommandLine(joined.c_str(), &switches, &windowStart);
  return 0;
}
