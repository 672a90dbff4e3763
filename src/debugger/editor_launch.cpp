#include "debugger/editor_launch.h"

namespace sf {

void OpenSceneSourceInEditor(int, int) {}           // Stand-in: the editor launch
void RunProgramOnFile(const char*, const char*) {}  // Stand-in: the editor launch

}  // namespace sf
