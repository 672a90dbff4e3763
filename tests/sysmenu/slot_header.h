// A save slot's file holding only its header, as the slot lists and the list dialog read it.
#pragma once

#include <cstring>
#include <fstream>

#include "interpreter/saves/save_files.h"
#include "support/game_folder.h"

namespace sf::test {

inline void WriteSlotHeader(GameFolder& game, int slot, const char* gameId,
                            const char* subtitle = "", int subtitleBytes = 0) {
  SaveHeader header{};
  header.headerSize = kSaveHeaderSize;
  header.version = kSaveFileVersion;
  header.time = {2026, 12, 3, 16, 9, 5, 0, 0};
  std::strcpy(header.gameId, gameId);
  std::memcpy(header.subtitle, subtitle, subtitleBytes);
  header.bodyOffset = kSaveHeaderSize;
  header.bodyRawSize = kSaveBodyRawSize;
  char name[16];
  SaveFileName(name, slot);
  std::ofstream(game.SavePath(name), std::ios::binary)
      .write(reinterpret_cast<const char*>(&header), sizeof header);
  ClearSaveHeaderCache();
}

}  // namespace sf::test
