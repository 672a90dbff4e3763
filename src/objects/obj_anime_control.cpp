#include "objects/obj_anime_control.h"

namespace sf {

void ObjStartAnime(int, int, int, int, int, int, int, int, int, int) {
}  // Stand-in: animation control
void ObjStopAnime(int, int) {}             // Stand-in: animation control
void ObjStopAnimeAll(int) {}               // Stand-in: animation control
void ObjEndAnime(int, int) {}              // Stand-in: animation control
void ObjEndAnimeAll(int) {}                // Stand-in: animation control
void ObjRewindAnime(int, int) {}           // Stand-in: animation control
void ObjRewindAnimeAll(int) {}             // Stand-in: animation control
int ObjCheckAnime(int, int) { return 0; }  // Stand-in: animation control
int ObjCheckAnimeAll(int) { return 0; }    // Stand-in: animation control
void ObjSaveGanAnime(int, int) {}          // Stand-in: animation control
void ObjSaveGanAnimeAll(int) {}            // Stand-in: animation control
void ObjRestoreGanAnime(int, int) {}       // Stand-in: animation control
void ObjRestoreGanAnimeAll(int) {}         // Stand-in: animation control

}  // namespace sf
