#include "FileListBox.h"

#include "DirectoryReader.h"
#include "ErrorBox.h"
#include "ListItemDelegate.h"

#include <QApplication>
#include <QDir>
#include <QFile>

namespace Forms {

namespace {

// The hourglass, from the hundredth name until the list is filled.
class BusyCursor
{
public:
    void show()
    {
        if (!m_shown)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        m_shown = true;
    }
    ~BusyCursor()
    {
        if (m_shown)
            QApplication::restoreOverrideCursor();
    }

private:
    bool m_shown = false;
};

} // namespace

FileListBox::FileListBox(QWidget *parent)
    : QListWidget(parent)
    , m_directory(QFile::encodeName(QDir::currentPath()))
{
    setItemDelegate(new ListItemDelegate(13, 0, this));
    setUniformItemSizes(true);
    setLayoutMode(QListView::Batched);
    setSelectionMode(QAbstractItemView::SingleSelection);
}

void FileListBox::setDirectory(const QByteArray &path)
{
    QList<QByteArray> names;
    {
        BusyCursor busy;
        names = DirectoryReader::list(path, DirectoryReader::Kind::Files, [&busy] { busy.show(); });
        m_directory = path;
        m_loaded = true;
        setUpdatesEnabled(false);
        clear();
        // One insertion for the whole list: item by item costs several times as much.
        QStringList texts;
        texts.reserve(names.size());
        for (const QByteArray &name : std::as_const(names))
            texts.append(QFile::decodeName(name));
        addItems(texts);
        m_names = std::move(names);
        setUpdatesEnabled(true);
    }
    if (count() > 0)
        setCurrentRow(0, QItemSelectionModel::NoUpdate);
}

QByteArray FileListBox::rawName(int row) const
{
    return m_names.value(row);
}

void FileListBox::showEvent(QShowEvent *event)
{
    QListWidget::showEvent(event);
    // Read when first shown, unless a directory list has filled it already.
    if (!m_loaded) {
        m_loaded = true;
        ErrorBox::reportErrors([this] { setDirectory(m_directory); });
    }
}

} // namespace Forms
