#include "transfer/CommandBatch.h"

#include <cstring>

#include "transfer/CommandWriter.h"
#include "transfer/JwwGaibu.h"
#include "util/MyFunc.h"

namespace {

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

void TCommandBatch::S_Circle(double x, double y, double r) {
  if (!CircleRadiusWritten(r)) return;
  if (lastRadiusText_.empty() || !SameBits(r, lastRadius_)) {
    lastRadius_ = r;
    lastRadiusText_.clear();
    AppendFloatText(lastRadiusText_, r);
  }
  const std::size_t begin = bytes_.size();
  bytes_ += "ci ";
  AppendFloatText(bytes_, x);
  bytes_ += ' ';
  AppendFloatText(bytes_, y);
  bytes_ += ' ';
  bytes_ += lastRadiusText_;
  bytes_ += "\r\n";
  lengths_.push_back(static_cast<std::uint32_t>(bytes_.size() - begin));
}

void TCommandBatch::clear() {
  bytes_.clear();
  lengths_.clear();
}

void TJGdata::SendBatch(const TCommandBatch& batch) {
  t_Mem.AppendAscii(t_MemN, batch.Bytes(), batch.LineLengths());
}
