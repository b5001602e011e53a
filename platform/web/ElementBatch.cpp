/*
 * Records element changes as a flat row of doubles plus one string of text bytes, then replays
 * them in order in JavaScript. Each recording method pushes a code, element keys and text
 * references; Commit passes both buffers by address, and the script walks them, finding elements
 * by key in a table on Module. Keys are handed out at recording time, so later operations can name
 * an element the page has yet to create. The table belongs to the module, not to one batch, so
 * clearing it affects every batch.
 */
#include "ElementBatch.h"

#include <emscripten/emscripten.h>

namespace {

// What the recorded numbers mean; the page's side below reads them in the same order. A text is
// its place and length in the batch's UTF-8 store.
enum Code : int {
  // The script switches on the bare values 0 to 10, so a code added or moved here needs the same
  // change there.
  kMake,             // element, tag, parent, first
  kAttribute,        // element, name, value
  kRemoveAttribute,  // element, name
  kStyle,            // element, property, value
  kText,             // element, name, value
  kNumber,           // element, name, number
  kFlag,             // element, name, on
  kAppend,           // parent, element
  kRaise,            // element
  kRemove,           // element
  kBefore,           // element, sibling
};

}  // namespace

// The page's side is JavaScript, which the C++ formatter would break.
// clang-format off
EM_JS(void, numira_adopt_element, (int key, emscripten::EM_VAL element), {
  var elements = Module["numiraElements"] || (Module["numiraElements"] = {});
  elements[key] = Emval.toValue(element);
});

// An unknown or removed key gives undefined. The handle is a new reference, which the caller must
// release.
EM_JS(emscripten::EM_VAL, numira_element, (int key), {
  var elements = Module["numiraElements"] || {};
  return Emval.toHandle(elements[key]);
});

// Elements already in the page stay there; only their keys stop working.
EM_JS(void, numira_clear_elements, (), {
  Module["numiraElements"] = {};
});

EM_JS(void, numira_build_elements, (const double* ops, int count, const char* texts, int textLength), {
  var o = HEAPF64.subarray(ops >> 3, (ops >> 3) + count);
  var bytes = HEAPU8.subarray(texts, texts + textLength);
  // A text that comes again is stored once, so is read once; most are short ASCII names and
  // values, read straight from the bytes, since a decoder call costs more than such a text.
  var decoder = new TextDecoder();
  var known = {};
  var text = function(at) {
    var from = o[at], to = from + o[at + 1];
    var s = known[from];
    if (s !== undefined) return s;
    s = "";
    for (var k = from; k < to; k++) {
      var b = bytes[k];
      // A byte above 127 belongs to a longer UTF-8 character, so the characters gathered so far
      // are dropped and the whole text is decoded.
      if (b > 127) { s = decoder.decode(bytes.subarray(from, to)); break; }
      s += String.fromCharCode(b);
    }
    return known[from] = s;
  };
  var elements = Module["numiraElements"] || (Module["numiraElements"] = {});
  for (var i = 0; i < count;) {
    // For kMake nothing is found yet, and for kAppend this is the parent, which is recorded first.
    var e = elements[o[i + 1]];
    switch (o[i]) {
      case 0: {
        e = elements[o[i + 1]] = document.createElement(text(i + 2));
        // kNone is -1, which finds no entry, so the new element stays outside the page.
        var parent = elements[o[i + 4]];
        if (parent) {
          if (o[i + 5]) parent.prepend(e); else parent.appendChild(e);
        }
        // The step must equal what Make pushed, tag place and length included, or the next round
        // would read an operand as a code.
        i += 6;
        break;
      }
      case 1:
        e.setAttribute(text(i + 2), text(i + 4));
        i += 6;
        break;
      case 2:
        e.removeAttribute(text(i + 2));
        i += 4;
        break;
      case 3:
        e.style[text(i + 2)] = text(i + 4);
        i += 6;
        break;
      case 4:
        e[text(i + 2)] = text(i + 4);
        i += 6;
        break;
      case 5:
      case 6: {
        var v = o[i + 4];
        e[text(i + 2)] = o[i] == 6 ? v != 0 : v;
        i += 5;
        break;
      }
      case 7:
        e.appendChild(elements[o[i + 2]]);
        i += 3;
        break;
      case 8:
        // Appending a child again moves it to the end; the element must have a parent.
        e.parentNode.appendChild(e);
        i += 2;
        break;
      case 9:
        e.remove();
        // Keys of elements inside the removed one stay in the table.
        delete elements[o[i + 1]];
        i += 2;
        break;
      case 10:
        elements[o[i + 2]].before(e);
        i += 3;
        break;
      default:
        throw new Error("unknown element operation " + o[i]);
    }
  }
});

// clang-format on

namespace numira::web {

using emscripten::val;

ElementBatch::~ElementBatch() { numira_clear_elements(); }

// Into an empty store, "div" then "class" pushes 0, 3 and 3, 5; "div" again pushes 0, 3 and adds
// no bytes. Lengths count bytes, not characters.
void ElementBatch::Text(std::string_view text) {
  const auto [it, added] = stored_.try_emplace(std::string(text), static_cast<double>(texts_.size()));
  if (added) texts_ += text;
  ops_.push_back(it->second);
  ops_.push_back(static_cast<double>(text.size()));
}

int ElementBatch::Adopt(const val& element) {
  const int key = next_++;
  // Adoption acts at once, so what was recorded earlier has to reach the page first.
  Commit();
  numira_adopt_element(key, element.as_handle());
  return key;
}

// With key 5, parent 2 and an empty store, "div" is recorded as 0, 5, 0, 3, 2, 0.
int ElementBatch::Make(std::string_view tag, int parent, bool first) {
  const int key = next_++;
  Op({kMake, static_cast<double>(key)});
  Text(tag);
  Op({static_cast<double>(parent), first ? 1.0 : 0.0});
  return key;
}

void ElementBatch::Attribute(int element, std::string_view name, std::string_view value) {
  Op({kAttribute, static_cast<double>(element)});
  Text(name);
  Text(value);
}

void ElementBatch::RemoveAttribute(int element, std::string_view name) {
  Op({kRemoveAttribute, static_cast<double>(element)});
  Text(name);
}

void ElementBatch::Style(int element, std::string_view property, std::string_view value) {
  Op({kStyle, static_cast<double>(element)});
  Text(property);
  Text(value);
}

void ElementBatch::Property(int element, std::string_view name, std::string_view value) {
  Op({kText, static_cast<double>(element)});
  Text(name);
  Text(value);
}

void ElementBatch::Property(int element, std::string_view name, int value) {
  Op({kNumber, static_cast<double>(element)});
  Text(name);
  Op({static_cast<double>(value)});
}

void ElementBatch::Flag(int element, std::string_view name, bool on) {
  Op({kFlag, static_cast<double>(element)});
  Text(name);
  Op({on ? 1.0 : 0.0});
}

void ElementBatch::Append(int parent, int element) {
  Op({kAppend, static_cast<double>(parent), static_cast<double>(element)});
}

void ElementBatch::Before(int element, int sibling) {
  Op({kBefore, static_cast<double>(element), static_cast<double>(sibling)});
}

void ElementBatch::Raise(int element) { Op({kRaise, static_cast<double>(element)}); }

void ElementBatch::Remove(int element) { Op({kRemove, static_cast<double>(element)}); }

void ElementBatch::Commit() {
  if (ops_.empty()) return;
  numira_build_elements(ops_.data(), static_cast<int>(ops_.size()), texts_.data(),
                        static_cast<int>(texts_.size()));
  // The script has finished with the buffers when the call returns. The remembered places point
  // into texts_, so they must go with it.
  ops_.clear();
  texts_.clear();
  stored_.clear();
}

val ElementBatch::Element(int element) {
  Commit();
  return val::take_ownership(numira_element(element));
}

// Recorded operations are dropped, not carried out. next_ runs on, so an old key is not given to a
// new element.
void ElementBatch::Clear() {
  ops_.clear();
  texts_.clear();
  stored_.clear();
  numira_clear_elements();
}

}  // namespace numira::web
