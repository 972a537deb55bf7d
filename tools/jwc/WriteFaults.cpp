/*
 * Turns the reason the platform keeps for the last failed write into one message in both
 * languages, and returns Fail's code so that a command can end with it. LastWriteFault is not told
 * the path, so the call belongs right after the write that failed.
 */
#include "tools/jwc/WriteFaults.h"

#include "platform/FileSystem.h"

int FailWrite(JwcIo& io, const std::u16string& path) {
  const std::string p = Utf8(path);
  switch (platform::LastWriteFault()) {
    case platform::WriteFault::InUse:
      return Fail(io, "cannot write " + p + ": another program holds it; the file is as it was",
                  p + " に書けません。ほかのプログラムが使用中です。ファイルは元のままです");
    case platform::WriteFault::Denied:
      return Fail(io, "cannot write " + p + ": access denied; the file is as it was",
                  p + " に書けません。書き込みが許可されていません。ファイルは元のままです");
    case platform::WriteFault::NoRoom:
      return Fail(io, "cannot write " + p + ": the disk is full; the file is as it was",
                  p + " に書けません。ディスクがいっぱいです。ファイルは元のままです");
    case platform::WriteFault::NoMemory:
      return Fail(io, "cannot write " + p + ": out of memory; the file is as it was",
                  p + " に書けません。メモリが足りません。ファイルは元のままです");
    // A reason without its own case still gives a message, only with no cause named.
    default:
      return Fail(io, "cannot write " + p + "; the file is as it was",
                  p + " に書けません。ファイルは元のままです");
  }
}
