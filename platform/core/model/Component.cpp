#include "Component.h"

#include <algorithm>
#include <iterator>

namespace numira {
namespace {

int readers = 0;
// Those made while reading, in the order they were made.
std::vector<TComponent*> read;

}  // namespace

TComponent::TComponent(TComponent* owner) {
  if (owner != nullptr) owner->InsertComponent(this);
  if (readers > 0) {
    loading_ = true;
    read.push_back(this);
  }
}

TComponent::~TComponent() {
  if (loading_) ReadingComponents::Forget(this);
  DestroyComponents();
  if (owner_ != nullptr) owner_->RemoveComponent(this);
}

void TComponent::DestroyComponents() {
  while (!components_.empty()) {
    // Freeing removes the entry from components_ through RemoveComponent.
    components_.back()->Free();
  }
}

void TComponent::InsertComponent(TComponent* component) {
  components_.push_back(component);
  component->owner_ = this;
}

void TComponent::RemoveComponent(TComponent* component) {
  // Search from the back: frees usually come last-first, as in DestroyComponents.
  const auto it = std::find(components_.rbegin(), components_.rend(), component);
  if (it != components_.rend()) components_.erase(std::next(it).base());
  component->owner_ = nullptr;
}

ReadingComponents::ReadingComponents() { ++readers; }

ReadingComponents::~ReadingComponents() {
  if (--readers > 0) return;
  // One component's Loaded may free another still waiting; the freed one leaves the list.
  while (!read.empty()) {
    TComponent* component = read.front();
    read.erase(read.begin());
    component->loading_ = false;
    component->Loaded();
  }
}

void ReadingComponents::Forget(TComponent* component) {
  read.erase(std::remove(read.begin(), read.end(), component), read.end());
}

}  // namespace numira
