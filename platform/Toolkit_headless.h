// An in-memory toolkit backend: no windows, no message loop. Controls keep
// their state in plain fields so that tests can drive a form and inspect what
// the user would have seen, including texts that were overwritten later.
#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Toolkit.h"
#include "platform/WindowPlacement.h"

namespace tk {

class HeadlessFormPeer;

class HeadlessControlPeer : public ControlPeer {
 public:
  // The initial text is where the control starts, not a change to record.
  HeadlessControlPeer(HeadlessFormPeer& form, TControl& owner, std::u16string initialText)
      : form_(form), owner_(owner), text_(std::move(initialText)) {}

  std::u16string Text() const override { return text_; }
  void SetText(std::u16string_view text) override;
  void Focus() override;
  void RepaintNow() override {
    painted_.push_back(text_);
    if (OnRepaint) OnRepaint(text_);
  }
  void ClearItems() override;
  void AddItem(std::u16string_view item) override { items_.emplace_back(item); }
  int ItemCount() const override { return static_cast<int>(items_.size()); }
  std::u16string ItemText(int index) const override;
  int ItemIndex() const override { return itemIndex_; }
  void SetItemIndex(int index) override;

  TControl& Owner() const { return owner_; }
  // Every text set, in order, and the text at every repaint.
  const std::vector<std::u16string>& TextsSet() const { return textsSet_; }
  const std::vector<std::u16string>& TextsPainted() const { return painted_; }
  // Called at every repaint with the text shown; a test can make the run
  // fail at a chosen moment from here.
  std::function<void(const std::u16string&)> OnRepaint;
  void ClearHistory() {
    textsSet_.clear();
    painted_.clear();
  }

 private:
  HeadlessFormPeer& form_;
  TControl& owner_;
  std::u16string text_;
  std::vector<std::u16string> textsSet_;
  std::vector<std::u16string> painted_;
  std::vector<std::u16string> items_;
  int itemIndex_ = -1;
};

struct ShownMessage {
  std::u16string text;
  std::u16string caption;
};

class HeadlessFormPeer : public FormPeer {
 public:
  explicit HeadlessFormPeer(TForm& owner) : owner_(owner) {}

  std::unique_ptr<ControlPeer> CreateControl(TControl& owner, const ControlSpec& spec) override;
  int Left() const override { return left_; }
  int Top() const override { return top_; }
  // Placed by the same rule as the real window once the test has given
  // the screen work areas; without any, exactly where asked.
  void MoveTo(int left, int top) override;
  void Close() override;
  void ShowMessage(std::u16string_view text, std::u16string_view caption) override {
    messages_.push_back({std::u16string(text), std::u16string(caption)});
  }
  void ShowAndRun() override;
  // Runs work at once; meanwhile Escape and the close box only ask it to
  // stop (StopAsked), and Enter does nothing.
  void RunBusy(const std::function<void()>& work) override;
  bool StopAsked() const override { return stopAsked_.load(std::memory_order_relaxed); }
  // What the real window's thread does when it finds Escape held while it
  // waits: safe on any thread.
  void SignalStop() { stopAsked_.store(true, std::memory_order_relaxed); }

  // --- what a user does -------------------------------------------------------
  // Enter and Escape fire the default and the cancel button while the window
  // is open; the close box closes it. A test calls them during a run from a
  // repaint (OnRepaint) or the Escape probe.
  void PressEnter();
  void PressEscape();
  void PressCloseBox() { Close(); }

  // --- the screen --------------------------------------------------------------
  // The monitors' work areas; none (the default): positions are kept as asked.
  void SetWorkAreas(std::vector<ScreenRect> areas) { workAreas_ = std::move(areas); }
  // The window's outer size and its title bar: by default those of the
  // 487 x 213 dialog under a 3-pixel frame and a 20-pixel caption.
  void SetExtent(WindowExtent extent) { extent_ = extent; }

  // --- what a test inspects ---------------------------------------------------
  bool Shown() const { return shown_; }
  bool Closed() const { return closed_; }
  bool Busy() const { return busy_; }
  int CloseHandlerRuns() const { return closeRuns_; }
  const std::vector<ShownMessage>& Messages() const { return messages_; }
  TControl* Focused() const { return focused_; }
  // The peer of one of this form's controls; nullptr when unknown.
  HeadlessControlPeer* PeerOf(const TControl* control) const;

 private:
  friend class HeadlessControlPeer;
  void FireButton(bool wantDefault);

  TForm& owner_;
  int left_ = 0, top_ = 0;
  std::vector<ScreenRect> workAreas_;
  WindowExtent extent_{493, 239, 23};
  bool shown_ = false;
  bool closing_ = false;
  bool closed_ = false;
  bool busy_ = false;
  std::atomic<bool> stopAsked_{false};
  int closeRuns_ = 0;
  std::vector<ShownMessage> messages_;
  TControl* focused_ = nullptr;
  std::map<const TControl*, HeadlessControlPeer*> peers_;
};

class HeadlessToolkit : public Toolkit {
 public:
  std::unique_ptr<FormPeer> CreateFormPeer(TForm& owner, const FormSpec& spec) override;
  // The peer of the form made last; nullptr before any.
  HeadlessFormPeer* LastForm() const { return last_; }
  // The screen's work areas, handed to every form made from now on.
  void SetWorkAreas(std::vector<ScreenRect> areas) { workAreas_ = std::move(areas); }

 private:
  std::vector<ScreenRect> workAreas_;
  HeadlessFormPeer* last_ = nullptr;
};

}  // namespace tk
