// GameexeConfig: the whole configuration read from "gameexe.ini", one record per key family.
// The defaults are set before the file is read; every key is parsed straight into its field, so
// a key given twice keeps its last value and one never given keeps its default.
#pragma once

#include <memory>

#include "base/untouched_pages.h"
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

// Gives a plain record its defaults, comparing it with their image in the program's read-only
// data and writing it only when it differs: a record that still holds its initial image (as at
// every start) keeps its pages unwritten.
template <typename Record>
void GameexeRestoreDefaults(Record& record) {
  static constexpr Record kDefaults{};
  AssignIfChanged(record, kDefaults);
}

}  // namespace sf
