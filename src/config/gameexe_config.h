// GameexeConfig: the whole configuration read from "gameexe.ini", one record per key family.
// The defaults are set before the file is read; every key is parsed straight into its field, so
// a key given twice keeps its last value and one never given keeps its default.
#pragma once

#include <cstring>
#include <memory>
#include <type_traits>

#include "config/gameexe_choices.h"
#include "config/gameexe_defaults.h"
#include "config/gameexe_init_values.h"
#include "config/gameexe_program.h"
#include "config/gameexe_reader.h"
#include "config/gameexe_tables.h"
#include "config/gameexe_windows.h"

namespace sf {

struct GameexeConfig {
  GameexeEarlyConfig early;      // the early read (gameexe_reader.h)
  GameexeDebugConfig debug;      // the debug keys (gameexe_reader.h)
  GameexeProgramConfig program;  // gameexe_program.h
  GameexeWindowConfig windows;   // gameexe_windows.h
  GameexeChoiceConfig choices;   // gameexe_choices.h
  GameexeTableConfig tables;     // gameexe_tables.h
  GameexeInitConfig init;        // gameexe_init_values.h
  GameexeDerivedConfig derived;  // gameexe_defaults.h
};

extern GameexeConfig Gameexe;

// Gives a record of the configuration its defaults where it lies: the records are too large for
// a temporary on the stack.
template <typename Record>
void GameexeRebuild(Record& record) {
  std::destroy_at(&record);
  std::construct_at(&record);
}

// Gives a plain record the value of `fresh`, writing it only when some byte differs: a record
// that already holds it keeps its pages untouched (unwritten pages of the program's image are
// shared, and a write copies them).
template <typename Record>
void AssignIfChanged(Record& record, const Record& fresh) {
  static_assert(std::is_trivially_copyable_v<Record>);
  if (std::memcmp(&record, &fresh, sizeof(Record)) != 0) record = fresh;
}

}  // namespace sf
