/*
 * Helpers the network tests share: listedElements reads a list view's model into a sorted list of
 * item names, and MessageBoxWatcher polls the top-level windows to record and close each visible
 * message box.
 */
#include "RemoteTestUi.h"

#include "FolderListModel.h"
#include "ItemIdList.h"

namespace RemoteTestUi {

QByteArrayList listedElements(TShellListView &list)
{
    QByteArrayList elements;
    Views::FolderListModel *model = list.model();
    for (int row = 0; row < model->rowCount(); ++row)
        elements.append(model->itemId(row).last());
    // Sorted so that tests can compare against fixed lists whatever order the model holds.
    std::sort(elements.begin(), elements.end());
    return elements;
}

MessageBoxWatcher::MessageBoxWatcher()
{
    connect(&m_timer, &QTimer::timeout, this, [this] {
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (auto *box = qobject_cast<QMessageBox *>(window); box && box->isVisible()) {
                messages.append(box->text());
                qInfo("message box: %s", qPrintable(box->text()));
                box->close();
            }
        }
    });
    m_timer.start(50);
}

} // namespace RemoteTestUi
