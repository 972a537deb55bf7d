// The in-memory backend the dialog tests run on: its close and key rules
// must match the real window's, or the dialog tests would prove nothing.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Toolkit_headless.h"

namespace {

// Form on which the tests count handler runs. Its two buttons give the keys something to trigger:
// Enter reaches Ok through defaultButton and raises okClicks, Escape reaches Cancel through
// cancelButton and calls Close(), which leads to FormClose().
class CountingForm : public tk::TForm {
 public:
  CountingForm(tk::Toolkit& toolkit, tk::Application& app) : tk::TForm(toolkit, app, {}) {
    tk::ControlSpec ok;
    ok.kind = tk::ControlKind::Button;
    ok.name = u"Ok";
    ok.defaultButton = true;
    Add<tk::TButton>(ok)->OnClick = [this] { ++okClicks; };
    // Copied from ok, so the kind stays Button; defaultButton has to be cleared again, or both
    // buttons would claim Enter.
    tk::ControlSpec cancel = ok;
    cancel.name = u"Cancel";
    cancel.defaultButton = false;
    cancel.cancelButton = true;
    Add<tk::TButton>(cancel)->OnClick = [this] { Close(); };
    tk::ControlSpec list;
    list.kind = tk::ControlKind::ComboBox;
    list.name = u"List";
    combo = Add<tk::TComboBox>(list);
  }
  void FormShow() override { ++shows; }
  void FormClose() override {
    ++closes;
    Close();  // closing again from the handler must not recurse
  }
  int shows = 0, closes = 0, okClicks = 0;
  tk::TComboBox* combo = nullptr;
};

// Walks one form through its life: not shown, shown, closed. Enter counts only in the middle
// stage, so okClicks goes 0, 1, 1.
TEST(HeadlessToolkit, ShowRunsTheShowHandlerAndCloseRunsTheCloseHandlerOnce) {
  tk::HeadlessToolkit toolkit;
  tk::Application app{u"T"};
  CountingForm form(toolkit, app);
  tk::HeadlessFormPeer& window = *toolkit.LastForm();
  window.PressEnter();  // not shown yet: no key reaches the form
  EXPECT_EQ(form.okClicks, 0);
  form.ShowAndRun();
  EXPECT_EQ(form.shows, 1);
  window.PressEnter();
  EXPECT_EQ(form.okClicks, 1);
  // Escape closes through Cancel's handler; the close box and Close() that follow meet a window
  // already closed and must not run the close handler again. The form's own count and the window's
  // count must both stay at 1.
  window.PressEscape();
  EXPECT_TRUE(window.Closed());
  window.PressCloseBox();
  form.Close();
  EXPECT_EQ(form.closes, 1);
  EXPECT_EQ(window.CloseHandlerRuns(), 1);
  window.PressEnter();  // closed: no key reaches the form
  EXPECT_EQ(form.okClicks, 1);
}

// Input sent from inside the work must be dropped, not queued: okClicks is still 0 once RunBusy
// returns.
TEST(HeadlessToolkit, BusyWorkRefusesInputAndPassesItsExceptionOn) {
  tk::HeadlessToolkit toolkit;
  tk::Application app{u"T"};
  CountingForm form(toolkit, app);
  tk::HeadlessFormPeer& window = *toolkit.LastForm();
  form.ShowAndRun();
  bool ran = false;
  form.RunBusy([&] {
    ran = true;
    EXPECT_TRUE(window.Busy());
    window.PressEnter();
    window.PressEscape();
    window.PressCloseBox();
  });
  EXPECT_TRUE(ran);
  EXPECT_EQ(form.okClicks, 0);
  EXPECT_FALSE(window.Closed());
  // The exception must reach the caller, and the busy state must end on that path too, or the form
  // would stay deaf to input after a failed run.
  EXPECT_THROW(form.RunBusy([] { throw std::runtime_error("disk gone"); }), std::runtime_error);
  EXPECT_FALSE(window.Busy());  // takes input again
  window.PressEnter();
  EXPECT_EQ(form.okClicks, 1);
}

// As on the real window: during busy work, Escape and a close only ask the
// work to stop; the next busy work starts unasked.
TEST(HeadlessToolkit, EscapeOrCloseDuringBusyWorkAsksItToStop) {
  struct Case {
    const char* name;
    void (tk::HeadlessFormPeer::*press)();
    bool asks;
  };
  const Case cases[] = {
      {"Enter", &tk::HeadlessFormPeer::PressEnter, false},
      {"Escape", &tk::HeadlessFormPeer::PressEscape, true},
      {"close box", &tk::HeadlessFormPeer::PressCloseBox, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh toolkit and form for each case, so no stop request carries over from the one before.
    tk::HeadlessToolkit toolkit;
    tk::Application app{u"T"};
    CountingForm form(toolkit, app);
    tk::HeadlessFormPeer& window = *toolkit.LastForm();
    form.ShowAndRun();
    // Starts at the opposite of the expected value, so the check below also fails if the work
    // never runs.
    bool askedBefore = true, askedAfter = false;
    form.RunBusy([&] {
      askedBefore = form.BusyStopAsked();
      (window.*c.press)();
      askedAfter = form.BusyStopAsked();
    });
    EXPECT_FALSE(askedBefore);
    EXPECT_EQ(askedAfter, c.asks);
    EXPECT_EQ(form.okClicks, 0);
    EXPECT_FALSE(window.Closed());
    // After Escape or the close box the first run ended with a stop asked for; this one reads the
    // flag at its start and must find it cleared.
    form.RunBusy([&] { askedBefore = form.BusyStopAsked(); });
    EXPECT_FALSE(askedBefore);
  }
}

TEST(HeadlessToolkit, ListSelectionOutsideTheItemsIsNone) {
  tk::HeadlessToolkit toolkit;
  tk::Application app{u"T"};
  CountingForm form(toolkit, app);
  form.combo->Add(u"a");
  form.combo->Add(u"b");
  form.combo->SetItemIndex(1);
  EXPECT_EQ(form.combo->ItemIndex(), 1);
  // With two items the valid indexes are 0 and 1; 2 is one past the end and drops the selection
  // instead of keeping 1.
  form.combo->SetItemIndex(2);
  EXPECT_EQ(form.combo->ItemIndex(), -1);
  // Selects a valid item first, so the -1 after Clear() comes from clearing and not from the step
  // before.
  form.combo->SetItemIndex(0);
  form.combo->Clear();
  EXPECT_EQ(form.combo->ItemIndex(), -1);
  EXPECT_EQ(form.combo->Count(), 0);
}

TEST(HeadlessToolkit, RecordsTextsMessagesAndFocus) {
  tk::HeadlessToolkit toolkit;
  tk::Application app{u"Title"};
  CountingForm form(toolkit, app);
  tk::HeadlessFormPeer& window = *toolkit.LastForm();
  tk::HeadlessControlPeer& peer = *window.PeerOf(form.combo);
  form.combo->SetText(u"one");
  // Only a repaint records a text as painted: "one" was showing at this call, while "two" is set
  // later without a repaint and so appears in TextsSet() alone.
  form.combo->Repaint();
  form.combo->SetText(u"two");
  EXPECT_EQ(peer.TextsSet(), (std::vector<std::u16string>{u"one", u"two"}));
  EXPECT_EQ(peer.TextsPainted(), (std::vector<std::u16string>{u"one"}));
  form.ShowMessage(u"hello");
  ASSERT_EQ(window.Messages().size(), 1u);
  EXPECT_EQ(window.Messages()[0].caption, u"Title");
  form.combo->SetFocus();
  EXPECT_EQ(window.Focused(), form.combo);
  // A negative position, as on a screen left of the main one, must be kept as given and not moved
  // to 0.
  form.MoveTo(-10, 20);
  EXPECT_EQ(form.Left(), -10);
  EXPECT_EQ(form.Top(), 20);
}

}  // namespace
