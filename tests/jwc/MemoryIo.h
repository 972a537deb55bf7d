// A run of jwc with its standard streams in memory.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "platform/TextCodec.h"
#include "tools/jwc/ByteSource.h"
#include "tools/jwc/JwcCommand.h"

class MemoryIo : public JwcIo {
 public:
  std::string in;                // what standard input holds
  std::string out;               // what went to standard output
  std::vector<std::string> err;  // the message lines
  bool japanese = false;
  bool outFails = false;  // standard output refuses every byte

  bool Out(std::string_view bytes) override {
    if (outFails) return false;
    out += bytes;
    return true;
  }
  void Err(std::string_view line) override { err.emplace_back(line); }
  std::size_t In(char* buffer, std::size_t size) override {
    const std::size_t n = std::min(size, in.size() - read_);
    in.copy(buffer, n, read_);
    read_ += n;
    return n;
  }
  bool Japanese() const override { return japanese; }

 private:
  std::size_t read_ = 0;
};

// jwc with these words (UTF-8) over io; the exit status.
inline int RunJwcWith(MemoryIo& io, const std::vector<std::string>& words) {
  std::vector<std::u16string> w;
  for (const auto& s : words) w.push_back(platform::DecodeUtf8(s));
  return RunJwc(w, io);
}
