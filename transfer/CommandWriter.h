// Internal to the command writer: building one output line for SendMem.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "transfer/JwwGaibu.h"
#include "util/MyFunc.h"

// A circle command is written only for a radius above 1e-10 (never for NaN):
// the rule of TJGdata::S_Circle and of TCommandBatch::S_Circle alike.
inline bool CircleRadiusWritten(double r) { return r > 1e-10; }

// One command line: an optional keyword, then every value after exactly one
// blank, and at most one text as the last item.
class CommandLine {
 public:
  // Lines are built in one reused scratch text, so building one allocates
  // nothing; the buffer keeps a copy.
  explicit CommandLine(std::u16string_view keyword) : s_(Scratch()) {
    s_.clear();
    s_.append(keyword);
  }
  CommandLine& Num(double v) {
    Sep();
    AppendFloatText(s_, v);
    return *this;
  }
  CommandLine& Int(int v) {
    Sep();
    s_ += IntToText(v);
    return *this;
  }
  // A blank, an opening double quote and the text; the host reads to the end
  // of the line, so there is no closing quote.
  CommandLine& Text(std::u16string_view t) {
    s_ += u" \"";
    AppendOneLine(s_, t);
    return *this;
  }
  // The finished line, valid until the next line is begun.
  std::u16string_view Take() const { return s_; }

  // Appends t with every unit that would end a line for the reader (CR, LF,
  // NUL) turned into a blank, so that a text value can never smuggle a second
  // command into the file.
  static void AppendOneLine(std::u16string& out, std::u16string_view t) {
    for (char16_t c : t) out += (c == u'\r' || c == u'\n' || c == u'\0') ? u' ' : c;
  }

 private:
  void Sep() {
    if (!s_.empty()) s_ += u' ';
  }
  static std::u16string& Scratch() {
    thread_local std::u16string scratch = [] {
      std::u16string t;
      t.reserve(256);
      return t;
    }();
    return scratch;
  }
  std::u16string& s_;
};
