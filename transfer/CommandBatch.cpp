/*
 * Collects circle commands as CR LF lines in one byte string beside a list of line lengths, which
 * SendBatch hands to the transfer memory in one call.
 */
#include "transfer/CommandBatch.h"

#include <cstring>

#include "transfer/CommandWriter.h"
#include "transfer/JwwGaibu.h"
#include "util/MyFunc.h"

namespace {

// Compares bits because == would take 0.0 and -0.0 as equal and never match a NaN with itself.
bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

TCircleRadius::TCircleRadius(double r) : written_(CircleRadiusWritten(r)) {
  if (written_) AppendFloatText(text_, r);
}

void TCommandBatch::S_Circle(double x, double y, double r) {
  if (!CircleRadiusWritten(r)) return;
  // Circles in a row with the same radius reuse its text; an empty text means that none is kept
  // yet.
  if (lastRadiusText_.empty() || !SameBits(r, lastRadius_)) {
    lastRadius_ = r;
    lastRadiusText_.clear();
    AppendFloatText(lastRadiusText_, r);
  }
  AppendCircle(x, y, lastRadiusText_);
}

void TCommandBatch::S_Circle(double x, double y, const TCircleRadius& r) {
  if (r.Written()) AppendCircle(x, y, r.Text());
}

void TCommandBatch::AppendCircle(double x, double y, std::string_view radiusText) {
  const std::size_t begin = bytes_.size();
  bytes_ += "ci ";
  AppendFloatText(bytes_, x);
  bytes_ += ' ';
  AppendFloatText(bytes_, y);
  bytes_ += ' ';
  bytes_ += radiusText;
  bytes_ += "\r\n";
  // The length includes the line end: "ci 1 2 5" counts as 10.
  lengths_.push_back(static_cast<std::uint32_t>(bytes_.size() - begin));
}

void TCommandBatch::clear() {
  bytes_.clear();
  lengths_.clear();
}

void TJGdata::SendBatch(const TCommandBatch& batch) {
  t_Mem.AppendAscii(t_MemN, batch.Bytes(), batch.LineLengths());
}
