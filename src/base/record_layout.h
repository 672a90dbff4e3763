// Layout checks for records whose bytes a file or save format fixes: each member must sit at its
// stored offset with its stored size, so a compiler or a careless edit cannot move a field.
#pragma once

#include <cstddef>

#define SF_REGION(record, member, offset, size)                                           \
  static_assert(offsetof(record, member) == (offset) && sizeof(record::member) == (size), \
                #record "::" #member " is not at its stored offset")
