#pragma once

class QWidget;

namespace Forms {

/// What a screen reader needs of a form that its controls do not say by themselves.
namespace DialogAccessibility {

/// Names every field that has a label as its buddy by that label's text (without the colon),
/// unless the field already has a name.
void nameFieldsByTheirLabels(QWidget *form);

/// A form of labels and buttons only is read as a whole: its description becomes the text of
/// its labels in reading order, top to bottom and left to right, one line each (labels on one
/// line are joined). Forms with other controls are left as they are.
void describeByLabels(QWidget *form);

} // namespace DialogAccessibility

} // namespace Forms
