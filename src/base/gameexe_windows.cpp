/*
 * The three parsers for windows, frames and system buttons return 1 unconditionally; the caller's
 * error flag and out position keep their values.
 */
#include "base/gameexe_windows.h"

#include "base/gameexe_config.h"
#include "base/gameexe_reader.h"

namespace sf {

int GameexeParseMsgWinKeys(const char*, platform::MessageBoxOwner, int*, const char**) { return 1; }

int GameexeParseWakuKeys(const char*, platform::MessageBoxOwner, int*, const char**) { return 1; }

int GameexeParseSysBtnKeys(const char*, platform::MessageBoxOwner, int*, const char**) { return 1; }

}  // namespace sf
