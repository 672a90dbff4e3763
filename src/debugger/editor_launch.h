// The developer's editor and tools started on the game's files. Not built yet: these keep their
// callers correct until the editor launch lands.
#pragma once

namespace sf {

// Opens the scene's source at the line in the developer's editor.
void OpenSceneSourceInEditor(int scene, int line);
// Starts the developer's program on the file.
void RunProgramOnFile(const char* program, const char* file);

}  // namespace sf
