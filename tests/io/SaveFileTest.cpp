#include "IoTestSupport.h"

#include "io/SaveFile.h"

#include <QDir>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

using namespace ostrel;
using namespace ostrel::iotest;

namespace {

// Makes a folder refuse new files for the life of the guard: by its mode for an ordinary user, by
// the immutable flag for root. works() is false where neither is possible.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const QString& path) : path_(path) {
        QFile(path_).setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        if (!CanCreate()) {
            works_ = true;
            return;
        }
        fd_ = ::open(path_.toLocal8Bit().constData(), O_RDONLY | O_DIRECTORY);
        int flags = 0;
        if (fd_ >= 0 && ::ioctl(fd_, FS_IOC_GETFLAGS, &flags) == 0) {
            flags |= FS_IMMUTABLE_FL;
            immutable_ = ::ioctl(fd_, FS_IOC_SETFLAGS, &flags) == 0;
        }
        works_ = immutable_ && !CanCreate();
    }
    ~ReadOnlyFolder() {
        if (immutable_) {
            int flags = 0;
            ::ioctl(fd_, FS_IOC_GETFLAGS, &flags);
            flags &= ~FS_IMMUTABLE_FL;
            ::ioctl(fd_, FS_IOC_SETFLAGS, &flags);
        }
        if (fd_ >= 0)
            ::close(fd_);
        QFile(path_).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    bool works() const { return works_; }

private:
    bool CanCreate() const {
        QFile probe(path_ + QStringLiteral("/probe"));
        const bool created = probe.open(QIODevice::WriteOnly);
        if (created)
            probe.remove();
        return created;
    }
    QString path_;
    int fd_ = -1;
    bool immutable_ = false;
    bool works_ = false;
};

} // namespace

TEST(SaveFile, WritesTheWholeFileAndReplacesAnOldOne) {
    QTemporaryDir dir;
    const QString path = WriteFile(dir, QStringLiteral("a.txt"), "old content that is longer");
    ASSERT_TRUE(SaveTextFile(path, "new\n"));
    EXPECT_EQ(ReadFile(path), QByteArray("new\n"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("a.txt")});
}

TEST(SaveFile, FailedExportLeavesTheOldFileIntact) {
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("locked"));
    ASSERT_TRUE(QDir().mkdir(folder));
    const QString path = folder + QStringLiteral("/model.txt");
    ASSERT_TRUE(SaveTextFile(path, "the model saved before\n"));

    ReadOnlyFolder locked(folder);
    if (!locked.works())
        GTEST_SKIP() << "this file system cannot refuse new files in a folder";
    EXPECT_FALSE(SaveTextFile(path, "half"));

    ModelState m = DefaultLikeModel();
    m.x0 = 3.0;
    ScriptedPlatform ui;
    ui.saveFiles.push_back(path);
    EXPECT_TRUE(ExportForwardModel(m, {}, ui));
    EXPECT_EQ(ui.messages, QStringList{QStringLiteral("The file could not be written. Nothing was saved.")});
    EXPECT_EQ(m.x0, 3.0);
    EXPECT_EQ(ReadFile(path), QByteArray("the model saved before\n"));
}
