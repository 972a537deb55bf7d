#include "app/Unit1.h"
#include "util/MyFunc.h"

namespace {

// Entries prefix + 1 .. prefix + last; the index of an entry is what the
// settings file and the attribute commands carry, so the order is fixed.
void AddNumbered(tk::TComboBox& box, std::u16string_view prefix, int last) {
  for (int n = 1; n <= last; ++n) box.Add(std::u16string(prefix) + IntToText(n));
}

}  // namespace

void FillColourList(tk::TComboBox& box, int index) {
  box.SetItemIndex(-1);
  box.Clear();
  box.Add(u"現在線色");
  AddNumbered(box, u"線色", 9);
  AddNumbered(box, u"SXF-", 256);
  box.SetItemIndex(index);
}

void FillLineTypeList(tk::TComboBox& box, int index) {
  box.Clear();
  box.Add(u"現在線種");
  AddNumbered(box, u"線種", 9);
  AddNumbered(box, u"ランダム線", 5);
  AddNumbered(box, u"倍長線種", 4);
  AddNumbered(box, u"SXF-", 32);
  box.SetItemIndex(index);
}
