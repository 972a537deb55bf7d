// Shared by the small Windows programs of the end-to-end tests: the dialog's
// title as a wide string, and printing a line as UTF-8 to standard output
// for the scripts to compare.
#pragma once

#include <windows.h>

#include <iterator>
#include <string>

#include "app/Unit1.h"

inline const std::wstring kTitle(std::begin(kAppTitle), std::end(kAppTitle) - 1);

inline void Print(const std::wstring& line) {
  const std::wstring text = line + L"\n";
  const int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr,
                                    0, nullptr, nullptr);
  std::string bytes(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), n,
                      nullptr, nullptr);
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), bytes.data(), static_cast<DWORD>(bytes.size()),
            &written, nullptr);
}
