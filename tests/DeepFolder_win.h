// A folder nested beyond MAX_PATH inside a TempDir, for the long-path tests:
// made through the extended-length form, and removed the same way when the
// object dies (the files put in it must be gone by then).
#pragma once

#include <windows.h>

#include <cstddef>
#include <string>

#include "TestSupport.h"

namespace testing_support {

class DeepFolder {
 public:
  // Nests folders with Japanese names in base until the path, with its
  // trailing separator, is at least minLength units long.
  DeepFolder(const TempDir& base, std::size_t minLength) : root_(base.File(u"")), path_(root_) {
    while (path_.size() < minLength) {
      path_ += u"長いフォルダー名の階層\\";
      if (!CreateDirectoryW(Wide(u"\\\\?\\" + path_), nullptr)) return;
    }
    made_ = true;
  }
  ~DeepFolder() { Remove(); }
  DeepFolder(const DeepFolder&) = delete;
  DeepFolder& operator=(const DeepFolder&) = delete;

  bool Made() const { return made_; }
  // The deepest folder, with its trailing separator, in the plain form.
  const std::u16string& Path() const { return path_; }

  // Removes the folders, deepest first; false when one would not go (it
  // still held a file).
  bool Remove() {
    bool all = true;
    for (std::u16string p = path_; p.size() > root_.size();
         p.resize(p.find_last_of(u'\\', p.size() - 2) + 1)) {
      all = RemoveDirectoryW(Wide(u"\\\\?\\" + p)) && all;
    }
    path_ = root_;
    return all;
  }

 private:
  static const wchar_t* Wide(const std::u16string& s) {
    return reinterpret_cast<const wchar_t*>(s.c_str());
  }

  std::u16string root_;
  std::u16string path_;
  bool made_ = false;
};

}  // namespace testing_support
