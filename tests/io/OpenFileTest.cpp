// Every reader opens only regular files: a named pipe chosen in a file dialog would block the window
// in open or read until something writes to it, and a folder or a device is no file to read. A
// refusal says why.

#include "IoTestSupport.h"
#include "SpecialFiles.h"

#include "gridsearch/InterimFile.h"
#include "io/OpenFile.h"
#include "io/Picture.h"
#include "io/TextImport.h"

using namespace ostrel;
using namespace ostrel::iotest;
using namespace ostrel::filetest;

TEST(OpenFile, OnlyARegularFileIsOpened) {
    Fifo fifo;
    ASSERT_TRUE(fifo.Made());
    QTemporaryDir dir;
    const QString text = WriteFile(dir, QStringLiteral("plain.txt"), "some text\n");
    const QString link = dir.filePath(QStringLiteral("link.txt"));
    ASSERT_TRUE(QFile::link(text, link));
    const QString loop = dir.filePath(QStringLiteral("loop.txt"));
    ASSERT_TRUE(QFile::link(loop, loop)); // a link to itself
    const QString missing = QStringLiteral("there is no such file or folder");
    const struct {
        QString path;
        QString reason; // empty: opened
    } cases[] = {{text, {}},
                 {link, {}},
                 {loop, kNotARegularFile},
                 {fifo.Path(), kNotARegularFile},
                 {fifo.Folder(), kNotARegularFile},
                 {"/dev/null", kNotARegularFile},
                 {dir.filePath("missing.txt"), missing},
                 {QString(), missing}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        QFile file;
        bool opened = false;
        QString reason;
        opened = OpenRegularFile(file, c.path, &reason);
        EXPECT_FALSE(fifo.Rescued());
        EXPECT_EQ(opened, c.reason.isEmpty());
        EXPECT_EQ(file.isOpen(), opened);
        EXPECT_EQ(reason, c.reason);
        if (opened) {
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
    ImportTextFile(m, marks, ui);
    EXPECT_FALSE(fifo.Rescued());
    // Restore > Resume Grid Search: the interim file.
    GridSearchState search;
    EXPECT_FALSE(PrepareResume(search, m));
    EXPECT_FALSE(fifo.Rescued());
    // Each names the pipe and says why it is not read.
    const QString notRead =
        QStringLiteral("The file \"%1\" could not be read: it is not a regular file.").arg(fifo.Path());
    EXPECT_EQ(ui.messages, (QStringList{notRead, notRead}));
    EXPECT_EQ(Fingerprint(m, marks), before);

    // File > Open > Picture.
    ui.messages.clear();
    ui.openFiles = {fifo.Path()};
    PictureShape shape;
    EXPECT_EQ(OpenPicture(m, shape, ui), PictureOpened::Failed);
    EXPECT_FALSE(fifo.Rescued());
    EXPECT_EQ(ui.messages,
              QStringList{QStringLiteral("The picture \"%1\" could not be opened: it is not a regular "
                                         "file.")
                              .arg(fifo.Path())});
    EXPECT_TRUE(m.xSec.isNull());
}

TEST(OpenFile, AWholeReadIsHeldToItsBoundBeforeAByteIsRead) {
    QTemporaryDir dir;
    const QString atBound = WriteFile(dir, QStringLiteral("at-bound.txt"), QByteArray(100, '1'));
    const QString pastBound = WriteFile(dir, QStringLiteral("past-bound.txt"), QByteArray(101, '1'));
    // Sparse: 64 GB without a byte on the disk; a read of it would not end in any test's time.
    const QString huge = WriteFile(dir, QStringLiteral("huge.txt"), {});
    ASSERT_TRUE(QFile::resize(huge, qint64(1) << 36));
    // A byte past a bound of megabytes: the two sizes would read alike to a tenth of a megabyte.
    constexpr qint64 kMegabytes = 43'718'688;
    const QString byteMore = WriteFile(dir, QStringLiteral("byte-more.txt"), {});
    ASSERT_TRUE(QFile::resize(byteMore, kMegabytes + 1));
    const struct {
        QString path;
        WholeRead result;
        QString reason; // the whole reason, or its start followed by "..."
        qint64 bound = 100;
    } cases[] = {
        {atBound, WholeRead::Read, {}},
        {pastBound, WholeRead::Refused, "it is too large (101 bytes; at most 100 bytes are read)"},
        {huge, WholeRead::Refused, "it is too large (64.0 GB; at most 100 bytes are read)"},
        {byteMore, WholeRead::Refused, "it is too large (43718689 bytes; at most 43718688 bytes are read)",
         kMegabytes},
        {huge, WholeRead::Refused, "it is too large (64.0 GB; at most 41.7 MB are read)", kMegabytes},
        // The system's files tell no size; what is read is held to the bound all the same.
        {"/proc/self/status", WholeRead::Refused, "it is too large (..."},
        {dir.filePath("missing.txt"), WholeRead::NotOpened, "there is no such file or folder"},
        {dir.path(), WholeRead::NotOpened, kNotARegularFile},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        QByteArray bytes = "left from before";
        QString reason;
        EXPECT_EQ(ReadWholeFile(c.path, c.bound, bytes, &reason), c.result);
        EXPECT_EQ(bytes, c.result == WholeRead::Read ? QByteArray(100, '1') : QByteArray());
        if (c.reason.endsWith("..."))
            EXPECT_TRUE(reason.startsWith(c.reason.chopped(3))) << reason.toStdString();
        else
            EXPECT_EQ(reason, c.reason);
    }
}

TEST(OpenFile, EveryTextReaderRefusesByItsNameAFileFarLargerThanItsKindBeforeReadingIt) {
    QTemporaryDir dir;
    // Sparse files, without a byte on the disk: as large as a hundred of the largest model text files,
    // and as about a thousand interim files.
    const QString model = WriteFile(dir, QStringLiteral("model.txt"), {});
    ASSERT_TRUE(QFile::resize(model, qint64(4) << 30));
    const QString interim = WriteFile(dir, QStringLiteral("interim.txt"), {});
    ASSERT_TRUE(QFile::resize(interim, qint64(5) << 20));
    ScriptedPlatform ui;
    ScopedPlatform scoped(ui);
    ModelState m = DefaultLikeModel();
    m.dbeds = true; // Resume Grid Search asks for ad hoc beds first
    PlotMarks marks;
    const QString before = Fingerprint(m, marks);

    ui.openFiles = {model, interim};
    EXPECT_EQ(ImportTextFile(m, marks, ui).read, TextFileKind::None);
    GridSearchState search;
    EXPECT_FALSE(PrepareResume(search, m));
    EXPECT_FALSE(search.resumeInversion);
    EXPECT_EQ(Fingerprint(m, marks), before);
    ASSERT_EQ(ui.messages.size(), 2);
    EXPECT_TRUE(ui.messages[0].startsWith(
        QStringLiteral("The file \"%1\" could not be read: it is too large (4.0 GB; at most ").arg(model)))
        << ui.messages[0].toStdString();
    EXPECT_EQ(ui.messages[1],
              QStringLiteral(
                  "The file \"%1\" could not be read: it is too large (5.0 MB; at most 9.7 kB are read).")
                  .arg(interim));
}
