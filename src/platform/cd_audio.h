// Audio CDs in optical drives. The real back end opens /dev/srN through the kernel's CD-ROM
// interface and reads the audio frames digitally into one ring of our mixer, whose volume is the
// CD's one volume control; drives of today have no analogue line to play through. The headless
// back end has fake drives that tests set up; their frames mix into the headless capture.
//
// Positions are absolute frames of 1/75 s. No drive is the normal case: every call then fails.
#pragma once

#include <cstdint>
#include <vector>

namespace sf::platform {

inline constexpr int kCdDriveCount = 26;    // drive indexes 0..25
inline constexpr int kCdFrameBytes = 2352;  // 588 samples of 44,100 Hz 16-bit stereo
inline constexpr int kCdFramesPerSecond = 75;
inline constexpr int kCdMaxTrack = 99;
inline constexpr int kCdVolumeMax = 65535;

// A disc's table of contents, checked when read: tracks first..last within 1..99, starts
// increasing and before the lead-out. start[last + 1] is the lead-out.
struct CdToc {
  int first = 0;
  int last = 0;
  int start[kCdMaxTrack + 2] = {};
  bool audio[kCdMaxTrack + 2] = {};

  int LeadOut() const { return start[last + 1]; }
  int Length(int track) const { return start[track + 1] - start[track]; }
};

// A drive handle: 1 while open; 0 is none.
using CdDrive = int;

// Whether index answers as a CD-ROM drive.
bool CdIsDrive(int index);
// Opens a drive read-only without waiting for a disc; 0 when it cannot be opened.
CdDrive CdOpen(int index);
// Stops what the drive plays and closes it.
void CdClose(CdDrive drive);
bool CdDiscReady(CdDrive drive);
// False (and *toc empty) without a disc or when the drive's answer does not hold together.
bool CdReadToc(CdDrive drive, CdToc* toc);
// Plays frames [from, to) from the disc; what played before stops.
bool CdPlay(CdDrive drive, int from, int to);
// False when the drive refused to stop; the play stops on our side all the same.
bool CdStop(CdDrive drive);
// The frame being heard, -1 when nothing plays. It stands still while reads fail.
int CdPosition(CdDrive drive);
// True from a play until its range has been heard or a stop.
bool CdIsPlaying(CdDrive drive);
// The CD's volume control: two channels of 0..65535.
void CdSetVolume(int left, int right);
void CdGetVolume(int* left, int* right);
// The text of the last failure.
const char* CdLastError();

// Headless fake drives.
struct FakeCdTrack {
  bool audio = true;
  int frames = 0;
  std::vector<std::int16_t> pcm;  // stereo samples, repeated over the track; empty is silence
};
// Puts a disc of these tracks (the first starting at frame 150) into fake drive index.
void FakeCdInsert(int index, const std::vector<FakeCdTrack>& tracks);
// Reads fail from this absolute frame on (-1 never).
void FakeCdStallAt(int frame);
void FakeCdFailStop(bool fail);
// Every value the volume control was set to, in order.
const std::vector<std::pair<int, int>>& FakeCdVolumeLog();
// Removes every fake drive and forgets the controls above.
void FakeCdReset();

}  // namespace sf::platform
