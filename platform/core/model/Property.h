#pragma once

#include <utility>

namespace numira {

// What a property change asks the presentation to redo.
enum class Change {
  Bounds,      // moved or resized
  Visibility,  // shown or hidden
  Text,        // caption
  Look,        // colours, pen, brush, bevel: repaint in place
  TextSize,    // face, height, style, wrapping: text may take another size, then repaint
  Order,       // stacking among siblings
  Focus,       // tab stop or tab order
  Frame,       // window decorations: caption bar, border, icons
};

class PropertyHost {
 public:
  virtual void PropertyChanged(Change what) = 0;

 protected:
  ~PropertyHost() = default;
};

// A value that tells its host when it really changes, so that handler code can assign
// `cell->Font.Color = clAqua` and the number repaints.
template <typename T>
class Property {
 public:
  Property(PropertyHost& host, Change what, T initial = T{})
      : host_(&host), what_(what), value_(std::move(initial)) {}
  Property(const Property&) = delete;
  Property& operator=(const Property&) = delete;

  operator const T&() const noexcept { return value_; }
  const T& Value() const noexcept { return value_; }

  Property& operator=(T value) {
    if (!(value == value_)) {
      value_ = std::move(value);
      host_->PropertyChanged(what_);
    }
    return *this;
  }

  // For a presentation reporting what the user already did (moved a window): nothing to redo.
  void Store(T value) { value_ = std::move(value); }

  friend bool operator==(const Property& a, const T& b) { return a.value_ == b; }

 private:
  PropertyHost* host_;
  Change what_;
  T value_;
};

}  // namespace numira
