// What every subcommand of jwc is given: the words after its name and the
// standard streams, and how it answers: 0 done, 1 problems found (check), 2
// the command failed (its one-line message said why; no file was changed).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

constexpr int kJwcDone = 0;
constexpr int kJwcFound = 1;
constexpr int kJwcFailed = 2;

// The standard streams of one run: the real ones in the program, memory in
// the tests. Every stream is binary: no line end is ever translated.
class JwcIo {
 public:
  virtual ~JwcIo() = default;
  // Bytes to standard output, as they are; false when they could not go.
  virtual bool Out(std::string_view bytes) = 0;
  // Text for a reader (UTF-8, lines ended by LF) to standard output: as Out
  // here; on Windows a console shows it as UTF-16, and a file or pipe gets
  // it in the ANSI code page with CR LF, as from other console programs.
  virtual bool OutText(std::string_view utf8) { return Out(utf8); }
  // One message line to standard error, UTF-8, without its line end (the
  // stream adds it and converts it for the console where needed).
  virtual void Err(std::string_view line) = 0;
  // The next bytes of standard input into buffer; 0 at its end. Throws
  // JwcInputError when the stream cannot be read.
  virtual std::size_t In(char* buffer, std::size_t size) = 0;
  // Messages in Japanese (the user's ANSI code page is 932), else English.
  virtual bool Japanese() const = 0;
};

// The words of one subcommand. Options are taken out by name as the command
// asks for them; what is left must be its files.
class JwcArgs {
 public:
  JwcArgs(std::u16string command, std::vector<std::u16string> words);

  const std::u16string& Command() const { return command_; }
  // The word after option ("-o"), taken out with it; nullopt when absent.
  // An option that ends the line is remembered as a mistake (Files reports it).
  std::optional<std::u16string> Value(std::u16string_view option);
  // Whether the flag ("--json") is there; taken out.
  bool Flag(std::u16string_view flag);
  // The words left, which must be from min to max files and no option
  // ("-" alone is a file: the standard stream). On a mistake the message and
  // the usage line go to io and nullopt comes back.
  std::optional<std::vector<std::u16string>> Files(JwcIo& io, std::size_t min, std::size_t max,
                                                   std::string_view usage);

 private:
  std::u16string command_;
  std::vector<std::u16string> words_;
  std::u16string missingValue_;  // an option given without its value
};

// The message line "jwc: ..." in the user's language; returns kJwcFailed so
// that a command can end with `return Fail(io, "...", "...");`.
int Fail(JwcIo& io, std::string_view english, std::string_view japanese);
// The same line without the failure.
void Say(JwcIo& io, std::string_view english, std::string_view japanese);
// A path or text for a message, UTF-8.
std::string Utf8(std::u16string_view text);

// The subcommands, one file each (tools/jwc/<Name>Command.cpp), listed in
// Commands.cpp.
using JwcCommandFn = int (*)(JwcArgs& args, JwcIo& io);
struct JwcCommand {
  std::string_view name;
  JwcCommandFn run;
  std::string_view usage;              // "jwc read FILE [-o OUT.json]"
  std::string_view english, japanese;  // what it does, one line, for "jwc help"
};
const std::vector<JwcCommand>& JwcCommands();

// The whole program after its name: the subcommand and its words.
int RunJwc(const std::vector<std::u16string>& words, JwcIo& io);
