// Writing large static records without touching pages that already hold the value: an unwritten
// page of the program's initial image, or a zero page never written, costs nothing until a write
// copies or allocates it.
#pragma once

#include <cstring>
#include <type_traits>

namespace sf {

// Gives a plain record the value of `fresh`, writing it only when some byte differs.
template <typename Record>
void AssignIfChanged(Record& record, const Record& fresh) {
  static_assert(std::is_trivially_copyable_v<Record>);
  if (std::memcmp(&record, &fresh, sizeof(Record)) != 0) record = fresh;
}

}  // namespace sf
