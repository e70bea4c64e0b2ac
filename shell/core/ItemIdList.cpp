/*
 * Value operations on the path of elements from the desktop. parent drops the last element, child
 * copies the list and appends one, and startsWith compares element by element. qHash hashes the
 * elements in order, so lists that are equal under operator== hash equal.
 */
#include "ItemIdList.h"

#include <QHashFunctions>

namespace Shell {

ItemIdList ItemIdList::parent() const
{
    if (m_elements.isEmpty())
        return {};
    return ItemIdList(m_elements.first(m_elements.size() - 1));
}

ItemIdList ItemIdList::child(const QByteArray &element) const
{
    QList<QByteArray> elements = m_elements;
    elements.append(element);
    return ItemIdList(std::move(elements));
}

bool ItemIdList::startsWith(const ItemIdList &ancestor) const
{
    if (ancestor.depth() > depth())
        return false;
    for (qsizetype i = 0; i < ancestor.depth(); ++i) {
        if (m_elements.at(i) != ancestor.m_elements.at(i))
            return false;
    }
    return true;
}

size_t qHash(const ItemIdList &id, size_t seed)
{
    return qHashRange(id.elements().begin(), id.elements().end(), seed);
}

} // namespace Shell
