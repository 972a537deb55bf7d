// A JSON text read as a stream of values, pulled from a ByteSource a piece at
// a time: the caller walks the document it expects, so no tree is ever
// built. Every mistake throws JsonError with the line and column (bytes,
// from 1) or the JSON pointer of the value at fault.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "tools/jwc/ByteSource.h"

struct JsonError : std::runtime_error {
  JsonError(std::string english, std::string japanese)
      : std::runtime_error(english), japanese(std::move(japanese)) {}
  std::string japanese;
};

class JsonReader {
 public:
  enum class Type { Object, Array, String, Number, Bool, Null };

  // limit: the most bytes taken; a longer input is refused as it passes it.
  JsonReader(ByteSource& source, std::uint64_t limit);

  // The type of the next value.
  Type Peek();
  // Objects: Begin, then NextMember until false; each true gives the name
  // (valid until the next call of NextMember), and the member's value must
  // be read next.
  void BeginObject();
  bool NextMember(std::string_view& name);
  // The same, trying first the name the caller expects (plain ASCII, as
  // the format's names are): guessed tells whether it was that one.
  bool NextMember(std::string_view& name, std::string_view guess, bool& guessed);
  // Arrays: the same with NextElement.
  void BeginArray();
  bool NextElement();
  // A string's value as UTF-16 (escapes resolved; a lone surrogate escape
  // kept as its unit); valid until the next call.
  const std::u16string& String();
  double Number();
  // A number that must be a whole number from lo to hi.
  int Integer(std::int64_t lo, std::int64_t hi);
  bool Bool();
  // After the document: only blanks may follow.
  void End();

  // The JSON pointer of the value being read ("/entities/3/x1").
  std::string Pointer() const;
  // Throws "POINTER: english" for the value being read.
  [[noreturn]] void Fail(std::string_view english, std::string_view japanese) const;
  // The same for the member `name` of the object being read.
  [[noreturn]] void FailMember(std::string_view name, std::string_view english,
                               std::string_view japanese) const;

 private:
  struct Level {
    bool object;
    bool first = true;
    std::size_t index = 0;  // arrays: the element's index
    // Objects: the member's name; the short ones, all of the format's, in
    // place, copied without a call.
    char shortName[24];
    std::size_t shortLength = 0;
    bool isShort = true;
    std::string longName;
    std::string_view Name() const {
      return isShort ? std::string_view(shortName, shortLength) : std::string_view(longName);
    }
  };

  int Get() {
    if (pos_ == end_ && !Refill()) return -1;
    return static_cast<unsigned char>(buffer_[pos_++]);
  }
  int PeekByte() {
    if (pos_ == end_ && !Refill()) return -1;
    return static_cast<unsigned char>(buffer_[pos_]);
  }
  bool Refill();
  int SkipBlanks();  // the next byte that is no blank, not taken; -1 at the end
  void Expect(char c, std::string_view what);
  void ReadStringInto(std::u16string& out);
  void ReadNameInto(std::string& out);
  unsigned Hex4();
  void ReadNumberText();  // into number_, checked against JSON's grammar
  double NumberOfText();  // number_'s value
  void ReadLiteral(std::string_view word);
  [[noreturn]] void Malformed(std::string_view english, std::string_view japanese) const;

  ByteSource& source_;
  std::uint64_t limit_;
  std::vector<char> buffer_;
  std::size_t pos_ = 0, end_ = 0;
  bool ended_ = false;           // the source has no more bytes
  std::uint64_t consumed_ = 0;   // bytes before buffer_[0]
  std::uint64_t line_ = 1;       // of the byte at pos_
  std::uint64_t lineStart_ = 0;  // offset of that line's first byte
  std::vector<Level> levels_;
  std::u16string string_;
  std::string number_;           // a number read byte by byte
  std::string_view numberText_;  // the number just read
  // Its digits as an integer, where it has 15 significant digits or fewer
  // and no exponent (known); decimals -1 when it has no '.'.
  struct Plain {
    bool known = false, negative = false, exponent = false;
    std::uint64_t mantissa = 0;
    int digits = 0, decimals = -1;
  };
  Plain plain_;
};
