// Every reader opens only regular files: a named pipe chosen in a file dialog would block the window
// in open or read until something writes to it, and a folder or a device is no file to read.

#include "IoTestSupport.h"

#include "gridsearch/InterimFile.h"
#include "io/OpenFile.h"
#include "io/Picture.h"
#include "io/TextImport.h"

#include <QElapsedTimer>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace ostrel;
using namespace ostrel::iotest;

namespace {

// A named pipe in a folder of its own. Should a reader wait on it, the pipe is given a writer that
// closes at once after a few seconds, so that a failing test ends instead of hanging.
class Fifo {
public:
    Fifo() : path_(dir_.filePath(QStringLiteral("pipe.txt"))) {
        made_ = ::mkfifo(QFile::encodeName(path_).constData(), 0600) == 0;
        rescuer_ = std::thread([this] {
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
            while (!done_ && std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            while (!done_) {
                const int fd = ::open(QFile::encodeName(path_).constData(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0)
                    ::close(fd);
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        });
    }
    ~Fifo() {
        done_ = true;
        rescuer_.join();
    }
    bool Made() const { return made_; }
    const QString& Path() const { return path_; }
    QString Folder() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
    QString path_;
    bool made_ = false;
    std::atomic<bool> done_{false};
    std::thread rescuer_;
};

// Milliseconds a call takes.
qint64 Elapsed(const std::function<void()>& call) {
    QElapsedTimer clock;
    clock.start();
    call();
    return clock.elapsed();
}

constexpr qint64 kAtOnceMs = 1000;

} // namespace

TEST(OpenFile, OnlyARegularFileIsOpened) {
    Fifo fifo;
    ASSERT_TRUE(fifo.Made());
    QTemporaryDir dir;
    const QString text = WriteFile(dir, QStringLiteral("plain.txt"), "some text\n");
    const QString link = dir.filePath(QStringLiteral("link.txt"));
    ASSERT_TRUE(QFile::link(text, link));
    const struct {
        QString path;
        bool opened;
    } cases[] = {{text, true},           {link, true},         {fifo.Path(), false},
                 {fifo.Folder(), false}, {"/dev/null", false}, {dir.filePath("missing.txt"), false},
                 {QString(), false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        QFile file;
        bool opened = false;
        EXPECT_LT(Elapsed([&] { opened = OpenRegularFile(file, c.path); }), kAtOnceMs);
        EXPECT_EQ(opened, c.opened);
        EXPECT_EQ(file.isOpen(), c.opened);
        if (c.opened) {
            EXPECT_EQ(file.readAll(), QByteArray("some text\n"));
        }
    }
}

TEST(OpenFile, EveryReaderGivesItsOwnMessageForAPipeAtOnce) {
    Fifo fifo;
    ASSERT_TRUE(fifo.Made());
    ScriptedPlatform ui;
    ScopedPlatform scoped(ui);

    // File > Import Text File: a model text file or ad hoc beds.
    ModelState m = DefaultLikeModel();
    m.dbeds = true; // Resume Grid Search asks for ad hoc beds first
    PlotMarks marks;
    const QString before = Fingerprint(m, marks);
    ui.openFiles = {fifo.Path(), fifo.Path()};
    EXPECT_LT(Elapsed([&] { ImportTextFile(m, marks, ui); }), kAtOnceMs);
    // Restore > Resume Grid Search: the interim file.
    GridSearchState search;
    EXPECT_LT(Elapsed([&] { EXPECT_FALSE(PrepareResume(search, m)); }), kAtOnceMs);
    EXPECT_EQ(ui.messages, (QStringList{kFileNotOpened, kFileNotOpened}));
    EXPECT_EQ(Fingerprint(m, marks), before);

    // File > Open > Picture.
    ui.messages.clear();
    ui.openFiles = {fifo.Path()};
    PictureShape shape;
    EXPECT_LT(Elapsed([&] { EXPECT_EQ(OpenPicture(m, shape, ui), PictureOpened::Failed); }), kAtOnceMs);
    EXPECT_EQ(ui.messages, QStringList{kPictureNotOpened});
    EXPECT_TRUE(m.xSec.isNull());
}
