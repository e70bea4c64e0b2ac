#pragma once

#include <QByteArray>
#include <QList>
#include <QMetaType>

namespace Shell {

/// Identifies a namespace item by the path of items from the desktop down to it. Each element is
/// an opaque byte string given by the parent folder: for a file-system child its raw file name
/// (not necessarily UTF-8), for a virtual item a tag starting with a NUL byte, which no file name
/// can hold. The empty list is the desktop.
class ItemIdList
{
public:
    ItemIdList() = default;
    explicit ItemIdList(QList<QByteArray> elements)
        : m_elements(std::move(elements))
    { }

    bool isDesktop() const { return m_elements.isEmpty(); }
    qsizetype depth() const { return m_elements.size(); }
    const QList<QByteArray> &elements() const { return m_elements; }
    const QByteArray &last() const { return m_elements.last(); }

    /// The list without its last element; the desktop's parent is the desktop.
    ItemIdList parent() const;
    ItemIdList child(const QByteArray &element) const;
    /// True if this list starts with all of @p ancestor's elements (an item is its own ancestor).
    bool startsWith(const ItemIdList &ancestor) const;

    friend bool operator==(const ItemIdList &a, const ItemIdList &b) { return a.m_elements == b.m_elements; }
    friend bool operator!=(const ItemIdList &a, const ItemIdList &b) { return !(a == b); }

private:
    QList<QByteArray> m_elements;
};

size_t qHash(const ItemIdList &id, size_t seed = 0);

} // namespace Shell

Q_DECLARE_METATYPE(Shell::ItemIdList)
