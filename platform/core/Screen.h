#pragma once

namespace numira {

// The size of the whole virtual desktop (every monitor), measured from the primary monitor's
// origin. The presentation reports it; headless code sees a fixed desktop.
class DesktopSource {
 public:
  virtual int DesktopWidth() const = 0;
  virtual int DesktopHeight() const = 0;

  virtual ~DesktopSource() = default;
};

class TScreen {
 public:
  int DesktopWidth() const;
  int DesktopHeight() const;

  // nullptr restores the fixed desktop.
  void SetSource(const DesktopSource* source) { source_ = source; }

 private:
  const DesktopSource* source_ = nullptr;
};

extern TScreen* const Screen;

}  // namespace numira
