/*
 * Packs output lines back to back into 1 MiB blocks and finds them again through an index of end
 * offsets. Append and AppendAscii place lines at the caller's count, and Put and PutBytes copy the
 * text in. A line starts where the one before it ends, so the index and the bytes must grow and
 * shrink together. Reading goes through ForEachSpan, which splits a byte range at block borders.
 * Spare slots exist only as a number and hold no bytes.
 */
#include "transfer/CommandLines.h"

#include <algorithm>
#include <cstring>

namespace {

bool IsAscii(std::u16string_view s) {
  return std::all_of(s.begin(), s.end(), [](char16_t c) { return c < 0x80; });
}

}  // namespace

std::u16string TCommandLines::operator[](std::size_t i) const {
  if (i >= ends_.size()) return {};
  std::string bytes;
  // A UTF-16 unit can straddle two blocks when ASCII lines before it leave an odd offset, so the
  // bytes are joined before they are paired.
  ForEachSpan(Begin(i), End(i), [&bytes](std::string_view span) { bytes += span; });
  std::u16string line;
  if (IsWide(i)) {
    line.resize(bytes.size() / 2);
    for (std::size_t k = 0; k < line.size(); ++k) {
      line[k] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * k]) |
                                      static_cast<unsigned char>(bytes[2 * k + 1]) << 8);
    }
  } else {
    line.assign(bytes.begin(), bytes.end() - 2);  // without its CR LF
  }
  return line;
}

void TCommandLines::Append(int& count, std::u16string_view line, int step) {
  ++count;
  // With step 1000, count 1 sets 1000 slots and count 1001 sets 2000; a count restarted at 1
  // brings the slots back down to 1000.
  if (count % step == 1)
    slots_ = static_cast<std::size_t>(count) + static_cast<std::size_t>(step) - 1;
  const auto slot = static_cast<std::size_t>(count) - 1;
  // Packed lines cannot be replaced in place, so writing to an earlier slot drops that line and
  // all after it.
  if (slot < ends_.size()) TruncateLines(slot);
  while (ends_.size() < slot) Put(u"");
  Put(line);
}

void TCommandLines::AppendAscii(int& count, std::string_view bytes,
                                const std::vector<std::uint32_t>& lengths, int step) {
  if (lengths.empty()) return;
  // The first line finds the lines as Append would; the rest follow it.
  const auto first = static_cast<std::size_t>(count);
  if (first < ends_.size()) TruncateLines(first);
  while (ends_.size() < first) Put(u"");
  // Taken before PutBytes moves bytes_. The lengths must add up to bytes.size(), or later lines
  // would start at wrong offsets: from 100, lengths 10 and 12 give ends 110 and 122, stored as 220
  // and 244.
  std::size_t end = bytes_;
  PutBytes(bytes.data(), bytes.size());
  for (const std::uint32_t length : lengths) {
    ++count;
    if (count % step == 1)
      slots_ = static_cast<std::size_t>(count) + static_cast<std::size_t>(step) - 1;
    end += length;
    ends_.push_back(static_cast<std::uint64_t>(end) << 1);
  }
}

void TCommandLines::Put(std::u16string_view line) {
  // One unit of 0x80 or above makes the whole line wide, and a wide line is stored without CR LF.
  const bool wide = !IsAscii(line);
  if (wide) {
    // Little-endian units, whatever the machine, so reading back is one rule.
    for (char16_t c : line) {
      const char unit[2] = {static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
      PutBytes(unit, 2);
    }
  } else if (!blocks_.empty() && bytes_ + line.size() + 2 <= blocks_.size() * kBlockSize) {
    // The common case: the line fits in the current block.
    char* o = blocks_.back().get() + (bytes_ & (kBlockSize - 1));
    for (char16_t c : line) *o++ = static_cast<char>(c);
    o[0] = '\r';
    o[1] = '\n';
    bytes_ += line.size() + 2;
  } else {
    // Reached when there is no block yet or the line would cross a block's end; PutBytes then
    // splits it.
    char buffer[256];
    std::size_t k = 0;
    for (char16_t c : line) {
      buffer[k++] = static_cast<char>(c);
      if (k == sizeof buffer) {
        PutBytes(buffer, k);
        k = 0;
      }
    }
    PutBytes(buffer, k);
    PutBytes("\r\n", 2);
  }
  ends_.push_back((static_cast<std::uint64_t>(bytes_) << 1) | (wide ? 1u : 0u));
}

void TCommandLines::PutBytes(const char* bytes, std::size_t n) {
  while (n > 0) {
    const std::size_t at = bytes_ & (kBlockSize - 1);
    if (at == 0 && bytes_ >> kBlockBits == blocks_.size()) {
      // Not zero-filled: every byte is written before it is read.
      blocks_.push_back(std::unique_ptr<char[]>(new char[kBlockSize]));
    }
    const std::size_t take = std::min(n, kBlockSize - at);
    std::memcpy(blocks_[bytes_ >> kBlockBits].get() + at, bytes, take);
    bytes_ += take;
    bytes += take;
    n -= take;
  }
}

void TCommandLines::TruncateLines(std::size_t lines) {
  ++rewrites_;
  bytes_ = Begin(lines);
  ends_.truncate(lines);
  // Rounds up, so a partly used last block stays and is filled further; zero bytes keep no block.
  blocks_.resize((bytes_ + kBlockSize - 1) >> kBlockBits);
}

void TCommandLines::ForEachSpan(std::size_t begin, std::size_t end,
                                const std::function<void(std::string_view)>& fn) const {
  while (begin < end) {
    const std::size_t at = begin & (kBlockSize - 1);
    const std::size_t take = std::min(end - begin, kBlockSize - at);
    fn(std::string_view(blocks_[begin >> kBlockBits].get() + at, take));
    begin += take;
  }
}

void TCommandLines::ForEachPiece(std::size_t n,
                                 const std::function<void(std::string_view)>& asciiLines,
                                 const std::function<void(std::u16string_view)>& line) const {
  const std::size_t filled = std::min(n, ends_.size());
  std::size_t i = 0;
  while (i < filled) {
    if (IsWide(i)) {
      line((*this)[i]);
      ++i;
      continue;
    }
    // A run may span blocks, so asciiLines can receive a piece that ends in the middle of a line.
    std::size_t j = i + 1;
    while (j < filled && !IsWide(j)) ++j;
    ForEachSpan(Begin(i), End(j - 1), asciiLines);
    i = j;
  }
  for (std::size_t k = filled; k < std::min(n, slots_); ++k) line(u"");
}

void TCommandLines::clear() {
  ++rewrites_;
  std::vector<std::unique_ptr<char[]>>().swap(blocks_);
  ends_.clear();
  bytes_ = 0;
  slots_ = 0;
}

std::size_t TCommandLines::HeldBytes() const {
  // Counts whole blocks and chunks, not bytes used: a single short line already holds 1 MiB plus
  // 64 KiB.
  return blocks_.size() * kBlockSize + ends_.HeldBytes();
}
