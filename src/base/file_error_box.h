// The box that tells the player a data file is missing or damaged, and the report around it.
#pragma once

namespace sf {

// Outside debug mode at most this many file-error boxes are shown in one run.
constexpr int kFileErrorBoxLimit = 6;

// Boxes shown this run; never reset. Loaders that make the same limit test themselves count
// their boxes here too.
extern int FileErrorBoxCount;

// Shows the text the caller formatted into the SharedTextBuffer in a box owned by the main
// window, captioned "ファイルエラー", with an OK button. Outside debug mode nothing is shown once
// kFileErrorBoxLimit boxes were. Returns 1 when a box was shown, 0 when not.
int ShowFileErrorBox();

// Reports an error of a data file whose text the caller formatted into the SharedTextBuffer: in
// debug mode the text goes to the debug message log under the headline "■FileErr" with the
// interpreter's scene and line, followed by the error beep; then the file-error box shows it.
void ReportFileError();

}  // namespace sf
