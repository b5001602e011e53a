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

 protected:
  // Frees every owned component, last first. Controls call this before their own parts go.
  void DestroyComponents();

 private:
  void InsertComponent(TComponent* component);
  void RemoveComponent(TComponent* component);

  TComponent* owner_ = nullptr;
  std::vector<TComponent*> components_;
};

}  // namespace numira
