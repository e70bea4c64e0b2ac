#pragma once

#include "ItemElements.h"
#include "ItemIdList.h"

/// The identifier list of a raw absolute path, reached through the computer's root volume.
inline Shell::ItemIdList idOfPath(const QByteArray &path)
{
    QList<QByteArray> elements { Shell::ItemElements::element(Shell::ItemElements::Computer),
        Shell::ItemElements::withPayload(Shell::ItemElements::VolumePrefix, "/") };
    for (const QByteArray &part : path.split('/')) {
        if (!part.isEmpty())
            elements.append(part);
    }
    return Shell::ItemIdList(elements);
}
