#include "objects/obj_text.h"

namespace sf {

void ReleaseTextLayout(ObjTextWork* text, DisplayParams* d) {
  if (text->laidOut.data != nullptr) ++d->changeCount;
  MemFree(text->expanded);
  MemFree(text->laidOut);
  text->width = 0;
  text->height = 0;
}

void ReleaseObjTextLayout(int object, int side) {
  if (ObjectWork* work = GetObjWork(object, side)) ReleaseTextLayout(&work->text, &work->disp);
}

void ReleaseObjTextImages() {
  for (int object = 0; object < ObjCount(); ++object) {
    ReleaseObjTextLayout(object, 0);
    ReleaseObjTextLayout(object, 1);
  }
}

}  // namespace sf
