// The developer's editor and tools started on the game's files: a scene's source opened at a line
// in the editor the debug settings name, with the command line its file name calls for, and a
// program started on one file. Every start is an argument vector for the platform's launcher,
// never a shell: a path is one argument whatever it holds.
#pragma once

#include <string>
#include <vector>

#include "base/memory.h"

namespace sf {

// Opens the ORG folder's "Seen%04d.org" of the scene at the line in the editor. While the folder
// or the editor is missing the debug settings dialog opens first, and one more try follows.
void OpenSceneSourceInEditor(int scene, int line);
// Starts the editor on the file at the line, as the editor's file name asks.
void EditerProc(const char* editorPath, const char* file, int line);
// Starts the program from its folder with the file as its one argument: 1 started, 0 not, -1 for
// a program path without a folder.
int RunProgramOnFile(const char* program, const char* file);
// Starts folder's programName with the arguments, each handed over whole, in currentFolder: 1
// started, 0 not.
int StartProgram(const char* programName, const std::vector<std::string>& arguments,
                 const char* folder, const char* currentFolder);

// The program file's product version into a new block of result: programs here carry no version
// resource, so 0 and nothing read.
int ReadProductVersion(const char* file, MemBlock& result);

}  // namespace sf
