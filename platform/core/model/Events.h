#pragma once

#include <cstdint>

#include "Object.h"

namespace numira {

enum class ShiftFlag : std::uint8_t { Shift = 1, Alt = 2, Ctrl = 4, Left = 8, Right = 16, Middle = 32 };

// A set of ShiftFlag values, as one byte.
struct TShiftState {
  std::uint8_t bits = 0;
  constexpr bool Has(ShiftFlag f) const { return (bits & static_cast<std::uint8_t>(f)) != 0; }
  constexpr TShiftState& Add(ShiftFlag f) {
    bits = static_cast<std::uint8_t>(bits | static_cast<std::uint8_t>(f));
    return *this;
  }
  friend constexpr bool operator==(TShiftState, TShiftState) = default;
};

// A method pointer: the object and the member function, either of which may be empty.
// Handlers of any TObject-derived class bind here, so one event type serves every form.
template <typename... Args>
class TMethod {
 public:
  using Code = void (TObject::*)(Args...);

  constexpr TMethod() = default;
  template <typename T>
  constexpr TMethod(T* data, void (T::*code)(Args...)) : data_(data), code_(static_cast<Code>(code)) {}

  constexpr TObject* Data() const { return data_; }
  constexpr Code CodePointer() const { return code_; }
  constexpr bool Assigned() const { return data_ != nullptr && code_ != nullptr; }
  constexpr explicit operator bool() const { return Assigned(); }

  // Clears both halves, so no stale object reference survives the handler.
  constexpr void Clear() {
    data_ = nullptr;
    code_ = nullptr;
  }

  void operator()(Args... args) const {
    if (Assigned()) (data_->*code_)(args...);
  }

  friend constexpr bool operator==(const TMethod&, const TMethod&) = default;

 private:
  TObject* data_ = nullptr;
  Code code_ = nullptr;
};

using TNotifyEvent = TMethod<TObject*>;
using TMouseMoveEvent = TMethod<TObject*, TShiftState, int, int>;
// A handler that gives the key a meaning sets it to 0, so nothing else acts on it.
using TKeyEvent = TMethod<TObject*, unsigned short&, TShiftState>;

// Keys by their virtual key code, as a control hears them.
enum TVirtualKey : unsigned short {
  vkTab = 0x09,
  vkReturn = 0x0D,
  vkEscape = 0x1B,
  vkSpace = 0x20,
  vkLeft = 0x25,
  vkUp = 0x26,
  vkRight = 0x27,
  vkDown = 0x28,
};

}  // namespace numira
