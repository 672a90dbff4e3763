// Bust shots: portraits assembled from a base, an eye and a mouth image. The table file named by
// "#BUSTSHOT_FILENAME=" lists the sets by name with their three images and where the eye and
// the mouth sit on the base, and a speaker matrix says which voices move which mouths. A
// bust-shot object blinks and moves its mouth with the voice.
#pragma once

#include <cstdint>

namespace sf {

struct ObjectRecord;
struct ObjectWork;

constexpr int kBustShotNameSize = 36;
constexpr int kBustShotMatrixSize = 64;

// One set of the table (sorted by name; names with upper-case ASCII letters).
struct BustShotRecord {
  char name[kBustShotNameSize];
  char baseName[kBustShotNameSize];
  char eyeName[kBustShotNameSize];
  int32_t eyeX, eyeY;
  char mouthName[kBustShotNameSize];
  int32_t mouthX, mouthY;
  int32_t speaker;  // the speaker matrix's row; -1 the mouth moves for every voice
};

// The sets, and the speaker matrix: row a set's speaker number, column the playing voice's
// character number, non-zero = that mouth moves. Only the rows and columns the file gave are
// consulted.
struct BustShotTableState {
  BustShotRecord* records;
  int count;
  uint8_t matrix[kBustShotMatrixSize][kBustShotMatrixSize];
  int rows, columns;
};
extern BustShotTableState BustShotTable;

// An empty table and the default matrix (each of the first 32 speakers moves with its own
// voice); the dimensions are left as they are.
void InitBustShotTable();
// At start-up after the configuration: the table file read from the DAT folder or its archive.
// A missing file shows the file-error box outside debug mode.
void LoadBustShotTable();
// Reads a table file's bytes; a file that does not begin with 10000, 10000 leaves it empty.
void ParseBustShotTable(const uint8_t* data, int size);
// Every set dropped (system release, before a load).
void FreeBustShotTable();
// 2 when "#BUSTSHOT_FILENAME=" is empty, 1 when the file exists, 0 with the name copied out.
int CheckBustShotFile(char* nameOut);
// The record of a bust-shot set's name (ASCII case ignored), -1 when none.
int FindBustShot(const char* name);
// The image name of part 0 (base), 1 (eye) or 2 (mouth) of a record; "" when none.
const char* BustShotImageName(int record, int part);
// Where part 1 (eye) or 2 (mouth) of a record is drawn relative to its base image; 0, 0 for the
// base or a bad record.
void BustShotPartOffset(int record, int part, int* x, int* y);

// Starts the part state of a bust-shot object (type 7 only): the animation state reset and every
// part put at rest.
void BustShotStart(ObjectRecord* record, ObjectWork* work);
// Puts part 0 (base), 1 (eye: open, a new blink wait) or 2 (mouth: closed, wait 80) at rest, or
// all three; a part without an image gets pattern -1.
void BustShotResetPart(int part, ObjectRecord* record, ObjectWork* work);
void BustShotResetParts(ObjectRecord* record, ObjectWork* work);
// One blink step (part 1) or mouth step (part 2); returns the part's new pattern.
int BustShotStepPart(int part, ObjectRecord* record, ObjectWork* work);

}  // namespace sf
