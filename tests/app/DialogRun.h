// One run of the dialog over the in-memory toolkit, in a private folder that
// stands for the executable's folder.
#pragma once

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "TestSupport.h"
#include "app/Unit1.h"
#include "platform/TextCodec.h"
#include "platform/Toolkit_headless.h"
#include "transfer/JwwGaibu.h"

namespace app_test {

using testing_support::ReadBytes;
using testing_support::WriteBytes;

inline constexpr char kUtf8Mark[] = "\xEF\xBB\xBF";

// What a transfer file read without a byte-order mark comes back as: the
// ANSI code page, which carries the mark only when it is UTF-8 itself.
inline std::string AnsiAnswer(std::string_view text) {
  return (platform::AnsiIsUtf8() ? std::string(kUtf8Mark) : std::string()) + std::string(text);
}

class DialogRun {
 public:
  testing_support::TempDir dir;
  tk::HeadlessToolkit toolkit;
  tk::Application app{kAppTitle};
  std::unique_ptr<TForm1> form;

  std::filesystem::path TempPath() const { return dir.Path() / "JWC_TEMP.TXT"; }
  std::filesystem::path DatPath() const { return dir.Path() / "kx38.dat"; }

  void WriteTemp(std::string_view bytes) const { WriteBytes(TempPath(), bytes); }
  void WriteDat(std::string_view bytes) const { WriteBytes(DatPath(), bytes); }
  std::string Temp() const { return ReadBytes(TempPath()); }
  std::string Dat() const { return ReadBytes(DatPath()); }
  bool TempExists() const { return std::filesystem::exists(TempPath()); }
  bool DatExists() const { return std::filesystem::exists(DatPath()); }

  // Creates the dialog for dir/kx38.exe and shows it.
  TForm1& Show() {
    form = std::make_unique<TForm1>(toolkit, app, dir.File(u"kx38.exe"));
    form->ShowAndRun();
    return *form;
  }
  tk::HeadlessFormPeer& Window() const { return *toolkit.LastForm(); }
  tk::HeadlessControlPeer& PeerOf(const tk::TControl* c) const { return *Window().PeerOf(c); }

  // Types the three radii and presses OK.
  void Ok(std::u16string_view radius1, std::u16string_view radius2 = u"",
          std::u16string_view radius3 = u"") {
    form->Edit2->SetText(radius1);
    form->Edit3->SetText(radius2);
    form->Edit4->SetText(radius3);
    form->Button1->Click();
  }

  // The files beside the transfer file and the settings: a run's own
  // temporary files, which no way out may leave behind.
  size_t FilesBeside() const {
    size_t n = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.Path())) {
      const std::string name = e.path().filename().string();
      if (name != "JWC_TEMP.TXT" && name != "kx38.dat") ++n;
    }
    return n;
  }
};

// A transfer file of plain segment lines on layer group 0, layer 0, colour 1,
// line type 1, every coordinate written to read back exactly.
inline std::string TransferFileOf(const std::vector<TJwwEntLine>& lines) {
  std::string text = "lg0\r\nly0\r\nlc1\r\nlt1\r\n";
  char line[128];
  for (const TJwwEntLine& s : lines) {
    std::snprintf(line, sizeof line, " %.17g %.17g %.17g %.17g\r\n", s.x1, s.y1, s.x2, s.y2);
    text += line;
  }
  return text;
}

}  // namespace app_test
