/*
 * Checks component ownership and event pointers. Probes join an owner's list and write their names
 * to a log as they die, so the tests can check both the list and the order of destruction. The
 * later tests bind a listener to a TNotifyEvent, call it, clear it and compare it with others.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Component.h"
#include "Events.h"

namespace numira {
namespace {

// Records the order in which components die.
struct Probe : TComponent {
  Probe(TComponent* owner, std::string name, std::vector<std::string>& log) : TComponent(owner), log_(log) {
    Name = std::move(name);
  }
  // Name is still there, as the base part is destroyed only after this body; that is also why an
  // owner's name is logged before those of its components.
  ~Probe() override { log_.push_back(Name); }
  std::vector<std::string>& log_;
};

std::vector<std::string> Names(const TComponent& owner) {
  std::vector<std::string> out;
  for (int i = 0; i < owner.ComponentCount(); ++i) out.push_back(owner.Components(i)->Name);
  return out;
}

TEST(Ownership, OwnedComponentsJoinTheListInCreationOrder) {
  // Declared before the owner, so it outlives the probes, which write to it as the owner goes.
  std::vector<std::string> log;
  TComponent owner(nullptr);
  new Probe(&owner, "a", log);
  new Probe(&owner, "b", log);
  new Probe(&owner, "c", log);
  EXPECT_EQ(Names(owner), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(owner.Components(1)->Owner(), &owner);
}

TEST(Ownership, AFreedComponentLeavesItsOwnersListAtOnce) {
  std::vector<std::string> log;
  TComponent owner(nullptr);
  new Probe(&owner, "a", log);
  auto* b = new Probe(&owner, "b", log);
  new Probe(&owner, "c", log);
  b->Free();
  EXPECT_EQ(Names(owner), (std::vector<std::string>{"a", "c"}));
  EXPECT_EQ(log, (std::vector<std::string>{"b"}));
}

TEST(Ownership, DestroyingAnOwnerDestroysEverythingItOwnsDeeply) {
  std::vector<std::string> log;
  {
    TComponent owner(nullptr);
    auto* a = new Probe(&owner, "a", log);
    // Owned by a, not by owner: b is freed first, then a logs itself and takes a.1 along.
    new Probe(a, "a.1", log);
    new Probe(&owner, "b", log);
  }
  // Each destructor runs before what it owns goes, as the owner list is freed last-first.
  EXPECT_EQ(log, (std::vector<std::string>{"b", "a", "a.1"}));
}

// The lesson frees cells while walking the list from the back; no entry may be skipped.
TEST(Ownership, BackwardWalkThatFreesEveryOtherEntryVisitsEachOnce) {
  std::vector<std::string> log;
  TComponent owner(nullptr);
  for (int i = 0; i < 10; ++i) new Probe(&owner, std::to_string(i), log);
  std::vector<std::string> visited;
  // Freeing entry i moves only entries already visited. Walking forward, freeing "0" would slide
  // "1" into index 0 while i went on to 1, and "1" would be missed.
  for (int i = owner.ComponentCount() - 1; i >= 0; --i) {
    TComponent* c = owner.Components(i);
    visited.push_back(c->Name);
    if (std::stoi(c->Name) % 2 == 0) c->Free();
  }
  EXPECT_EQ(visited, (std::vector<std::string>{"9", "8", "7", "6", "5", "4", "3", "2", "1", "0"}));
  EXPECT_EQ(Names(owner), (std::vector<std::string>{"1", "3", "5", "7", "9"}));
}

TEST(Ownership, BackwardWalkThatFreesAllEmptiesTheList) {
  std::vector<std::string> log;
  TComponent owner(nullptr);
  for (int i = 0; i < 5; ++i) new Probe(&owner, std::to_string(i), log);
  // The count is read once; each step frees the last entry, so the next index stays valid.
  for (int i = owner.ComponentCount() - 1; i >= 0; --i) owner.Components(i)->Free();
  EXPECT_EQ(owner.ComponentCount(), 0);
  EXPECT_EQ(log.size(), 5u);
}

struct Listener : TObject {
  void Heard(TObject* sender) {
    last = sender;
    ++count;
  }
  TObject* last = nullptr;
  int count = 0;
};

TEST(MethodPointer, CallsTheBoundObjectUntilCleared) {
  Listener listener;
  TObject sender;
  TNotifyEvent event(&listener, &Listener::Heard);
  ASSERT_TRUE(event.Assigned());
  event(&sender);
  EXPECT_EQ(listener.last, &sender);
  event.Clear();
  // Both halves go: no dangling object reference stays behind.
  EXPECT_EQ(event.Data(), nullptr);
  EXPECT_EQ(event.CodePointer(), nullptr);
  // A cleared event may still be called and does nothing: the count stays at 1.
  event(&sender);
  EXPECT_EQ(listener.count, 1);
}

// The same method bound to two objects makes two different events, so the object must take part in
// the comparison.
TEST(MethodPointer, EqualOnlyForTheSameObjectAndCode) {
  Listener a, b;
  EXPECT_EQ(TNotifyEvent(&a, &Listener::Heard), TNotifyEvent(&a, &Listener::Heard));
  EXPECT_NE(TNotifyEvent(&a, &Listener::Heard), TNotifyEvent(&b, &Listener::Heard));
  EXPECT_FALSE(TNotifyEvent().Assigned());
}

}  // namespace
}  // namespace numira
