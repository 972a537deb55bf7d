// The output command buffer. A run can write millions of commands, so lines
// are not kept as one heap text each: they are packed back to back in large
// blocks, ASCII lines as their bytes followed by CR LF (what the file gets in
// every encoding), other lines as their UTF-16 units. A line costs its text
// plus eight bytes, and saving passes the ASCII bytes through unchanged.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TCommandLines {
 public:
  // Slots as the growth rule counts them (filled lines and spare ones).
  std::size_t size() const { return slots_; }
  bool empty() const { return slots_ == 0; }
  // The line in slot i; spare slots read as empty.
  std::u16string operator[](std::size_t i) const;

  // The growable-array append: ++count, the slots grow in steps as
  // AppendGrowing's array does, and line goes into slot count - 1. Lines
  // stored from that slot on are dropped first, as an overwrite would.
  void Append(int& count, std::u16string_view line, int step = 1000);
  // Append for a run of ASCII lines given back to back with their CR LF
  // (bytes) and the length of each, CR LF included: the same slots and
  // lines, with the bytes copied in one go.
  void AppendAscii(int& count, std::string_view bytes, const std::vector<std::uint32_t>& lengths,
                   int step = 1000);

  // Hands the first n slots on in order: runs of ASCII lines as their bytes
  // with CR LF, every other line (spare slots too) as its text.
  void ForEachPiece(std::size_t n, const std::function<void(std::string_view)>& asciiLines,
                    const std::function<void(std::u16string_view)>& line) const;

  // Drops every line and gives all memory back.
  void clear();
  // How many times lines stored were dropped (by clear, or by an append that
  // overwrote them): a copy made along the way still holds if this is
  // unchanged.
  std::uint64_t Rewrites() const { return rewrites_; }
  std::size_t HeldBytes() const;

 private:
  static constexpr std::size_t kBlockBits = 20;
  static constexpr std::size_t kBlockSize = std::size_t{1} << kBlockBits;

  void Put(std::u16string_view line);
  void PutBytes(const char* bytes, std::size_t n);
  void TruncateLines(std::size_t lines);
  std::size_t Begin(std::size_t i) const { return i == 0 ? 0 : End(i - 1); }
  std::size_t End(std::size_t i) const { return static_cast<std::size_t>(ends_[i] >> 1); }
  bool IsWide(std::size_t i) const { return (ends_[i] & 1) != 0; }
  // Calls fn for every block-contiguous piece of the bytes [begin, end).
  void ForEachSpan(std::size_t begin, std::size_t end,
                   const std::function<void(std::string_view)>& fn) const;

  // Per line: the byte offset of its end, times two, plus one when the line
  // is kept as UTF-16 units. Kept in fixed chunks, so that a growing buffer
  // never copies its index nor holds it twice.
  class LineEnds {
   public:
    std::size_t size() const { return size_; }
    std::uint64_t operator[](std::size_t i) const { return chunks_[i >> kBits][i & kMask]; }
    void push_back(std::uint64_t end) {
      if ((size_ & kMask) == 0 && (size_ >> kBits) == chunks_.size())
        chunks_.push_back(std::make_unique_for_overwrite<std::uint64_t[]>(kMask + 1));
      chunks_[size_ >> kBits][size_ & kMask] = end;
      ++size_;
    }
    // Keeps the first n (n <= size()).
    void truncate(std::size_t n) {
      size_ = n;
      chunks_.resize((n + kMask) >> kBits);
    }
    void clear() {
      std::vector<std::unique_ptr<std::uint64_t[]>>().swap(chunks_);
      size_ = 0;
    }
    std::size_t HeldBytes() const { return chunks_.size() * (kMask + 1) * sizeof(std::uint64_t); }

   private:
    static constexpr std::size_t kBits = 13;
    static constexpr std::size_t kMask = (std::size_t{1} << kBits) - 1;
    std::vector<std::unique_ptr<std::uint64_t[]>> chunks_;
    std::size_t size_ = 0;
  };

  std::vector<std::unique_ptr<char[]>> blocks_;
  std::size_t bytes_ = 0;  // bytes used, across blocks
  LineEnds ends_;
  std::size_t slots_ = 0;
  std::uint64_t rewrites_ = 0;
};
