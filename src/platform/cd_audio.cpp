/*
 * Plays a range of CD audio by reading its frames as data into a looping ring of the sound device.
 * CdPlay makes the ring and Pump keeps it filled ahead of the cursor; on a real drive a reader
 * thread runs Pump about every 20 ms, while headless, with fake discs, it runs at the start and
 * whenever position or play state is asked for. The calls share one CdState and its lock. The
 * reader takes that lock too, so it has to be joined before a caller takes the lock.
 */
#include "platform/cd_audio.h"

#include <fcntl.h>
#include <linux/cdrom.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

#include "platform/audio_device.h"
#include "platform/backend.h"

namespace sf::platform {

namespace {

constexpr int kLeadIn = 150;      // frame of LBA 0
constexpr int kRingFrames = 150;  // two seconds read ahead
constexpr int kReadFrames = 25;   // frames per read
constexpr AudioFormat kCdFormat{44100, 16, 2};

struct FakeDrive {
  bool present = false;
  CdToc toc;
  std::vector<FakeCdTrack> tracks;
};

// One play at a time: the ring, what of the range was read and what was heard.
struct Play {
  AudioBuffer ring = 0;
  int drive = 0;  // handle
  int from = 0;
  int total = 0;   // frames of the range
  // Counted from the start of the range, not of the ring; the remainder by kRingFrames gives the
  // place in the ring.
  int filled = 0;  // frames read into the ring
  int played = 0;  // frames the ring's cursor passed
  int lastCursor = 0;
  bool playing = false;
};

// The lock covers the drives, the play and the settings. The reader is joined outside it, by
// StopReader.
struct CdState {
  std::mutex lock;
  // Stored one higher because 0 is a valid descriptor: a zeroed entry thus means not opened.
  int fd[kCdDriveCount] = {};  // real drives: descriptor + 1
  // Kept apart from the descriptors, since a fake drive has none.
  bool open[kCdDriveCount] = {};
  FakeDrive fake[kCdDriveCount];
  int stallAt = -1;
  bool failStop = false;
  std::vector<std::pair<int, int>> volumeLog;
  int left = kCdVolumeMax;
  int right = kCdVolumeMax;
  std::string error;
  Play play;
  std::vector<std::uint8_t> scratch = std::vector<std::uint8_t>(kReadFrames * kCdFrameBytes);
  std::thread reader;
  std::atomic<bool> readerRun{false};
};

CdState& State() {
  static CdState state;
  return state;
}

bool Fake() { return ActiveBackend() == Backend::kHeadless; }

// Handles are the index plus one, leaving 0 for no drive. Anything out of range gives -1, which
// callers must test before they index.
int IndexOf(CdDrive drive) { return drive >= 1 && drive <= kCdDriveCount ? drive - 1 : -1; }

void SetError(CdState& s, const char* what) {
  s.error = what;
  if (errno != 0 && !Fake()) {
    s.error += ": ";
    s.error += std::strerror(errno);
  }
}

std::string DevicePath(int index) { return "/dev/sr" + std::to_string(index); }

// A table holds together when its tracks lie in 1..99 and start in order before the lead-out.
bool TocHoldsTogether(const CdToc& toc) {
  if (toc.first < 1 || toc.last > kCdMaxTrack || toc.first > toc.last) return false;
  // The entry after the last track holds the lead-out, so the last comparison checks against the
  // disc's end. A track without length makes the table fail.
  for (int t = toc.first; t <= toc.last; ++t) {
    if (toc.start[t] < 0 || toc.start[t] >= toc.start[t + 1]) return false;
  }
  return true;
}

bool ReadFakeFrames(const FakeDrive& d, int stallAt, int frame, int count, std::uint8_t* out) {
  // A read that reaches past the stall frame fails whole: with a stall at 200, 10 frames from 190
  // succeed and 25 from 190 do not. A negative value turns this off.
  if (stallAt >= 0 && frame + count > stallAt) return false;
  auto* samples = reinterpret_cast<std::int16_t*>(out);
  const int perFrame = kCdFrameBytes / 2;
  for (int f = 0; f < count; ++f) {
    const int at = frame + f;
    int track = d.toc.first;
    while (track < d.toc.last && at >= d.toc.start[track + 1]) ++track;
    const FakeCdTrack& t = d.tracks[track - d.toc.first];
    // Counted in single samples, left and right apart. Data shorter than its track repeats from
    // its start, and a track without data is silent.
    const long long offset = static_cast<long long>(at - d.toc.start[track]) * perFrame;
    for (int i = 0; i < perFrame; ++i) {
      samples[f * perFrame + i] =
          t.pcm.empty() ? 0 : t.pcm[static_cast<std::size_t>((offset + i) % t.pcm.size())];
    }
  }
  return true;
}

bool ReadRealFrames(int fd, int frame, int count, std::uint8_t* out) {
  cdrom_read_audio request{};
  // The drive's block addresses start at 0 where frame numbers here start at 150, so frame 150 is
  // block 0.
  request.addr.lba = frame - kLeadIn;
  request.addr_format = CDROM_LBA;
  request.nframes = count;
  request.buf = out;
  return ioctl(fd, CDROMREADAUDIO, &request) == 0;
}

bool ReadFrames(CdState& s, int frame, int count, std::uint8_t* out) {
  const int index = IndexOf(s.play.drive);
  if (index < 0) return false;
  if (Fake()) return ReadFakeFrames(s.fake[index], s.stallAt, frame, count, out);
  return s.fd[index] > 0 && ReadRealFrames(s.fd[index] - 1, frame, count, out);
}

// The ring has a single volume, so the louder side decides for both. Half of kCdVolumeMax gives
// 2000 * log10(0.5), or -602; 0 is answered first, as it has no logarithm.
int VolumeHundredths(int left, int right) {
  const int v = std::max(left, right);
  if (v <= 0) return kAudioVolumeSilent;
  const double db = 2000.0 * std::log10(static_cast<double>(v) / kCdVolumeMax);
  return std::clamp(static_cast<int>(std::lround(db)), kAudioVolumeSilent, 0);
}

// Counts what the cursor passed, reads ahead of it and silences what was not read, so that a
// range's end or a failing read plays silence and the position stands at the last frame read.
void Pump(CdState& s) {
  // The caller must hold the lock.
  Play& p = s.play;
  if (!p.playing) return;
  const int ringBytes = kRingFrames * kCdFrameBytes;
  const int cursor = AudioBufferPosition(p.ring);
  // The ring is gone, as after the device was closed, which frees every buffer; the play ends with
  // it.
  if (cursor < 0) {
    p.playing = false;
    return;
  }
  p.played += ((cursor - p.lastCursor + ringBytes) % ringBytes) / kCdFrameBytes;
  p.lastCursor = cursor;
  if (p.played >= p.total) {
    // The ring and the drive's handle stay in place until CdStop or a new CdPlay for that drive
    // clears them.
    AudioBufferStop(p.ring);
    p.playing = false;
    return;
  }
  // At most 149 of the 150 frames are held ahead, so writing stops short of the frame under the
  // cursor. At the start of a long range that is five reads of 25 frames and one of 24.
  const int target = std::min(p.total, p.played + kRingFrames - 1);
  // Once the cursor has passed all that was read, nothing more is read for this play; it runs on
  // in silence until the range's length is over.
  while (p.filled < target && p.filled >= p.played) {
    const int n = std::min(kReadFrames, target - p.filled);
    // Nothing is counted for a failed read, so the next Pump tries the same frames again while
    // unheard ones remain.
    if (!ReadFrames(s, p.from + p.filled, n, s.scratch.data())) {
      SetError(s, "the drive could not read the disc");
      break;
    }
    AudioBufferWrite(p.ring, (p.filled % kRingFrames) * kCdFrameBytes, s.scratch.data(),
                     n * kCdFrameBytes);
    p.filled += n;
  }
  const int ahead = std::max(p.filled - p.played, 0);
  // The cursor overtook the reading, so all the ring holds is old sound that would be heard again.
  if (p.filled < p.played) {
    AudioBufferWrite(p.ring, 0, nullptr, ringBytes);
  } else if (ahead < kRingFrames) {
    // Silences from the end of the read part round to just before the frame being played. With 100
    // played and 120 filled, that is 130 frames, from ring frame 120 round to 99.
    AudioBufferWrite(p.ring, (p.filled % kRingFrames) * kCdFrameBytes, nullptr,
                     (kRingFrames - ahead) * kCdFrameBytes);
  }
}

// Must be called without the lock: the reader may be waiting for it inside its loop, and the join
// would then never return. The join can take one sleep of the reader.
void StopReader(CdState& s) {
  s.readerRun = false;
  if (s.reader.joinable()) s.reader.join();
}

// Called with the lock held. The fresh Play puts the counters back to 0 for the next range and the
// drive to none.
void EndPlay(CdState& s) {
  if (s.play.ring != 0) AudioBufferFree(s.play.ring);
  s.play = Play{};
}

}  // namespace

bool CdIsDrive(int index) {
  if (index < 0 || index >= kCdDriveCount) return false;
  CdState& s = State();
  if (Fake()) {
    std::lock_guard hold(s.lock);
    return s.fake[index].present;
  }
  // Opening without blocking lets a drive be opened with no disc in it.
  const int fd = ::open(DevicePath(index).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  // A device that is not a CD drive refuses this request.
  const bool drive = ioctl(fd, CDROM_GET_CAPABILITY, 0) >= 0;
  ::close(fd);
  return drive;
}

CdDrive CdOpen(int index) {
  if (index < 0 || index >= kCdDriveCount) return 0;
  CdState& s = State();
  std::lock_guard hold(s.lock);
  // SetError adds the text of a nonzero errno on a real drive, so one left by an earlier call must
  // not be taken for this one.
  errno = 0;
  if (Fake()) {
    if (!s.fake[index].present) {
      SetError(s, "no such drive");
      return 0;
    }
  } else {
    // Opening again reuses the descriptor. Opens are not counted, so a single CdClose ends them
    // all.
    if (s.fd[index] == 0) {
      const int fd = ::open(DevicePath(index).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
      if (fd < 0) {
        SetError(s, "the drive could not be opened");
        return 0;
      }
      s.fd[index] = fd + 1;
    }
  }
  s.open[index] = true;
  return index + 1;
}

void CdClose(CdDrive drive) {
  const int index = IndexOf(drive);
  if (index < 0) return;
  // Comes before the lock because CdStop takes it itself, and before the close because the reader
  // uses the descriptor.
  CdStop(drive);
  CdState& s = State();
  std::lock_guard hold(s.lock);
  s.open[index] = false;
  if (s.fd[index] > 0) ::close(s.fd[index] - 1);
  s.fd[index] = 0;
}

bool CdDiscReady(CdDrive drive) {
  const int index = IndexOf(drive);
  CdState& s = State();
  std::lock_guard hold(s.lock);
  if (index < 0 || !s.open[index]) return false;
  if (Fake()) return !s.fake[index].tracks.empty();
  return ioctl(s.fd[index] - 1, CDROM_DRIVE_STATUS, CDSL_CURRENT) == CDS_DISC_OK;
}

// The caller's table is emptied first and filled only after the checks, so a failure leaves it
// empty rather than half read.
bool CdReadToc(CdDrive drive, CdToc* toc) {
  *toc = CdToc{};
  const int index = IndexOf(drive);
  CdState& s = State();
  std::lock_guard hold(s.lock);
  if (index < 0 || !s.open[index]) return false;
  CdToc read;
  if (Fake()) {
    read = s.fake[index].toc;
  } else {
    const int fd = s.fd[index] - 1;
    cdrom_tochdr header{};
    if (ioctl(fd, CDROMREADTOCHDR, &header) != 0) return false;
    read.first = header.cdth_trk0;
    read.last = header.cdth_trk1;
    // Checked before the loop because the numbers index the table's arrays.
    if (read.first < 1 || read.last > kCdMaxTrack || read.first > read.last) return false;
    // One step past the last track asks for the lead-out: with tracks 1 to 12, entry 13 gets the
    // disc's end and is never marked as audio.
    for (int t = read.first; t <= read.last + 1; ++t) {
      cdrom_tocentry entry{};
      entry.cdte_track = static_cast<std::uint8_t>(t > read.last ? CDROM_LEADOUT : t);
      entry.cdte_format = CDROM_LBA;
      if (ioctl(fd, CDROMREADTOCENTRY, &entry) != 0) return false;
      read.start[t] = entry.cdte_addr.lba + kLeadIn;
      read.audio[t] = t <= read.last && (entry.cdte_ctrl & CDROM_DATA_TRACK) == 0;
    }
  }
  if (!TocHoldsTogether(read)) return false;
  *toc = read;
  return true;
}

// The end frame is not played: a range from 150 to 250 is 100 frames.
bool CdPlay(CdDrive drive, int from, int to) {
  // An earlier play of this drive must go first: its ring would still hold the CD's only slot and
  // the create below would fail. It also joins the reader, as assigning to a thread still running
  // would end the program.
  CdStop(drive);
  const int index = IndexOf(drive);
  CdState& s = State();
  std::lock_guard hold(s.lock);
  if (index < 0 || !s.open[index] || to <= from) return false;
  Play& p = s.play;
  p.ring = AudioBufferCreateForCd(kCdFormat, kRingFrames * kCdFrameBytes);
  if (p.ring == 0) {
    SetError(s, "no sound device");
    return false;
  }
  p.drive = drive;
  p.from = from;
  p.total = to - from;
  p.playing = true;
  AudioBufferSetVolume(p.ring, VolumeHundredths(s.left, s.right));
  // Fills the ring before it starts, so that the first sound is already there.
  Pump(s);
  // The ring loops without end; Pump is what stops it when the range is over.
  AudioBufferPlay(p.ring, true);
  if (!Fake()) {
    // The real drive is read on its own thread so that a slow frame cannot starve the ring.
    s.readerRun = true;
    s.reader = std::thread([&s] {
      while (s.readerRun) {
        {
          // Held for the pump alone and released before the sleep, so that other calls get their
          // turn.
          std::lock_guard pump(s.lock);
          Pump(s);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
    });
  }
  return true;
}

bool CdStop(CdDrive drive) {
  CdState& s = State();
  StopReader(s);
  std::lock_guard hold(s.lock);
  const int index = IndexOf(drive);
  if (index < 0 || !s.open[index]) return false;
  bool stopped = true;
  // The simulated failure only changes the answer: the play is still ended below.
  if (Fake() && s.failStop && s.play.playing) {
    s.error = "the drive did not answer the stop";
    stopped = false;
  }
  if (s.play.drive == drive) EndPlay(s);
  return stopped;
}

int CdPosition(CdDrive drive) {
  CdState& s = State();
  std::lock_guard hold(s.lock);
  // With nothing playing the stored drive is 0, so handle 0 would match without its own test.
  if (s.play.drive != drive || drive == 0) return -1;
  Pump(s);
  if (!s.play.playing) return -1;
  // When reading has failed the cursor runs on through silence; the smaller count keeps the
  // position where the data ended. From 150 with 100 filled and 130 played it stays at 250.
  return s.play.from + std::min(s.play.played, s.play.filled);
}

bool CdIsPlaying(CdDrive drive) {
  CdState& s = State();
  std::lock_guard hold(s.lock);
  if (s.play.drive != drive || drive == 0) return false;
  Pump(s);
  return s.play.playing;
}

// The clamped values are kept while nothing plays, and CdPlay gives them to the next ring.
void CdSetVolume(int left, int right) {
  CdState& s = State();
  std::lock_guard hold(s.lock);
  s.left = std::clamp(left, 0, kCdVolumeMax);
  s.right = std::clamp(right, 0, kCdVolumeMax);
  if (Fake()) s.volumeLog.emplace_back(s.left, s.right);
  if (s.play.ring != 0) AudioBufferSetVolume(s.play.ring, VolumeHundredths(s.left, s.right));
}

void CdGetVolume(int* left, int* right) {
  CdState& s = State();
  std::lock_guard hold(s.lock);
  *left = s.left;
  *right = s.right;
}

const char* CdLastError() {
  CdState& s = State();
  std::lock_guard hold(s.lock);
  return s.error.c_str();
}

void FakeCdInsert(int index, const std::vector<FakeCdTrack>& tracks) {
  if (index < 0 || index >= kCdDriveCount || tracks.empty()) return;
  CdState& s = State();
  std::lock_guard hold(s.lock);
  FakeDrive& d = s.fake[index];
  d = FakeDrive{};
  d.present = true;
  d.tracks = tracks;
  d.toc.first = 1;
  d.toc.last = static_cast<int>(std::min<std::size_t>(tracks.size(), kCdMaxTrack));
  // Tracks are laid end to end from the lead-in: three of 100 frames start at 150, 250 and 350,
  // with the lead-out at 450. Tracks beyond kCdMaxTrack stay out of the table.
  int at = kLeadIn;
  for (int t = 1; t <= d.toc.last; ++t) {
    d.toc.start[t] = at;
    d.toc.audio[t] = tracks[t - 1].audio;
    at += tracks[t - 1].frames;
  }
  d.toc.start[d.toc.last + 1] = at;
}

void FakeCdStallAt(int frame) {
  CdState& s = State();
  std::lock_guard hold(s.lock);
  s.stallAt = frame;
}

void FakeCdFailStop(bool fail) {
  CdState& s = State();
  std::lock_guard hold(s.lock);
  s.failStop = fail;
}

const std::vector<std::pair<int, int>>& FakeCdVolumeLog() { return State().volumeLog; }

void FakeCdReset() {
  CdState& s = State();
  // Joined before the lock is taken, as in CdStop.
  StopReader(s);
  std::lock_guard hold(s.lock);
  EndPlay(s);
  for (int i = 0; i < kCdDriveCount; ++i) {
    s.fake[i] = FakeDrive{};
    s.open[i] = false;
  }
  s.stallAt = -1;
  s.failStop = false;
  s.volumeLog.clear();
  s.left = s.right = kCdVolumeMax;
  s.error.clear();
}

}  // namespace sf::platform
