// Compiles a readable scene source into a scene pack, so that a game folder's scenes (the demo's,
// a fixture's) can be written and changed as text. tools/scene_pack.cpp is its command line.
//
// One statement a line; "#" outside a quoted text starts a comment, blank lines are skipped.
//   scene N                  starts scene N (0 to 9999); the statements below are its bytecode
//   entry N                  entry point N (0 to 99) is here; a scene without one starts at its top
//   label NAME               names this place for goto and gosub in the same scene
//   set VAR OP VALUE         OP is = += -= *= /= %=; VALUE an integer, a VAR or RESULT (the
//                            result register, where commands leave their answer)
//   goto NAME                jumps to a label
//   if VAR OP VALUE goto NAME   jumps when the comparison holds; OP is == != < <= > >=
//   gosub NAME               calls a label; "return" comes back after the gosub
//   return
//   wait MS                  waits MS milliseconds
//   keywait                  waits for a key or a click
//   title "TEXT"             sets the game's subtitle (shown in the window title)
//   text "TEXT"              prints TEXT in the current message window (window 0 unless the
//                            scene chooses another); a speaker name in 【】 at its start goes
//                            where the window shows names
//   br                       breaks the window's line
//   pause                    waits for a click with the key-wait cursor; the next text starts a
//                            new page
//   choice VAR [button SET]  a text choice in the choice window ("#DEFAULT_SEL_WINDOW"), or with
//     "ITEM"                 "button" a button choice of "#SELBTN." set SET: a line of "ITEM"
//   end                      text for each item, then "end"; VAR receives the chosen item's
//                            number (0 for the first)
//   cmd T:M:OP[:OVERLOAD[:COUNT]] ARG...   any command by type, module, opcode and overload
//                            (default 0); an ARG is an integer, a VAR or a "TEXT"; the header
//                            counts the ARGs unless COUNT is given (commands that read their
//                            arguments in groups count the groups)
// A VAR is an integer bank letter and index: A[0], B[12], ... Z[5]. TEXT is UTF-8 in the source
// and Shift-JIS in the pack; \" and \\ stand for a quote and a backslash. Each statement is
// preceded by a line marker with its source line, so that the debug log names the source line.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sf::test {

struct SceneSourceResult {
  std::vector<uint8_t> pack;  // the "Seen.txt" pack; empty on an error
  std::vector<int> scenes;    // the numbers of the scenes in it
  int errorLine = 0;          // the source line of the first error (0: the whole source)
  std::string error;          // what is wrong there, "" when compiled
};

SceneSourceResult CompileSceneSource(std::string_view source);

}  // namespace sf::test
