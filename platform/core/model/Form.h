#pragma once

#include <string>

#include "Control.h"
#include "Events.h"

namespace numira {

class ControlObserver;

enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog };
enum TPosition { poDesigned, poScreenCenter, poMainFormCenter };

enum TBorderIcon : unsigned { biSystemMenu = 1, biMinimize = 2, biMaximize = 4 };
using TBorderIcons = unsigned;

// A top-level window. Left, Top, Width and Height are its outer frame; the client size is what
// the design gives.
class TForm : public TWinControl {
 public:
  explicit TForm(TComponent* owner);
  ~TForm() override;

  Property<int> ClientWidth;
  Property<int> ClientHeight;
  Property<TFormBorderStyle> BorderStyle;
  Property<TBorderIcons> BorderIcons;
  Property<TPosition> Position;

  TNotifyEvent OnActivate;
  // The form's OnKeyDown hears every key before the focused control does.
  bool KeyPreview = false;

  TBounds ClientRect() const override { return {0, 0, ClientWidth, ClientHeight}; }
  const TForm* AsForm() const override { return this; }

  // Asks the presentation to close the window; headless, closes at once.
  void Close();
  // The presentation's word that the window closed, by Close or by the desktop's close box: the
  // form is hidden, and closing the main form ends the application's Run.
  void WindowClosed();

  // Tells a screen reader's user what changed away from the focus, once. Only a form on screen
  // speaks, so nothing is said while it is being built.
  void Announce(const std::string& text);

  // The presentation's word that this form became the application's active form.
  void Activate() { OnActivate(this); }

  // The presentation's word on the window manager's frame, so that Width and Height are the
  // outer size that centring needs.
  void SetFrameExtents(int left, int top, int right, int bottom);

  ControlObserver* Observer() const { return observer_; }
  void SetObserver(ControlObserver* observer) { observer_ = observer; }

 protected:
  void Changed(Change what) override;

 private:
  void UpdateOuterSize();

  ControlObserver* observer_ = nullptr;
  int frameWidth_ = 0;
  int frameHeight_ = 0;
};

}  // namespace numira
