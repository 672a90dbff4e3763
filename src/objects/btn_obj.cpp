/*
 * Overwrites every button look and sound entry with a default-constructed one, so no earlier
 * setting survives.
 */
#include "objects/btn_obj.h"

#include "base/gameexe_config.h"

namespace sf {

void ResetBtnObjTables() {
  GameexeInitConfig& init = Gameexe.init;
  for (auto& looks : init.btnObjAction) {
    for (BtnObjAction& look : looks) look = BtnObjAction{};
  }
  for (BtnObjSe& sounds : init.btnObjSe) sounds = BtnObjSe{};
}

}  // namespace sf
