#pragma once

#include "ItemDrops.h"
#include "ItemIdList.h"

#include <QModelIndex>
#include <QStringList>

class QMimeData;

namespace Views {

/// An item model (of Qt's model class @p Model) whose items drag as their files (text/uri-list), to
/// the views and to other applications, copied or moved. The model says which item an index
/// stands for.
template<typename Model> class ItemDragModel : public Model
{
public:
    using Model::Model;

    QStringList mimeTypes() const override { return ItemDrops::dragFormats(); }
    QMimeData *mimeData(const QModelIndexList &indexes) const override
    {
        // An item may come once for each of its columns: the drag carries each file once.
        QList<Shell::ItemIdList> items;
        for (const QModelIndex &index : indexes) {
            if (index.isValid())
                items.append(draggedItem(index));
        }
        return ItemDrops::dragData(items);
    }
    Qt::DropActions supportedDragActions() const override { return Qt::CopyAction | Qt::MoveAction; }

protected:
    /// The item the valid index @p index stands for.
    virtual Shell::ItemIdList draggedItem(const QModelIndex &index) const = 0;
};

} // namespace Views
