// Writing large static records without touching pages that already hold the value: an unwritten
// page of the program's initial image, or a zero page never written, costs nothing until a write
// copies or allocates it.
#pragma once

#include <cstddef>
#include <cstring>
#include <type_traits>

namespace sf {

// Gives a plain record the value of `fresh`, writing it only when some byte differs.
template <typename Record>
void AssignIfChanged(Record& record, const Record& fresh) {
  static_assert(std::is_trivially_copyable_v<Record>);
  if (std::memcmp(&record, &fresh, sizeof(Record)) != 0) record = fresh;
}

// Empties a record whose assignment does more than copy bytes (a vector freeing its memory, a
// flag marking its owner) only when some byte differs from `empty`, a static constant whose
// padding is zero as the initial image's is.
template <typename Record>
void ClearIfChanged(Record& record, const Record& empty) {
  if (std::memcmp(static_cast<const void*>(&record), &empty, sizeof(Record)) != 0) {
    record = Record{};
  }
}

// The same for a value that compares with ==, field by field where padding may differ.
template <typename Value>
void SetIfChanged(Value& field, const Value& value) {
  if (!(field == value)) field = value;
}

// Gives every element of an array the value, writing only those that differ.
template <typename Value, std::size_t N>
void FillIfChanged(Value (&array)[N], const Value& value) {
  for (Value& element : array) SetIfChanged(element, value);
}

}  // namespace sf
