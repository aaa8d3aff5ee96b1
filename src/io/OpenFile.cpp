#include "io/OpenFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ostrel {

bool OpenRegularFile(QFile& file, const QString& path, QString* reason) {
    const auto refuse = [reason](const QString& why) {
        if (reason)
            *reason = why;
        return false;
    };
    if (path.isEmpty())
        return refuse(FileErrorReason(ENOENT));
    // Opened without waiting, then asked what it is: the test and the read concern the same file,
    // whatever is put at the path in between.
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return refuse(FileErrorReason(errno));
    struct stat info {};
    const bool asked = ::fstat(fd, &info) == 0;
    const int error = errno;
    if (!asked || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return refuse(asked ? kNotARegularFile : FileErrorReason(error));
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0 ||
        !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        const int failed = errno;
        ::close(fd);
        return refuse(FileErrorReason(failed));
    }
    return true;
}

bool IsNewOrRegularFile(const QString& path) {
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return true; // nothing there yet (or a link to nothing): creating the file says what is wrong
    return S_ISREG(info.st_mode);
}

QString FileErrorReason(int error) {
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("the disk is full");
    case EROFS:
        return QStringLiteral("the file system is read-only");
    case EACCES:
    case EPERM:
        return QStringLiteral("permission denied");
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("there is no such file or folder");
    case EISDIR:
        return kNotARegularFile;
    case EFBIG:
        return QStringLiteral("the file would be larger than the system allows");
    case ENAMETOOLONG:
        return QStringLiteral("the name is too long");
    case 0:
        return QStringLiteral("the system gave no reason");
    default: {
        // Any other error in the system's own words, as a clause of the message.
        QString text = QString::fromLocal8Bit(std::strerror(error));
        if (!text.isEmpty())
            text[0] = text[0].toLower();
        return text;
    }
    }
}

} // namespace ostrel
