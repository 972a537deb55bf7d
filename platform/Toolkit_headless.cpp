/*
 * Keeps a form and its controls in memory, so form logic runs with no window or message loop. A
 * form's constructor gets its form peer from the toolkit; that peer then makes the control peers
 * and finds them again by control address. Key presses and closes pass through shared state flags:
 * during busy work Escape and a close only ask for a stop, and Enter does nothing.
 */
#include "platform/Toolkit_headless.h"

namespace tk {

void HeadlessControlPeer::SetText(std::u16string_view text) {
  text_ = text;
  textsSet_.push_back(text_);
}

void HeadlessControlPeer::Focus() { form_.focused_ = &owner_; }

void HeadlessControlPeer::ClearItems() {
  items_.clear();
  itemIndex_ = -1;
}

std::u16string HeadlessControlPeer::ItemText(int index) const {
  if (index < 0 || index >= ItemCount()) return {};
  return items_[static_cast<size_t>(index)];
}

void HeadlessControlPeer::SetItemIndex(int index) {
  // With 3 items, 2 is kept, while 3 or -1 clears the selection.
  itemIndex_ = (index >= 0 && index < ItemCount()) ? index : -1;
}

std::unique_ptr<ControlPeer> HeadlessFormPeer::CreateControl(TControl& owner,
                                                             const ControlSpec& spec) {
  auto peer = std::make_unique<HeadlessControlPeer>(*this, owner, spec.text);
  // A borrowed pointer: the control owns its peer, and the form destroys its controls before this
  // map.
  peers_[&owner] = peer.get();
  return peer;
}

void HeadlessFormPeer::MoveTo(int left, int top) {
  const ScreenPoint p = ReachablePosition(left, top, extent_, workAreas_);
  left_ = p.x;
  top_ = p.y;
}

void HeadlessFormPeer::Close() {
  if (busy_) {
    SignalStop();
    return;
  }
  // A close handler that closes again must not run itself a second time.
  if (closing_ || closed_) return;
  closing_ = true;
  ++closeRuns_;
  owner_.FormClose();
  closed_ = true;
}

void HeadlessFormPeer::ShowAndRun() {
  owner_.FormShow();
  // Set only after FormShow returns, so keys pressed inside that handler fire no button.
  shown_ = true;
}

void HeadlessFormPeer::RunBusy(const std::function<void()>& work) {
  // Restores the earlier value even when work throws, so a nested run leaves the outer one busy.
  struct Reset {
    bool& flag;
    bool before;
    ~Reset() { flag = before; }
  } reset{busy_, busy_};
  busy_ = true;
  stopAsked_.store(false, std::memory_order_relaxed);
  work();
}

void HeadlessFormPeer::PressEnter() { FireButton(true); }
void HeadlessFormPeer::PressEscape() {
  if (busy_) {
    SignalStop();
    return;
  }
  FireButton(false);
}

void HeadlessFormPeer::FireButton(bool wantDefault) {
  if (!shown_ || closing_ || closed_ || busy_) return;
  for (const auto& [control, peer] : peers_) {
    const ControlSpec& spec = control->Spec();
    if (spec.kind != ControlKind::Button) continue;
    if (wantDefault ? spec.defaultButton : spec.cancelButton) {
      // The kind comes from the spec, not the C++ type, hence the cast before clicking.
      if (auto* button = dynamic_cast<TButton*>(&peer->Owner())) button->Click();
      return;
    }
  }
}

HeadlessControlPeer* HeadlessFormPeer::PeerOf(const TControl* control) const {
  auto it = peers_.find(control);
  return it == peers_.end() ? nullptr : it->second;
}

std::unique_ptr<FormPeer> HeadlessToolkit::CreateFormPeer(TForm& owner, const FormSpec&) {
  auto peer = std::make_unique<HeadlessFormPeer>(owner);
  peer->SetWorkAreas(workAreas_);
  // Not owning: valid only while the form that receives the peer lives.
  last_ = peer.get();
  return peer;
}

}  // namespace tk
