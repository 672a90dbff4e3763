// Dialog 338 as recorded: the rows in use, the column widths taken from the labels and the longest
// name, the length note, the two refill buttons, and OK as its only way out.
#include "sysmenu/name_entry_dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/text_encoding.h"
#include "platform/text_fields.h"
#include "support/headless_session.h"
#include "sysmenu/dialog_answer.h"

namespace sf {
namespace {

constexpr int kEditIds[] = {20001, 20009, 20010, 20011};
constexpr int kLabelIds[] = {20475, 20483, 20484, 20485};

const platform::DialogControl& Control(const platform::DialogSpec& dialog, int id) {
  return *platform::FindDialogControl(dialog, id);
}

class NameEntryDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int row = 0; row < kNameEntryRows; ++row) NameEntryDlgSetEntry(row, "", "", "");
  }
  test::HeadlessSession session_;
};

TEST_F(NameEntryDialogTest, ShowsTheRowsInUseInColumnsSizedToTheirTexts) {
  struct Case {
    const char* what;
    int count;
    const char* longestLabel;
    int maxChars;
    int labelChars;
    int nameChars;
    const char* note;  // the digits of the note, UTF-8
  };
  const Case cases[] = {
      {"24-byte label", 3, "ABCDEFGHIJKLMNOPQRSTUVWX", 10, 12, 11, "１０"},
      {"6-byte label", 3, "ABCDEF", 12, 4, 12, "１２"},
      {"a one-character label, no length", 1, "", 0, 2, 2, "０"},
      {"labels beyond the count", 0, "ABCDEFGH", 3, 2, 4, "３"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NameEntryDlgSetEntry(0, "Aki", "AB", "");
    NameEntryDlgSetEntry(1, "", c.longestLabel, "");
    NameEntryDlgShow(c.count, c.maxChars);
    const platform::DialogSpec& shown = platform::headless::Dialogs().back();
    EXPECT_EQ(shown.captionSjis, platform::Utf8ToSjis("名前設定"));
    EXPECT_FALSE(shown.closable);
    for (int row = 0; row < 4; ++row) {
      EXPECT_EQ(Control(shown, kEditIds[row]).visible, row < c.count) << row;
    }
    EXPECT_EQ(Control(shown, kLabelIds[0]).widthChars, c.labelChars);
    EXPECT_EQ(Control(shown, kEditIds[0]).widthChars, c.nameChars);
    EXPECT_EQ(Control(shown, 20028).widthChars, c.nameChars);
    EXPECT_EQ(Control(shown, 20027).widthChars, c.nameChars);
    EXPECT_EQ(Control(shown, 20028).textSjis, " Aki");
    EXPECT_EQ(Control(shown, 20282).textSjis,
              platform::Utf8ToSjis(std::string("※全角で最大") + c.note + "文字まで入力できます。"));
  }
  // The input method was open only while the dialog ran.
  EXPECT_FALSE(platform::InputMethodOpen());
}

TEST_F(NameEntryDialogTest, TheButtonsRefillTheFieldsAndOnlyOkEndsIt) {
  // Each answer: the steps, then what rows 0 and 1 read back.
  struct Case {
    const char* steps;
    const char* row0;
    const char* row1;
  };
  const Case cases[] = {
      {"type 20001 X; end cancel; press 20303", "AkiX", "Ren"},
      {"type 20001 X; press 20264; press 20303", "Default0", "Default1"},
      {"press 20264; type 20009 Y; press 20505; press 20303", "Aki", "Ren"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.steps);
    NameEntryDlgSetEntry(0, "Aki", "One", "Default0");
    NameEntryDlgSetEntry(1, "Ren", "Two", "Default1");
    test::AnswerDialog(c.steps, platform::DialogEnd::kCancel);
    NameEntryDlgShow(2, 8);
    EXPECT_STREQ(NameEntryDlgGetResult(0), c.row0);
    EXPECT_STREQ(NameEntryDlgGetResult(1), c.row1);
    EXPECT_EQ(platform::headless::EndedDialogs().back().result, 20303);
  }
  // The scripted Escape was refused, and the dialog stayed for the steps after it.
  EXPECT_EQ(platform::headless::UiScriptErrors(),
            std::vector<std::string>{"the dialog cannot be closed, only ended by its buttons"});
}

}  // namespace
}  // namespace sf
