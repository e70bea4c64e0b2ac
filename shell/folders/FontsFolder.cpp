/*
 * Lists the font faces fontconfig reports, one item per face, each named by an element holding the
 * font file and the face index joined by '#'. enumerate() rebuilds the face list from a full
 * fontconfig listing, and count, names, sort keys and column text index into that list. childInfo,
 * childPath and openChild parse the element back into file and index instead, so they do not need
 * a prior enumerate(). A face's file size and modification time are read with stat only when
 * column 2 or 3 is first asked for, and are then kept in its mutable fields.
 */
#include "FontsFolder.h"

#include "DetailText.h"
#include "IconProvider.h"
#include "ItemElements.h"
#include "Launcher.h"
#include "NaturalOrderKey.h"
#include "QuantityText.h"

#include <fontconfig/fontconfig.h>
#include <sys/stat.h>

namespace Shell {

namespace {

struct FaceName
{
    QString family;
    QString style;
};

/// A face's font file and index, parsed from its element; the index follows the last '#'.
std::optional<std::pair<QByteArray, int>> parseElement(const QByteArray &element)
{
    const std::optional<QByteArray> payload = ItemElements::payload(element, ItemElements::FontPrefix);
    if (!payload)
        return std::nullopt;
    const qsizetype hash = payload->lastIndexOf('#');
    // hash <= 0 rejects both a missing '#' (-1) and an empty file part. A NUL is refused because
    // the file goes to fontconfig as a C string, which would cut it short. For example,
    // "/f/a.ttc#2" gives ("/f/a.ttc", 2).
    if (hash <= 0 || payload->contains('\0'))
        return std::nullopt;
    bool ok = false;
    // An empty or non-numeric tail fails toInt, so "a.ttf#" and "a.ttf#x" give no result.
    const int index = payload->mid(hash + 1).toInt(&ok);
    if (!ok || index < 0)
        return std::nullopt;
    return std::make_pair(payload->left(hash), index);
}

QString stringOf(FcPattern *pattern, const char *object)
{
    FcChar8 *value = nullptr;
    if (FcPatternGetString(pattern, object, 0, &value) != FcResultMatch || !value)
        return {};
    return QString::fromUtf8(reinterpret_cast<const char *>(value));
}

QString displayNameOf(const FaceName &name, const QByteArray &file)
{
    // With no family, the file's base name is shown, so "/f/a.ttf" gives "a.ttf". A path without
    // '/' gives -1 + 1 = 0 and is shown whole.
    if (name.family.isEmpty())
        return QString::fromLocal8Bit(file.mid(file.lastIndexOf('/') + 1));
    if (name.style.isEmpty())
        return name.family;
    return name.family + u' ' + name.style;
}

/// Lists the faces matching @p pattern through @p visit(file, index, name).
template<typename Visit> void listFaces(FcPattern *pattern, Visit visit)
{
    // Limits each listed pattern to the four properties read below. The object set is only needed
    // by the FcFontList call, so it is freed right after.
    FcObjectSet *objects = FcObjectSetBuild(FC_FAMILY, FC_STYLE, FC_FILE, FC_INDEX, nullptr);
    FcFontSet *set = FcFontList(nullptr, pattern, objects);
    FcObjectSetDestroy(objects);
    if (!set)
        return;
    for (int i = 0; i < set->nfont; ++i) {
        FcPattern *font = set->fonts[i];
        FcChar8 *file = nullptr;
        if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch || !file)
            continue;
        int index = 0;
        // The result is ignored, so a face without FC_INDEX keeps index 0.
        FcPatternGetInteger(font, FC_INDEX, 0, &index);
        visit(QByteArray(reinterpret_cast<const char *>(file)), index, FaceName { stringOf(font, FC_FAMILY), stringOf(font, FC_STYLE) });
    }
    // The file bytes were copied into a QByteArray before visit, so they outlive the set freed
    // here.
    FcFontSetDestroy(set);
}

QIcon fontIcon()
{
    return IconProvider::themed(QStringLiteral("font-x-generic"), IconProvider::Fallback::Font);
}

} // namespace

struct FontsFolder::Face
{
    QByteArray file;
    int index = 0;
    QString name;
    QByteArray sortKey;
    mutable bool detailsRead = false;
    mutable qint64 size = -1;
    mutable QDateTime modified;
};

FontsFolder::FontsFolder(ItemIdList id)
    : ShellFolder(std::move(id))
{ }

FontsFolder::~FontsFolder() = default;

QByteArray FontsFolder::faceElement(const QByteArray &file, int index)
{
    return ItemElements::withPayload(ItemElements::FontPrefix, file + '#' + QByteArray::number(index));
}

void FontsFolder::enumerate(ObjectTypes types)
{
    // Clearing first makes a folders-only request leave the folder empty rather than stale.
    m_faces.clear();
    if (!(types & ObjectType::NonFolders))
        return;
    // Picks up fonts installed since the last listing; the first call initialises fontconfig.
    FcInitBringUptoDate();
    FcPattern *all = FcPatternCreate();
    listFaces(all, [this](const QByteArray &file, int index, const FaceName &name) {
        Face face;
        face.file = file;
        face.index = index;
        face.name = displayNameOf(name, file);
        // The key is built from the display name, and the face's element is passed along with it.
        face.sortKey = NaturalOrderKey::forText(face.name, faceElement(file, index));
        m_faces.push_back(std::move(face));
    });
    FcPatternDestroy(all);
}

qsizetype FontsFolder::count() const
{
    return qsizetype(m_faces.size());
}

QByteArray FontsFolder::childElement(qsizetype i) const
{
    const Face &face = m_faces.at(i);
    return faceElement(face.file, face.index);
}

QString FontsFolder::displayName(qsizetype i) const
{
    return m_faces.at(i).name;
}

ItemAttributes FontsFolder::attributes(qsizetype) const
{
    return ItemAttribute::FileSystem;
}

bool FontsFolder::hasSubfolders(qsizetype) const
{
    return false;
}

QByteArrayView FontsFolder::sortKey(qsizetype i) const
{
    return m_faces.at(i).sortKey;
}

QIcon FontsFolder::icon(qsizetype) const
{
    return fontIcon();
}

std::optional<ColumnInfo> FontsFolder::columnDetails(int column) const
{
    switch (column) {
    case 0:
        return ColumnInfo { QStringLiteral("Имя"), AlignLeft, 30, false };
    case 1:
        return ColumnInfo { QStringLiteral("Файл"), AlignLeft, 40, false };
    case 2:
        return ColumnInfo { QStringLiteral("Размер"), AlignRight, 10, false };
    case 3:
        return ColumnInfo { QStringLiteral("Изменён"), AlignLeft, 18, false };
    default:
        return std::nullopt;
    }
}

QString FontsFolder::detailsOf(qsizetype item, int column) const
{
    // An out-of-range item gives empty text here, while the other accessors go through at().
    if (item < 0 || item >= count())
        return {};
    const Face &face = m_faces.at(item);
    if (column == 0)
        return face.name;
    if (column == 1)
        return QString::fromLocal8Bit(face.file);
    if (column != 2 && column != 3)
        return {};
    if (!face.detailsRead) {
        // The flag is set before stat, so a missing or unreadable file is tried only once. In that
        // case size stays -1 and modified stays invalid.
        face.detailsRead = true;
        struct stat st;
        if (::stat(face.file.constData(), &st) == 0) {
            face.size = st.st_size;
            // Only whole seconds are kept; the nanosecond part is dropped.
            face.modified = QDateTime::fromSecsSinceEpoch(st.st_mtim.tv_sec);
        }
    }
    if (column == 2)
        return face.size < 0 ? QString() : QuantityText::dataSize(face.size);
    return DetailText::dateCell(face.modified);
}

std::unique_ptr<ShellFolder> FontsFolder::bindToChild(const QByteArray &) const
{
    // A face is a leaf and has no folder to bind to.
    return nullptr;
}

std::optional<ItemInfo> FontsFolder::childInfo(const QByteArray &element) const
{
    const auto parsed = parseElement(element);
    if (!parsed)
        return std::nullopt;
    // Initialises fontconfig here because childInfo can be called before any enumerate().
    FcInit();
    FcPattern *pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FILE, reinterpret_cast<const FcChar8 *>(parsed->first.constData()));
    FcPatternAddInteger(pattern, FC_INDEX, parsed->second);
    std::optional<ItemInfo> info;
    // The pattern matches on file and index together; if several faces still match, only the first
    // one is used.
    listFaces(pattern, [&](const QByteArray &file, int, const FaceName &name) {
        if (!info) {
            const QIcon icon = fontIcon();
            info = ItemInfo { displayNameOf(name, file), ItemAttribute::FileSystem, icon, icon };
        }
    });
    FcPatternDestroy(pattern);
    return info;
}

std::optional<QByteArray> FontsFolder::childPath(const QByteArray &element) const
{
    const auto parsed = parseElement(element);
    if (!parsed)
        return std::nullopt;
    return parsed->first;
}

bool FontsFolder::openChild(const QByteArray &element) const
{
    const auto parsed = parseElement(element);
    // Opening is attempted only when the element parses.
    return parsed && Launcher::openPath(parsed->first);
}

} // namespace Shell
