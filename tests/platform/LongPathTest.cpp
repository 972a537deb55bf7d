// Forming the paths that the Windows file functions take at any length.
#include <gtest/gtest.h>

#include <string>

#include "platform/LongPath.h"
#include "tests/TestSupport.h"

namespace {

using testing_support::Narrow;

// Stands in for GetFullPathName with C:\work as the current folder.
std::u16string FakeFullPath(std::u16string_view p) {
  std::u16string s(p);
  for (char16_t& c : s)
    if (c == u'/') c = u'\\';
  if (s.size() >= 2 && s[1] == u':') return s;  // good enough for these rows
  if (s.starts_with(u"\\\\")) return s;
  return u"C:\\work\\" + s;
}

struct PathCase {
  const char* name;
  std::u16string in;
  std::u16string out;
};

const PathCase kPaths[] = {
    {"drive", u"C:\\Jw_cad\\kx38\\JWC_TEMP.TXT", u"\\\\?\\C:\\Jw_cad\\kx38\\JWC_TEMP.TXT"},
    {"drive root", u"D:\\", u"\\\\?\\D:\\"},
    {"folder with its trailing separator", u"C:\\a\\", u"\\\\?\\C:\\a\\"},
    {"UNC", u"\\\\server\\share\\cad\\JWC_TEMP.TXT",
     u"\\\\?\\UNC\\server\\share\\cad\\JWC_TEMP.TXT"},
    {"already prefixed", u"\\\\?\\C:\\a\\b", u"\\\\?\\C:\\a\\b"},
    {"already prefixed UNC", u"\\\\?\\UNC\\s\\h\\b", u"\\\\?\\UNC\\s\\h\\b"},
    {"device path", u"\\\\.\\COM1", u"\\\\.\\COM1"},
    {"relative: made full first", u"JWC_TEMP.TXT", u"\\\\?\\C:\\work\\JWC_TEMP.TXT"},
    {"relative with a folder", u"sub\\kx38.dat", u"\\\\?\\C:\\work\\sub\\kx38.dat"},
    {"forward slashes: made full first", u"C:/a/b.txt", u"\\\\?\\C:\\a\\b.txt"},
    // The real name of a folder that ends in a dot or a blank survives.
    {"trailing dot kept", u"C:\\odd.\\JWC_TEMP.TXT", u"\\\\?\\C:\\odd.\\JWC_TEMP.TXT"},
    {"trailing blank kept", u"C:\\odd \\JWC_TEMP.TXT", u"\\\\?\\C:\\odd \\JWC_TEMP.TXT"},
    {"Japanese folder", u"C:\\図面\\外部変形\\JWC_TEMP.TXT",
     u"\\\\?\\C:\\図面\\外部変形\\JWC_TEMP.TXT"},
    {"empty", u"", u""},
};

TEST(ExtendedLengthPath, FormsThePrefixedPath) {
  for (const PathCase& c : kPaths) {
    EXPECT_EQ(Narrow(platform::ExtendedLengthPath(c.in, FakeFullPath)), Narrow(c.out)) << c.name;
  }
}

// "." and ".." parts and doubled separators would be kept literally under the
// prefix, so the system's full form is used.
TEST(ExtendedLengthPath, PartsTheSystemWouldRewriteGoThroughTheFullForm) {
  std::u16string asked;
  const auto full = [&](std::u16string_view p) {
    asked = p;
    return std::u16string(u"C:\\a\\c");
  };
  for (const std::u16string in : {u"C:\\a\\b\\..\\c", u"C:\\a\\.\\c", u"C:\\a\\\\c"}) {
    asked.clear();
    EXPECT_EQ(platform::ExtendedLengthPath(in, full), u"\\\\?\\C:\\a\\c") << Narrow(in);
    EXPECT_EQ(asked, in);
  }
}

TEST(ExtendedLengthPath, APathThatCannotBeMadeFullIsLeftAsItIs) {
  const auto none = [](std::u16string_view) { return std::u16string(); };
  EXPECT_EQ(platform::ExtendedLengthPath(u"rel\\x", none), u"rel\\x");
}

// A drive path of exactly length units: folders, then a file name.
std::u16string PathOfLength(std::size_t length) {
  std::u16string p = u"C:\\";
  while (p.size() + 20 < length) p += u"folder\\";
  return p + std::u16string(length - p.size(), u'n');
}

// Length does not matter: the same rule holds below, at and above MAX_PATH.
TEST(ExtendedLengthPath, SameFormAroundMaxPath) {
  for (const std::size_t length : {259u, 260u, 261u, 300u, 1000u}) {
    const std::u16string in = PathOfLength(length);
    ASSERT_EQ(in.size(), length);
    EXPECT_EQ(platform::ExtendedLengthPath(in, FakeFullPath), u"\\\\?\\" + in) << length;
  }
}

}  // namespace
