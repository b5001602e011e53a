#pragma once

#include <emscripten/val.h>

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace numira::web {

// Builds and changes the page's elements from a list recorded in the module's memory, handed to
// the page in one call: every call from the module to the page costs more than what it asks for,
// and a form makes hundreds of elements before its first frame. Elements are known by a number.
// Whatever touches an element directly takes it through Element(), which hands over what is
// recorded first, so that the page sees every change in the order it was made.
class ElementBatch {
 public:
  static constexpr int kNone = -1;

  ElementBatch() = default;
  ~ElementBatch();
  ElementBatch(const ElementBatch&) = delete;
  ElementBatch& operator=(const ElementBatch&) = delete;

  // An element made elsewhere, known by its number from now on.
  int Adopt(const emscripten::val& element);
  // A new element, the last child of `parent` (or its first), or in no parent for kNone.
  int Make(std::string_view tag, int parent, bool first = false);
  void Attribute(int element, std::string_view name, std::string_view value);
  void RemoveAttribute(int element, std::string_view name);
  void Style(int element, std::string_view property, std::string_view value);
  // A property such as textContent or className.
  void Property(int element, std::string_view name, std::string_view value);
  void Property(int element, std::string_view name, int value);
  void Flag(int element, std::string_view name, bool on);
  // Moved to be the last child of `parent`.
  void Append(int parent, int element);
  // Becomes the last child of its own parent, over its siblings.
  void Raise(int element);
  // Moved to lie just before `sibling`, under it.
  void Before(int element, int sibling);
  // Out of the page, and forgotten.
  void Remove(int element);

  // Hands what was recorded to the page.
  void Commit();
  // The element itself, with every change recorded so far made.
  emscripten::val Element(int element);
  // Every element forgotten, what is recorded with them.
  void Clear();

 private:
  void Op(std::initializer_list<double> numbers) { ops_.insert(ops_.end(), numbers); }
  void Text(std::string_view text);

  std::vector<double> ops_;
  std::string texts_;
  // Where each text already in the store begins: the same names and values come again and again,
  // and the page reads each place once.
  std::unordered_map<std::string, double> stored_;
  int next_ = 0;
};

}  // namespace numira::web
