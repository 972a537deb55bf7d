// The dialog: how it is built, what it shows, and the OK / Cancel / close
// protocol with its effect on the two files beside the executable.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "app/DialogRun.h"

namespace {

using app_test::DialogRun;
using testing_support::Narrow;

// The two diagonals cross at (5, 5), so every circle expected from this input reads "ci 5 5 r". It
// carries no lc or lt line; answers that keep the current colour and line type come back with lc1
// and lt1.
constexpr char kTransfer[] = "lg0\r\nly0\r\n0 0 10 10\r\n0 10 10 0\r\n";
// Eight lines in a fixed order: left, top, colour index, line type index, line width, then radii 1
// to 3. The byte-order mark is a literal of its own because a hex escape takes in every hex digit
// after it: joined to the next literal, \xBF would swallow the 70.
constexpr char kSettings[] =
    "\xEF\xBB\xBF"
    "70\r\n90\r\n3\r\n2\r\n25\r\n2.5\r\n0\r\n1.5\r\n";

TEST(DialogPaths, FolderAndSettingsFileFollowTheExecutable) {
  struct Row {
    const char16_t* exe;
    const char16_t* folder;
    const char16_t* dat;
  };
  // A dot in a folder name is no extension: C:\v1.2\kx38 gains .dat at its end rather than being
  // cut at v1. With two dots in the file name just the last part gives way, so kx38.tool.exe
  // becomes kx38.tool.dat. Either slash ends the folder, and a bare name has an empty one.
  const Row rows[] = {
      {u"C:\\Tools\\kx38.exe", u"C:\\Tools\\", u"C:\\Tools\\kx38.dat"},
      {u"/opt/tools/kx38", u"/opt/tools/", u"/opt/tools/kx38.dat"},
      {u"C:\\v1.2\\kx38", u"C:\\v1.2\\", u"C:\\v1.2\\kx38.dat"},
      {u"/v1.2/kx38.exe", u"/v1.2/", u"/v1.2/kx38.dat"},
      {u"C:/mixed\\kx38.tool.exe", u"C:/mixed\\", u"C:/mixed\\kx38.tool.dat"},
      {u"kx38.exe", u"", u"kx38.dat"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(Narrow(r.exe));
    EXPECT_EQ(FolderOf(r.exe), r.folder);
    EXPECT_EQ(DatFileFor(r.exe), r.dat);
  }
}

TEST(DialogLayout, ControlsHaveTheirPlacesTextsAndRoles) {
  DialogRun run;
  // The form is built but not shown, so the checks read the specification its constructor leaves.
  run.form = std::make_unique<TForm1>(run.toolkit, run.app, run.dir.File(u"kx38.exe"));
  const TForm1& f = *run.form;
  EXPECT_EQ(f.Spec().caption, kAppTitle);
  EXPECT_EQ(f.Spec().clientWidth, 487);
  EXPECT_EQ(f.Spec().clientHeight, 213);
  EXPECT_EQ(f.Spec().fontName, u"Tahoma");
  EXPECT_EQ(f.Spec().fontHeight, 13);
  EXPECT_EQ(f.Spec().background.g, 220);

  struct Row {
    const tk::TControl* control;
    const char16_t* name;
    const tk::TControl* parent;
    int left, top, width, height;
    const char16_t* text;
  };
  // Positions are relative to the parent: Button1 at top 4 in Panel2, itself at 172, lies 176 down
  // the form. The panels fill the client area exactly, 172 + 41 = 213. A null parent means the
  // form itself.
  const Row rows[] = {
      {f.Panel1, u"Panel1", nullptr, 0, 0, 487, 172, u""},
      {f.Panel2, u"Panel2", nullptr, 0, 172, 487, 41, u""},
      {f.Button1, u"Button1", f.Panel2, 4, 4, 85, 35, u"ＯＫ (&Y)"},
      {f.Button2, u"Button2", f.Panel2, 100, 4, 130, 35, u"キャンセル (&N)"},
      {f.Label1, u"Label1", f.Panel1, 8, 12, 30, 16, u"線色"},
      {f.ComboBox1, u"ComboBox1", f.Panel1, 48, 8, 153, 24, u""},
      {f.Label3, u"Label3", f.Panel1, 8, 36, 30, 16, u"線種"},
      {f.ComboBox2, u"ComboBox2", f.Panel1, 48, 32, 153, 24, u""},
      {f.Label9, u"Label9", f.Panel1, 8, 60, 30, 16, u"線幅"},
      {f.Edit1, u"Edit1", f.Panel1, 48, 56, 105, 21, u""},
      {f.Label10, u"Label10", f.Panel1, 159, 62, 85, 16, u"1/100mm単位"},
      {f.Label2, u"Label2", f.Panel1, 8, 84, 37, 16, u"半径1"},
      {f.Edit2, u"Edit2", f.Panel1, 48, 80, 105, 21, u""},
      {f.Label4, u"Label4", f.Panel1, 159, 84, 52, 16, u"図寸mm"},
      {f.Label5, u"Label5", f.Panel1, 8, 108, 37, 16, u"半径2"},
      {f.Edit3, u"Edit3", f.Panel1, 48, 104, 105, 21, u""},
      {f.Label6, u"Label6", f.Panel1, 159, 107, 107, 16, u"図寸mm(二重円)"},
      {f.Label7, u"Label7", f.Panel1, 8, 132, 37, 16, u"半径3"},
      {f.Edit4, u"Edit4", f.Panel1, 48, 128, 105, 21, u""},
      {f.Label8, u"Label8", f.Panel1, 159, 131, 107, 16, u"図寸mm(三重円)"},
      {f.Memo1, u"Memo1", f.Panel1, 273, 8, 209, 144, nullptr},
      {f.LabelM, u"LabelM", f.Panel1, 1, 155, 485, 16, u""},
  };
  // Without this count a control added to the form but not to the table would go unnoticed.
  EXPECT_EQ(f.Controls().size(), std::size(rows));
  for (const Row& r : rows) {
    SCOPED_TRACE(Narrow(r.name));
    ASSERT_NE(r.control, nullptr);
    const tk::ControlSpec& s = r.control->Spec();
    EXPECT_EQ(s.name, r.name);
    EXPECT_EQ(s.parent, r.parent);
    EXPECT_EQ(s.left, r.left);
    EXPECT_EQ(s.top, r.top);
    EXPECT_EQ(s.width, r.width);
    EXPECT_EQ(s.height, r.height);
    // The null text of Memo1 skips the comparison; the next test examines that text line by line.
    if (r.text) {
      EXPECT_EQ(s.text, r.text);
    }
  }

  // Tab cycle: type list, colour list, the four boxes, OK, Cancel.
  std::vector<std::pair<int, std::u16string>> tabbed;
  // A negative tab order marks a control outside the cycle, such as a label. Sorting the pairs
  // puts the rest in order of their numbers, and comparing just the names leaves the numbers free
  // to have gaps.
  for (const auto& c : f.Controls())
    if (c->Spec().tabOrder >= 0) tabbed.emplace_back(c->Spec().tabOrder, c->Name());
  std::sort(tabbed.begin(), tabbed.end());
  std::vector<std::u16string> order;
  for (const auto& t : tabbed) order.push_back(t.second);
  EXPECT_EQ(order, (std::vector<std::u16string>{u"ComboBox2", u"ComboBox1", u"Edit1", u"Edit2",
                                                u"Edit3", u"Edit4", u"Button1", u"Button2"}));

  EXPECT_TRUE(f.Button1->Spec().defaultButton);
  EXPECT_FALSE(f.Button1->Spec().cancelButton);
  EXPECT_TRUE(f.Button2->Spec().cancelButton);
  EXPECT_FALSE(f.Button2->Spec().defaultButton);
  EXPECT_TRUE(f.ComboBox1->Spec().imeOff);
  EXPECT_TRUE(f.ComboBox2->Spec().imeOff);
  EXPECT_TRUE(f.LabelM->Spec().centred);
  const tk::ControlSpec& memo = f.Memo1->Spec();
  EXPECT_TRUE(memo.readOnly);
  EXPECT_TRUE(memo.verticalScrollBar);
  ASSERT_TRUE(memo.background.has_value());
  EXPECT_EQ(memo.background->r, 187);
  EXPECT_EQ(memo.background->g, 235);
  EXPECT_EQ(memo.background->b, 244);
}

TEST(DialogLayout, InstructionTextHasItsTwentyFourLines) {
  DialogRun run;
  run.form = std::make_unique<TForm1>(run.toolkit, run.app, run.dir.File(u"kx38.exe"));
  const std::vector<std::u16string> lines = platform::SplitLines(run.form->Memo1->Spec().text);
  ASSERT_EQ(lines.size(), 24u);
  // Text without line breaks other than CR LF between lines.
  EXPECT_EQ(run.form->Memo1->Spec().text.find(u"\r\n\r\n"), std::u16string::npos);
  EXPECT_EQ(lines[0], u"○現在のレイヤ");
  EXPECT_EQ(lines[7], u"　場合は円作図を行いません");
  EXPECT_EQ(lines[14], u"　");
  EXPECT_EQ(lines[20], u"　Jw_cadのインストール・");
  EXPECT_EQ(lines[23], u"　場合があります。");
  // Indexes count from 0, while the failure message counts lines from 1. A line of the text that
  // is not listed here must begin with the wide space, so rewording that moves a bullet means
  // changing this list too.
  const std::vector<int> bulletLines = {0, 1, 3, 5, 8, 15};  // the lines without U+3000
  for (int i = 0; i < 24; ++i) {
    const bool bullet = std::find(bulletLines.begin(), bulletLines.end(), i) != bulletLines.end();
    EXPECT_EQ(lines[static_cast<size_t>(i)][0] == u'　', !bullet) << "line " << i + 1;
  }
}

TEST(DialogShow, FillsListsAndBoxesFromTheSettings) {
  DialogRun run;
  run.WriteTemp(kTransfer);
  run.WriteDat(kSettings);
  TForm1& f = run.Show();
  EXPECT_EQ(run.Window().Left(), 70);
  EXPECT_EQ(run.Window().Top(), 90);
  // 266 entries are the current colour, 9 numbered colours and 256 SXF ones. SXF-n therefore sits
  // at index n + 9: SXF-1 at 10, SXF-256 at 265.
  ASSERT_EQ(f.ComboBox1->Count(), 266);
  EXPECT_EQ(f.ComboBox1->Item(0), u"現在線色");
  EXPECT_EQ(f.ComboBox1->Item(1), u"線色1");
  EXPECT_EQ(f.ComboBox1->Item(9), u"線色9");
  EXPECT_EQ(f.ComboBox1->Item(10), u"SXF-1");
  EXPECT_EQ(f.ComboBox1->Item(265), u"SXF-256");
  EXPECT_EQ(f.ComboBox1->ItemIndex(), 3);
  // 51 entries are 1 for the current type, 9 numbered, 5 random, 4 double-length and 32 SXF types.
  // The items checked are at the edges of these groups, where a wrong count would shift the names.
  ASSERT_EQ(f.ComboBox2->Count(), 51);
  EXPECT_EQ(f.ComboBox2->Item(0), u"現在線種");
  EXPECT_EQ(f.ComboBox2->Item(9), u"線種9");
  EXPECT_EQ(f.ComboBox2->Item(10), u"ランダム線1");
  EXPECT_EQ(f.ComboBox2->Item(14), u"ランダム線5");
  EXPECT_EQ(f.ComboBox2->Item(15), u"倍長線種1");
  EXPECT_EQ(f.ComboBox2->Item(18), u"倍長線種4");
  EXPECT_EQ(f.ComboBox2->Item(19), u"SXF-1");
  EXPECT_EQ(f.ComboBox2->Item(50), u"SXF-32");
  EXPECT_EQ(f.ComboBox2->ItemIndex(), 2);
  EXPECT_EQ(f.Edit1->Text(), u"25");
  EXPECT_EQ(f.Edit2->Text(), u"2.5");
  EXPECT_EQ(f.Edit3->Text(), u"");  // radius 2 of 0: no second circle offered
  EXPECT_EQ(f.Edit4->Text(), u"1.5");
  EXPECT_EQ(f.LabelM->Text(), u"線分：2");
  // The text must have reached the window as well as the control, so the last one painted is
  // checked separately.
  EXPECT_EQ(run.PeerOf(f.LabelM).TextsPainted().back(), u"線分：2");
  EXPECT_FALSE(f.OKflag);
  ASSERT_NE(f.JG, nullptr);
  EXPECT_EQ(f.JG->EntLineN, 2);
}

// A stored position the user could not reach (a monitor unplugged since,
// or numbers at the ends of an int) puts the window on the screen, and OK
// stores where it really was.
TEST(DialogShow, UnreachableStoredPositionMovesOntoTheScreen) {
  struct Row {
    const char* left;
    const char* top;
    int x, y;
  };
  // One 1280 x 800 monitor; the window is 493 x 239.
  const Row rows[] = {
      {"-1000", "100", 0, 100},  // on a left monitor that is gone
      {"2147483647", "2147483647", 1280 - 493, 800 - 239},
      {"-2147483648", "-2147483648", 0, 0},
      {"700", "-5", 700, 0},  // title bar above the top edge
  };
  // For the first row the window spans -1000 to -507 and misses the monitor, so x is clamped to 0
  // while y stays 100. In the last row only the top is out of range: 700 is below the limit 1280 -
  // 493 = 787 and is kept.
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.left) + ", " + r.top);
    DialogRun run;
    // The work areas must be set before Show, which is when the stored position is applied.
    run.toolkit.SetWorkAreas({{0, 0, 1280, 800}});
    run.WriteTemp(kTransfer);
    run.WriteDat(std::string(r.left) + "\r\n" + r.top + "\r\n0\r\n0\r\n0\r\n1\r\n0\r\n0\r\n");
    TForm1& f = run.Show();
    EXPECT_EQ(f.Left(), r.x);
    EXPECT_EQ(f.Top(), r.y);
    run.Ok(u"1");
    EXPECT_EQ(run.Dat(), "\xEF\xBB\xBF" + std::to_string(r.x) + "\r\n" + std::to_string(r.y) +
                             "\r\n0\r\n0\r\n0\r\n1\r\n0\r\n0\r\n");
  }
}

TEST(DialogShow, IndexBeyondAListSelectsNothingAndOkStoresMinusOne) {
  DialogRun run;
  // Here the file names its own current colour and line type, 3 and 4, so that falling back to
  // them can be told from falling back to 1.
  run.WriteTemp("lc3\r\nlt4\r\n0 0 10 10\r\n0 10 10 0\r\n");
  // 51 is the first index past the line type list, whose last is 50; 300 is well past the colour
  // list's 265. The file also stops after radius 1, and the two missing radii are stored as 0 by
  // OK.
  run.WriteDat("300\r\n40\r\n300\r\n51\r\n0\r\n3\r\n");
  TForm1& f = run.Show();
  EXPECT_EQ(f.ComboBox1->ItemIndex(), -1);
  EXPECT_EQ(f.ComboBox2->ItemIndex(), -1);
  run.Ok(u"3");
  EXPECT_EQ(f.col, -1);
  EXPECT_EQ(f.ltp, -1);
  // No selection means the host's current colour and line type.
  EXPECT_EQ(run.Temp(), app_test::AnsiAnswer("lg0\r\nly0\r\nlc3\r\nlt4\r\nci 5 5 3\r\n"));
  EXPECT_EQ(run.Dat(),
            "\xEF\xBB\xBF"
            "300\r\n40\r\n-1\r\n-1\r\n0\r\n3\r\n0\r\n0\r\n");
}

TEST(DialogProtocol, OkWritesTransferAndSettingsWithThePositionAtClosing) {
  DialogRun run;
  run.WriteTemp(kTransfer);
  TForm1& f = run.Show();
  f.MoveTo(120, 80);  // the user drags the window
  f.ComboBox1->SetItemIndex(3);
  f.Edit1->SetText(u"25");
  run.Ok(u"2.5");
  EXPECT_TRUE(run.Window().Closed());
  EXPECT_EQ(run.Window().CloseHandlerRuns(), 1);
  EXPECT_TRUE(run.Window().Messages().empty());
  EXPECT_EQ(f.JG, nullptr);
  EXPECT_EQ(run.Dat(),
            "\xEF\xBB\xBF"
            "120\r\n80\r\n3\r\n0\r\n25\r\n2.5\r\n0\r\n0\r\n");
  // Colour index 3 gives lc3, while line type index 0 means the current type and gives lt1. The
  // width 25 goes to the settings but leaves no line in this answer.
  EXPECT_EQ(run.Temp(), app_test::AnsiAnswer("lg0\r\nly0\r\nlc3\r\nlt1\r\nci 5 5 2.5\r\n"));
}

// The run after OK keeps the window answering but takes no input: Enter
// pressed while it works changes nothing, and the answer is the usual one.
// Escape and the close box stop it (EscapeRunTest.cpp).
TEST(DialogProtocol, InputDuringTheRunIsRefused) {
  DialogRun run;
  run.WriteTemp(kTransfer);
  TForm1& f = run.Show();
  int busyTicks = 0;
  // The status line's clock is read during the run: the moment to press.
  f.StatusThrottle.SetClock([&] {
    // Enter is pressed at each reading of the clock, but only readings during the run are counted.
    tk::HeadlessFormPeer& w = run.Window();
    if (w.Busy()) ++busyTicks;
    // Escape and the close box stop the run instead (EscapeRunTest.cpp).
    w.PressEnter();
    return int64_t{0};
  });
  run.Ok(u"2.5");
  // Guards the test itself: if the clock were not read while the window is busy, no key would have
  // been pressed during the run and the other checks would prove nothing.
  EXPECT_GT(busyTicks, 0);
  EXPECT_FALSE(run.Window().Busy());
  EXPECT_TRUE(run.Window().Closed());
  EXPECT_EQ(run.Window().CloseHandlerRuns(), 1);
  EXPECT_TRUE(run.Window().Messages().empty());
  EXPECT_EQ(run.Temp(), app_test::AnsiAnswer("lg0\r\nly0\r\nlc1\r\nlt1\r\nci 5 5 2.5\r\n"));
}

TEST(DialogProtocol, EnterActsAsOkAndEscapeAsCancel) {
  {
    DialogRun run;
    run.WriteTemp(kTransfer);
    run.Show();
    // Nothing is typed and there is no settings file, so this also needs the radius 1 box to open
    // with a value that OK accepts.
    run.Window().PressEnter();
    EXPECT_TRUE(run.Window().Closed());
    EXPECT_TRUE(run.DatExists());
    EXPECT_NE(run.Temp(), kTransfer);
  }
  {
    DialogRun run;
    run.WriteTemp(kTransfer);
    run.Show();
    run.Window().PressEscape();
    EXPECT_TRUE(run.Window().Closed());
    EXPECT_FALSE(run.DatExists());
    EXPECT_EQ(run.Temp(), kTransfer);
  }
}

TEST(DialogProtocol, CancelAndCloseBoxWriteNothing) {
  for (bool closeBox : {false, true}) {
    SCOPED_TRACE(closeBox ? "close box" : "Cancel");
    DialogRun run;
    run.WriteTemp(kTransfer);
    run.WriteDat(kSettings);
    TForm1& f = run.Show();
    // Moves the window away from the stored 70, 90, so that settings saved by mistake would differ
    // from kSettings.
    f.MoveTo(300, 300);
    if (closeBox)
      run.Window().PressCloseBox();
    else
      f.Button2->Click();
    EXPECT_TRUE(run.Window().Closed());
    EXPECT_EQ(run.Window().CloseHandlerRuns(), 1);
    EXPECT_EQ(f.JG, nullptr);
    EXPECT_EQ(run.Temp(), kTransfer);
    EXPECT_EQ(run.Dat(), kSettings);
  }
}

TEST(DialogProtocol, CancelWithoutTransferFileLeavesTheFolderEmpty) {
  DialogRun run;
  run.Show();
  run.form->Button2->Click();
  // Opening the dialog must not create either file, nor may closing it leave a temporary one
  // behind.
  EXPECT_TRUE(std::filesystem::is_empty(run.dir.Path()));
}

TEST(DialogProtocol, RejectedOkKeepsTheDialogOpenThenCloseWritesNothing) {
  struct Row {
    const char* name;
    const char16_t* r1;
    const char16_t* r2;
    const char16_t* r3;
    const char16_t* focus;  // the box that gets the focus back
  };
  // 1e-10 is positive yet counts as zero. 1e6000 exceeds even an 80-bit long double, which ends
  // near 1.2e4932, so it reads as infinity at either width. Radii 2 and 3 may be empty, but an
  // infinite one is refused, and the focus goes to the box at fault.
  const Row rows[] = {
      {"empty radius 1", u"", u"", u"", u"Edit2"},
      {"radius 1 of 0", u"0", u"", u"", u"Edit2"},
      {"negative radius 1", u"-5", u"", u"", u"Edit2"},
      {"radius 1 not a number", u"abc", u"", u"", u"Edit2"},
      {"radius 1 within the zero tolerance", u"1e-10", u"", u"", u"Edit2"},
      {"radius 1 reading as infinity", u"1e6000", u"", u"", u"Edit2"},
      {"radius 2 reading as infinity", u"3", u"1e6000", u"", u"Edit3"},
      {"radius 3 reading as infinity", u"3", u"", u"9e9999", u"Edit4"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    DialogRun run;
    run.WriteTemp(kTransfer);
    run.WriteDat(kSettings);
    TForm1& f = run.Show();
    run.Ok(r.r1, r.r2, r.r3);
    ASSERT_EQ(run.Window().Messages().size(), 1u);
    EXPECT_EQ(run.Window().Messages()[0].text, u"半径値を入力して下さい");
    EXPECT_EQ(run.Window().Messages()[0].caption, kAppTitle);
    ASSERT_NE(run.Window().Focused(), nullptr);
    EXPECT_EQ(run.Window().Focused()->Name(), r.focus);
    EXPECT_FALSE(run.Window().Closed());
    EXPECT_FALSE(f.OKflag);
    // JG has to outlive a refused OK, since the next press works on the same drawing data; it goes
    // when the window closes.
    EXPECT_NE(f.JG, nullptr);
    EXPECT_EQ(run.Temp(), kTransfer);
    EXPECT_EQ(run.Dat(), kSettings);

    run.Window().PressCloseBox();
    EXPECT_EQ(run.Window().CloseHandlerRuns(), 1);
    EXPECT_EQ(f.JG, nullptr);
    // Still the one message from the refused OK: closing does not check the radii again.
    EXPECT_EQ(run.Window().Messages().size(), 1u);
    EXPECT_EQ(run.Temp(), kTransfer);
    EXPECT_EQ(run.Dat(), kSettings);
  }
}

TEST(DialogProtocol, RejectedOkThenValidOkSavesTheNewValues) {
  DialogRun run;
  run.WriteTemp(kTransfer);
  TForm1& f = run.Show();
  run.Ok(u"abc");
  ASSERT_FALSE(run.Window().Closed());
  // A negative radius 2 is taken as no second circle and becomes 0, whereas a negative radius 1 is
  // refused.
  run.Ok(u"4", u"-1");
  EXPECT_TRUE(run.Window().Closed());
  EXPECT_EQ(f.r2, 0.0);
  EXPECT_EQ(run.Window().Messages().size(), 1u);
  // With no settings file and no move, the stored position is the default 50, 50.
  EXPECT_EQ(run.Dat(),
            "\xEF\xBB\xBF"
            "50\r\n50\r\n0\r\n0\r\n0\r\n4\r\n0\r\n0\r\n");
}

}  // namespace
