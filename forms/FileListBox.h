#pragma once

#include <QListWidget>

namespace Forms {

/// A plain list of the ordinary files of one folder: names only, no pictures, sorted by name,
/// hidden files left out. Selecting a name does nothing further.
class FileListBox : public QListWidget
{
    Q_OBJECT
public:
    /// Each item's raw file name.
    static constexpr int RawNameRole = Qt::UserRole;

    explicit FileListBox(QWidget *parent = nullptr);

    /// The folder listed (raw bytes); until something sets it, the current directory.
    QByteArray directory() const { return m_directory; }
    /// Lists @p path. Throws InOutError when it cannot be read; the list then keeps what it showed.
    void setDirectory(const QByteArray &path);

    /// The raw names listed, in order.
    QList<QByteArray> fileNames() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QByteArray m_directory;
    bool m_loaded = false;
};

} // namespace Forms
