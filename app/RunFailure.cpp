/*
 * Holds the Japanese texts for runs that leave the drawing unchanged: fixed ones for whole-run
 * failures, and SaveFailureMessage, which joins cause, kUnchanged and mostly some advice according
 * to the write fault.
 */
#include "app/RunFailure.h"

namespace {

constexpr char16_t kUnchanged[] = u"図面は変更されていません。";

}  // namespace

const char16_t kOutOfMemoryMessage[] =
    u"メモリが不足したため、処理を完了できませんでした。\n"
    u"図面は変更されていません。選択する線分を減らすか、他のプログラムを閉じてから、"
    u"もう一度実行して下さい。";

const char16_t kReadFailedMessage[] =
    u"JWC_TEMP.TXT を読み込めなかったため、処理を行いませんでした。\n"
    u"図面は変更されていません。他のプログラムが JWC_TEMP.TXT を使用中でないか確かめてから、"
    u"もう一度実行して下さい。";

// The last sentence relies on FormClose calling SaveDatFile for a stopped run before it shows
// this.
const char16_t kStoppedMessage[] =
    u"Esc キーまたはウィンドウを閉じる操作により、処理を中止しました。\n"
    u"図面は変更されていません。入力した値は保存しました。";

const char16_t kRunFailedMessage[] =
    u"処理中にエラーが発生したため、結果を書き込めませんでした。\n"
    u"図面は変更されていません。";

// The result must never be empty: FormClose takes an empty failure as success and would show
// nothing.
std::u16string SaveFailureMessage(platform::WriteFault fault) {
  using platform::WriteFault;
  switch (fault) {
    case WriteFault::InUse:
      // The first piece is made a string because + cannot join two character arrays.
      return std::u16string(
                 u"JWC_TEMP.TXT を他のプログラム（ウイルス対策ソフトや同期ソフトなど）が"
                 u"使用中のため、結果を書き込めませんでした。\n") +
             kUnchanged + u"しばらく待ってから、もう一度実行して下さい。";
    case WriteFault::Denied:
      return std::u16string(
                 u"JWC_TEMP.TXT またはそのフォルダーへの書き込みが許可されていないため、"
                 u"結果を書き込めませんでした。\n") +
             kUnchanged + u"読み取り専用の設定やフォルダーの権限を確かめて下さい。";
    case WriteFault::NoRoom:
      return std::u16string(u"ディスクの空き容量が足りないため、結果を書き込めませんでした。\n") +
             kUnchanged + u"空き容量を増やしてから、もう一度実行して下さい。";
    case WriteFault::NoMemory:
      return kOutOfMemoryMessage;
    // None shares the general text, so a failure without a recorded cause is still reported.
    case WriteFault::None:
    case WriteFault::Other:
      break;
  }
  return std::u16string(u"JWC_TEMP.TXT に結果を書き込めませんでした。\n") + kUnchanged;
}
