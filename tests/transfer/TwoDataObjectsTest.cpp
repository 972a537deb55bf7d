// Two data objects, each on a thread of its own, load, edit and save at the
// same time as if each were alone: the answers are those of the same work
// done one after the other on one thread.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <thread>

#include "TestSupport.h"
#include "transfer/JwwGaibu.h"

namespace {

using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::WriteBytes;

// Lines of every shape the reader splits into fields (headers, layer names,
// texts with blanks, circles, points) among plain segments, different for
// each seed, so that both loads spend most of their lines in the field table.
std::string Drawing(int seed) {
  std::string out = "hk " + std::to_string(seed) + "\r\nhs";
  for (int k = 0; k < 16; ++k) out += " " + std::to_string(seed + k);
  out += "\r\n";
  for (int k = 0; k < 20000; ++k) {
    const std::string a = std::to_string((k * 7 + seed) % 997);
    const std::string b = std::to_string((k * 13 + 3 * seed) % 991);
    switch (k % 6) {
      case 0:
        out += "lgn" + std::to_string(k % 16) + " =group " + a + " of " + b + "\r\n";
        break;
      case 1:
        out += "ch " + a + " " + b + " 2 0 \"text " + a + " = " + b + "\r\n";
        break;
      case 2:
        out += "ci " + a + " " + b + " " + std::to_string(seed + 1) + "\r\n";
        break;
      case 3:
        out += "pt " + a + " " + b + "\r\nly" + std::to_string(k % 16) + "\r\n";
        break;
      default:
        out += " " + a + " " + b + " " + b + " " + a + "\r\n";
        break;
    }
  }
  return out;
}

// Loads in, adds entities, writes commands for them and the whole store,
// and saves out.
void LoadEditSave(const std::u16string& in, const std::u16string& out, int seed) {
  TJGdata g;
  ASSERT_TRUE(g.OpenTempFile(in));
  g.S_Init();
  g.A_Lay(seed % 16);
  for (int k = 0; k < 500; ++k) {
    g.A_Line(k, seed, k + seed, 2 * k);
    g.A_Circle(seed, k, 1 + k % 7);
    g.A_Text(0, k, k, 1, 0, u"added " + std::u16string(1, static_cast<char16_t>(u'a' + k % 26)));
  }
  for (int k = 0; k < 500; ++k) g.S_Circle(k, seed, 0.5 + k);
  g.S_EntAllp(16, 16, -1, -1, -1, -1, -1, -1);
  ASSERT_TRUE(g.SaveTempFile(out));
}

TEST(TwoDataObjectsTest, LoadEditAndSaveOnTwoThreadsAsOnOne) {
  TempDir dir;
  constexpr std::array<int, 2> kSeeds = {3, 11};
  std::array<std::u16string, 2> in, alone, together;
  for (std::size_t k = 0; k < kSeeds.size(); ++k) {
    const std::u16string n = std::u16string(1, static_cast<char16_t>(u'0' + k));
    in[k] = dir.File(u"in" + n + u".txt");
    alone[k] = dir.File(u"alone" + n + u".txt");
    together[k] = dir.File(u"together" + n + u".txt");
    WriteBytes(std::filesystem::path(in[k]), Drawing(kSeeds[k]));
  }
  for (std::size_t k = 0; k < kSeeds.size(); ++k) LoadEditSave(in[k], alone[k], kSeeds[k]);
  {
    std::thread first([&] { LoadEditSave(in[0], together[0], kSeeds[0]); });
    std::thread second([&] { LoadEditSave(in[1], together[1], kSeeds[1]); });
    first.join();
    second.join();
  }
  for (std::size_t k = 0; k < kSeeds.size(); ++k) {
    SCOPED_TRACE(k);
    const std::string want = ReadBytes(std::filesystem::path(alone[k]));
    EXPECT_GT(want.size(), 300000u);
    EXPECT_EQ(ReadBytes(std::filesystem::path(together[k])), want);
  }
  EXPECT_NE(ReadBytes(std::filesystem::path(alone[0])), ReadBytes(std::filesystem::path(alone[1])));
}

}  // namespace
