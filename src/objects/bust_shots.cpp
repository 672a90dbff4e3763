/*
 * Reads a stream of little-endian tags and payloads into one block of bust-shot records, finds
 * sets in it by name, and steps the eye and mouth patterns of the objects that show them. Parsing
 * drops the old table first, then accepts matrix tags until the record list begins. Queries by
 * record number share one range check, so a number outside the table gives an empty name or a zero
 * offset. An object's part images must be in place before BustShotStart, which picks the resting
 * patterns and waits that the later steps go on from.
 */
#include "objects/bust_shots.h"

#include <algorithm>
#include <cstring>

#include "base/dat_files.h"
#include "base/maths.h"
#include "base/memory.h"
#include "base/sjis_string.h"
#include "config/gameexe_config.h"
#include "graphics/g00_fs.h"
#include "graphics/pattern_anime.h"
#include "objects/obj_hooks.h"
#include "objects/obj_records.h"
#include "objects/obj_update.h"

namespace sf {

BustShotTableState BustShotTable;

namespace {

// "バストショットのファイルが見つかりません。\n<Gameexe.ini>\n#BUSTSHOT_FILENAME=\"%s\""
constexpr char kMissingText[] =
    "\x83\x6F\x83\x58\x83\x67\x83\x56\x83\x87\x83\x62\x83\x67\x82\xCC\x83\x74\x83\x40\x83\x43"
    "\x83\x8B\x82\xAA\x8C\xA9\x82\xC2\x82\xA9\x82\xE8\x82\xDC\x82\xB9\x82\xF1\x81\x42\n"
    "<Gameexe.ini>\n#BUSTSHOT_FILENAME=\"%s\"";

constexpr int32_t kFileMark = 10000;
constexpr int32_t kTagMatrix = 10100;
constexpr int32_t kTagRecords = 20000;
constexpr int32_t kTagEnd = 999999;
constexpr int kMouthWait = 80;
constexpr int kPartStepEye = 60;
constexpr int kPartStepMouth = 80;
constexpr int kEye = 1;
constexpr int kMouth = 2;

// Owns the memory that BustShotTable.records points into, so the two must be dropped together, as
// FreeBustShotTable does.
MemBlock BustShotBlock;  // "BUSTSHOT_SET"

// Little-endian ints and byte runs of the table file, never read past its end.
class TableReader {
 public:
  TableReader(const uint8_t* data, int size) : data_(data), size_(size) {}
  bool Int(int32_t* value) {
    if (size_ - pos_ < 4) return false;
    uint32_t v = 0;
    // Built from the highest byte down, whatever the host's byte order: 10 27 00 00 gives 0x2710,
    // which is 10000.
    for (int i = 3; i >= 0; --i) v = v << 8 | data_[pos_ + i];
    *value = static_cast<int32_t>(v);
    pos_ += 4;
    return true;
  }
  // n bytes in place; null when they run past the end.
  const uint8_t* Bytes(int64_t n) {
    // The count stays 64 bits wide until this test passes; after it, n fits in the bytes left and
    // can be narrowed.
    if (n < 0 || n > size_ - pos_) return nullptr;
    const uint8_t* at = data_ + pos_;
    pos_ += static_cast<int>(n);
    return at;
  }
  int Left() const { return size_ - pos_; }

 private:
  const uint8_t* data_;
  int size_;
  int pos_ = 0;
};

// Values for tags that a record leaves out. A speaker of -1 makes SpeakerMoves accept every voice.
void ResetRecord(BustShotRecord* r) {
  *r = {};
  r->eyeX = 200;
  r->eyeY = 80;
  r->mouthX = 200;
  r->mouthY = 160;
  r->speaker = -1;
}

// A string tag's payload into a field of 36 bytes, cut on a character boundary.
bool ReadName(TableReader& in, char (&field)[kBustShotNameSize]) {
  int32_t length = 0;
  if (!in.Int(&length)) return false;
  const uint8_t* bytes = in.Bytes(length);
  if (bytes == nullptr) return false;
  // One byte more than the copy below can fill, and zeroed, so the text is terminated even when
  // the payload is longer. The reader has already passed the whole payload, so cutting the name
  // does not shift the next tag.
  char copy[2 * kBustShotNameSize + 1] = {};
  std::memcpy(copy, bytes, std::min<int>(length, 2 * kBustShotNameSize));
  StrCopy(field, copy, kBustShotNameSize);
  return true;
}

// One record's tags up to 999999; false when the file ends first.
bool ReadRecord(TableReader& in, BustShotRecord* r) {
  for (;;) {
    int32_t tag = 0;
    if (!in.Int(&tag)) return false;
    bool ok = true;
    switch (tag) {
      case kTagEnd:
        return true;
      case 20100:
        ok = ReadName(in, r->name);
        break;
      case 20200:
        ok = ReadName(in, r->baseName);
        break;
      case 20300:
        ok = ReadName(in, r->eyeName);
        break;
      case 20301:
        ok = in.Int(&r->eyeX);
        break;
      case 20302:
        ok = in.Int(&r->eyeY);
        break;
      case 20400:
        ok = ReadName(in, r->mouthName);
        break;
      case 20401:
        ok = in.Int(&r->mouthX);
        break;
      case 20402:
        ok = in.Int(&r->mouthY);
        break;
      case 20403:
        ok = in.Int(&r->speaker);
        break;
      default:
        break;  // a tag without payload
    }
    if (!ok) return false;
  }
}

// The matrix tag's payload: r x c bytes copied as they stand to the start of the matrix (at
// most its 4096 bytes); the dimensions kept within the matrix so that a lookup stays inside it.
bool ReadMatrix(TableReader& in) {
  int32_t rows = 0;
  int32_t columns = 0;
  if (!in.Int(&rows) || !in.Int(&columns) || rows < 0 || columns < 0) return false;
  // Widened before multiplying: 65536 x 65536 would overflow 32 bits, while here it gives
  // 4294967296, which Bytes refuses as past the end.
  const int64_t size = static_cast<int64_t>(rows) * columns;
  const uint8_t* bytes = in.Bytes(size);
  if (bytes == nullptr) return false;
  std::memcpy(BustShotTable.matrix, bytes,
              static_cast<size_t>(std::min<int64_t>(size, sizeof BustShotTable.matrix)));
  BustShotTable.rows = std::min(rows, kBustShotMatrixSize);
  BustShotTable.columns = std::min(columns, kBustShotMatrixSize);
  return true;
}

// The one range check for record numbers. With an empty table the count is 0, so every number
// gives null.
const BustShotRecord* RecordAt(int record) {
  return record >= 0 && record < BustShotTable.count ? &BustShotTable.records[record] : nullptr;
}

// Whether the set's mouth may move for the voice now playing.
bool SpeakerMoves(const BustShotRecord* set) {
  // A set without a speaker, or a voice without a character number, skips the matrix and lets the
  // mouth move. Otherwise a row or column outside the current dimensions counts as no movement.
  const int s = set != nullptr ? set->speaker : -1;
  const int v = ObjEngine.voiceCharacter();
  if (s < 0 || v < 0) return true;
  return s < BustShotTable.rows && v < BustShotTable.columns && BustShotTable.matrix[s][v] != 0;
}

}  // namespace

void InitBustShotTable() {
  BustShotTable.records = nullptr;
  BustShotTable.count = 0;
  std::memset(BustShotTable.matrix, 0, sizeof BustShotTable.matrix);
  for (int i = 0; i < 32; ++i) BustShotTable.matrix[i][i] = 1;
}

void FreeBustShotTable() {
  MemFree(BustShotBlock);
  InitBustShotTable();
}

void ParseBustShotTable(const uint8_t* data, int size) {
  // Done before anything is read, so each early return below leaves a table without records.
  FreeBustShotTable();
  TableReader in(data, size);
  int32_t a = 0;
  int32_t b = 0;
  if (!in.Int(&a) || !in.Int(&b) || a != kFileMark || b != kFileMark) return;
  int32_t tag = 0;
  // Tags other than the matrix and the record list are passed over as single ints. The record list
  // ends the scan, so a matrix tag counts only ahead of it.
  for (;;) {
    if (!in.Int(&tag)) return;
    if (tag == kTagRecords) break;
    if (tag == kTagMatrix && !ReadMatrix(in)) return;
  }
  // For example, 400 bytes left allow at most 100 records; a larger count is refused before any
  // memory is asked for.
  int32_t n = 0;
  // Each record takes at least its end tag, which bounds a count from the file.
  if (!in.Int(&n) || n <= 0 || n > in.Left() / 4) return;
  MemAlloc(BustShotBlock, n * static_cast<int>(sizeof(BustShotRecord)), "BUSTSHOT_SET");
  auto* records = BustShotBlock.As<BustShotRecord>();
  if (records == nullptr) return;
  int read = 0;
  // On a break, read is the index of the unfinished record, which therefore stays outside the
  // published count.
  for (; read < n; ++read) {
    ResetRecord(&records[read]);
    if (!ReadRecord(in, &records[read])) break;
  }
  BustShotTable.records = records;
  BustShotTable.count = read;  // a file cut short keeps the records it held whole
}

void LoadBustShotTable() {
  // Comes before the name test, so an empty setting also removes the sets of an earlier load.
  FreeBustShotTable();
  const char* name = Gameexe.program.bustShotFileName;
  if (name[0] == '\0') return;
  MemBlock file;
  const int size = DatFileLoad(name, kMissingText, file);
  // The parser copies names and numbers into its own block, so the file's buffer can be released
  // right after it.
  if (size > 0 && file.data != nullptr) ParseBustShotTable(file.As<uint8_t>(), size);
  MemFree(file);
}

int CheckBustShotFile(char* nameOut) {
  return DatFileCheck(Gameexe.program.bustShotFileName, nameOut);
}

int FindBustShot(const char* name) {
  const int n = BustShotTable.count;
  if (n <= 0 || name == nullptr) return -1;
  char key[kBustShotNameSize];
  // The key is cut to the same field size as the stored names, so an overlong name is compared by
  // the part a record can hold.
  StrCopy(key, name, kBustShotNameSize);
  for (int i = 0; key[i] != '\0'; ++i) {
    const auto byte = static_cast<unsigned char>(key[i]);
    // Skips the second byte of a double-byte character, which may look like a letter: 83 67 ends
    // in the code of 'g', and raising it to 83 47 would make another character.
    if (IsStrLeadByte(byte) && key[i + 1] != '\0') {
      ++i;
    } else if (byte >= 'a' && byte <= 'z') {
      key[i] = static_cast<char>(byte - 'a' + 'A');
    }
  }
  int low = 0;
  int high = n;
  int probe = n / 2;
  // Binary search, which relies on the records being sorted in StrCompare's order. The bounds move
  // onto the probed record itself, so the search ends when the midpoint repeats: with 4 records
  // and a key past the last, it probes 2, then 3, then gets (3 + 4) / 2 = 3 again and gives -1.
  for (;;) {
    const int order = StrCompare(BustShotTable.records[probe].name, key);
    if (order == 0) return probe;
    int next = 0;
    if (order > 0) {
      high = probe;
      next = (probe + low) / 2;
    } else {
      low = probe;
      next = (probe + high) / 2;
    }
    if (next == probe || next >= n) return -1;
    probe = next;
  }
}

// The result points into the table's block for a valid part, so it must not be kept across a
// reload or FreeBustShotTable.
const char* BustShotImageName(int record, int part) {
  const BustShotRecord* r = RecordAt(record);
  if (r == nullptr) return "";
  return part == 0 ? r->baseName : part == kEye ? r->eyeName : part == kMouth ? r->mouthName : "";
}

void BustShotPartOffset(int record, int part, int* x, int* y) {
  const BustShotRecord* r = RecordAt(record);
  *x = *y = 0;
  if (r == nullptr) return;
  if (part == kEye) {
    *x = r->eyeX;
    *y = r->eyeY;
  } else if (part == kMouth) {
    *x = r->mouthX;
    *y = r->mouthY;
  }
}

void BustShotStart(ObjectRecord* record, ObjectWork* work) {
  if (record->type != kObjBustShot) return;
  // Reset ahead of the parts, because BustShotResetParts writes its blink and mouth fields into
  // this same animation state.
  ResetAnimeForStart(ObjRecAnimeTarget(record), kAnimeNone);
  std::fill_n(work->bustParts.changeCount, 3, 0);
  std::fill_n(work->bustParts.prevPattern, 3, -1);
  BustShotResetParts(record, work);
}

void BustShotResetPart(int part, ObjectRecord* record, ObjectWork* work) {
  BustShotPartState& p = work->bustParts;
  // The range test comes first in the condition, so a bad part number never indexes the image
  // array.
  const bool loaded = part >= 0 && part < 3 && work->bustPartImages[part] >= 0;
  if (part < 0 || part >= 3) return;
  p.pattern[part] = loaded ? 0 : -1;
  if (!loaded) return;
  ObjAnimeState& s = record->anime;
  if (part == kEye) {
    // The last wait is handed to the pick and replaced by its result, so each choice knows the one
    // before it.
    s.lastBlinkWait = PickBlinkWait(s.lastBlinkWait);
    p.eyeWait = s.lastBlinkWait;
    s.blinkOpening = 0;
  } else if (part == kMouth) {
    p.mouthWait = kMouthWait;
    s.mouthState = -1;
  }
}

void BustShotResetParts(ObjectRecord* record, ObjectWork* work) {
  for (int part = 0; part < 3; ++part) BustShotResetPart(part, record, work);
}

int BustShotStepPart(int part, ObjectRecord* record, ObjectWork* work) {
  BustShotPartState& p = work->bustParts;
  if (part != kEye && part != kMouth) return -1;
  const int slot = work->bustPartImages[part];
  // With fewer than two patterns there is nothing to alternate, so the current pattern is returned
  // and the waits stay untouched.
  if (slot < 0 || G00FsGetPatternCount(slot) < 2) return p.pattern[part];
  const int n = G00FsGetPatternCount(slot);
  ObjAnimeState& s = record->anime;
  if (part == kEye) {
    // The short wait between the steps of one blink. When the step reports the blink finished, the
    // reset replaces it with a newly picked wait and returns the eye to pattern 0.
    p.eyeWait = kPartStepEye;
    if (BlinkTurnStep(n, &p.pattern[kEye], &s.blinkOpening, &p.eyeWait) != 0) {
      BustShotResetPart(kEye, record, work);
    }
    return p.pattern[kEye];
  }
  p.mouthWait = kPartStepMouth;
  const int mouth = PatAnimEngine.koeSyncMouth();
  // A voice the matrix does not allow rests the mouth just as states 0 and 2 do. State 1 advances
  // the opening, and any other state keeps the pattern and only renews the wait.
  if (!SpeakerMoves(RecordAt(work->bustShotRecord)) || mouth == 0 || mouth == 2) {
    BustShotResetPart(kMouth, record, work);
  } else if (mouth == 1) {
    MouthOpenStep(n, &p.pattern[kMouth], &s.mouthState, &p.mouthWait);
  }
  return p.pattern[kMouth];
}

}  // namespace sf
