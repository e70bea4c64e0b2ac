// .trashinfo files come from the trash folder, which any program may write: whatever they hold,
// the original path read from one is absolute and names an entry, or is left empty.

#include "FuzzCheck.h"
#include "RawPath.h"
#include "Trash.h"

using Fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView text(reinterpret_cast<const char *>(data), qsizetype(size));
    const Shell::TrashInfo info = Shell::Trash::parseInfo(text, "/top");
    if (!info.originalPath.isEmpty()) {
        check(info.originalPath.startsWith('/'));
        check(!info.originalPath.contains('\0'));
        check(!Shell::RawPath::fileName(info.originalPath).isEmpty());
        check(info.originalPath != "/");
    }
    if (info.deletionDate.isValid())
        check(info.deletionDate.timeSpec() == Qt::LocalTime);
    return 0;
}
