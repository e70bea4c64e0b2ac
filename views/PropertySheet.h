#pragma once

#include "FolderSizeJob.h"
#include "ItemIdList.h"
#include "ItemProperties.h"

#include <QDialog>
#include <QTimer>
#include <memory>

class QCheckBox;
class QLabel;
class QTabWidget;

namespace Shell {
class FileJobThread;
}

namespace Views {

/// An item's property sheet (Alt+Enter, "Свойства"): a "Общие" page with name, icon, type,
/// location, size (a folder's total and its counts of files and folders, counted on a thread of
/// its own while the sheet is open), dates and link target; a "Права" page with owner, group and the permission
/// bits, editable where the user may change them; and a page for the item's kind (font with a
/// sample line, printer, applet, trashed item).
class PropertySheet : public QDialog
{
    Q_OBJECT

public:
    /// Opens the sheet for @p id, modeless, deleted when closed; null when the item cannot be reached.
    static PropertySheet *showFor(const Shell::ItemIdList &id, QWidget *parent);

    PropertySheet(const Shell::ItemProperties &properties, QWidget *parent);
    ~PropertySheet() override;

    const Shell::ItemProperties &properties() const { return m_properties; }
    /// Whether a folder's size is still being counted.
    bool isCounting() const;

    void accept() override;

private:
    QWidget *generalPage();
    QWidget *permissionsPage();
    QWidget *kindPage();
    void countStep();
    bool applyPermissions();

    Shell::ItemProperties m_properties;
    QTabWidget *m_tabs;
    QLabel *m_size = nullptr;
    QLabel *m_contents = nullptr;
    QList<QCheckBox *> m_modeBits; // owner rwx, group rwx, others rwx
    std::shared_ptr<Shell::FolderSizeJob> m_sizeJob;
    std::unique_ptr<Shell::FileJobThread> m_counting; // the count runs on a thread of its own
    QTimer m_countPoll;
};

} // namespace Views
