// The small window toolkit the dialog is written against. Controls keep their
// state in a backend peer: real Win32 controls in the program, in-memory ones
// in tests (Toolkit_headless.h). The form logic never sees which.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tk {

struct Rgb {
  int r = 0, g = 0, b = 0;
};

enum class ControlKind { Panel, Label, Button, ComboBox, Edit, Memo };

class TControl;

// How a control is made; creation code reads as data. Positions are pixels in
// the parent's client area and are never scaled with DPI.
struct ControlSpec {
  ControlKind kind = ControlKind::Label;
  std::u16string name;         // the control's name in the form, e.g. u"Button1"
  TControl* parent = nullptr;  // a panel, or nullptr for the form itself
  int left = 0, top = 0, width = 0, height = 0;
  std::u16string text;             // caption, or the initial text (memo: CR LF lines)
  int tabOrder = -1;               // place in the Tab cycle; -1: not reached by Tab
  bool defaultButton = false;      // Enter anywhere fires it
  bool cancelButton = false;       // Escape anywhere fires it
  bool centred = false;            // label: text centred
  bool readOnly = false;           // memo
  bool verticalScrollBar = false;  // memo
  bool imeOff = false;             // lists: the input method is switched off
  std::optional<Rgb> background;
};

// The backend side of one control. List methods apply to drop-down lists only.
class ControlPeer {
 public:
  virtual ~ControlPeer() = default;
  virtual std::u16string Text() const = 0;
  virtual void SetText(std::u16string_view text) = 0;
  virtual void Focus() = 0;
  // Paints the control now, also while no message loop is running.
  virtual void RepaintNow() = 0;
  virtual void ClearItems() = 0;
  virtual void AddItem(std::u16string_view item) = 0;
  virtual int ItemCount() const = 0;
  virtual std::u16string ItemText(int index) const = 0;
  virtual int ItemIndex() const = 0;         // -1: nothing selected
  virtual void SetItemIndex(int index) = 0;  // out of range: nothing selected
};

class TControl {
 public:
  explicit TControl(const ControlSpec& spec) : spec_(spec) {}
  virtual ~TControl() = default;
  TControl(const TControl&) = delete;
  TControl& operator=(const TControl&) = delete;

  const ControlSpec& Spec() const { return spec_; }
  const std::u16string& Name() const { return spec_.name; }
  std::u16string Text() const { return peer_->Text(); }
  void SetText(std::u16string_view text) { peer_->SetText(text); }
  void SetFocus() { peer_->Focus(); }
  void Repaint() { peer_->RepaintNow(); }

 protected:
  ControlPeer& Peer() const { return *peer_; }

 private:
  friend class TForm;  // attaches the peer once the control has an address
  ControlSpec spec_;
  std::unique_ptr<ControlPeer> peer_;
};

class TPanel : public TControl {
  using TControl::TControl;
};
class TLabel : public TControl {
  using TControl::TControl;
};
class TEdit : public TControl {
  using TControl::TControl;
};
class TMemo : public TControl {
  using TControl::TControl;
};

class TButton : public TControl {
 public:
  using TControl::TControl;
  std::function<void()> OnClick;
  // What a click, Enter on the default button or Escape on the cancel button
  // does; the backend calls it.
  void Click() {
    if (OnClick) OnClick();
  }
};

class TComboBox : public TControl {
 public:
  using TControl::TControl;
  void Clear() { Peer().ClearItems(); }
  void Add(std::u16string_view item) { Peer().AddItem(item); }
  int Count() const { return Peer().ItemCount(); }
  std::u16string Item(int index) const { return Peer().ItemText(index); }
  int ItemIndex() const { return Peer().ItemIndex(); }
  void SetItemIndex(int index) { Peer().SetItemIndex(index); }
};

struct FormSpec {
  std::u16string caption;
  int clientWidth = 0, clientHeight = 0;
  Rgb background;
  std::u16string fontName;  // e.g. u"Tahoma"
  int fontHeight = 0;       // character height in pixels
};

class TForm;

// The backend side of the form window.
class FormPeer {
 public:
  virtual ~FormPeer() = default;
  virtual std::unique_ptr<ControlPeer> CreateControl(TControl& owner, const ControlSpec& spec) = 0;
  virtual int Left() const = 0;
  virtual int Top() const = 0;
  // Places the window's top-left corner; a backend with screens keeps the
  // window reachable (ReachablePosition, WindowPlacement.h): the position is
  // used only when enough of the title bar lies on a monitor's work area.
  virtual void MoveTo(int left, int top) = 0;
  // Runs the form's close handler once, then removes the window. While
  // RunBusy runs it only sets StopAsked.
  virtual void Close() = 0;
  // Runs work while the window keeps answering the system and other
  // programs (it repaints, and is never taken for hung) but takes no input:
  // no click, key or close reaches the form until work has returned; Escape
  // and a close only set StopAsked. An
  // exception from work is passed on once the window takes input again.
  virtual void RunBusy(const std::function<void()>& work) = 0;
  // Whether the user has asked, since RunBusy began, that its work stop:
  // Escape pressed on the window (or held, where the window's thread reads
  // the key while it waits) or the window asked to close. Safe on any
  // thread; the work polls it.
  virtual bool StopAsked() const = 0;
  // A plain modal message box: no icon, one OK button, centred on the screen.
  virtual void ShowMessage(std::u16string_view text, std::u16string_view caption) = 0;
  // Calls FormShow, shows the window and runs the message loop until the form
  // has closed. The headless backend returns once the form is shown.
  virtual void ShowAndRun() = 0;
};

// A backend: makes form windows.
class Toolkit {
 public:
  virtual ~Toolkit() = default;
  virtual std::unique_ptr<FormPeer> CreateFormPeer(TForm& owner, const FormSpec& spec) = 0;
};

// The application object: its title captions the message boxes.
struct Application {
  std::u16string Title;
};

class TForm {
 public:
  TForm(Toolkit& toolkit, Application& app, const FormSpec& spec)
      : app_(app), spec_(spec), peer_(toolkit.CreateFormPeer(*this, spec)) {}
  virtual ~TForm() = default;
  TForm(const TForm&) = delete;
  TForm& operator=(const TForm&) = delete;

  // Event handlers, called by the backend.
  virtual void FormShow() {}
  virtual void FormClose() {}

  // Creates a control of type C (a TControl) under this form.
  template <class C>
  C* Add(const ControlSpec& spec) {
    auto control = std::make_unique<C>(spec);
    C* raw = control.get();
    raw->peer_ = peer_->CreateControl(*raw, spec);
    controls_.push_back(std::move(control));
    return raw;
  }

  void ShowAndRun() { peer_->ShowAndRun(); }
  void Close() { peer_->Close(); }
  void RunBusy(const std::function<void()>& work) { peer_->RunBusy(work); }
  bool BusyStopAsked() const { return peer_->StopAsked(); }
  int Left() const { return peer_->Left(); }
  int Top() const { return peer_->Top(); }
  void MoveTo(int left, int top) { peer_->MoveTo(left, top); }
  // A message box captioned with the application's title.
  void ShowMessage(std::u16string_view text) { peer_->ShowMessage(text, app_.Title); }

  const FormSpec& Spec() const { return spec_; }
  const std::vector<std::unique_ptr<TControl>>& Controls() const { return controls_; }
  TControl* FindControl(std::u16string_view name) const {
    for (const auto& c : controls_)
      if (c->Name() == name) return c.get();
    return nullptr;
  }

 private:
  Application& app_;
  FormSpec spec_;
  std::unique_ptr<FormPeer> peer_;
  std::vector<std::unique_ptr<TControl>> controls_;
};

}  // namespace tk
