/*
 * Turns raw file names and errno values into text for the user. Names are decoded as UTF-8. The
 * errors that file operations commonly meet get fixed Russian wording, and any other error gets
 * the C library's strerror text.
 */
#include "FileErrors.h"

#include <cerrno>
#include <cstring>

namespace Shell {

QString FileErrors::displayName(const QByteArray &name)
{
    // Bytes that are not valid UTF-8 become replacement characters. Two names that differ only in
    // such bytes can therefore read the same.
    return QString::fromUtf8(name);
}

QString FileErrors::describe(int error)
{
    // The system's own texts are English; the errors a file operation meets most, in Russian.
    switch (error) {
    case EACCES:
        return QStringLiteral("Отказано в доступе");
    case EPERM:
        return QStringLiteral("Операция не разрешена");
    case ENOENT:
        return QStringLiteral("Нет такого файла или папки");
    case ENOSPC:
        return QStringLiteral("Недостаточно места на диске");
    case EDQUOT:
        return QStringLiteral("Превышена дисковая квота");
    case EROFS:
        return QStringLiteral("Файловая система доступна только для чтения");
    case ENAMETOOLONG:
        return QStringLiteral("Слишком длинное имя");
    // The wording adds that the name itself may be what is not allowed here.
    case EINVAL:
        return QStringLiteral("Недопустимый аргумент (возможно, такое имя здесь недопустимо)");
    case EEXIST:
        return QStringLiteral("Объект с таким именем уже существует");
    case EIO:
        return QStringLiteral("Ошибка ввода-вывода");
    case ENOTDIR:
        return QStringLiteral("Не является папкой");
    case EISDIR:
        return QStringLiteral("Является папкой");
    case ENOTEMPTY:
        return QStringLiteral("Папка не пуста");
    case EBUSY:
        return QStringLiteral("Объект занят");
    case ETXTBSY:
        return QStringLiteral("Файл занят");
    // ELOOP also results from opening a symbolic link where links are not followed, hence both
    // readings in one sentence.
    case ELOOP:
        return QStringLiteral("Слишком много символьных ссылок, или это символьная ссылка");
    case EXDEV:
        return QStringLiteral("Разные файловые системы");
    // EMFILE is the per-process limit and ENFILE the system-wide one; both get one sentence.
    case EMFILE:
    case ENFILE:
        return QStringLiteral("Открыто слишком много файлов");
    case ENOMEM:
        return QStringLiteral("Недостаточно памяти");
    case EFBIG:
        return QStringLiteral("Файл слишком велик");
    case ENOTSUP:
        return QStringLiteral("Операция не поддерживается");
    case ETIMEDOUT:
        return QStringLiteral("Время ожидания истекло");
    case ESTALE:
        // ESTALE arises when a file handle outlives the file on the server, which is a network
        // file system matter, as the wording says.
        return QStringLiteral("Устаревший дескриптор файла (сетевая папка)");
    case ENOTCONN:
        return QStringLiteral("Нет соединения");
    case EREMOTE:
        return QStringLiteral("Это сетевая папка или папка FUSE, которая может не ответить");
    case EILSEQ:
        return QStringLiteral("Недопустимая последовательность байтов в имени");
    default:
        // Any other number falls back to strerror, decoded from the local 8-bit encoding.
        return QString::fromLocal8Bit(::strerror(error));
    }
}

} // namespace Shell
