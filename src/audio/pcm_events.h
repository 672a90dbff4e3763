// The 16 PCM events: ambient sequences of up to 32 sounds played on one PCM channel in order, in a
// loop or at random by weight, with a waiting interval between starts, advanced once per frame.
// The slots lie in the save state block (PcmEventSlots).
#pragma once

namespace sf {

// At the game system's start: every slot reset.
void InitPcmEvents();
// Channel -1, inactive, no entries.
void ResetPcmEventSlot(int slot);
// Resets slot ev (0..15) and gives it its channel and mode (1 loop, 2 random by weight, 3 each
// entry once).
void StartPcmEvent(int ev, int channel, int mode);
// The storing half of an event's definition: appends an entry while the slot holds fewer than 32
// (later ones are dropped); in mode 2 the weight joins the total.
void AppendPcmEventEntry(int ev, const char* file, int weight, int minInterval, int maxInterval);
// stopSound != 0 stops the event's channel at once; then the slot is reset.
void StopPcmEvent(int ev, int stopSound);
// Every slot reset; stopAuto != 0 also stops the automatic PCM channels at once.
void StopAllPcmEvents(int stopAuto);
int IsPcmEventActive(int ev);
// Once per frame: every active event whose interval has passed since its last start plays its
// next entry.
void StepPcmEvents();
void PlayNextPcmEventEntry(int slot);
// Whether PCMEVENTWAIT goes on (the interpreter pops when it does not).
int StepPcmEventWait(int ev);
// After a load: every interval set to 0, so the active events go on at the next frame.
void ResumePcmEventsAfterLoad();

}  // namespace sf
