// One whole run of the dialog over the in-memory toolkit: any transfer file,
// OK with a radius, and the answer written back. Whatever was read, the
// answer holds only well-formed commands with finite numbers.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "FuzzSupport.h"
#include "app/Unit1.h"
#include "platform/TextCodec.h"
#include "platform/Toolkit_headless.h"

namespace {

// Radii from ordinary to extreme; the input's size picks one, so the corpus
// stays plain transfer files.
constexpr const char16_t* kRadii[] = {u"3", u"1E300", u"2E-10", u"0.5"};

bool StartsWith(std::u16string_view s, std::u16string_view p) { return s.substr(0, p.size()) == p; }

bool KnownCommand(std::u16string_view line) {
  if (line == u"bz") return true;
  for (std::u16string_view k : {u"lg", u"ly", u"lc", u"lt", u"lw", u"ci "})
    if (StartsWith(line, k)) return true;
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto& dir = fuzz_support::Folder();
  const auto temp = dir.Path() / "JWC_TEMP.TXT";
  std::error_code ec;
  std::filesystem::remove(dir.Path() / "kx38.dat", ec);
  testing_support::WriteBytes(temp, fuzz_support::Bytes(data, size));

  tk::HeadlessToolkit toolkit;
  tk::Application app{kAppTitle};
  TForm1 form(toolkit, app, dir.File(u"kx38.exe"));
  form.ShowAndRun();
  form.Edit2->SetText(kRadii[size % 4]);
  form.Edit3->SetText(kRadii[(size / 4) % 4]);
  form.Button1->Click();
  // Every radius of the table is valid: OK closes the dialog and frees JG.
  FUZZ_CHECK(form.JG == nullptr);

  const std::string out = testing_support::ReadBytes(temp);
  FUZZ_CHECK(out.size() >= 2 && out.compare(out.size() - 2, 2, "\r\n") == 0);
  const platform::DecodedText decoded = platform::DecodeWithByteOrderMark(out);
  for (const std::u16string& line : platform::SplitLines(decoded.text)) {
    FUZZ_CHECK(KnownCommand(line));
    // Infinity or NaN in a command is a number the host cannot read.
    FUZZ_CHECK(line.find(u"INF") == std::u16string::npos);
    FUZZ_CHECK(line.find(u"NAN") == std::u16string::npos);
  }
  // The settings file holds the eight values, all of them numbers.
  const std::string dat = testing_support::ReadBytes(dir.Path() / "kx38.dat");
  FUZZ_CHECK(dat.find("INF") == std::string::npos && dat.find("NAN") == std::string::npos);
  return 0;
}
