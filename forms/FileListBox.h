#pragma once

#include <QListWidget>

namespace Forms {

/// A plain list of the ordinary files of one folder: names only, no pictures, sorted by name,
/// hidden files left out. Selecting a name does nothing further.
class FileListBox : public QListWidget
{
    Q_OBJECT
public:
    explicit FileListBox(QWidget *parent = nullptr);

    /// The folder listed (raw bytes); until something sets it, the current directory.
    QByteArray directory() const { return m_directory; }
    /// Lists @p path. Throws InOutError when it cannot be read; the list then keeps what it showed.
    void setDirectory(const QByteArray &path);

    /// The raw names listed, in order.
    const QList<QByteArray> &fileNames() const { return m_names; }
    /// The raw name shown in @p row.
    QByteArray rawName(int row) const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QByteArray m_directory;
    QList<QByteArray> m_names;
    bool m_loaded = false;
};

} // namespace Forms
