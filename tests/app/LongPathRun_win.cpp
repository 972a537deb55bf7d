// A whole run, OK included, from a folder nested beyond 300 characters, on
// the real Win32 file API. Wine cannot start a program from so deep a folder
// (its CreateProcess refuses the name), so the dialog here is the headless
// one; everything else is the road of a real run.
#ifdef _WIN32

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "DeepFolder_win.h"
#include "TestSupport.h"
#include "app/Unit1.h"
#include "platform/FileSystem.h"
#include "platform/Toolkit_headless.h"
#include "util/MyFunc.h"

namespace {

const wchar_t* Wide(const std::u16string& s) { return reinterpret_cast<const wchar_t*>(s.c_str()); }

std::string Read(const std::u16string& path) {
  return platform::ReadWholeFile(path).value_or("<missing>");
}

TEST(LongPathRun, OkFromAFolderDeeperThanMaxPathAnswersAndSaves) {
  testing_support::TempDir dir;
  testing_support::DeepFolder deep(dir, 320);
  ASSERT_TRUE(deep.Made());
  const std::u16string folder = deep.Path();
  const std::u16string exe = folder + u"kx38.exe";
  ASSERT_GT(exe.size(), 320u);
  ASSERT_TRUE(platform::ReplaceFileContent(folder + u"JWC_TEMP.TXT",
                                           "lg0\r\nly0\r\n 0 0 10 10\r\n 0 10 10 0\r\n"));

  tk::HeadlessToolkit toolkit;
  tk::Application app{kAppTitle};
  TForm1 form(toolkit, app, exe);
  form.ShowAndRun();
  EXPECT_EQ(form.LabelM->Text(), u"線分：2");
  form.Edit2->SetText(u"3");
  form.Button1->Click();
  EXPECT_TRUE(toolkit.LastForm()->Messages().empty());

  const std::string answer = Read(folder + u"JWC_TEMP.TXT");
  EXPECT_NE(answer.find("ci 5 5 3\r\n"), std::string::npos) << answer;
  EXPECT_EQ(Read(folder + u"kx38.dat").substr(3, 8), "50\r\n50\r\n");

  // Only the two files are left; the deep folders go with their prefix.
  for (const char16_t* name : {u"JWC_TEMP.TXT", u"kx38.dat"}) {
    EXPECT_TRUE(DeleteFileW(Wide(u"\\\\?\\" + folder + name)));
  }
  EXPECT_TRUE(deep.Remove());
}

}  // namespace

#endif  // _WIN32
