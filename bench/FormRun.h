// One run of the tool as a user makes it, over the headless toolkit: the
// dialog opens on dir's JWC_TEMP.TXT, radius 1 is set to 0.1, OK is pressed.
#pragma once

#include <filesystem>

#include "app/Unit1.h"
#include "platform/Toolkit_headless.h"

inline void RunWithOk(const std::filesystem::path& dir) {
  tk::HeadlessToolkit toolkit;
  tk::Application app{kAppTitle};
  TForm1 form(toolkit, app, (dir / "kx38.exe").u16string());
  form.ShowAndRun();
  form.Edit2->SetText(u"0.1");
  form.Button1->Click();
}
