// What a file can make the readers allocate, and numbers that are not finite. A small file must not
// make the program ask for more memory than the largest model takes, every model within that bound
// reads back from its own file, and a value that is not a finite number has no place in a model.

#include "IoTestSupport.h"

#include "io/LineSplit.h"
#include "io/TextImport.h"
#include "session/ModelDialogs.h"
#include "session/ModelOptions.h"

#include <QTemporaryDir>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <sys/resource.h>

using namespace ostrel;
using namespace ostrel::iotest;

// The largest single request for memory, so that a test can tell what a reader asked for. The
// sanitizers bring their own allocator; under them this count is not kept.
#if defined(__SANITIZE_ADDRESS__)
#define OSTREL_COUNTS_ALLOCATIONS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define OSTREL_COUNTS_ALLOCATIONS 0
#endif
#endif
#ifndef OSTREL_COUNTS_ALLOCATIONS
#define OSTREL_COUNTS_ALLOCATIONS 1
#endif

namespace {
std::atomic<std::size_t> largestRequest{0};
}

#if OSTREL_COUNTS_ALLOCATIONS
namespace {
void NoteRequest(std::size_t size) {
    std::size_t seen = largestRequest.load();
    while (size > seen && !largestRequest.compare_exchange_weak(seen, size)) {
    }
}
} // namespace

// Qt's texts and lists ask the C library, not operator new: its requests are counted too.
extern "C" void* __libc_malloc(std::size_t);
extern "C" void* __libc_realloc(void*, std::size_t);
extern "C" void* __libc_calloc(std::size_t, std::size_t);
extern "C" void* malloc(std::size_t size) {
    NoteRequest(size);
    return __libc_malloc(size);
}
extern "C" void* realloc(void* p, std::size_t size) {
    NoteRequest(size);
    return __libc_realloc(p, size);
}
extern "C" void* calloc(std::size_t count, std::size_t size) {
    NoteRequest(count * size);
    return __libc_calloc(count, size);
}
void* operator new(std::size_t size) {
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
#endif

namespace {

// The largest single allocation while the import ran.
// reason, when given, receives why a text refused for its size or shape is refused.
std::size_t LargestAllocationOf(const QString& text, TextFileKind& kind, QString* reason = nullptr) {
    ModelState model = DefaultLikeModel();
    PlotMarks marks;
    const QString before = Fingerprint(model, marks);
    largestRequest = 0;
    kind = ImportText(text, model, marks, DefaultsModule, reason);
    const std::size_t largest = largestRequest;
    if (kind == TextFileKind::None) {
        EXPECT_EQ(Fingerprint(model, marks), before);
    }
    return largest;
}

} // namespace

TEST(ReaderLimits, SmallModelFileCannotAskForMoreThanTheBedArraysOfTheLargestModel) {
    // The first declares 3000 beds of 3000 vertices and holds one: refused before its arrays grow.
    // The second holds 1500 beds, one of them of 1500 points and the others empty, so that its
    // rectangular bed arrays hold 1500 x 1500 points: a model within the bound of bed points, as
    // the program makes with Add Beds, which reads; it asks for no more than the largest model's beds.
    const struct {
        const char* name;
        TextFileKind kind;
        std::size_t most; // bytes asked for at once
    } cases[] = {
        {"declares_huge_beds.txt", TextFileKind::None, std::size_t{8} << 20},
        {"one_long_bed_many_empty.txt", TextFileKind::ForwardModel,
         std::size_t{kLargestModelBedPoints} * sizeof(Vertex)},
    };
    for (const auto& c : cases) {
        const QString text = ReadFixture(QString::fromLatin1(c.name));
        ASSERT_FALSE(text.isEmpty()) << c.name;
        TextFileKind kind = TextFileKind::None;
        const std::size_t largest = LargestAllocationOf(text, kind);
        EXPECT_EQ(kind, c.kind) << c.name;
        if (OSTREL_COUNTS_ALLOCATIONS) {
            EXPECT_LT(largest, c.most) << c.name << ": " << largest << " bytes at once";
        }
    }
}

TEST(ReaderLimits, BedArraysGrowToWhatAWholeFileHolds) {
    ModelState m = DefaultLikeModel();
    m.nbeds = 3;
    m.GrowBedArrays(3, 1500);
    m.bed(2).nVert = 1500;
    for (Integer k = 1; k <= 1500; ++k)
        m.beds(2, k) = {static_cast<double>(k), 400.0};
    ModelState target = DefaultLikeModel();
    PlotMarks marks;
    ASSERT_EQ(ImportText(ForwardModelText(m, {}), target, marks), TextFileKind::ForwardModel);
    EXPECT_EQ(target.beds.ub2(), 1500);
    EXPECT_SAME_BITS(target.beds(2, 1500).x, 1500.0);
}

TEST(ReaderLimits, NumbersThatAreNotFiniteRefuseTheWholeFile) {
    const QString model = ReadFixture(QStringLiteral("one_segment_model.txt"));
    const QString adHoc = ReadFixture(QStringLiteral("two_ad_hoc_beds.txt"));
    ASSERT_FALSE(model.isEmpty());
    struct Case {
        const char* what;
        const QString& file;
        qsizetype line; // 0-based
        qsizetype field;
        const char* value;
    };
    const Case cases[] = {
        {"infinite trishear angle", model, 1, 1, "1e999"},
        {"trishear angle written as INF", model, 1, 1, "INF"},
        {"negative infinite slip", model, 1, 3, "-1e400"},
        {"slip written as NAN", model, 1, 3, "NAN"},
        {"infinite bed length", model, 4, 8, "1e999"},
        {"bed length written as -inf", model, 4, 8, "-inf"},
        {"infinite fault vertex", model, 8, 2, "1e999"},
        {"infinite bed point", model, 14, 1, "1e999"},
        {"marker point written as nan", model, 17, 2, "nan"},
        {"count no Integer holds", model, 2, 3, "1e30"},
        {"origin no canvas holds", model, 4, 9, "3e9"},
        {"infinite ad hoc point", adHoc, 3, 2, "1e999"},
        {"ad hoc point written as INF", adHoc, 4, 1, "INF"},
        {"infinite ad hoc count", adHoc, 1, 1, "1e999"},
    };
    for (const Case& c : cases) {
        QStringList lines = SplitLines(c.file);
        QStringList fields = lines[c.line].split(QLatin1Char('\t'));
        ASSERT_LT(c.field - 1, fields.size()) << c.what;
        fields[c.field - 1] = QString::fromLatin1(c.value);
        lines[c.line] = fields.join(QLatin1Char('\t'));
        TextFileKind kind = TextFileKind::ForwardModel;
        LargestAllocationOf(lines.join(QLatin1Char('\n')) + QLatin1Char('\n'), kind);
        EXPECT_EQ(kind, TextFileKind::None) << c.what;
    }
}

TEST(ReaderLimits, ModelHoldingAValueThatIsNotFiniteIsNotWritten) {
    // Nor is one whose file the reader would refuse for another reason, which is then said: a fault
    // rising to its tip whose angle runs the other way.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("model.txt"));
    struct Case {
        const char* what;
        void (*spoil)(ModelState&);
        QString said;
    };
    const Case cases[] = {
        {"infinite", [](ModelState& m) { m.BedLength = std::numeric_limits<double>::infinity(); },
         kModelNotFinite},
        {"not a number", [](ModelState& m) { m.BedLength = std::numeric_limits<double>::quiet_NaN(); },
         kModelNotFinite},
        {"an angle turned against its vertices", [](ModelState& m) { m.ramp(1) += kPi; },
         kModelNotReadBack.arg("its line 9 gives segment 1 of the fault an angle (value 4) that runs another "
                               "way than the segment runs from its vertex to the next")},
    };
    for (const Case& c : cases) {
        ModelState m = DefaultLikeModel();
        c.spoil(m);
        m.x0 = 7.0;
        ScriptedPlatform ui;
        ui.saveFiles.push_back(path);
        EXPECT_TRUE(ExportForwardModel(m, {}, ui)) << c.what;
        EXPECT_EQ(ui.messages, QStringList{c.said}) << c.what;
        EXPECT_FALSE(QFile::exists(path)) << c.what;
        EXPECT_EQ(m.x0, 7.0) << c.what;
    }
}

TEST(ReaderLimits, WrittenModelReadsBackBitForBit) {
    ModelState m = DefaultLikeModel();
    m.gamma = 0.1 + 0.2; // not the shortest decimal of its neighbours
    m.Slip = 5e-324;     // the smallest subnormal
    m.BedLength = 1.7976931348623157e308;
    m.beds(1, 1) = {-0.0, 1.0 / 3.0};
    const QString written = ForwardModelText(m, {});
    ModelState back = DefaultLikeModel();
    PlotMarks marks;
    ASSERT_EQ(ImportText(written, back, marks), TextFileKind::ForwardModel);
    EXPECT_SAME_BITS(back.gamma, m.gamma);
    EXPECT_SAME_BITS(back.Slip, m.Slip);
    EXPECT_SAME_BITS(back.BedLength, m.BedLength);
    EXPECT_SAME_BITS(back.beds(1, 1).x, -0.0);
    EXPECT_SAME_BITS(back.beds(1, 1).y, 1.0 / 3.0);
    EXPECT_EQ(ForwardModelText(back, marks), written);
}

TEST(ReaderLimits, TheLargestModelIsWrittenWithinTheBoundAndReadsBackWithoutAskingForHalfAGigabyte) {
    // Every array at its bound, the most beds a model holds, and every coordinate written in full:
    // the file the program writes is not refused for its size, and reads back.
    const double longest = -12345.678901234567;
    ModelState m = DefaultLikeModel();
    m.nr = kFaultVertexBound - 1;
    for (Integer i = 1; i <= kFaultVertexBound; ++i)
        m.xyf(i) = {longest, longest};
    m.GrowBedArrays(kLargestModelBeds, kBedVertexBound);
    m.nbeds = kLargestModelBeds;
    for (Integer i = 1; i <= m.nbeds; ++i) {
        m.bed(i).nVert = kBedVertexBound;
        for (Integer k = 1; k <= kBedVertexBound; ++k)
            m.beds(i, k) = {longest, longest};
    }
    m.n_ellipse = kEllipseBound;
    m.ptperEllps = kEllipsePointBound;
    for (Integer n = 1; n <= kEllipseBound; ++n)
        for (Integer k = 1; k <= kEllipsePointBound; ++k)
            m.ellipse(n, k) = {longest, longest};
    m.nPP = kPathBound;
    for (Integer p = 1; p <= kPathBound; ++p) {
        m.nPPsteps(p) = kPathPointBound;
        for (Integer k = 1; k <= kPathPointBound; ++k)
            m.PP(p, k) = {longest, longest};
    }
    m.nfaults = kOldFaultBound;
    for (Integer f = 1; f <= kOldFaultBound; ++f)
        for (Integer k = 1; k <= kOldFaultPoints; ++k)
            m.oldFaults(f, k) = {longest, longest};
    m.nSurfVert = kSurfaceBound;
    for (Integer k = 1; k <= kSurfaceBound; ++k)
        m.surface(k) = {longest, longest};
    const QString written = ForwardModelText(m, {});
    const qint64 bytes = written.toUtf8().size();
    EXPECT_LE(bytes, kLargestModelFileBytes);
    // and not by far: the bound is what its lines may take, not a figure picked out of the air
    EXPECT_GT(bytes, kLargestModelFileBytes / 2);

    // Its text is the largest piece the reader holds at once: the sanitizers' bound on one request
    // is 512 MB. Under them the allocations are not counted, and the read is left to this build.
    if (!OSTREL_COUNTS_ALLOCATIONS)
        return;
    TextFileKind kind = TextFileKind::None;
    const std::size_t largest = LargestAllocationOf(written, kind);
    EXPECT_EQ(kind, TextFileKind::ForwardModel);
    EXPECT_LT(largest, std::size_t{512} << 20) << largest << " bytes at once";
}

TEST(ReaderLimits, AModelWithinTheBoundOfBedPointsReadsBackAndOnePastItIsRefusedSayingSo) {
    // Beds of one point each, as New Model lays them out for a length of 2 and a spacing of 2: their
    // file is short for the room the beds take, and yet the program wrote it. And the beds of an
    // earlier version's export: 50 points each, 2 apart, many more beds than 2500. A file is read or
    // refused for its own beds, whatever model the program held before: a short one after the
    // largest, and one long bed into the arrays a program starts with.
    const auto modelOf = [](Integer beds, Integer points, Integer firstBedPoints) {
        ModelState m = DefaultLikeModel();
        m.GrowBedArrays(beds, std::max({points, firstBedPoints, kBedVertexBound}));
        m.nbeds = beds;
        for (Integer i = 1; i <= beds; ++i) {
            m.bed(i).nVert = i == 1 && firstBedPoints > 0 ? firstBedPoints : points;
            m.bed(i).top = 0.05 * static_cast<double>(i - 1);
            for (Integer k = 1; k <= m.bed(i).nVert; ++k)
                m.beds(i, k) = {150.0 + 2.0 * static_cast<double>(k), 600.0 - 0.05 * static_cast<double>(i)};
        }
        return m;
    };
    const QString pastTheBound =
        QStringLiteral("its model holds more bed points than a model can hold (at most "
                       "%1, its beds times the points of its longest bed, at least %2 a bed)")
            .arg(kLargestModelBedPoints)
            .arg(kBedVertexBound);
    struct Case {
        const char* what;
        Integer beds;
        Integer points;            // each
        Integer targetBeds;        // the bed rows of the model read into
        Integer targetVertexBound; // and their length
        bool read;
        Integer firstBedPoints = 0; // bed 1's, where it is longer than the others
    };
    const Case cases[] = {
        {"2501 beds of 50 points", 2501, 50, kBedBound, kBedVertexBound, true},
        {"3000 beds of 50 points", 3000, 50, kBedBound, kBedVertexBound, true},
        {"the most beds", kLargestModelBeds, 1, kBedBound, kBedVertexBound, true},
        {"the most beds into arrays grown for long beds", kLargestModelBeds, 1, kBedBound, 5000, true},
        {"a bed more", kLargestModelBeds + 1, 1, kBedBound, kBedVertexBound, false},
        {"a bed of 1350 points after 2500 beds", 1, 1350, 2500, kBedVertexBound, true},
        {"3 beds of 2000 points after the most beds", 3, 2000, kLargestModelBeds, kBedVertexBound, true},
        {"a bed of 160001 points", 1, 160001, kBedBound, kBedVertexBound, true},
        // One long bed among many short ones: a file of few lines for the room its beds take.
        {"a bed of 5000 points and 99 of 11", 100, 11, kBedBound, kBedVertexBound, true, 5000},
        {"a bed of 2000 points and 1599 of 1", 1600, 1, kBedBound, kBedVertexBound, true, 2000},
        {"a bed of 2001 points and 1599 of 1", 1600, 1, kBedBound, kBedVertexBound, false, 2001},
        {"a bed of 160000 points and 19 of 1", 20, 1, kBedBound, kBedVertexBound, true, 160000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ModelState m = modelOf(c.beds, c.points, c.firstBedPoints);
        const QString written = ForwardModelText(m, {});
        ModelState target = DefaultLikeModel();
        target.GrowBedArrays(c.targetBeds, c.targetVertexBound);
        const QString before = Fingerprint(target, {});
        PlotMarks marks;
        QString reason;
        ASSERT_EQ(ImportText(written, target, marks, DefaultsModule, &reason),
                  c.read ? TextFileKind::ForwardModel : TextFileKind::None);
        if (c.read) {
            EXPECT_EQ(target.nbeds, c.beds);
            EXPECT_EQ(target.beds.ub1(), c.beds);
            EXPECT_LE(BedPoints(target.beds.ub1(), target.beds.ub2()), kLargestModelBedPoints);
            EXPECT_EQ(ForwardModelText(target, marks), written);
        } else {
            EXPECT_EQ(reason, pastTheBound);
            EXPECT_EQ(Fingerprint(target, {}), before);
        }
    }
}

// A model file of one long bed is read; beds added to it with Add Beds make a model within the bound
// whose file is short for the room its beds take. The export reads back into a program started
// afresh and into the one that wrote it; a file one bed point past the bound is refused, the user
// told why.
TEST(ReaderLimits, OneLongBedAndManyAddedBedsReadBackFromTheirExportIntoAFreshProgram) {
    QTemporaryDir dir;
    DefaultsState defaults;
    const auto freshModel = [&defaults] {
        ModelState m;
        m.SetDefaultValues(defaults, 565);
        return m;
    };
    // Beds of the given points, bed 1 of firstBedPoints, flat and 2 units apart along them, and no
    // strain markers.
    const auto bedsFile = [&](const char* name, Integer beds, Integer points, Integer firstBedPoints) {
        ModelState m = freshModel();
        m.n_ellipse = 0;
        m.GrowBedArrays(beds, firstBedPoints);
        m.nbeds = beds;
        m.nbedsStart = beds;
        for (Integer i = 1; i <= beds; ++i) {
            m.bed(i).nVert = i == 1 ? firstBedPoints : points;
            for (Integer k = 1; k <= m.bed(i).nVert; ++k)
                m.beds(i, k) = {static_cast<double>(m.OriginX) + 2.0 * static_cast<double>(k),
                                static_cast<double>(m.OriginY) - 100.0 - static_cast<double>(i)};
        }
        return WriteFile(dir, QString::fromLatin1(name), ForwardModelText(m, {}).toUtf8());
    };
    ScriptedPlatform ui;
    ScopedPlatform scoped(ui);
    ModelState m = freshModel();
    PlotMarks marks;
    ui.openFiles.push_back(bedsFile("one long bed.txt", 1, 0, 5000));
    ASSERT_EQ(ImportTextFile(m, marks, ui, defaults).read, TextFileKind::ForwardModel);
    // Inspector: Length of beds 20; Add Beds: 99 rows, tops 600 to 698, dip 0.
    ASSERT_EQ(SetBedLength(m, QStringLiteral("20")), QString());
    std::vector<BedRow> rows;
    for (int top = 600; top <= 698; ++top)
        rows.push_back({true, QString(), QString::number(top), QStringLiteral("0")});
    ASSERT_TRUE(AddBedsOK(m, defaults, rows));
    ASSERT_EQ(m.nbeds, 100);
    Integer bedPoints = 0;
    for (Integer i = 1; i <= m.nbeds; ++i)
        bedPoints += m.bed(i).nVert;
    EXPECT_LT(bedPoints, 6500);

    const QString exported = dir.filePath(QStringLiteral("exported.txt"));
    ui.saveFiles.push_back(exported);
    ASSERT_TRUE(ExportForwardModel(m, marks, ui));
    ASSERT_EQ(ui.messages, QStringList{});
    const QByteArray written = ReadFile(exported);
    ASSERT_FALSE(written.isEmpty());
    for (const bool fresh : {true, false}) {
        SCOPED_TRACE(fresh ? "a fresh program" : "the program that wrote it");
        ModelState target = fresh ? freshModel() : m;
        PlotMarks targetMarks = fresh ? PlotMarks{} : marks;
        ui.openFiles.push_back(exported);
        ASSERT_EQ(ImportTextFile(target, targetMarks, ui, defaults).read, TextFileKind::ForwardModel);
        EXPECT_EQ(target.nbeds, 100);
        EXPECT_EQ(ForwardModelText(target, targetMarks).toUtf8(), written);
    }
    EXPECT_EQ(ui.messages, QStringList{});

    const QString past = bedsFile("past the bound.txt", 1600, 1, 2001);
    ui.openFiles.push_back(past);
    ModelState target = freshModel();
    const QString before = Fingerprint(target, {});
    PlotMarks targetMarks;
    EXPECT_EQ(ImportTextFile(target, targetMarks, ui, defaults).read, TextFileKind::None);
    EXPECT_EQ(ui.messages,
              QStringList{FileNotReadMessage(
                  past, QStringLiteral("its model holds more bed points than a model can hold (at most "
                                       "3200000, its beds times the points of its longest bed, at least "
                                       "1000 a bed)"))});
    EXPECT_EQ(Fingerprint(target, {}), before);
}

TEST(ReaderLimits, ATextOfMoreOrLongerLinesThanAModelFileIsRefusedBeforeItIsCutIntoLinesAndSaysWhy) {
    // The longest number the program writes: the smallest normal Double with all its zeros.
    const QString longestNumber = DoubleField(-2.2250738585072014e-308);
    EXPECT_EQ(longestNumber.size() + 1, kLongestNumberBytes);
    // The old layout's fifth line holds the most numbers of any line: each of them at its longest.
    QStringList lines = SplitLines(ReadFixture(QStringLiteral("model_v27.txt")));
    ASSERT_GE(lines.size(), 5);
    lines[4] = QStringList(kModelFileHeadNumbers, longestNumber).join(QLatin1Char('\t'));
    const QString longestWritten = lines.join(QLatin1Char('\n'));
    // Padded by an editor with blanks, past what a head line of numbers takes; up to the longest line
    // read, and one more.
    lines[4] = lines[4].leftJustified(20000, QLatin1Char(' '));
    const QString paddedLine = lines.join(QLatin1Char('\n'));
    lines[4] = lines[4].leftJustified(kLongestModelFileLine - 1, QLatin1Char(' '));
    const QString longestLine = lines.join(QLatin1Char('\n'));
    lines[4] += QLatin1Char(' ');
    const QString lineLonger = lines.join(QLatin1Char('\n'));
    const QString tooLong =
        QStringLiteral("its line 5 is longer than a line of a model text file (at most %1 "
                       "characters)")
            .arg(kLongestModelFileLine - 1);

    const QString head = kModelHeader40 + QLatin1Char('\n');
    const QString lineMore = head + QString(kLargestModelFileLines, QLatin1Char('\n'));
    const QString tooMany =
        QStringLiteral("it has more lines than a model text file (at most %1)").arg(kLargestModelFileLines);
    // A file the program wrote, followed by more empty lines than the program writes lines.
    const QString emptyLinesAfter =
        ReadFixture(QStringLiteral("one_segment_model.txt")) + QString(3'200'000, QLatin1Char('\n'));
    struct Case {
        const char* what;
        QString text;
        TextFileKind kind;
        QString reason; // for a text refused for its shape
        bool cut;       // cut into lines: a text that is not is refused for its shape alone
    };
    const Case cases[] = {
        {"the longest line written", longestWritten, TextFileKind::ForwardModel, {}, true},
        {"a line padded to 20000 characters", paddedLine, TextFileKind::ForwardModel, {}, true},
        {"the longest line read", longestLine, TextFileKind::ForwardModel, {}, true},
        {"a line longer", lineLonger, TextFileKind::None, tooLong, false},
        {"a model file and 3,200,000 empty lines", emptyLinesAfter, TextFileKind::ForwardModel, {}, true},
        {"the most lines",
         QStringLiteral("no header\n") + QString(kLargestModelFileLines - 1, QLatin1Char('\n')),
         TextFileKind::None,
         {},
         true},
        {"a line more", lineMore, TextFileKind::None, tooMany, false},
        {"a line more, each ended by CR LF", QString(lineMore).replace("\n", "\r\n"), TextFileKind::None,
         tooMany, false},
        {"a line more, each ended by CR", QString(lineMore).replace('\n', '\r'), TextFileKind::None, tooMany,
         false},
        {"ad hoc beds on a line past the longest",
         kAdHocHeader + QStringLiteral("\n1\n1\n") + QString(kLongestModelFileLine / 2, QLatin1Char('1')) +
             QLatin1Char('\t') + QString(kLongestModelFileLine / 2, QLatin1Char('2')),
         TextFileKind::None,
         QStringLiteral("its line 4 is longer than a line of a model text file (at most %1 characters)")
             .arg(kLongestModelFileLine - 1),
         false},
    };
    for (const Case& c : cases) {
        TextFileKind kind = TextFileKind::ForwardModel;
        QString reason;
        const std::size_t largest = LargestAllocationOf(c.text, kind, &reason);
        EXPECT_EQ(kind, c.kind) << c.what;
        EXPECT_EQ(reason, c.reason) << c.what;
        // Refused for its shape: nothing asked for on the way is as large as the text itself.
        if (OSTREL_COUNTS_ALLOCATIONS && !c.cut) {
            EXPECT_LT(largest, static_cast<std::size_t>(c.text.size()) * sizeof(QChar)) << c.what;
        }
    }
}

TEST(ReaderLimits, AFileTooLargeForTheMemoryThereIsIsNamed) {
    if (!OSTREL_COUNTS_ALLOCATIONS)
        GTEST_SKIP() << "the sanitizers' allocator does not work under a bound on the address space";
    QTemporaryDir dir;
    // Within the bound of a text file (sparse: it reads as zero bytes), and far more than the little
    // memory left to the import: its text alone takes twice its size.
    const QString path = dir.filePath(QStringLiteral("model.txt"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(QFile::resize(path, kLargestModelFileBytes));
    const QString expected =
        QStringLiteral("The file \"%1\" could not be read: there is not enough memory for it.").arg(path);
    // In a process of its own, whose address space is bounded to what it has and a little more: too
    // little to hold the file's bytes, or enough for them but not for their text.
    const auto importWithLittleMemory = [&](rlim_t more) {
        ModelState model = DefaultLikeModel();
        PlotMarks marks;
        const QString before = Fingerprint(model, marks);
        ScriptedPlatform ui;
        ui.openFiles.push_back(path);
        long pages = 0;
        if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
            if (std::fscanf(statm, "%ld", &pages) != 1)
                pages = 0;
            std::fclose(statm);
        }
        const rlimit little{static_cast<rlim_t>(pages) * 4096 + more, RLIM_INFINITY};
        if (pages == 0 || ::setrlimit(RLIMIT_AS, &little) != 0)
            std::_Exit(2);
        ImportTextFile(model, marks, ui);
        const bool named = ui.messages == QStringList{expected} && Fingerprint(model, marks) == before;
        std::fputs(named ? "named\n" : qPrintable(ui.messages.join('\n') + '\n'), stderr);
        std::_Exit(named ? 0 : 1);
    };
    for (const rlim_t more :
         {rlim_t(16) << 20, static_cast<rlim_t>(kLargestModelFileBytes) + (rlim_t(16) << 20)})
        EXPECT_EXIT(importWithLittleMemory(more), testing::ExitedWithCode(0), "named") << more;
}
