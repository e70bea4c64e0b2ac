#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>

namespace Views {

/// Says which folders a file operation changed once it ended, so that every list showing one of
/// them refreshes, not only the view the operation started from. UI thread only.
class FolderChanges : public QObject
{
    Q_OBJECT

public:
    static FolderChanges &instance();

signals:
    /// The listings of @p folders (raw paths) changed.
    void changed(const QList<QByteArray> &folders);
};

} // namespace Views
