#pragma once

namespace numira {

// Root of every class that events can bind to.
class TObject {
 public:
  TObject() = default;
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;
  virtual ~TObject() = default;

  // Frees an object that an owner list or the program created with new.
  void Free() { delete this; }
};

}  // namespace numira
