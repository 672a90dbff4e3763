#include "interpreter/read_flags.h"

#include <cstring>

#include "base/folders.h"
#include "interpreter/scene_files.h"

namespace sf {

int ReadSeenReadFlagInfo(int scene, MemBlock* info, platform::File* pack) {
  char path[kPathSize];
  const int location = LocateSeen(scene, path);
  if (location <= 0) return 0;
  MemBlock file;
  // The header alone gives the count; the size limit is lifted only when the information block is
  // wanted as well.
  const int size =
      ReadLocatedSeen(scene, location, path, file,
                      info != nullptr ? -1 : static_cast<int>(sizeof(SeenHeader)), pack);
  int count = 0;
  if (size >= static_cast<int>(sizeof(SeenHeader))) {
    SeenHeader header;
    std::memcpy(&header, file.data, sizeof header);
    if (IsSupportedVersion(header.compileVersion) && header.readFlagCount > 0) {
      count = header.readFlagCount;
      // The sum is formed in 64 bits. An offset of 2147483000 with a size of 1000 ends at
      // 2147484000, which a signed 32-bit sum could turn negative and so pass as inside the file.
      const int64_t infoEnd =
          static_cast<int64_t>(header.readFlagInfoOffset) + header.readFlagInfoSize;
      if (info != nullptr && header.readFlagInfoOffset >= 0 && header.readFlagInfoSize > 0 &&
          infoEnd <= size) {
        MemAlloc(*info, header.readFlagInfoSize, "VYK_READ_FLAG_C");
        if (info->handle != 0) {
          std::memcpy(info->data, file.As<uint8_t>() + header.readFlagInfoOffset,
                      static_cast<size_t>(header.readFlagInfoSize));
        }
      }
    }
  }
  MemFree(file);
  // The count is returned even when the information block was out of range or could not be
  // allocated.
  return count;
}

void WriteReadFlagFile() {}  // Stand-in: read flags

}  // namespace sf
