#include "scene_effects/frame_anims.h"

namespace sf {

void SerialPdtInitFrames() {}                   // Stand-in: serial-PDT frame animations
void SerialPdtInitChannels() {}                 // Stand-in: serial-PDT frame animations
void SerialPdtFreeFrames() {}                   // Stand-in: serial-PDT frame animations
void SerialPdtFreeFrameImages() {}              // Stand-in: serial-PDT frame animations
void SerialPdtFreeChannel(int, int) {}          // Stand-in: serial-PDT frame animations
int SerialPdtChannelRunning(int) { return 0; }  // Stand-in: serial-PDT frame animations
void SerialPdtReloadAll() {}                    // Stand-in: serial-PDT frame animations
void SerialPdtCommitAfterWipe() {}              // Stand-in: serial-PDT frame animations
void SerialPdtNoteScreenChange(int) {}          // Stand-in: serial-PDT frame animations
int SerialPdtAnyLive() { return 0; }            // Stand-in: serial-PDT frame animations
void SerialPdtFinishAllSides(int) {}            // Stand-in: serial-PDT frame animations

}  // namespace sf
