#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Control.h"

namespace numira {

class TLabel;

// What a control is to assistive technology where its kind alone does not say: the component
// model knows panels, only the program knows that a panel is a number one marks or a warning.
struct AccessibleTraits {
  enum class Kind { Plain, CheckBox, Alert };
  Kind kind = Kind::Plain;
  bool checked = false;
};
using AccessibleDescriber = std::function<AccessibleTraits(const TControl&)>;

// The program's word on its own controls; without one every panel is a plain pane or button.
void SetAccessibleDescriber(AccessibleDescriber describe);
AccessibleTraits ProgramTraits(const TControl& control);

enum class AccessibleRole { Window, Pane, Button, CheckBox, Alert, StaticText };
enum class AccessibleAction { Toggle, Press };

// A control as a screen reader meets it. Buttons are the toolkit's own and describe themselves.
struct AccessibleDescription {
  AccessibleRole role = AccessibleRole::Pane;
  std::string name;
  bool checkable = false;
  bool checked = false;
  bool readOnly = false;
  bool invisible = false;
  // The keyboard can reach it: a tab stop, one of a group whose focus roves, or a warning that
  // takes the focus.
  bool focusable = false;
  // What the screen reader may do with it; each one is a click.
  std::vector<AccessibleAction> actions;
  friend bool operator==(const AccessibleDescription&, const AccessibleDescription&) = default;
};

// The form, a panel or a label painted on one.
AccessibleDescription DescribeAccessible(const TControl& control);

// The painted controls a screen reader reads on a surface, in reading order (top, then left);
// shapes and pictures are decoration.
std::vector<TLabel*> AccessibleTexts(const TWinControl& surface);

}  // namespace numira
