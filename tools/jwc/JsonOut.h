// A JSON text written as it is made, into pieces handed to a sink, so that a
// large drawing is never held as text whole.
#pragma once

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

// The shortest text that reads back as the same double, as AppendJsonNumber
// writes it, into out, which has room for kNumberChars; its length.
constexpr std::size_t kNumberChars = 32;
std::size_t FormatJsonNumber(char* out, double value);

class JsonOut {
 public:
  // Takes the next piece; false when it could not be written.
  using Sink = std::function<bool(std::string_view)>;
  explicit JsonOut(Sink sink);

  void Begin(char bracket);          // '{' or '['
  void End(char bracket);            // '}' or ']'
  void Name(std::string_view name);  // "name": (plain ASCII names only)
  void Number(double value);
  void Int(int value);
  // "name":value, as Name then Number or Int.
  void Member(std::string_view name, double value);
  void Member(std::string_view name, int value);
  // The same for a name the code spells: copied in one move, not a loop.
  template <std::size_t N>
  void Member(const char (&name)[N], double value) {
    char* const p = LiteralHead(name);
    used_ = static_cast<std::size_t>(p + FormatJsonNumber(p, value) - buffer_.get());
  }
  template <std::size_t N>
  void Member(const char (&name)[N], int value) {
    used_ = static_cast<std::size_t>(PutInt(LiteralHead(name), value) - buffer_.get());
  }
  void Bool(bool value);
  void String(std::u16string_view text);
  // A string of plain ASCII that needs no escape (a kind's name, a record).
  void Ascii(std::string_view text);
  // A line end after the value just written (after its comma, if one follows).
  void Newline() { newline_ = true; }
  // Everything made so far to the sink; false when the sink refused it (then
  // every later Flush is false too).
  bool Flush();

 private:
  // The buffer's free end, with room for kRoom bytes: a name and a value.
  char* Room() {
    if (used_ >= kPiece) Send();
    return buffer_.get() + used_;
  }
  void Put(std::string_view bytes);
  void Separate();
  void LineEnd();
  char* MemberHead(std::string_view name);
  template <std::size_t N>
  char* LiteralHead(const char (&name)[N]) {
    static_assert(N - 1 <= kLongestName);
    char* p = Separated();
    *p++ = '"';
    std::memcpy(p, name, N - 1);
    p += N - 1;
    *p++ = '"';
    *p++ = ':';
    return p;
  }
  // The comma and line end due, at the buffer's free end; where they end.
  char* Separated() {
    char* p = Room();
    if (!first_) *p++ = ',';
    if (newline_) *p++ = '\n';
    first_ = newline_ = false;
    return p;
  }
  static char* PutInt(char* at, int value);
  bool Send();
  static constexpr std::size_t kPiece = std::size_t{1} << 20;
  static constexpr std::size_t kLongestName = 32;
  static constexpr std::size_t kRoom = 128;

  Sink sink_;
  std::unique_ptr<char[]> buffer_;  // kPiece + kRoom
  std::size_t used_ = 0;
  bool first_ = true;     // no comma before the next value
  bool newline_ = false;  // a line end is due before the next value
  bool failed_ = false;
};

// The shortest text that reads back as the same double (std::to_chars);
// infinities as 1e999 and -1e999.
void AppendJsonNumber(std::string& out, double value);
// The same through std::to_chars alone, for any finite value: what the
// shortcut of AppendJsonNumber is checked against.
void AppendShortestNumber(std::string& out, double value);
// text as the contents of a JSON string: UTF-8, with '"', '\\' and control
// characters escaped, a lone surrogate as its \uXXXX escape.
void AppendJsonString(std::string& out, std::u16string_view text);
// The same at out, which has room for 6 bytes a unit; where it ends.
char* PutJsonString(char* out, std::u16string_view text);
