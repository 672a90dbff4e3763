#include "audio/system_se.h"

#include "audio/sound_files.h"
#include "base/folders.h"
#include "base/sjis_string.h"
#include "config/gameexe_config.h"

namespace sf {

// Stand-in: system sound playback, with the sound back ends.
int PlaySystemSe(int) { return 0; }

int CheckSeFile(char* nameOut, int n) {
  if (n < 0 || n >= kSystemSeCount) return 2;
  const char* registered = Gameexe.tables.systemSe[n].name;
  char name[kPathSize];
  StrCopy(name, registered, kPathSize);
  const int found = FindSoundFile(name);
  if (found >= 0) return 1;
  if (found != -1) return 2;
  if (nameOut != nullptr) StrCopy(nameOut, registered, kPathSize);
  return 0;
}

}  // namespace sf
