#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <optional>
#include <string_view>

// The bytes that identify the namespace's virtual items within their parent folder. Every virtual
// element starts with a NUL byte, which no file name can hold, so a folder can tell its virtual
// children from its file-system children (whose element is the raw file name) by the first byte.
//
//   desktop:        "\0computer", "\0home", "\0network", "\0trash", then the raw names in the desktop directory
//   computer:       "\0volume:" + mount point bytes (the root is "\0volume:/"), then "\0controlpanel"
//   Control Panel:  "\0fonts", "\0printers", "\0applet:" + desktop-file id
//   fonts:          "\0font:" + font file path bytes + "#" + face index
//   printers:       "\0printer:" + destination name (+ "/" + instance)
//   trash:          "\0trash:" + name in Trash/files
//   network:        "\0netplace:" + address (or a kernel mount's mount point), then "\0netconnect"
//   home:           "\0recent" (reachable, not listed), then raw names
//   recent:         "\0recent:" + URI
//   file system:    raw names
namespace Shell::ItemElements {

using namespace std::string_view_literals;

// Fixed children.
inline constexpr std::string_view Computer = "\0computer"sv;
inline constexpr std::string_view Home = "\0home"sv;
inline constexpr std::string_view Trash = "\0trash"sv;
inline constexpr std::string_view Network = "\0network"sv;
inline constexpr std::string_view NetworkConnect = "\0netconnect"sv;
inline constexpr std::string_view ControlPanel = "\0controlpanel"sv;
inline constexpr std::string_view Fonts = "\0fonts"sv;
inline constexpr std::string_view Printers = "\0printers"sv;
inline constexpr std::string_view Recent = "\0recent"sv;

// Prefixes followed by a payload.
inline constexpr std::string_view VolumePrefix = "\0volume:"sv;
inline constexpr std::string_view AppletPrefix = "\0applet:"sv;
inline constexpr std::string_view TrashItemPrefix = "\0trash:"sv;
inline constexpr std::string_view RecentItemPrefix = "\0recent:"sv;
inline constexpr std::string_view FontPrefix = "\0font:"sv;
inline constexpr std::string_view PrinterPrefix = "\0printer:"sv;
inline constexpr std::string_view NetworkPlacePrefix = "\0netplace:"sv;

/// The element for a fixed tag, e.g. element(ItemElements::Computer).
inline QByteArray element(std::string_view tag)
{
    return QByteArray(tag.data(), qsizetype(tag.size()));
}

/// The element @p prefix followed by @p payload, e.g. withPayload(VolumePrefix, "/media/usb").
inline QByteArray withPayload(std::string_view prefix, QByteArrayView payload)
{
    QByteArray result;
    result.reserve(qsizetype(prefix.size()) + payload.size());
    result.append(prefix.data(), qsizetype(prefix.size()));
    result.append(payload);
    return result;
}

/// The payload of @p element when it starts with @p prefix; nothing otherwise.
inline std::optional<QByteArray> payload(const QByteArray &element, std::string_view prefix)
{
    const QByteArrayView head(prefix.data(), qsizetype(prefix.size()));
    if (!element.startsWith(head))
        return std::nullopt;
    return element.mid(head.size());
}

/// True if @p element is the fixed tag @p tag.
inline bool is(const QByteArray &element, std::string_view tag)
{
    return QByteArrayView(element) == QByteArrayView(tag.data(), qsizetype(tag.size()));
}

/// True if @p element names a virtual item rather than a file-system child.
inline bool isVirtual(const QByteArray &element)
{
    return !element.isEmpty() && element.at(0) == '\0';
}

} // namespace Shell::ItemElements
