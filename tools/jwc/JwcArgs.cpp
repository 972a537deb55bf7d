/*
 * Takes a subcommand's words apart by removal: Value and Flag erase what they recognise from
 * words_, so a command asks for its options first and calls Files last, which takes whatever
 * remains for file names. An option without its value is only noted until Files reports it. Fail
 * and Say put one line in the user's language on the error stream.
 */
#include <utility>

#include "platform/TextCodec.h"
#include "tools/jwc/JwcCommand.h"

JwcArgs::JwcArgs(std::u16string command, std::vector<std::u16string> words)
    : command_(std::move(command)), words_(std::move(words)) {}

std::optional<std::u16string> JwcArgs::Value(std::u16string_view option) {
  for (std::size_t i = 0; i < words_.size(); ++i) {
    if (words_[i] != option) continue;
    if (i + 1 == words_.size()) {
      // To the caller this nullopt looks like an absent option; the name kept here is what makes
      // Files fail later.
      missingValue_ = words_[i];
      words_.erase(words_.begin() + static_cast<std::ptrdiff_t>(i));
      return std::nullopt;
    }
    // Moved out before the erase drops option and value together: A -o B leaves A.
    std::u16string value = std::move(words_[i + 1]);
    words_.erase(words_.begin() + static_cast<std::ptrdiff_t>(i),
                 words_.begin() + static_cast<std::ptrdiff_t>(i) + 2);
    return value;
  }
  return std::nullopt;
}

bool JwcArgs::Flag(std::u16string_view flag) {
  for (std::size_t i = 0; i < words_.size(); ++i) {
    if (words_[i] != flag) continue;
    words_.erase(words_.begin() + static_cast<std::ptrdiff_t>(i));
    return true;
  }
  return false;
}

std::optional<std::vector<std::u16string>> JwcArgs::Files(JwcIo& io, std::size_t min,
                                                          std::size_t max, std::string_view usage) {
  const std::string use = "usage: " + std::string(usage);
  const std::string use_ja = "使い方: " + std::string(usage);
  if (!missingValue_.empty()) {
    Fail(io, Utf8(missingValue_) + " needs a value; " + use,
         Utf8(missingValue_) + " の後に値が必要です。" + use_ja);
    return std::nullopt;
  }
  for (const auto& w : words_) {
    // A second -o ends here too, since Value and Flag take out the first match only.
    if (w.size() > 1 && w[0] == u'-') {
      Fail(io, "unknown option " + Utf8(w) + "; " + use,
           "不明なオプション " + Utf8(w) + " です。" + use_ja);
      return std::nullopt;
    }
  }
  if (words_.size() < min || words_.size() > max) {
    Fail(io, use, use_ja);
    return std::nullopt;
  }
  return words_;
}

int Fail(JwcIo& io, std::string_view english, std::string_view japanese) {
  Say(io, english, japanese);
  return kJwcFailed;
}

void Say(JwcIo& io, std::string_view english, std::string_view japanese) {
  io.Err("jwc: " + std::string(io.Japanese() ? japanese : english));
}

std::string Utf8(std::u16string_view text) { return platform::EncodeUtf8(text); }
