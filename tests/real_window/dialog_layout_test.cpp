// Every dialog the program has, drawn by the SDL toolkit in an X server of the test's own, as a
// person sees it: each control inside the client area, none over another unless its template
// puts it there, every caption whole in the dialog font (or cut with an ellipsis where the
// template's control is too narrow, as listed below), and the dialog whole on the 640 x 480 game
// window or in the debug window host.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/text_encoding.h"
#include "platform/ui.h"
#include "real_window/x_session.h"
#include "support/dialog_gallery.h"

namespace sf::test {
namespace {

using platform::DrawnControl;
using platform::DrawnDialog;
using platform::Rect;

// Captions the template's control is too narrow for, drawn cut with an ellipsis.
struct CutCaption {
  const char* dialog;
  int control;
  const char* why;
};
constexpr CutCaption kCutCaptions[] = {
    {"dialog349", 20181, "基本情報 （現在の状態）: twelve characters in a radio of 150 pixels"},
};

bool Listed(const std::string& dialog, int control) {
  for (const CutCaption& cut : kCutCaptions) {
    if (dialog == cut.dialog && control == cut.control) return true;
  }
  return false;
}

bool Inside(const Rect& inner, const Rect& outer) {
  return inner.x >= outer.x && inner.y >= outer.y &&
         inner.x + inner.width <= outer.x + outer.width &&
         inner.y + inner.height <= outer.y + outer.height;
}

bool Overlap(const Rect& a, const Rect& b) {
  return !a.Empty() && !b.Empty() && a.x < b.x + b.width && b.x < a.x + a.width &&
         a.y < b.y + b.height && b.y < a.y + a.height;
}

std::string Describe(const Rect& r) {
  return "(" + std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) +
         "x" + std::to_string(r.height) + ")";
}

TEST(DialogLayout, EveryDialogIsWholeInItsWindowWithItsControlsApartAndTheirCaptionsWhole) {
  XSession x(1600, 1200);
  ASSERT_TRUE(x.Ok()) << x.ServerOutput();
  setenv("DISPLAY", x.DisplayName().c_str(), 1);
  const std::vector<GalleryDialog> dialogs = OpenEveryDialog();
  ASSERT_GT(dialogs.size(), 30u);
  const std::vector<DrawnDialog> drawn = DrawEveryDialog(dialogs, false);
  ASSERT_EQ(drawn.size(), dialogs.size());
  for (std::size_t i = 0; i < dialogs.size(); ++i) {
    const std::string& name = dialogs[i].name;
    const DrawnDialog& dialog = drawn[i];
    SCOPED_TRACE(name + " " + platform::SjisToUtf8(dialogs[i].spec.captionSjis));
    ASSERT_FALSE(dialog.window.Empty());
    // Over the game's window only what its 640 x 480 shows; the host is a window of its own.
    const Rect surface = dialog.inHost ? Rect{0, 0, dialog.surfaceWidth, dialog.surfaceHeight}
                                       : Rect{0, 0, 640, 480};
    EXPECT_TRUE(Inside(dialog.window, surface)) << Describe(dialog.window);
    // Debug dialog 300 with three of its sixteen rows ends below its buttons with the template's
    // margin, not the band of the rows it hides.
    if (name == "dialog300") {
      int lowest = 0;
      for (const DrawnControl& control : dialog.controls) {
        lowest = std::max(lowest, control.rect.y + control.rect.height);
      }
      EXPECT_EQ(dialog.client.y + dialog.client.height - lowest, 8);
    }
    for (std::size_t c = 0; c < dialog.controls.size(); ++c) {
      const DrawnControl& control = dialog.controls[c];
      const std::string id = "control " + std::to_string(control.id) + " " + Describe(control.rect);
      EXPECT_TRUE(Inside(control.rect, dialog.client))
          << id << " outside the client area " << Describe(dialog.client);
      for (std::size_t d = c + 1; d < dialog.controls.size(); ++d) {
        const DrawnControl& other = dialog.controls[d];
        if (Overlap(control.placed, other.placed)) continue;
        EXPECT_FALSE(Overlap(control.rect, other.rect))
            << id << " over control " << other.id << " " << Describe(other.rect);
      }
      if (control.captionWidth > 0 && control.captionWidth > control.captionRoom) {
        EXPECT_TRUE(control.captionCut && Listed(name, control.id))
            << id << " caption of " << control.captionWidth << " pixels in " << control.captionRoom
            << (control.captionCut ? ", cut but not listed" : "");
      } else {
        EXPECT_FALSE(control.captionCut) << id;
      }
    }
  }
}

}  // namespace
}  // namespace sf::test
