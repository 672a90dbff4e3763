/*
 * Turns the raw text of an object or child into a pixel image and keeps that image until the
 * expanded text changes. UpdateObjTextLayout expands the text, compares the result with the kept
 * expansion, and only on a difference measures, allocates and draws through LayoutObjTextWith.
 * ReleaseTextLayout drops both blocks and moves the change counter, and the by-number functions
 * apply the same steps to an object's record and work.
 */
#include "objects/obj_text.h"

#include "base/sjis_string.h"
#include "base/str_block.h"
#include "objects/obj_hooks.h"
#include "text/bitmap_text.h"

namespace sf {

namespace {

int ShadowModeOf(const ObjTextFormat& format) {
  if (format.shadowColor < 0 || format.shadowColor > 255) return 0;
  return format.shadowMode >= -1 && format.shadowMode <= 2 ? format.shadowMode : 0;
}

}  // namespace

void LayoutObjTextWith(const ObjTextFormat& format, const char* text, uint32_t* buffer, int width,
                       int height, int* outWidth, int* outHeight) {
  TextBitmapCall call;
  call.style = {format.size,      format.xSpace, format.ySpace,
                format.lineChars, format.color,  format.shadowColor};
  call.text = text;
  call.plane1 = buffer;
  call.planeWidth = width;
  call.planeHeight = height;
  call.forceQuality = 1;
  call.shadowMode = ShadowModeOf(format);
  call.split = 0;
  DrawTextToBitmap(call);
  *outWidth = call.extentWidth;
  *outHeight = call.extentHeight;
}

void UpdateObjTextLayout(ObjTextFormat* format, ObjTextWork* text, DisplayParams* d) {
  if (text->text.data == nullptr) {
    ReleaseTextLayout(text, d);
    return;
  }
  MemBlock expansion;
  if (ObjEngine.expandText(text->text.As<char>(), &expansion) == 0 || expansion.data == nullptr) {
    MemFree(expansion);
    ReleaseTextLayout(text, d);
    return;
  }
  const char* expanded = expansion.As<char>();
  // Only the expanded text is compared, so a changed format needs a ReleaseTextLayout first to be
  // drawn again. The expansion is kept even when the layout has no pixels, which spares measuring
  // it each frame.
  if (text->expanded.data != nullptr && StrCompare(text->expanded.As<char>(), expanded) == 0) {
    MemFree(expansion);
    return;
  }
  ReleaseTextLayout(text, d);
  StrDupToBlock(text->expanded, expanded, "ObjectStr");
  MemFree(expansion);
  if (text->expanded.data == nullptr) return;
  int w = 0;
  int h = 0;
  // The first pass has no buffer and only measures; the size decides the block, at four bytes a
  // pixel: 200 x 30 takes 24000 bytes.
  LayoutObjTextWith(*format, text->expanded.As<char>(), nullptr, 0, 0, &w, &h);
  if (w <= 0 || h <= 0) return;
  MemAlloc(text->laidOut, w * h * 4, "ObjectStrMem");
  if (text->laidOut.data == nullptr) return;
  text->width = w;
  text->height = h;
  LayoutObjTextWith(*format, text->expanded.As<char>(), text->laidOut.As<uint32_t>(), w, h, &w, &h);
  ++d->changeCount;
}

void UpdateObjTextLayoutByNo(int object, int side) {
  ObjectRecord* r = GetObjRecord(object, side);
  if (r == nullptr) return;
  ObjectWork* w = GetObjWork(object, side);
  UpdateObjTextLayout(&r->textFormat, &w->text, &w->disp);
}

void ReleaseTextLayout(ObjTextWork* text, DisplayParams* d) {
  // Tested before the blocks are freed, since afterwards nothing tells whether an image existed.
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

const char* ObjSavedText(int object, int side) {
  const ObjectWork* work = GetObjWork(object, side);
  return work != nullptr ? work->text.text.As<const char>() : nullptr;
}

void SetObjSavedText(int object, int side, const char* text, int size) {
  ObjectWork* work = GetObjWork(object, side);
  if (work == nullptr) return;
  MemFree(work->text.text);
  ReleaseTextLayout(&work->text, &work->disp);
  // A size of 1 counts as an empty text and stores nothing.
  if (text != nullptr && size > 1) DupBytesToBlock(work->text.text, text, size, "objmoji03");
}

}  // namespace sf
