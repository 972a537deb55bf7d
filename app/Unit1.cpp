#include "app/Unit1.h"

#include <chrono>
#include <cmath>
#include <exception>
#include <new>
#include <string_view>
#include <type_traits>
#include <utility>

#include "app/NumberBox.h"
#include "app/RunFailure.h"
#include "platform/FileSystem.h"
#include "util/MyFunc.h"

namespace {

constexpr tk::Rgb kFormColour{192, 220, 192};
constexpr tk::Rgb kMemoColour{187, 235, 244};

enum Flag : unsigned {
  kNone = 0,
  kDefault = 1u << 0,
  kCancel = 1u << 1,
  kCentred = 1u << 2,
  kReadOnly = 1u << 3,
  kScrollBar = 1u << 4,
  kImeOff = 1u << 5,
  kFormBack = 1u << 6,
  kMemoBack = 1u << 7,
};

struct ControlRow {
  tk::ControlKind kind;
  std::u16string_view name;
  std::u16string_view parent;  // empty: the form itself
  int left, top, width, height;
  std::u16string_view text;
  int tabOrder;
  unsigned flags;
};

using K = tk::ControlKind;

// Panels come first: their children refer to them by name.
constexpr ControlRow kControls[] = {
    {K::Panel, u"Panel1", u"", 0, 0, 487, 172, u"", -1, kFormBack},
    {K::Panel, u"Panel2", u"", 0, 172, 487, 41, u"", -1, kFormBack},
    {K::Button, u"Button1", u"Panel2", 4, 4, 85, 35, u"ＯＫ (&Y)", 6, kDefault},
    {K::Button, u"Button2", u"Panel2", 100, 4, 130, 35, u"キャンセル (&N)", 7, kCancel},
    {K::Label, u"Label1", u"Panel1", 8, 12, 30, 16, u"線色", -1, kNone},
    {K::ComboBox, u"ComboBox1", u"Panel1", 48, 8, 153, 24, u"", 1, kImeOff},
    {K::Label, u"Label3", u"Panel1", 8, 36, 30, 16, u"線種", -1, kNone},
    {K::ComboBox, u"ComboBox2", u"Panel1", 48, 32, 153, 24, u"", 0, kImeOff},
    {K::Label, u"Label9", u"Panel1", 8, 60, 30, 16, u"線幅", -1, kNone},
    {K::Edit, u"Edit1", u"Panel1", 48, 56, 105, 21, u"", 2, kNone},
    {K::Label, u"Label10", u"Panel1", 159, 62, 85, 16, u"1/100mm単位", -1, kNone},
    {K::Label, u"Label2", u"Panel1", 8, 84, 37, 16, u"半径1", -1, kNone},
    {K::Edit, u"Edit2", u"Panel1", 48, 80, 105, 21, u"", 3, kNone},
    {K::Label, u"Label4", u"Panel1", 159, 84, 52, 16, u"図寸mm", -1, kNone},
    {K::Label, u"Label5", u"Panel1", 8, 108, 37, 16, u"半径2", -1, kNone},
    {K::Edit, u"Edit3", u"Panel1", 48, 104, 105, 21, u"", 4, kNone},
    {K::Label, u"Label6", u"Panel1", 159, 107, 107, 16, u"図寸mm(二重円)", -1, kNone},
    {K::Label, u"Label7", u"Panel1", 8, 132, 37, 16, u"半径3", -1, kNone},
    {K::Edit, u"Edit4", u"Panel1", 48, 128, 105, 21, u"", 5, kNone},
    {K::Label, u"Label8", u"Panel1", 159, 131, 107, 16, u"図寸mm(三重円)", -1, kNone},
    {K::Memo, u"Memo1", u"Panel1", 273, 8, 209, 144, u"", -1, kReadOnly | kScrollBar | kMemoBack},
    {K::Label, u"LabelM", u"Panel1", 1, 155, 485, 16, u"", -1, kCentred},
};

// The instruction text; lines after a bullet line are indented by U+3000.
constexpr std::u16string_view kMemoLines[] = {
    u"○現在のレイヤ",
    u"（書込みレイヤ）に",
    u"　作図します",
    u"○寸法図形・寸法属性は",
    u"　処理対象外です",
    u"○曲線属性が同じ場合",
    u"　交点が線分端点となる",
    u"　場合は円作図を行いません",
    u"○二重円にする場合は",
    u"　半径2の値を入力して",
    u"　下さい",
    u"　未入力,又は0値の場合は",
    u"　二重円になりません",
    u"　三重円も同様です",
    u"　",
    u"◆ブロック図形内のもの",
    u"　は処理出来ませんので",
    u"　御注意下さい。",
    u"　ブロック編集内で行う",
    u"　場合には、本ソフトを",
    u"　Jw_cadのインストール・",
    u"　フォルダに配置して",
    u"　実行を行う必要がある",
    u"　場合があります。",
};

constexpr char16_t kRadiusMessage[] = u"半径値を入力して下さい";

std::u16string MemoText() {
  std::u16string text;
  for (std::u16string_view line : kMemoLines) {
    // No line end after the last line: it would show as a 25th, empty line.
    if (!text.empty()) text += u"\r\n";
    text += line;
  }
  return text;
}

tk::FormSpec Form1Spec() {
  tk::FormSpec spec;
  spec.caption = kAppTitle;
  spec.clientWidth = 487;
  spec.clientHeight = 213;
  spec.background = kFormColour;
  spec.fontName = u"Tahoma";
  spec.fontHeight = 13;
  return spec;
}

bool IsSeparator(char16_t c) { return c == u'\\' || c == u'/'; }

// A radius the host can draw: above the zero tolerance and finite (a text
// with a huge exponent reads as infinity).
bool UsableRadius(double r) { return r > 1e-10 && std::isfinite(r); }

}  // namespace

std::u16string FolderOf(const std::u16string& path) {
  for (size_t i = path.size(); i > 0; --i)
    if (IsSeparator(path[i - 1])) return path.substr(0, i);
  return {};
}

std::u16string DatFileFor(const std::u16string& exePath) {
  const size_t nameStart = FolderOf(exePath).size();
  const size_t dot = exePath.rfind(u'.');
  // A dot in a folder name is not an extension.
  if (dot == std::u16string::npos || dot < nameStart) return exePath + u".dat";
  return exePath.substr(0, dot) + u".dat";
}

TForm1::TForm1(tk::Toolkit& toolkit, tk::Application& app, std::u16string exeFullPath)
    : tk::TForm(toolkit, app, Form1Spec()), ExeFullPath(std::move(exeFullPath)) {
  BuildControls();
  Button1->OnClick = [this] { Button1Click(); };
  Button2->OnClick = [this] { Button2Click(); };
}

void TForm1::BuildControls() {
  for (const ControlRow& row : kControls) {
    tk::ControlSpec spec;
    spec.kind = row.kind;
    spec.name = row.name;
    spec.parent = row.parent.empty() ? nullptr : FindControl(row.parent);
    spec.left = row.left;
    spec.top = row.top;
    spec.width = row.width;
    spec.height = row.height;
    spec.text = row.kind == K::Memo ? MemoText() : std::u16string(row.text);
    spec.tabOrder = row.tabOrder;
    spec.defaultButton = (row.flags & kDefault) != 0;
    spec.cancelButton = (row.flags & kCancel) != 0;
    spec.centred = (row.flags & kCentred) != 0;
    spec.readOnly = (row.flags & kReadOnly) != 0;
    spec.verticalScrollBar = (row.flags & kScrollBar) != 0;
    spec.imeOff = (row.flags & kImeOff) != 0;
    if (row.flags & kFormBack) spec.background = kFormColour;
    if (row.flags & kMemoBack) spec.background = kMemoColour;
    switch (row.kind) {
      case K::Panel:
        Add<tk::TPanel>(spec);
        break;
      case K::Label:
        Add<tk::TLabel>(spec);
        break;
      case K::Button:
        Add<tk::TButton>(spec);
        break;
      case K::ComboBox:
        Add<tk::TComboBox>(spec);
        break;
      case K::Edit:
        Add<tk::TEdit>(spec);
        break;
      case K::Memo:
        Add<tk::TMemo>(spec);
        break;
    }
  }
  auto find = [this](auto*& field, std::u16string_view name) {
    using C = std::remove_reference_t<decltype(*field)>;
    field = dynamic_cast<C*>(FindControl(name));
  };
  find(Panel1, u"Panel1");
  find(Panel2, u"Panel2");
  find(Button1, u"Button1");
  find(Button2, u"Button2");
  find(Label1, u"Label1");
  find(Label2, u"Label2");
  find(Label3, u"Label3");
  find(Label4, u"Label4");
  find(Label5, u"Label5");
  find(Label6, u"Label6");
  find(Label7, u"Label7");
  find(Label8, u"Label8");
  find(Label9, u"Label9");
  find(Label10, u"Label10");
  find(LabelM, u"LabelM");
  find(ComboBox1, u"ComboBox1");
  find(ComboBox2, u"ComboBox2");
  find(Edit1, u"Edit1");
  find(Edit2, u"Edit2");
  find(Edit3, u"Edit3");
  find(Edit4, u"Edit4");
  find(Memo1, u"Memo1");
}

void TForm1::SetStatus(const std::u16string& text) {
  LabelM->SetText(text);
  // The scan may run off the window's thread: paint now rather than wait
  // for the window's turn.
  LabelM->Repaint();
}

void TForm1::FormShow() {
  ExePath = FolderOf(ExeFullPath);
  DatFile = DatFileFor(ExeFullPath);
  // What runs ended midway (killed, logged off, power lost) left beside the
  // transfer file and the settings. Another kx38 may be writing its answer
  // in the same folder at this moment: Windows keeps its open file from
  // being deleted, but not for the moment between closing and renaming it,
  // and other systems not at all. A file written within the last hour may
  // be such a one and stays; no run writes its answer for that long.
  platform::RemoveStaleTemporaries(ExePath, std::chrono::hours(1));
  OpenDatFile();
  MoveTo(Fmx, Fmy);
  LabelM->SetText(u"");
  OKflag = false;
  JG = std::make_unique<TJGdata>();
  const std::u16string temp = ExePath + u"JWC_TEMP.TXT";
  TempUnread = FileThere(temp) && !JG->OpenTempFile(temp);
  JG->S_Init();
  FillColourList(*ComboBox1, col);
  FillLineTypeList(*ComboBox2, ltp);
  Edit1->SetText(IntToText(wid));
  Edit2->SetText(FloatToText(r1));
  Edit3->SetText(u"");
  if (r2 > 1e-10) Edit3->SetText(FloatToText(r2));
  Edit4->SetText(u"");
  if (r3 > 1e-10) Edit4->SetText(FloatToText(r3));
  SetStatus(u"線分：" + IntToText(JG->EntLineN));
}

void TForm1::Button1Click() {
  col = ComboBox1->ItemIndex();
  ltp = ComboBox2->ItemIndex();
  // The boxes hold what the input method made of the keys; the number grammar
  // itself stays ASCII, as the transfer file needs it.
  wid = TextToInt(NormaliseNumberText(Edit1->Text()));
  r1 = TextToFloat(NormaliseNumberText(Edit2->Text()));
  if (!UsableRadius(r1)) {
    ShowMessage(kRadiusMessage);
    Edit2->SetFocus();
    return;
  }
  // A non-finite radius 2 or 3 would become a circle command the host cannot
  // read; it is refused like a missing radius 1, in its own box.
  r2 = TextToFloat(NormaliseNumberText(Edit3->Text()));
  if (r2 < 0) r2 = 0;
  if (!std::isfinite(r2)) {
    ShowMessage(kRadiusMessage);
    Edit3->SetFocus();
    return;
  }
  r3 = TextToFloat(NormaliseNumberText(Edit4->Text()));
  if (r3 < 0) r3 = 0;
  if (!std::isfinite(r3)) {
    ShowMessage(kRadiusMessage);
    Edit4->SetFocus();
    return;
  }
  OKflag = true;
  Close();
}

void TForm1::Button2Click() {
  OKflag = false;
  Close();
}

void TForm1::FormClose() {
  if (OKflag && JG) {
    // When the drawing cannot be changed the user hears why, and the run
    // ends as Cancel would: the transfer file and the settings as they were;
    // but a run the user stopped keeps the values confirmed with OK.
    std::u16string failure;
    bool stopped = false;
    try {
      if (TempUnread) {
        failure = kReadFailedMessage;
      } else if (!RunGaibuProc()) {
        stopped = RunStopped;
        failure = stopped ? kStoppedMessage : SaveFailureMessage(SaveFault);
      }
    } catch (const std::bad_alloc&) {
      failure = kOutOfMemoryMessage;
    } catch (const std::exception&) {
      failure = kRunFailedMessage;
    }
    if (failure.empty() || stopped) {
      Fmx = Left();
      Fmy = Top();
      SaveDatFile();
    }
    if (!failure.empty()) {
      // What the run held goes first, so that the message itself has memory.
      pnt.Clear();
      JG.reset();
      ShowMessage(failure);
    }
  }
  JG.reset();
}
