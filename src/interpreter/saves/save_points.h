// Save points: the live save state block copied into the save-point image, which saving a game
// writes, and put back by a load, after which every subsystem rebuilds what it derives from the
// block. Between save points the image's SavePointInfo collects the description that the slot
// lists show: the first speaker name as the title, the message text, or the choice.
#pragma once

#include "base/memory.h"
#include "interpreter/saves/save_state_block.h"

namespace sf {

// 1 when the last save point was a choice save point that no SELPOINT has used yet.
extern int ChoicePointPending;
// Set by a load that keeps the previous-choice restore point: the next game-system
// initialisation leaves ChoicePointExists as it is (and clears this flag); otherwise it clears it.
extern int KeepChoicePointOnReset;
// The description the button-object choice command gave for its save point (tag
// "SELBTNOBJ_MESSAGE_STR"); no block when it gave none.
extern MemBlock SelBtnObjMessage;

// The kinds taken before message text: MESSAGE, PRINT, R / PP and MULTI_MESSAGE.
bool IsMessageSavePointKind(int kind);

// Takes a save point of the kind (SavePointKind). The caller has stored the position in the live
// context's offset. A non-empty text becomes the save point's message text.
void TakeSavePoint(int kind, const char* text);
// Makes SavePointImage the live state and rebuilds the subsystems from it.
void RestoreSavePoint();
// Each step of RestoreSavePoint is reported by name, in order, to the observer (null: none).
using RestoreStepObserver = void (*)(const char* step);
void SetRestoreStepObserver(RestoreStepObserver observer);

// At game-system initialisation and release: the block's and the image's info emptied and the
// button-object choice text freed.
void ResetSavePointInfo();
// An info record with nothing taken: all zero, text length 1.
void ClearSavePointInfo(SavePointInfo* info);
// Game-system initialisation: no save point, no pending choice point, the restore point of the
// previous choice dropped unless kept, the info reset.
void InitSavePoints();

// The title, cut to 257 bytes on a character boundary; null or empty leaves it empty.
void SetSavePointTitle(SavePointInfo* info, const char* title);
// The speaker name's hook: the first name after a save point becomes the image's title.
void SetSavePointTitleOnce(const char* title);
// The message printer's per-character hook (code: a lead byte in the high byte for a pair).
void AddSavePointMessageChar(int code);
// Appends one character while it fits: a pair below text length 510, a single byte below 511.
void AppendSavePointChar(SavePointInfo* info, int code);
// Appends a string up to the first character that no longer fits (a pair needs fewer than 510
// bytes held, a single byte fewer than 511).
void AppendSavePointText(SavePointInfo* info, const char* text);
// Replaces the text, cut to 513 bytes on a character boundary.
void SetSavePointText(SavePointInfo* info, const char* text);
// Outside a special call: the text alone describes the save point, closed to further text.
void SetSavePointMessageText(SavePointInfo* info, const char* text);
// The text-choice hook: true when the choice describes the save point.
bool SetSavePointChoiceText(SavePointInfo* info, const char* text);
// Keeps a copy of a non-empty text as the button-object choice's description.
void SetSelBtnObjMessage(const char* text);
// The button-object choice hook: as SetSavePointChoiceText with SelBtnObjMessage and no title.
bool SetSavePointSelBtnObjText(SavePointInfo* info);
// The one-line description of the slot lists: the title in its brackets, then the text.
constexpr int kSavePointInfoTextSize = 784;
void FormatSavePointInfoText(const SavePointInfo* info, char (&out)[kSavePointInfoTextSize]);

// Keeps the save-point image as the restore point of the previous choice: explicitCommand for the
// SELPOINT command, false for the implicit one at a choice.
void SetSelPoint(bool explicitCommand);

}  // namespace sf
