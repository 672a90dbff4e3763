// The bust-shot table of the graphic objects.
#pragma once

namespace sf {

struct ObjectRecord;
struct ObjectWork;

// Not built yet: these keep their callers correct until the bust-shot table lands.
void InitBustShotTable();
void LoadBustShotTable();
void FreeBustShotTable();
// 2 when "#BUSTSHOT_FILENAME=" is empty, 1 when the file exists, 0 with the name copied out.
int CheckBustShotFile(char* nameOut);
// The record of a bust-shot set's name, -1 when none.
int FindBustShot(const char* name);
// The image name of part 0 (base), 1 (eye) or 2 (mouth) of a record; "" when none.
const char* BustShotImageName(int record, int part);
// Starts the part state of a bust-shot object.
void BustShotStart(ObjectRecord* record, ObjectWork* work);
// Where part 1 (eye) or 2 (mouth) of a record is drawn relative to its base image.
void BustShotPartOffset(int record, int part, int* x, int* y);

}  // namespace sf
