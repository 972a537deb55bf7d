// Unit1: the one dialog of kx38. It reads JWC_TEMP.TXT when shown and, after
// a valid OK, rewrites it with circles at every crossing of two selected line
// segments; its settings file keeps the window position and the last values.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/RepaintThrottle.h"
#include "app/crossing/CrossingCircles.h"
#include "platform/FileSystem.h"
#include "platform/Toolkit.h"
#include "transfer/JwwGaibu.h"

// The application title and the dialog's caption (U+FF0D is a full-width dash).
inline constexpr char16_t kAppTitle[] = u"kx38－線分交点に円を作図";

// The settings of a run without a settings file: the dialog's position, the
// line colour, type and width, the three radii.
inline constexpr int kDefaultFmx = 50;
inline constexpr int kDefaultFmy = 50;
inline constexpr int kDefaultCol = 0;
inline constexpr int kDefaultLtp = 0;
inline constexpr int kDefaultWid = 0;
inline constexpr double kDefaultR1 = 10;
inline constexpr double kDefaultR2 = 0;
inline constexpr double kDefaultR3 = 0;

// One crossing point that already has its circles.
struct T1pField {
  double x = 0;
  double y = 0;
  int mode = 0;
};

// The folder part of an executable path, with its trailing separator ('\\'
// or '/'); empty when the path names no folder.
std::u16string FolderOf(const std::u16string& path);
// The settings file of an executable: its extension replaced by ".dat", or
// ".dat" appended when the file name has none.
std::u16string DatFileFor(const std::u16string& exePath);

// Fills the line-colour list (266 entries) and selects index; an index
// outside the list leaves nothing selected.
void FillColourList(tk::TComboBox& box, int index);
// Fills the line-type list (51 entries) and selects index, likewise.
void FillLineTypeList(tk::TComboBox& box, int index);

class TForm1 : public tk::TForm {
 public:
  // exeFullPath: the running executable; the transfer file and the settings
  // file live beside it. The program passes platform::ExecutableFullPath().
  TForm1(tk::Toolkit& toolkit, tk::Application& app, std::u16string exeFullPath);

  // --- controls ----------------------------------------------------------------
  tk::TPanel* Panel1 = nullptr;
  tk::TPanel* Panel2 = nullptr;
  tk::TButton* Button1 = nullptr;
  tk::TButton* Button2 = nullptr;
  tk::TLabel* Label1 = nullptr;
  tk::TLabel* Label2 = nullptr;
  tk::TLabel* Label3 = nullptr;
  tk::TLabel* Label4 = nullptr;
  tk::TLabel* Label5 = nullptr;
  tk::TLabel* Label6 = nullptr;
  tk::TLabel* Label7 = nullptr;
  tk::TLabel* Label8 = nullptr;
  tk::TLabel* Label9 = nullptr;
  tk::TLabel* Label10 = nullptr;
  tk::TLabel* LabelM = nullptr;
  tk::TComboBox* ComboBox1 = nullptr;
  tk::TComboBox* ComboBox2 = nullptr;
  tk::TEdit* Edit1 = nullptr;
  tk::TEdit* Edit2 = nullptr;
  tk::TEdit* Edit3 = nullptr;
  tk::TEdit* Edit4 = nullptr;
  tk::TMemo* Memo1 = nullptr;

  // --- event handlers ----------------------------------------------------------
  void FormShow() override;
  void FormClose() override;
  void Button1Click();
  void Button2Click();

  // --- settings file -----------------------------------------------------------
  void OpenDatFile();
  void SaveDatFile();

  // --- the transformation --------------------------------------------------------
  // True when the answer is in place; false when it could not be written
  // (the transfer file is then as it was, and SaveFault says why) or the
  // user stopped the run first (RunStopped).
  bool RunGaibuProc();

  // --- state (public so that tests can look in) ----------------------------------
  std::u16string ExeFullPath;
  std::u16string ExePath;  // the executable's folder, with its trailing separator
  std::u16string DatFile;
  bool OKflag = false;
  int Fmx = kDefaultFmx;
  int Fmy = kDefaultFmy;
  int col = kDefaultCol;
  int ltp = kDefaultLtp;
  int wid = kDefaultWid;
  double r1 = kDefaultR1;
  double r2 = kDefaultR2;
  double r3 = kDefaultR3;
  // The crossing points that have their circles, with the duplicate test;
  // pnn counts them.
  TCrossPointSet pnt;
  int pnn = 0;
  // Spaces out the status repaints of the scan; tests give it their clock.
  TRepaintThrottle StatusThrottle;
  // Spaces out the reads of the Escape key during a run likewise, but with
  // at most 8 asks between two reads of the clock: one ask may follow a long
  // search (a stack of copies of one segment), and 64 of those would hold
  // the key back for a second.
  TRepaintThrottle EscapeThrottle{8};
  // The last run was stopped by the user (Escape held or pressed, or the
  // window closed) before its answer was in place.
  bool RunStopped = false;
  std::unique_ptr<TJGdata> JG;
  // The transfer file is there but could not be read whole: OK then changes
  // nothing and says so, since an answer made from no drawing would replace
  // the host's.
  bool TempUnread = false;
  // Why the last answer could not be put in place.
  platform::WriteFault SaveFault = platform::WriteFault::None;

 private:
  void BuildControls();
  void SetStatus(const std::u16string& text);
  // RunGaibuProc's work, run while the window keeps answering (RunBusy);
  // true when the answer is in place.
  bool RunGaibuSteps();
  // Whether the user has asked the run to stop; once true, stays true for
  // the run. Asked often on the run's thread.
  bool StopWanted();

  // The output radii of one run: the entered ones, scaled unless "bz", and
  // those of them that each point gets a circle for (CircleRadii).
  double R1 = 0, R2 = 0, R3 = 0;
  std::vector<double> Radii;
};
