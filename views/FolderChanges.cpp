/*
 * Holds the one shared FolderChanges object, built on first use.
 */
#include "FolderChanges.h"

namespace Views {

FolderChanges &FolderChanges::instance()
{
    static FolderChanges changes;
    return changes;
}

} // namespace Views
