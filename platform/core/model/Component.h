#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "Object.h"

namespace numira {

// Ownership as the designed program expects it: a component made with an owner joins the end
// of the owner's list, leaves it the moment it is destroyed, and dies with its owner. A walk
// from the last index down to 0 may therefore destroy entries as it goes without skipping any.
class TComponent : public TObject {
 public:
  explicit TComponent(TComponent* owner);
  ~TComponent() override;

  TComponent* Owner() const { return owner_; }
  int ComponentCount() const { return static_cast<int>(components_.size()); }
  TComponent* Components(int index) const { return components_.at(static_cast<std::size_t>(index)); }

  std::string Name;
  int Tag = 0;

  // Made while a form is read (see ReadingComponents) and not yet told that it is complete.
  bool Loading() const { return loading_; }

 protected:
  // Frees every owned component, last first. Controls call this before their own parts go.
  void DestroyComponents();
  // The form this component was read with is complete: work that depends on the final
  // properties, left while Loading, is done now.
  virtual void Loaded() {}

 private:
  friend class ReadingComponents;
  void InsertComponent(TComponent* component);
  void RemoveComponent(TComponent* component);

  TComponent* owner_ = nullptr;
  std::vector<TComponent*> components_;
  bool loading_ = false;
};

// While one lives, every component made is Loading, as a form is built property by property.
// When the outermost one ends, each of them, in the order they were made, stops Loading and
// hears Loaded: a label measures its text once, in its final font, not at every step.
class ReadingComponents {
 public:
  ReadingComponents();
  ~ReadingComponents();
  ReadingComponents(const ReadingComponents&) = delete;
  ReadingComponents& operator=(const ReadingComponents&) = delete;

 private:
  friend class TComponent;
  static void Forget(TComponent* component);
};

}  // namespace numira
