#include "io/OpenFile.h"

#include "model/Platform.h"

#include <QDir>
#include <QLocale>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <stdexcept>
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
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) {
        // Nothing there yet (or a link to nothing): creating the file says what is wrong. A link that
        // leads round to itself leads to no file, and a save would replace the link.
        return errno != ELOOP;
    }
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
    case ELOOP: // a link that leads round to itself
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

WholeRead ReadWholeFile(const QString& path, qint64 maxBytes, QByteArray& bytes, QString* reason) {
    bytes.clear();
    const auto refuse = [&](WholeRead result, const QString& why) {
        bytes.clear();
        if (reason)
            *reason = why;
        return result;
    };
    const auto tooLarge = [&](qint64 size) {
        return refuse(WholeRead::Refused,
                      QStringLiteral("it is too large (%1)").arg(SizePastBound(size, maxBytes)));
    };
    QFile file;
    QString why;
    if (!OpenRegularFile(file, path, &why))
        return refuse(WholeRead::NotOpened, why);
    if (file.size() > maxBytes)
        return tooLarge(file.size());
    try {
        // Read in pieces up to the bound, not by the size asked before: a file that grows meanwhile,
        // or one of the system's that tells no size, is held to it too.
        bytes.reserve(file.size());
        char piece[1 << 16];
        qint64 got = 0;
        errno = 0;
        while ((got = file.read(piece, sizeof piece)) > 0) {
            if (bytes.size() + got > maxBytes)
                return tooLarge(bytes.size() + got);
            bytes.append(piece, got);
        }
        if (got < 0)
            return refuse(WholeRead::NotOpened, FileErrorReason(errno));
    } catch (const std::bad_alloc& e) {
        return refuse(WholeRead::Refused, FailureText(e));
    } catch (const std::length_error& e) {
        return refuse(WholeRead::Refused, FailureText(e));
    }
    return WholeRead::Read;
}

QString SizePastBound(qint64 size, qint64 bound) {
    const QLocale c = QLocale::c();
    const auto shown = [&c](qint64 bytes) {
        return c.formattedDataSize(bytes, 1, QLocale::DataSizeTraditionalFormat);
    };
    QString sizeText = shown(size);
    QString boundText = shown(bound);
    // A file a byte past its bound would read as large as the bound.
    if (sizeText == boundText) {
        sizeText = QStringLiteral("%1 bytes").arg(size);
        boundText = QStringLiteral("%1 bytes").arg(bound);
    }
    return QStringLiteral("%1; at most %2 are read").arg(sizeText, boundText);
}

QString FileNotReadMessage(const QString& path, const QString& reason) {
    return QStringLiteral("The file \"%1\" could not be read: %2.")
        .arg(QDir::toNativeSeparators(path), reason);
}

} // namespace ostrel
