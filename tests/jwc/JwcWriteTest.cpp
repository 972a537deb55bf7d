// `jwc write` from JSON as a transformation writes it by hand: members left
// out take their defaults, attribute commands come only where they change,
// and the answer goes out in the header's encoding.
#include <gtest/gtest.h>

#include <string>

#include "jwc/MemoryIo.h"
#include "platform/Keyboard.h"

namespace {

// Wraps two fragments into a whole document: header holds the members between the header's braces,
// entities the objects between the list's brackets, with their commas. Either may be empty. An
// empty flag adds no word to the command.
std::string Answer(const std::string& header, const std::string& entities,
                   const std::string& flag = "") {
  MemoryIo io;
  io.in = "{\"format\":\"jwc\",\"version\":1,\"header\":{" + header + "},\"entities\":[" +
          entities + "]}";
  std::vector<std::string> words = {"write", "-"};
  if (!flag.empty()) words.push_back(flag);
  // A failure comes back as text that no expected answer equals, so the comparison fails and shows
  // jwc's first message.
  if (RunJwcWith(io, words) != 0) return "failed: " + (io.err.empty() ? "" : io.err[0]);
  return io.out;
}

// The answer is compared byte for byte, so it spells out each CR LF, the byte-order mark where
// there is one, and texts in the answer's encoding.
struct WriteCase {
  const char* what;
  std::string header, entities, flag;
  std::string answer;
};

// With current layer group 2, layer 5, colour 3 and line type 2, the first line brings lg2, ly5,
// lc3 and lt2, the second brings no command, and the circle of colour 4 only lc4. Without them the
// answers start from lg0, ly0, lc1 and lt1. With --polylines the two lines of curve 1 come out
// together between pl and #, after the point that stood between them.
const WriteCase kCases[] = {
    {"no entities: only the closing layer commands", "", "", "", "lg0\r\nly0\r\n"},
    {"attributes from the current ones; each command once",
     "\"current\":{\"layerGroup\":2,\"layer\":5,\"colour\":3,\"lineType\":2}",
     "{\"kind\":\"line\",\"x1\":0,\"y1\":0,\"x2\":1,\"y2\":0},"
     "{\"kind\":\"line\",\"x1\":1,\"y1\":0,\"x2\":1,\"y2\":1},"
     "{\"kind\":\"circle\",\"x\":0,\"y\":0,\"r\":2,\"colour\":4}",
     "", "lg2\r\nly5\r\nlc3\r\nlt2\r\n0 0 1 0\r\n1 0 1 1\r\nlc4\r\nci 0 0 2\r\n"},
    {"bz first, widths only where the file had them", "\"paperCoordinates\":true,\"widths\":true",
     "{\"kind\":\"point\",\"x\":1.5,\"y\":-2,\"width\":3,\"colour\":6,\"flags\":5}", "",
     "bz\r\nlg0\r\nly0\r\npn6\r\nlw3\r\nz1\r\nz3\r\npt 1.5 -2\r\n"},
    {"a text takes its style's size and colour",
     "\"textStyles\":[{},{},{\"width\":5,\"height\":6,\"spacing\":1,\"colour\":7},{},{},{},{},{},{}"
     ",{}]",
     "{\"kind\":\"text\",\"style\":3,\"record\":\"cv\",\"cc\":2,\"x1\":0,\"y1\":0,\"x2\":10,\"y2\":"
     "0,"
     "\"font\":\"MS Mincho\",\"text\":\"壁 \\\"A\\\"\"}",
     "", "lg0\r\nly0\r\ncn3\r\ncc2\r\ncn\"$MS Mincho\r\ncv 0 0 10 0 \"\x95\xC7 \"A\"\r\n"},
    {"curves one polyline each with --polylines", "",
     "{\"kind\":\"line\",\"curve\":1,\"x1\":0,\"y1\":0,\"x2\":1,\"y2\":0},"
     "{\"kind\":\"point\",\"x\":9,\"y\":9},"
     "{\"kind\":\"line\",\"curve\":1,\"x1\":1,\"y1\":0,\"x2\":1,\"y2\":1}",
     "--polylines",
     "lg0\r\nly0\r\npn1\r\npt 9 9\r\nlc1\r\nlt1\r\npl\r\n0 0 1 0\r\n1 0 1 1\r\n#\r\n"},
    {"a UTF-8 answer carries the mark", "\"encoding\":\"utf-8\"",
     "{\"kind\":\"block\",\"x\":0,\"y\":0,\"name\":\"never written\"},"
     "{\"kind\":\"solid2\",\"colour\":10,\"solidColour\":255,\"x1\":0,\"y1\":0,\"x2\":1,\"y2\":1}",
     "", "\xEF\xBB\xBFlg0\r\nly0\r\nlc10 255\r\nsl 0 0 1 1\r\n"},
    {"members in any order and with blanks, object after object", "",
     "{\"kind\":\"line\",\"x1\":0,\"y1\":0,\"x2\":1,\"y2\":0},"
     "{\"kind\":\"line\",\"y2\":5,\"x1\":2,\"y1\":3,\"x2\":4},"
     "{ \"kind\" : \"line\" ,\n\"x1\":6, \"y1\":0,\"x2\":1,\"y2\":0 },"
     "{\"kind\":\"circle\",\"x\":0,\"y\":0,\"r\":2},"
     "{\"kind\":\"line\",\"x1\":7,\"y1\":0,\"x2\":1,\"y2\":0}",
     "", "lg0\r\nly0\r\nlc1\r\nlt1\r\n0 0 1 0\r\n2 3 4 5\r\n6 0 1 0\r\nci 0 0 2\r\n7 0 1 0\r\n"},
    {"numbers in any JSON form", "",
     "{\"kind\":\"line\",\"x1\":1E2,\"y1\":-0.0,\"x2\":0.1,\"y2\":1e999}", "",
     "lg0\r\nly0\r\nlc1\r\nlt1\r\n100 0 0.1 INF\r\n"},
};

TEST(JwcWrite, HandWrittenJson) {
  for (const auto& c : kCases) {
    // EXPECT lets the remaining cases run after a mismatch, and the case's description tells them
    // apart.
    EXPECT_EQ(Answer(c.header, c.entities, c.flag), c.answer) << c.what;
  }
}

// Escape held down empties a dialog's answer; jwc's answer is the JSON's
// whatever key the user presses in the console.
TEST(JwcWrite, AHeldEscapeKeyDoesNotEmptyTheAnswer) {
  // From here on the program sees Escape as held down. The probe outlives this test unless it is
  // taken away, so it is removed right after the run and before the result is judged.
  platform::SetEscapeProbe([] { return true; });
  const std::string answer = Answer("", "{\"kind\":\"point\",\"x\":1,\"y\":2}");
  platform::SetEscapeProbe(nullptr);
  // A point takes its colour from pn, so no lc or lt comes before it.
  EXPECT_EQ(answer, "lg0\r\nly0\r\npn1\r\npt 1 2\r\n");
}

}  // namespace
