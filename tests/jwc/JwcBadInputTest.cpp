// Bad input to `jwc write`: one line that says what and where, exit status
// 2, and the target file byte for byte as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "jwc/MemoryIo.h"
#include "tools/jwc/JsonReader.h"

namespace {

using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::WriteBytes;

constexpr char kHead[] = "{\"format\":\"jwc\",\"version\":1,\n\"entities\":[\n";
std::string Doc(const std::string& entities) { return kHead + entities + "\n]}\n"; }

// Text that is not valid JSON is reported by line and column. Valid JSON with wrong content is
// reported by the path to the member, with entities counted from 0.
struct BadInput {
  const char* what;
  std::string json;
  std::string message;  // the message line, from after "jwc: IN.json: "
  // Further words for the command line, put after the target. The default lets a row leave them
  // out.
  std::vector<std::string> flags = {};
};

// Columns count from 1 and name the place where reading could not go on. In {"kind":"line" "x1":0}
// the second member begins at column 16, where a comma should be. In "x":01 the 0 is already a
// whole number, so the 1 at column 22 is the unexpected character. Range rows use a value just
// past the limit, such as layer 16 for 0 to 15, and the message quotes the number as it was
// written: 1e2, not 100.
const BadInput kBadInputs[] = {
    {"malformed: a missing comma", Doc("{\"kind\":\"line\" \"x1\":0}"),
     "line 3, column 16: malformed JSON: ',' or '}' is expected"},
    {"malformed: the document ends early", "{\"format\":\"jwc\",\"version\":1,\"entities\":[",
     "line 1, column 41: malformed JSON: the text ends where a value is expected"},
    {"malformed: a raw line end in a string", Doc("{\"kind\":\"text\",\"text\":\"a\nb\"}"),
     "line 3, column 25: malformed JSON: a control character in a string (write it as \\u00XX)"},
    {"malformed: invalid UTF-8", Doc("{\"kind\":\"text\",\"text\":\"\xC0\xAF\"}"),
     "line 3, column 24: malformed JSON: invalid UTF-8"},
    {"malformed: a leading zero", Doc("{\"kind\":\"point\",\"x\":01,\"y\":0}"),
     "line 3, column 22: malformed JSON: ',' or '}' is expected"},
    {"malformed: text after the document", Doc("") + "{}",
     "line 5, column 1: malformed JSON: text after the end of the document"},
    {"wrong type: a number as a string",
     Doc("{\"kind\":\"line\",\"x1\":\"0\",\"y1\":0,\"x2\":1,\"y2\":1}"),
     "at /entities/0/x1: a number is expected"},
    {"wrong type: the document is an array", "[]", "at /: an object is expected"},
    {"wrong type: a Boolean header member",
     "{\"format\":\"jwc\",\"version\":1,\"header\":{\"widths\":1}}",
     "at /header/widths: true or false is expected"},
    {"unknown kind", Doc("{\"kind\":\"point\",\"x\":0,\"y\":0},\n{\"kind\":\"lin\"}"),
     "at /entities/1/kind: an unknown kind \"lin\""},
    {"unknown member", Doc("{\"kind\":\"circle\",\"x\":0,\"y\":0,\"r\":1,\"color\":3}"),
     "at /entities/0/color: an unknown member"},
    {"an unknown member that begins as the one before it did",
     Doc("{\"kind\":\"circle\",\"x\":0,\"y\":0,\"r\":1},{\"kind\":\"circle\",\"xx\":0}"),
     "at /entities/1/xx: an unknown member"},
    {"a member of another kind", Doc("{\"kind\":\"circle\",\"x\":0,\"y\":0,\"r\":1,\"x1\":3}"),
     "at /entities/0/x1: not a member of a circle"},
    {"a missing member", Doc("{\"kind\":\"circle\",\"x\":0,\"y\":0}"), "at /entities/0/r: missing"},
    {"a missing member of a dimension's line",
     Doc("{\"kind\":\"dimension\",\"line\":{\"x1\":0,\"y1\":0,\"x2\":1},"
         "\"text\":{\"x1\":0,\"y1\":0,\"x2\":1,\"y2\":0,\"text\":\"1\"}}"),
     "at /entities/0/line/y2: missing"},
    {"not a jwc document", "{\"version\":1}", "at /format: missing: not a jwc document"},
    {"a later version", "{\"format\":\"jwc\",\"version\":2}",
     "at /version: a whole number from 1 to 1 is expected, not 2"},
    {"layer out of range", Doc("{\"kind\":\"point\",\"x\":0,\"y\":0,\"layer\":16}"),
     "at /entities/0/layer: a whole number from 0 to 15 is expected, not 16"},
    {"an integer beyond 32 bits", Doc("{\"kind\":\"point\",\"x\":0,\"y\":0,\"colour\":2147483648}"),
     "at /entities/0/colour: a whole number from -2147483648 to 2147483647 is expected, not "
     "2147483648"},
    {"an integer with a fraction", Doc("{\"kind\":\"point\",\"x\":0,\"y\":0,\"flags\":1.5}"),
     "at /entities/0/flags: a whole number from 0 to 31 is expected, not 1.5"},
    {"an integer with an exponent, out of range",
     Doc("{\"kind\":\"point\",\"x\":0,\"y\":0,\"flags\":1e2}"),
     "at /entities/0/flags: a whole number from 0 to 31 is expected, not 1e2"},
    {"cc out of range",
     Doc("{\"kind\":\"text\",\"x1\":0,\"y1\":0,\"x2\":1,\"y2\":0,\"text\":\"a\",\"cc\":9}"),
     "at /entities/0/cc: a whole number from 0 to 8 is expected, not 9"},
    {"a text record that does not exist",
     Doc("{\"kind\":\"text\",\"x1\":0,\"y1\":0,\"x2\":1,\"y2\":0,\"text\":\"a\",\"record\":"
         "\"cx\"}"),
     "at /entities/0/record: a text record (\"ch\", \"cv\", \"cs\", \"cr\", \"co\", \"cp\", "
     "\"ct\", "
     "\"ck\", \"cz\", \"c2\") is expected"},
    {"an encoding that does not exist",
     "{\"format\":\"jwc\",\"version\":1,\"header\":{\"encoding\":\"sjis\"}}",
     "at /header/encoding: \"ansi\" or \"utf-8\" is expected"},
    {"nine text styles",
     "{\"format\":\"jwc\",\"version\":1,\"header\":{\"textStyles\":[{},{},{},{},{},{},{},{},{}]}}",
     "at /header/textStyles: 10 entries are expected, not 9"},
    {"a character the ANSI code page lacks",
     Doc("{\"kind\":\"point\",\"x\":0,\"y\":0},\n"
         "{\"kind\":\"text\",\"x1\":0,\"y1\":0,\"x2\":1,\"y2\":0,\"text\":\"ok "
         "\xF0\x9F\x98\x80\"}"),
     "at /entities/1/text (entity 1, text): U+1F600 \"\xF0\x9F\x98\x80\" cannot be written in the "
     "ANSI code page, the answer's encoding; --replace writes '?' for it"},
    {"a lone surrogate in a UTF-8 answer",
     "{\"format\":\"jwc\",\"version\":1,\"header\":{\"encoding\":\"utf-8\"},\"entities\":[\n"
     "{\"kind\":\"dimension\",\"line\":{\"x1\":0,\"y1\":0,\"x2\":1,\"y2\":0},"
     "\"text\":{\"x1\":0,\"y1\":0,\"x2\":1,\"y2\":0,\"text\":\"1\",\"font\":\"\\uDC00\"}}]}",
     "at /entities/0/text/font (entity 0, dimension): U+DC00 cannot be written in UTF-8, the "
     "answer's encoding; --replace writes '?' for it"},
};

// Each row runs the whole command, so the test covers the reader, the checks on the content and
// the encoding of the answer alike. The whole line is compared, and a reworded message must be
// changed in the table too.
TEST(JwcBadInput, OneLineExitTwoAndTheTargetUnchanged) {
  TempDir dir;
  const std::u16string in = dir.File(u"IN.json");
  const std::u16string target = dir.File(u"JWC_TEMP.TXT");
  // CRLF line ends and two bytes that are not valid UTF-8 make any rewriting through text or
  // another encoding visible.
  const std::string before = "hq\r\n the host's own file \x82\xA0\r\n";
  for (const auto& c : kBadInputs) {
    WriteBytes(in, c.json);
    // Written anew for each row, so that damage done by one row is not blamed on the next.
    WriteBytes(target, before);
    MemoryIo io;
    std::vector<std::string> words = {"write", platform::EncodeUtf8(in), "-o",
                                      platform::EncodeUtf8(target)};
    words.insert(words.end(), c.flags.begin(), c.flags.end());
    EXPECT_EQ(RunJwcWith(io, words), 2) << c.what;
    // The assertion must come before err[0] is read. It ends the whole test when it fails, so the
    // rows after it do not run.
    ASSERT_EQ(io.err.size(), 1u) << c.what;
    EXPECT_EQ(io.err[0], "jwc: " + platform::EncodeUtf8(in) + ": " + c.message) << c.what;
    EXPECT_EQ(ReadBytes(target), before) << c.what;
    // Standard output stays empty as well: the message goes to the error lines alone.
    EXPECT_EQ(io.out, "") << c.what;
  }
}

TEST(JwcBadInput, ReplaceWritesAQuestionMarkForWhatTheEncodingLacks) {
  MemoryIo io;
  io.in = Doc(
      "{\"kind\":\"text\",\"x1\":0,\"y1\":0,\"x2\":1,\"y2\":0,\"text\":\"a\xF0\x9F\x98\x80z\"}");
  ASSERT_EQ(RunJwcWith(io, {"write", "-", "--replace"}), 0);
  EXPECT_NE(io.out.find("ch 0 0 1 0 \"a??z\r\n"), std::string::npos) << io.out;
}

TEST(JwcBadInput, FilesThatCannotBeReadOrAreTooLarge) {
  TempDir dir;
  const std::u16string target = dir.File(u"JWC_TEMP.TXT");
  const std::u16string huge = dir.File(u"huge.json");
  {
    // The file has to exist first, since resize_file changes the size of an existing file and does
    // not create one.
    WriteBytes(huge, "");
    // 3 << 30 is 3 GiB, three times the limit. The shift is done in uintmax_t because the result
    // does not fit a 32-bit int.
    std::filesystem::resize_file(std::filesystem::path(huge), std::uintmax_t{3} << 30);  // sparse
  }
  struct Case {
    std::u16string in;
    std::string message;
  };
  // These messages name the file within the sentence, unlike those about its content, which put
  // the name and a colon first.
  const Case cases[] = {
      {dir.File(u"missing.json"), "cannot read " + platform::EncodeUtf8(dir.File(u"missing.json"))},
      {huge, platform::EncodeUtf8(huge) + " is larger than 1024 MiB, the most jwc takes"},
  };
  for (const auto& c : cases) {
    WriteBytes(target, "hq\r\n");
    MemoryIo io;
    EXPECT_EQ(
        RunJwcWith(io, {"write", platform::EncodeUtf8(c.in), "-o", platform::EncodeUtf8(target)}),
        2);
    ASSERT_EQ(io.err.size(), 1u);
    EXPECT_EQ(io.err[0], "jwc: " + c.message);
    EXPECT_EQ(ReadBytes(target), "hq\r\n");
  }
  MemoryIo io;
  EXPECT_EQ(RunJwcWith(io, {"read", platform::EncodeUtf8(dir.File(u"missing.txt"))}), 2);
  // Comparing the whole vector also proves that there is exactly one message line.
  EXPECT_EQ(io.err, std::vector<std::string>{"jwc: cannot read " +
                                             platform::EncodeUtf8(dir.File(u"missing.txt"))});
}

// The input of each command is readable and valid, so the failure can come only from the target,
// whose folder does not exist.
TEST(JwcBadInput, ATargetThatCannotBeWritten) {
  TempDir dir;
  const std::string in = platform::EncodeUtf8(dir.File(u"IN.json"));
  WriteBytes(dir.File(u"IN.json"), "{\"format\":\"jwc\",\"version\":1}");
  WriteBytes(dir.File(u"JWC_TEMP.TXT"), "hq\r\n");
  // Joined with "/" because Windows accepts it as a separator as well.
  const std::string missing = platform::EncodeUtf8(dir.File(u"no folder")) + "/JWC_TEMP.TXT";
  for (const auto& words :
       {std::vector<std::string>{"write", in, "-o", missing},
        std::vector<std::string>{"read", platform::EncodeUtf8(dir.File(u"JWC_TEMP.TXT")), "-o",
                                 missing}}) {
    MemoryIo io;
    EXPECT_EQ(RunJwcWith(io, words), 2) << words[0];
    // The reason between the two is the system's: a missing folder reads as
    // denied on some.
    ASSERT_EQ(io.err.size(), 1u) << words[0];
    // Checks the start and the end of the message separately and leaves the system's reason
    // between them open.
    EXPECT_EQ(io.err[0].rfind("jwc: cannot write " + missing, 0), 0u) << io.err[0];
    EXPECT_NE(io.err[0].find("; the file is as it was"), std::string::npos) << io.err[0];
  }
}

// A stream has no size to look at first: the reader stops as it passes the
// limit, having held no more than one piece.
TEST(JwcBadInput, AStreamPastTheLimitStopsThere) {
  // Blanks alone, 3 MiB of them against a limit of 1 MiB: Peek has to skip them in search of a
  // value, and so passes the limit before it finds one. A shorter run would end in a different
  // error.
  const std::string blanks(3u << 20, ' ');
  MemorySource source(blanks);
  JsonReader reader(source, 1u << 20);
  try {
    reader.Peek();
    // FAIL records the failure and returns from the test, so reaching this line means that Peek
    // came back without throwing.
    FAIL() << "no error";
  } catch (const JsonError& e) {
    // The exception carries the bare reason, without the "jwc: " and the input's name that the
    // command puts in front. The limit is given in MiB, so 1u << 20 bytes reads as 1.
    EXPECT_STREQ(e.what(), "larger than 1 MiB, the most jwc takes");
  }
}

// The Japanese line is built differently from the English one: it has no "at" before the path, and
// the offending value stands in parentheses at the end. The input "-" appears as the words for
// standard input, not as a file name.
TEST(JwcBadInput, MessagesInJapanese) {
  MemoryIo io;
  io.japanese = true;
  io.in = Doc("{\"kind\":\"point\",\"x\":0,\"y\":0,\"layer\":16}");
  EXPECT_EQ(RunJwcWith(io, {"write", "-"}), 2);
  EXPECT_EQ(io.err, std::vector<std::string>{
                        "jwc: 標準入力: /entities/0/layer: 0 から 15 の整数が必要です (16)"});
}

// The files named here are not created by the test, so the words must be judged before any file is
// opened; otherwise the message would be about reading a.json. --poly shows that a shortened
// --polylines is not accepted.
TEST(JwcBadInput, WordsTheCommandDoesNotTake) {
  struct Case {
    std::vector<std::string> words;
    std::string message;
  };
  const Case cases[] = {
      {{"write"}, "jwc: usage: jwc write IN.json [-o JWC_TEMP.TXT] [--polylines] [--replace]"},
      {{"write", "a.json", "--poly"},
       "jwc: unknown option --poly; usage: jwc write IN.json [-o JWC_TEMP.TXT] [--polylines] "
       "[--replace]"},
      {{"read", "a.txt", "-o"}, "jwc: -o needs a value; usage: jwc read FILE [-o OUT.json]"},
  };
  for (const auto& c : cases) {
    MemoryIo io;
    EXPECT_EQ(RunJwcWith(io, c.words), 2);
    ASSERT_FALSE(io.err.empty());
    // Only the first line is compared, so this test does not fix how many lines there are.
    EXPECT_EQ(io.err[0], c.message);
  }
}

}  // namespace
