#pragma once

#include "IShellDetails.h"
#include "ShellFolder.h"

#include <vector>

namespace Shell {

/// Fonts: the faces fontconfig knows, one item per face ("Family Style"), each standing for its
/// font file. Columns (older interface): file, size, modified; the file's size and date are read
/// when first asked for.
///
/// Everything here is called from the UI thread only.
class FontsFolder : public ShellFolder, public IShellDetails
{
public:
    explicit FontsFolder(ItemIdList id);
    ~FontsFolder() override;

    void enumerate(ObjectTypes types) override;
    qsizetype count() const override;
    QByteArray childElement(qsizetype i) const override;
    QString displayName(qsizetype i) const override;
    ItemAttributes attributes(qsizetype i) const override;
    bool hasSubfolders(qsizetype i) const override;
    QByteArrayView sortKey(qsizetype i) const override;
    QIcon icon(qsizetype i) const override;

    IShellDetails *shellDetails() override { return this; }
    std::optional<ColumnInfo> columnDetails(int column) const override;
    QString detailsOf(qsizetype item, int column) const override;

    std::unique_ptr<ShellFolder> bindToChild(const QByteArray &element) const override;
    std::optional<ItemInfo> childInfo(const QByteArray &element) const override;
    /// The face's font file.
    std::optional<QByteArray> childPath(const QByteArray &element) const override;
    /// Opens the face's font file with its default application.
    bool openChild(const QByteArray &element) const override;

    /// The element of face @p index in font file @p file.
    static QByteArray faceElement(const QByteArray &file, int index);

private:
    struct Face;
    std::vector<Face> m_faces;
};

} // namespace Shell
