#pragma once

namespace numira {

// Root of every class that events can bind to.
class TObject {
 public:
  TObject() = default;
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;
  virtual ~TObject() = default;

  // Frees an object that an owner list or the program created with new. BeforeDestruction runs
  // first, while the object is still whole, so that whoever watches it can let go of it cleanly.
  void Free() {
    BeforeDestruction();
    delete this;
  }

 protected:
  virtual void BeforeDestruction() {}
};

}  // namespace numira
