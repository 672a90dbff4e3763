// Serial-PDT frame animations: the frame slots and channels live in the save state block. Not
// built yet: a stand-in.
#pragma once

namespace sf {

// The 1024 frame slots with their images and the 8 channels reset at the game's start; at its
// release the frame slots and their images freed, and each of the two copies (0 live, 1 kept
// across special calls) of each channel 0 to 7.
void SerialPdtInitFrames();
void SerialPdtInitChannels();
void SerialPdtFreeFrames();
void SerialPdtFreeFrameImages();
void SerialPdtFreeChannel(int copy, int channel);
// 1 while the channel (0 to 7) is active and its animation has not finished.
int SerialPdtChannelRunning(int channel);
constexpr int kSerialPdtChannelCount = 8;
// At a transition's finish every channel's back side becomes its front side.
void SerialPdtCommitAfterWipe();
// A display command tells the channels whether its picture covers the whole screen.
void SerialPdtNoteScreenChange(int coversScreen);
// 1 while any channel shows an animation, so that a repeated background still changes the screen.
int SerialPdtAnyLive();
// Ends the animations of one side (0 front, 1 back) of every channel now, each leaving its last
// frame in the bank and in the graphics stack.
void SerialPdtFinishAllSides(int side);
// After a load: the frame slots reloaded by their restored names, and every channel in use with
// a current frame marked to be drawn again.
void SerialPdtReloadAll();

}  // namespace sf
