// The settings file as another program or a damaged disk may leave it.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "FuzzSupport.h"
#include "app/Unit1.h"
#include "platform/Toolkit_headless.h"
#include "util/MyFunc.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto& dir = fuzz_support::Folder();
  testing_support::WriteBytes(dir.Path() / "kx38.dat", fuzz_support::Bytes(data, size));

  tk::HeadlessToolkit toolkit;
  tk::Application app{kAppTitle};
  TForm1 form(toolkit, app, dir.File(u"kx38.exe"));
  form.DatFile = dir.File(u"kx38.dat");
  form.OpenDatFile();

  // The radii the dialog will show are finite and not negative; the first
  // is the absolute value of what was read.
  for (double r : {form.r1, form.r2, form.r3}) FUZZ_CHECK(std::isfinite(r) && r >= 0);
  // Saving what was read and reading it again settles at once: a second
  // save writes the same bytes.
  form.SaveDatFile();
  const std::string saved = testing_support::ReadBytes(dir.Path() / "kx38.dat");
  form.OpenDatFile();
  form.SaveDatFile();
  FUZZ_CHECK(testing_support::ReadBytes(dir.Path() / "kx38.dat") == saved);
  return 0;
}
