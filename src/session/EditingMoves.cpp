#include "session/EditingMoves.h"

#include "model/NumberFormat.h"
#include "model/Platform.h"
#include "session/FieldEntries.h"

#include <cmath>
#include <limits>

namespace ostrel {

namespace {

// Moves point p by sx canvas units right and sy canvas units up (canvas y grows downwards).
void Shift(Vertex& p, double sx, double sy) {
    p.x += sx;
    p.y -= sy;
}

void ShiftAdHocBeds(ModelState& m, double sx, double sy) {
    if (!m.dbeds)
        return;
    for (Integer j = 1; j <= m.nDbeds; ++j)
        for (Integer k = 1; k <= m.dBed(j).nVert; ++k)
            Shift(m.defBeds(j, k), sx, sy);
}

// The offsets of the two move sheets, after the scale they are converted with.
bool AcceptOffsets(const ModelState& m, const QString& deltaX, const QString& deltaY) {
    if (!UsableScale(m.scale)) {
        Platform().MsgBox(kUnusableScaleMessage);
        return false;
    }
    return AcceptEntries({ModelLengthEntry(QStringLiteral("delta X ="), deltaX, m.scale),
                          ModelLengthEntry(QStringLiteral("delta Y ="), deltaY, m.scale)});
}

// A move typed in model units as a shift of the stored points, which are in pixels at the model's
// scale; false, and nothing to shift, when the scale or the shift is no finite number.
bool ShiftInPixels(const ModelState& m, double deltaX, double deltaY, double& sx, double& sy) {
    if (!UsableScale(m.scale))
        return false;
    sx = deltaX / m.scale;
    sy = deltaY / m.scale;
    return std::isfinite(sx) && std::isfinite(sy);
}

} // namespace

bool UsableScale(double scale) {
    return std::isfinite(scale) && scale > 0.0;
}

bool ScaleWithinBounds(double scale) {
    // Each typed number reads to within half a unit in the last place and the quotient rounds once
    // more: together less than two units of epsilon from the typed ratio, bounds included.
    constexpr double kRoundOff = 4.0 * std::numeric_limits<double>::epsilon();
    return FiniteWithin(scale, kLeastScale * (1.0 - kRoundOff), kGreatestScale * (1.0 + kRoundOff));
}

bool MoveModel(ModelState& m, double deltaX, double deltaY) {
    double sx = 0.0, sy = 0.0;
    if (!ShiftInPixels(m, deltaX, deltaY, sx, sy))
        return false;
    for (Integer k = 1; k <= m.nr + 1; ++k)
        Shift(m.xyf(k), sx, sy);
    for (Integer i = 1; i <= m.nbeds; ++i) {
        // The top is the model elevation of the bed's first vertex as laid out, so it follows the
        // vertices by the typed amount in model units.
        m.bed(i).top += deltaY;
        for (Integer k = 1; k <= m.bed(i).nVert; ++k)
            Shift(m.beds(i, k), sx, sy);
    }
    ShiftAdHocBeds(m, sx, sy);
    for (Integer j = 1; j <= m.n_ellipse; ++j)
        for (Integer k = 1; k <= m.ptperEllps; ++k)
            Shift(m.ellipse(j, k), sx, sy);
    for (Integer p = 1; p <= m.nPP; ++p)
        for (Integer s = 1; s <= m.nPPsteps(p); ++s)
            Shift(m.PP(p, s), sx, sy);
    for (Integer f = 1; f <= m.nfaults; ++f)
        for (Integer k = 1; k <= kOldFaultPoints; ++k)
            Shift(m.oldFaults(f, k), sx, sy);
    m.CalcIntercepts(true);
    return true;
}

bool MoveAdHocBeds(ModelState& m, double deltaX, double deltaY) {
    double sx = 0.0, sy = 0.0;
    if (!ShiftInPixels(m, deltaX, deltaY, sx, sy))
        return false;
    ShiftAdHocBeds(m, sx, sy);
    return true;
}

bool MoveModelOK(ModelState& m, const QString& deltaX, const QString& deltaY) {
    return AcceptOffsets(m, deltaX, deltaY) && MoveModel(m, EntryNumber(deltaX), EntryNumber(deltaY));
}

bool MoveAdHocBedsOK(ModelState& m, const QString& deltaX, const QString& deltaY) {
    return AcceptOffsets(m, deltaX, deltaY) && MoveAdHocBeds(m, EntryNumber(deltaX), EntryNumber(deltaY));
}

std::optional<double> RotationEntry(const QString& text) {
    if (!AcceptEntries({PlainEntry(QStringLiteral("Rotation angle ="), text)}))
        return std::nullopt;
    return EntryNumber(text);
}

ScaleEntries ScaleEntriesOf(const ModelState& m) {
    // The units of 1 pixel are the scale itself, so within the field's reach for every scale taken.
    const double pixels = std::abs(100.0 * m.scale) <= kPlainReach ? 100.0 : 1.0;
    // A model drawn in large units has a scale of a few millionths: its units keep their digits.
    return {ShownNumber(pixels), ShownSmallNumber(pixels * m.scale), m.scale};
}

std::optional<double> ScaleFromEntries(double pixels, double units) {
    const double scale = std::abs(units / pixels);
    if (!UsableScale(scale))
        return std::nullopt;
    return scale;
}

bool SetScaleAndOrigin(ModelState& m, double newScale, std::optional<QPoint> origin, bool rescale) {
    if (!UsableScale(newScale))
        return false;
    const double oldScale = m.scale;
    const Integer oldOriginX = m.OriginX;
    const Integer oldOriginY = m.OriginY;
    // Re-expressing a top or moving a point to where it already is would still round it.
    if (newScale == oldScale && (!origin || (origin->x() == oldOriginX && origin->y() == oldOriginY)))
        return true;
    if (rescale && !UsableScale(oldScale))
        return false;
    m.scale = newScale;
    if (origin) {
        m.OriginX = origin->x();
        m.OriginY = origin->y();
    }
    if (rescale)
        return m.ReScaleModel(oldScale, oldOriginX, oldOriginY);
    // The points stay where they are on the canvas: each top is the new model elevation of the
    // canvas height at which its bed's first vertex was laid out.
    for (Integer i = 1; i <= m.nbeds; ++i) {
        const double firstY = UsableScale(oldScale)
                                  ? static_cast<double>(oldOriginY) - m.bed(i).top / oldScale
                                  : static_cast<double>(oldOriginY) - m.bed(i).top;
        m.bed(i).top = (static_cast<double>(m.OriginY) - firstY) * m.scale;
    }
    return true;
}

std::optional<double> ScaleFromTexts(const QString& pixels, const QString& units, const ScaleEntries& shown) {
    if (Unedited(pixels, shown.pixels) && Unedited(units, shown.units) && UsableScale(shown.scale))
        return shown.scale;
    const FieldEntry entries[] = {PlainEntry(QStringLiteral("pixels ="), pixels),
                                  PlainEntry(QStringLiteral("units"), units)};
    if (!AcceptEntries({entries[0], entries[1]}))
        return std::nullopt;
    for (const FieldEntry& entry : entries) {
        if (EntryNumber(entry.text) == 0.0) {
            Platform().MsgBox(NonZeroRefusal(entry));
            return std::nullopt;
        }
    }
    const std::optional<double> scale = ScaleFromEntries(EntryNumber(pixels), EntryNumber(units));
    if (!scale || !ScaleWithinBounds(*scale)) {
        Platform().MsgBox(
            QStringLiteral("%1 divided by %2 must give a scale from %3 to %4 units a pixel. Nothing "
                           "was changed.")
                .arg(entries[1].name, entries[0].name, Str(kLeastScale), Str(kGreatestScale)));
        return std::nullopt;
    }
    return scale;
}

PictureEntries PictureEntriesOf(const PictureShape& pix) {
    return {FormatMask(pix.scale * 100.0, "#####.0#"), FormatMask(pix.rotation * -kDegPerRad, "###.0")};
}

bool PlacePicture(PictureShape& pix, double scalePercent, bool dragOffset, double offsetX, double offsetY,
                  double rotationDegrees, double modelScale) {
    double x = pix.X, y = pix.Y;
    if (!dragOffset) {
        if (!UsableScale(modelScale))
            return false;
        x += offsetX / modelScale;
        y -= offsetY / modelScale;
    }
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(scalePercent) ||
        !std::isfinite(rotationDegrees))
        return false;
    pix.scale = scalePercent / 100.0;
    pix.X = x;
    pix.Y = y;
    pix.rotation = -rotationDegrees / kDegPerRad;
    return true;
}

bool FitPictureToWidth(PictureShape& pix, int canvasWidth, double rotationDegrees) {
    if (pix.IsNull() || pix.image.width() <= 0 || canvasWidth <= 0 || !std::isfinite(rotationDegrees))
        return false;
    pix.scale = static_cast<double>(canvasWidth) / pix.OwnWidth();
    pix.X = pix.Width() / 2.0;
    pix.Y = pix.Height() / 2.0;
    pix.rotation = -rotationDegrees / kDegPerRad;
    return true;
}

bool PicturePlacementOK(PictureShape& pix, bool fitWidth, int canvasWidth, const QString& scalePercent,
                        bool dragOffset, const QString& offsetX, const QString& offsetY,
                        const QString& rotationDegrees, double modelScale) {
    std::vector<FieldEntry> entries;
    if (!fitWidth) {
        entries.push_back(PlainEntry(QStringLiteral("scale ="), scalePercent));
        if (!dragOffset) {
            if (!UsableScale(modelScale)) {
                Platform().MsgBox(kUnusableScaleMessage);
                return false;
            }
            entries.push_back(ModelLengthEntry(QStringLiteral("offset X ="), offsetX, modelScale));
            entries.push_back(ModelLengthEntry(QStringLiteral("Y ="), offsetY, modelScale));
            entries.back().name += QStringLiteral(" of the offset");
        }
    }
    entries.push_back(PlainEntry(QStringLiteral("rotation ="), rotationDegrees));
    if (!AcceptEntries(entries))
        return false;
    if (fitWidth) {
        // An empty picture or canvas leaves nothing to fit: the sheet closes as it would.
        FitPictureToWidth(pix, canvasWidth, EntryNumber(rotationDegrees));
        return true;
    }
    return PlacePicture(pix, EntryNumber(scalePercent), dragOffset, EntryNumber(offsetX),
                        EntryNumber(offsetY), EntryNumber(rotationDegrees), modelScale);
}

} // namespace ostrel
