// The scenario's integer variables: lettered banks of 32-bit ints, their 1-, 2-, 4- and 8-bit
// views, the result register, and the two routines through which everything reads and writes
// them. A bad reference never stops the scenario: it reads 0, writes nothing and is reported in
// debug mode.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace sf {

// Bank numbering, as the bytecode writes it: A to Z are 0 to 25; each view adds 26 per step
// (1-bit, 2-bit, 4-bit, 8-bit views); 200 is the result register; 255 marks an integer literal.
enum VarBankId : int {
  kVarBankA = 0,
  kVarBankG = 6,
  kVarBankH = 7,
  kVarBankI = 8,
  kVarBankJ = 9,
  kVarBankK = 10,
  kVarBankL = 11,
  kVarBankM = 12,
  kVarBankS = 18,
  kVarBankZ = 25,
  kVarBankLetterCount = 26,
  kVarBank1BitView = 26,
  kVarBank2BitView = 52,
  kVarBank4BitView = 78,
  kVarBank8BitView = 104,
  kVarBankIdCount = 130,  // ids below this are a bank or one of its views
  kVarBankStoreRegister = 200,
  kVarBankLiteral = 255,
};

constexpr int kIntBankSize = 2000;  // A to G and Z
constexpr int kBankLSize = 40;
constexpr int kLocalIntBankCount = 6;  // A to F
constexpr int kNameVarCount = 702;
constexpr int kNameVarCellSize = 33;

// The variables that a save point keeps per game and a special call sets aside: banks A to F, the
// local names and the result register. Its bytes are part of the save format.
struct LocalVarArea {
  int32_t intBanks[kLocalIntBankCount][kIntBankSize];
  char names[kNameVarCount][kNameVarCellSize];
  uint8_t padding71166[2];
  int32_t storeRegister;  // StoreRegister
};
static_assert(offsetof(LocalVarArea, names) == 48000);
static_assert(offsetof(LocalVarArea, storeRegister) == 71168);
static_assert(sizeof(LocalVarArea) == 71172);

// Element count of every id below 130; a reference is valid when its count is above 0 and the
// index lies inside it. H, I and J follow their allocation (0 while unallocated).
extern std::array<int, kVarBankIdCount> VarBankSizes;

// The counter that the bad-variable and string-variable reports share: texts are made for the
// first 8 reports of a game, message boxes shown for the first 4. The game reset sets it to 0.
extern int VarReportCount;
constexpr int kVarReportTextLimit = 8;
constexpr int kVarReportBoxLimit = 4;

// The live area inside the save state block.
LocalVarArea& LiveLocalVars();

// The commands' result: the StoreRegister of the live area.
void SetStoreRegister(int32_t value);

// The name of a bank id for messages: "A", "Ab", "A2b", "A4b", "A8b"; B's views are "bb", "b2b",
// "b4b", "b8b". "" for an id of 130 or more.
const char* VarBankName(int bank);

// True for K, M and S and their views: they hold strings and are not readable as integers.
bool IsStrVarBank(int bank);

// 1 when bank is below 130 and the reference lies inside the bank.
int IsVarRefValid(int bank, int index);

// Reads a variable as an unsigned field for the views. Banks A to F and the result register are
// taken from area; the others are always the live ones. 1 on success; 0 with value 0 otherwise
// (reported in debug mode, except for the string banks, which simply fail).
int ReadIntVar(const LocalVarArea& area, int index, int bank, int32_t* value);

// Writes a variable; a view stores value AND its mask and keeps the other bits. 1 / 0 as above.
int WriteIntVar(LocalVarArea& area, int32_t value, int index, int bank);

// The bad-reference report (bank -1 for an unknown bank).
void ReportBadVarRef(int bank, int index);

// One report of the variable family, in debug mode: counted by VarReportCount; the first 8 go to
// the debug log (headline and comment, with the error beep), the first 4 also show text in a box.
void ReportVarProblem(const char* text, const char* caption, const char* headline,
                      const char* comment);
// A bad variable described by text, under the bad-reference headline and caption.
void ReportBadVarText(const char* text);
constexpr int kVarReportTextSize = 256;

}  // namespace sf
