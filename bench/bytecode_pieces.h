// Bytecode pieces for the interpreter benchmarks, written out from the encoding (the benchmarks
// do not link the test fixtures).
#pragma once

#include <cstdint>
#include <string>

namespace bench {

// "$" 0xFF and the value, little-endian.
inline std::string Lit(int32_t value) {
  std::string bytes = "$\xFF";
  for (int shift = 0; shift < 32; shift += 8) bytes += static_cast<char>(value >> shift & 0xFF);
  return bytes;
}
// "$" bank "[" index "]".
inline std::string Var(int bank, int32_t index) {
  return "$" + std::string(1, static_cast<char>(bank)) + "[" + Lit(index) + "]";
}
// "\" code.
inline std::string Op(int code) { return {'\\', static_cast<char>(code)}; }

}  // namespace bench
