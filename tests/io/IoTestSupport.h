#pragma once
// Shared pieces of the file tests: small hand-built models, files in a temporary folder, bit-exact
// comparison of Doubles and (ModelFingerprint.h) a fingerprint of everything a refused import must
// leave alone.

#include "io/AdHocBedFile.h"
#include "io/ModelFingerprint.h"
#include "io/ModelTextFile.h"
#include "io/TextFields.h"

#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <bit>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>

QT_BEGIN_NAMESPACE
// Readable failure messages for compared texts.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
QT_END_NAMESPACE

namespace ostrel::iotest {

inline std::uint64_t Bits(double v) {
    return std::bit_cast<std::uint64_t>(v);
}

// Doubles equal bit for bit (so -0.0 differs from 0.0).
#define EXPECT_SAME_BITS(a, b)                                                                               \
    EXPECT_EQ(::ostrel::iotest::Bits(a), ::ostrel::iotest::Bits(b))                                          \
        << #a << " = " << (a) << ", " << #b << " = " << (b)

inline QString ReadFixture(const QString& name) {
    QFile f(QStringLiteral(OSTREL_TEST_DATA_DIR "/io/") + name);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

inline QString WriteFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
    return path;
}

inline QByteArray ReadFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline DefaultsState TestStyles() {
    DefaultsState s;
    s.preGrowthColor = 0x112233;
    s.preGrowthWeight = 1.5f;
    s.GrowthStrataColor = 0x445566;
    s.GrowthStrataWeight = 0.75f;
    s.DefBedsColor = 0xCC0077;
    return s;
}

// A small model as the program holds it after start-up: five flat beds, one fault segment, no
// markers, paths, old faults or surface; the arrays at their start-up bounds.
inline ModelState DefaultLikeModel() {
    ModelState m;
    m.scale = 1.0;
    m.OriginX = 100;
    m.OriginY = 600;
    m.gamma = 0.5235987755982988;
    m.PS_ratio = 1.5;
    m.Slip = 100.0;
    m.neg = 1;
    m.nr = 1;
    m.xyf(1) = {400.0 - 200.0 * std::sqrt(3.0), 700.0}; // 200 below the tip along the 30 degree ramp
    m.xyf(2) = {400.0, 500.0};
    m.ramp(1) = -0.5235987755982988;
    m.rampSlope(1) = -0.5773502691896257;
    m.slipIncr(1) = 1.0;
    m.ramplength(1) = kOpenSegmentLength;
    m.nbeds = 5;
    m.nbedsStart = 5;
    for (Integer i = 1; i <= 5; ++i) {
        m.bed(i) = {3, -0.0, 30.0 * static_cast<double>(i), 0x000000, 1.0f, 0.0, true, false};
        for (Integer k = 1; k <= 3; ++k)
            m.beds(i, k) = {100.0 * static_cast<double>(k), 600.0 - 30.0 * static_cast<double>(i)};
    }
    m.ptperEllps = 15;
    m.radius = 7.0;
    m.i_display = 1;
    m.BedLength = 1200.0;
    m.CenterConc = 1.0;
    return m;
}

} // namespace ostrel::iotest
