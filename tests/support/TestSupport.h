#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace TestSupport {

/// Runs @p action on the next turn of the event loop against the active modal widget
/// (a message box or a dialog shown with exec()), then closes it. Returns nothing; use it right
/// before the call that shows the modal window.
void closeNextModal(const std::function<void(QWidget *modal)> &action = {});

/// The text of a QMessageBox, or an empty string for other widgets.
QString messageBoxText(QWidget *widget);

} // namespace TestSupport
