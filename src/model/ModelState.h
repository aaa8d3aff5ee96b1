#pragma once
// The whole model: beds, fault, trishear zone, slip, strain markers, particle paths, growth surface,
// old faults, ad hoc beds, display origin and scale, the scanned picture and the line styles.
// One global instance, GlobalModule, is the program's model; a copy is a model of its own (the grid
// search works on copies). Internal units are pixels of the unscrolled canvas, y growing downwards.

#include "model/Arrays.h"

#include <QImage>
#include <array>
#include <bit>
#include <cstdint>

namespace ostrel {

using Color = std::uint32_t; // 0xRRGGBB
using Single = float;

// Stored constants of the geometry.
inline constexpr double kDegPerRad = 57.2957795131;
// One unit in the last place above 90 / 57.2957795131: every test for a vertical segment compares
// with this stored value.
inline constexpr double kRightAngle = 1.570796326794412;
inline constexpr double kVerticalSlope = 999999999999.9;
inline constexpr double kOpenSegmentLength = 99999999999.9;
// ramplength of an open first segment drawn on the canvas: a fault drawn with the mouse or a search
// line. The canvas has always stored this value, one digit longer than kOpenSegmentLength.
inline constexpr double kDrawnOpenSegmentLength = 99999999999.99;
inline constexpr double kPi = 3.141592653589793;
// The x of a horizontal footwall boundary in the kinematics: far enough that no point lies beyond it.
inline constexpr double kFarX = 999999999.9;
// How far (canvas units) a typed length or coordinate may reach, and a slip increment with it: far
// beyond any section, yet small enough that products and squares of coordinates stay finite with room
// to spare.
inline constexpr double kCanvasReach = 1e9;
// The largest magnitude of a plain typed number: an angle in degrees, a ratio, an exponent, a line
// weight, a count.
inline constexpr double kPlainReach = 1e9;
// A trishear zone is entered as its full apical angle in degrees and kept as its half angle in
// radians: full degrees per half radian.
inline constexpr double kFullDegPerHalfRad = 114.5915590262;

inline double Squared(double v) {
    return v * v;
}

// Bounds of the model arrays.
inline constexpr Integer kBedBound = 20;          // model beds (grows) and ad hoc beds
inline constexpr Integer kBedVertexBound = 1000;  // vertices per bed (model beds grow)
inline constexpr Integer kFaultVertexBound = 100; // fault vertices; at most 99 segments
inline constexpr Integer kSurfaceBound = 2000;
inline constexpr Integer kOldFaultBound = 34;
inline constexpr Integer kOldFaultPoints = 500;
inline constexpr Integer kEllipseBound = 3744;
inline constexpr Integer kEllipsePointBound = 24;
inline constexpr Integer kPathBound = 936;
inline constexpr Integer kPathPointBound = 500;

// A point of the section.
struct Vertex {
    double x = 0.0;
    double y = 0.0;
    bool operator==(const Vertex&) const = default;
};
// A vertex's zero value is two zero doubles, all zero bytes: the point arrays are taken zeroed.
template <> struct ZeroValueIsZeroBytes<Vertex> : std::true_type {};
static_assert(std::bit_cast<std::array<unsigned char, sizeof(Vertex)>>(Vertex{}) ==
              std::array<unsigned char, sizeof(Vertex)>{});

// Everything of a model but its large point sets: the bed table, the fault, the trishear zone,
// slip and the forward run's counts, display and styles. A grid search copies only this part and
// the beds it restores (ModelState::WithoutPointSets), never the strain markers or particle paths.
struct ModelFields {
    using Vertex = ostrel::Vertex;

    struct BedProperties {
        Integer nVert = 0;
        double dip = 0.0;
        double top = 0.0;
        Color color = 0;
        Single weight = 0.0f;
        double intercept = 0.0;
        bool shown = false;
        bool selected = false;
        bool operator==(const BedProperties&) const = default;
    };

    struct FaultStyles {
        Single faultWeight = 0.0f;
        Color faultColor = 0;
        Color tsColor = 0;
        Single tsWeight = 0.0f;
        Color kinkColor = 0;
        Single kinkWeight = 0.0f;
        bool operator==(const FaultStyles&) const = default;
    };

    struct StrainStyles {
        Color ellColor = 0;
        Color ell5Color = 0;
        Single ellWeight = 0.0f;
        Single ell5Weight = 0.0f;
        Color lnfeColor = 0;
        Single lnfeWeight = 0.0f;
        Color axesColor = 0;
        Single axesWeight = 0.0f;
        bool fillByStrain = false;
        Color selColor = 0;
        bool operator==(const StrainStyles&) const = default;
    };

    // ---- arrays -------------------------------------------------------------------------------
    Array1<BedProperties> bed{kBedBound};
    Array1<BedProperties> dBed{kBedBound};
    Array1<Vertex> xyf{kFaultVertexBound};
    Array1<double> ramp{kFaultVertexBound};
    Array1<double> rampSlope{kFaultVertexBound};
    Array1<double> ramplength{kFaultVertexBound};
    Array1<double> rampDispl{kFaultVertexBound};
    Array1<double> slipIncr{kFaultVertexBound};
    Array1<double> slopeKink{kFaultVertexBound};
    Array1<double> d{kFaultVertexBound};
    Array1<double> e{kFaultVertexBound};

    // ---- beds ---------------------------------------------------------------------------------
    Integer nbeds = 0;
    Integer nbedsStart = 0;
    Integer nbedsOld = 0;
    Integer LeftEdge = 0;
    double BedLength = 0.0;
    double BedPtSpacing = 0.0;

    // ---- fault --------------------------------------------------------------------------------
    Integer nr = 0;
    Integer neg = 0;
    bool RampUp = false;
    bool MBfault = false;
    double x_old = 0.0, y_old = 0.0;
    double x0 = 0.0, y0 = 0.0;
    double tieSlope = 0.0;

    // ---- trishear zone and kinematics ---------------------------------------------------------
    double gamma = 0.0;
    bool AsymmTS = false;
    double HWgamma = 0.0, FWgamma = 0.0;
    double HWpercent = 0.0;
    double PS_ratio = 0.0;
    bool NormVelField = false;
    double CenterConc = 0.0;
    bool JinGroshong = false;
    double hwbSlope = 0.0, fwbSlope = 0.0;
    double b = 0.0, c = 0.0;
    bool parallel = false;
    double Alpha = 0.0;

    // ---- slip and the forward run -------------------------------------------------------------
    double Slip = 0.0;
    double displ = 0.0;
    double prop = 0.0;
    double firstSlip = 0.0;
    Integer i_display = 0;
    bool SvAnimation = false;
    // A run of a single segment under similar folding puts the increment it derives into
    // slipIncr(1); these keep the increment the user entered and the one derived from it, so that
    // the next run derives from the entered one again instead of from its own result. Only
    // ForwardRun::Start sets them; ReScaleModel scales them; SetDefaultValues and reading a file
    // clear them.
    double enteredSlipIncr = 0.0;
    double derivedSlipIncr = 0.0;

    // ---- strain markers and particle paths ----------------------------------------------------
    Integer n_ellipse = 0;
    Integer ptperEllps = 0;
    double radius = 7.0;
    bool highRes = false;
    bool DenseEllipses = false;
    bool calcStrain = false;
    Integer nPP = 0;
    bool plotPP = false;

    // ---- growth surface, old faults, ad hoc beds ----------------------------------------------
    Integer nSurfVert = 0;
    bool ClipGrowth = false;
    Integer nfaults = 0;
    Integer nDbeds = 0;
    bool dbeds = false;

    // ---- display, picture and styles ----------------------------------------------------------
    Integer OriginX = 0, OriginY = 0;
    double scale = 0.0;
    Integer ScrOriginX = 0, ScrOriginY = 0;
    FaultStyles Fault;
    StrainStyles strn;
    Integer nGridSearches = 0;

    bool operator==(const ModelFields&) const = default;
};

struct ModelState : ModelFields {
    // ---- point sets -----------------------------------------------------------------------------
    Array2<Vertex> beds{kBedBound, kBedVertexBound};
    Array2<Vertex> defBeds{kBedBound, kBedVertexBound};
    Array2<Vertex> oldFaults{kOldFaultBound, kOldFaultPoints};
    Array2<Vertex> ellipse{kEllipseBound, kEllipsePointBound};
    Array2<Vertex> PP{kPathBound, kPathPointBound};
    Array1<Vertex> surface{kSurfaceBound};
    Array1<bool> ellipSelected{kEllipseBound};
    Array1<Integer> nPPsteps{kPathBound};
    QImage xSec; // null when no picture is open

    ModelState() = default;
    // A model with the given fields and no point sets: every point-set array empty (bound -1), no
    // picture. It costs no more than the fields, however large the point sets of the model are.
    struct WithoutPointSets {};
    ModelState(const ModelFields& fields, WithoutPointSets)
        : ModelFields(fields), beds(), defBeds(), oldFaults(), ellipse(), PP(), surface(), ellipSelected(),
          nPPsteps() {}

    // Every field, point and the picture alike (a value that is not a number equals nothing).
    bool operator==(const ModelState&) const = default;

    // Enlarges bed and beds so that they hold nBeds beds of nVert vertices, keeping what they hold.
    void GrowBedArrays(Integer nBeds, Integer nVert);

    // ==== procedures ============================================================================
    // Each group is implemented in the file named in its heading; keep declarations in their group.

    // ---- defaults (Defaults.cpp) ----
    // Gives every model property its start-up value and lays out the default model: five flat
    // pre-growth beds 30 units apart, strain markers between them and one 30 degree fault segment
    // whose tip lies on the lowest bed. canvasHeight is the height of the main canvas: elevation 0
    // lies 50 pixels above its bottom edge. The bed table is refilled by the caller.
    void SetDefaultValues(struct DefaultsState& defaults, Integer canvasHeight);

    // ---- layout (Layout.cpp) ----
    // Lays out beds nbedsOld+1..nbeds as straight lines, takes the growth surface from the top
    // pre-growth bed when the first growth stratum is laid out, and clips each bed when ClipGrowth.
    // startX is the distance from OriginX at which the beds of a new model start. A BedPtSpacing of
    // 0 lays out nothing.
    void Loadbeds(Integer startX);
    // Vertices 1..bed(i).nVert of bed i, from its top and dip, BedPtSpacing apart.
    void LoadOneBed(Integer i, Integer startX);
    // The canvas x at which LoadOneBed starts the beds of a new model (nbedsOld 0).
    double NewBedStartX(Integer startX) const;
    // Appends rows of circular strain markers (and, when plotPP, particle-path seeds) between the
    // beds from nbedsOld (or 1) upwards. Does not reset n_ellipse or nPP. Stops adding markers at
    // the bound of ellipse and paths at the bound of PP.
    void LoadCircles();
    // One row of count markers of radius r, spacing apart along angle, the first centred on (x, y);
    // angles(1..ptperEllps) are the angles of the circle's points.
    void CalcCirclePP(Integer count, double r, double spacing, double angle, const Array1<double>& angles,
                      double x, double y);
    // Places the lower end xyf(1) of the first segment: 200 units below the deepest bed vertex along
    // an inclined segment, or level with xyf(2) for a flat one.
    void SetFirstPt();
    // Slopes of the two trishear-zone boundaries from the active segment's angle, neg and the
    // apical angles.
    void SetTSBoundaries();
    // Intercepts b and c of the boundary lines through the tip; with all also d(1..nr) of the
    // segment lines and e(1..nr-1) of the kink lines.
    void CalcIntercepts(bool all);
    // Puts the tip back on xyf(1), zeroes displ and prop and recomputes tieSlope, the boundaries,
    // the segment slopes and every intercept: the start of a grid-search trial.
    void InitModel();
    // Slope of a segment held at the given angle: kVerticalSlope for the stored vertical angle
    // -kRightAngle, else its tangent.
    static double RampSlopeOf(double angle);
    // Angle of a segment that runs (dx, dy) from its lower end towards the tip, for the fault sense
    // neg (the tip moves along neg * (cos, sin) of it). lineAngle is the angle of the segment's
    // line, atan(dy / dx); a segment that runs against the sense takes it half a turn further, and a
    // vertical one (dx = 0) takes the stored right angle with the sign of the way it runs.
    static double DirectedRampAngle(double lineAngle, double dx, double dy, Integer neg);

    // ---- kink solving (KinkSolver.cpp) ----
    // Axial angle and slip ratio of the newest bend, between segments nr-1 and nr, for parallel
    // folding: angle is the dip of the kink line (its slope is tan(angle) * neg), ratio the slip on
    // segment nr per unit of slip on segment nr-1. Both are outputs only. When no axial angle fits
    // the bend, a steep fallback is chosen and the user is warned, unless drawingMBfault (a
    // multi-bend fault is being drawn with the mouse: the canvas's mode flag). Returns whether an
    // axial angle fitted.
    bool SolveKink(double& angle, double& ratio, bool drawingMBfault);
    // The slip ratio that the kink line of the bend between segments k - 1 and k stands for under
    // parallel folding, as SolveKink relates the two: from the line's slope and the two segments'
    // angles alone, whatever bed was on top when the bend was fitted.
    double KinkLineSlipRatio(Integer k) const;
    // An asymmetric zone's two parts of the full trishear angle (2 gamma): HWpercent of it on the
    // hanging-wall side, the rest on the footwall side.
    void SplitAsymmetricZone() {
        HWgamma = gamma * HWpercent * 2.0;
        FWgamma = gamma * 2.0 - HWgamma;
    }
    // Once the slip since a segment was added has carried material its whole length, the next
    // segment takes its slip increment and the kink line at their bend becomes the bend's bisector.
    void AdjustSlipIncr();
    // The slope of the bisector of the bend between segments k - 1 and k: the kink line of a bend the
    // slip has passed.
    double BisectorKinkSlope(Integer k) const;

    // ---- slip increments and segment lengths (KinkSolver.cpp) ----
    // The slip increment the user entered: slipIncr(1), or, while slipIncr(1) still holds (with
    // either sign) the increment a single-segment run under similar folding derived, the entered
    // one it was derived from. Dialogs show this value and the model file stores it.
    double EnteredSlipIncr() const;
    // The slip per increment of segment seg under similar folding: the entered increment carried
    // by inclined shear at Alpha onto the segment's angle, in the fault's sense, so that a fault
    // verging left slips as the mirror image of one verging right.
    double SimilarSlipIncr(Integer seg) const;
    // Length of segment i from its two vertices.
    double SegmentLength(Integer i) const;
    // A segment that the fault continues beyond is no longer open at the tip: every segment before
    // the active one that still holds the open mark gets the length between its vertices, as a
    // model read from a file has it.
    void CloseInnerSegments();

    // ---- fitting (Fitting.cpp) ----
    // Least-squares line y = intercept + slope * x through the points (x(i), y(i)), i = 1..n. chi2 is
    // the sum of squared residuals, r the correlation coefficient. Only the unweighted fit exists:
    // sig and weightFlag are accepted and not read. Degenerate input (fewer than three points, one
    // x value) gives non-finite values as the arithmetic yields them.
    static void FIT(const Array1<double>& x, const Array1<double>& y, Integer n, const Array1<double>& sig,
                    double weightFlag, double& intercept, double& slope, double& sigIntercept,
                    double& sigSlope, double& chi2, double& r);
    // Least-squares line y = intercept + slope · x through the vertices of model bed i.
    void FitBedLine(Integer i, double& intercept, double& slope) const;
    // Fits an ellipse to the points of strain marker n and hands back its axes (full lengths, stretches
    // against the undeformed diameter, orientations in degrees anticlockwise in the y-up frame), the
    // two lines of no finite elongation and the centre. stretch1 = 0 marks a rejected fit; results
    // a rejected fit does not reach keep their entry values, so callers reset them per marker.
    void EllipseFit(Integer n, double& length1, double& length2, double& stretch1, double& stretch2,
                    double& orient1, double& orient2, double& lnfe1, double& lnfe2, double& xc,
                    double& yc) const;

    // ---- areas and extents (Extents.cpp) ----
    // Area enclosed between beds i and j, model units squared.
    void CalcBedArea(Integer i, Integer j, double& area) const;
    // Shoelace area of the polygon in columns 1..n of polygon (row 1 x, row 2 y), whose last point
    // repeats its first, in model units squared.
    void CalcArea(double& area, Integer n, const Array2<double>& polygon) const;
    // Bounding box of every vertex of beds 1..nbeds (y grows downwards: yMax is the deepest point).
    void bedMaxMin(double& xMin, double& yMin, double& xMax, double& yMax) const;
    // The plot layers that take part in getMaxMin: the check marks of the Plot menu items.
    struct ShownLayers {
        bool PlotBeds = false;
        bool PlotOldFaults = false;
        bool PlotFault = false;
        bool PlotDigitizedBeds = false;
    };
    // Widens the box (xMin, yMin, xMax, yMax) over the shown layers; with beds shown the box starts
    // from bedMaxMin, otherwise from the entry values.
    void getMaxMin(double& xMin, double& yMin, double& xMax, double& yMax, const ShownLayers& shown) const;

    // ---- growth strata clipping (GrowthClip.cpp) ----
    // Clips the newest bed against the growth surface and makes the surface the upper envelope of
    // the old surface and the bed. Does nothing while there are no growth strata.
    void DefineSurface();

    // ---- fault traces (FaultTraces.cpp) ----
    // Fills trace(1..500) with points along the fault from xyf(1) to the tip, (fault length) / 499
    // apart; every bend and the tip are points of the trace and the spacing restarts at each. The
    // trace always has exactly 500 points on the fault: inner points are dropped evenly when short
    // segments would give more, copies of the tip follow when it comes out shorter, and a fault of
    // no length gives 500 copies of xyf(1). trace needs room for index 500. Changes no model state.
    void DigFaultTrace(Array1<Vertex>& trace) const;
    // Keeps the current fault's trace as old fault nfaults (the caller has raised nfaults to the
    // new number). Returns false and writes nothing when nfaults is not 1..34.
    bool Loadfaults();

    // ---- ad hoc bed resampling (Resample.cpp) ----
    // Turns the digitized points(1..nPoints) into ad hoc bed nDbeds, (length without the gaps) / 499
    // apart. Every digitized point stays where it was and the spacing restarts at each; no point
    // is made across a gap (gaps(k) is the first point after gap k). Clicks all on one place add
    // nothing between them; the bed never has more points than defBeds holds per bed (inner points
    // are dropped evenly if it would). The caller has raised nDbeds to the new bed.
    void ReSampleDefBeds(const Array1<Vertex>& points, const Array1<Integer>& gaps, Integer nPoints,
                         Integer nGaps);

    // ---- rotation and rescaling (RotateRescale.cpp) ----
    // Turns the whole section rigidly by angle degrees (positive turns clockwise on the screen)
    // about (x, y) in internal units: fault, beds, ad hoc beds, strain markers, particle paths, old
    // faults and growth surface. Then derives the segment angles and slopes from the vertices
    // (vertical ones get the stored sentinels; a segment of no length turns its angle), turns the
    // kink lines, resets the trishear boundaries and intercepts, and re-fits every bed's dip and
    // intercept while ad hoc beds are present.
    void RotateModel(double angle, double x, double y);
    // Re-expresses the model under the scale and origin now stored, from those in force before, so
    // that every point keeps its model coordinates and every length its model size: points of all
    // the sets RotateModel turns are mapped; prop, displ, Slip, firstSlip, slipIncr, rampDispl,
    // ramplength (not the open mark) and radius are scaled. Re-fits the beds while ad hoc beds are
    // present. Returns false and changes nothing when either scale is not a finite number above 0.
    bool ReScaleModel(double oldScale, Integer oldOriginX, Integer oldOriginY);

    // ---- coordinates (Coordinates.cpp) ----
    // Internal (pixel, y down) to model (y up) coordinates under OriginX, OriginY and scale. The
    // Integer form takes the differences in Integer arithmetic. No scroll offsets are applied.
    void ScreenToModel(Integer x, Integer y, double& xm, double& ym) const;
    void ScreenToModelReal(double x, double y, double& xm, double& ym) const;
    double XmodXscr(double x) const;
    double YmodYscr(double y) const;

    // ---- model files (io/, declared here so the model reads like the program's modules) ----
};

struct DefaultsState {
    Color preGrowthColor = 0;
    Single preGrowthWeight = 0.0f;
    Color GrowthStrataColor = 0;
    Single GrowthStrataWeight = 0.0f;
    Color DefBedsColor = 0;
    Single DefBedsWeight = 0.0f;
    Color OFcolor = 0x000000;
    Single OFweight = 0.0f;
};

using BedProperties = ModelState::BedProperties;

// Number of markers in one row of the layout (Layout.cpp); every fifth marker of a row has its own
// style in the plot and the figures.
Integer MarkerRowLength(const ModelState& m);

// The program's model and bed styles.
extern ModelState GlobalModule;
extern DefaultsState DefaultsModule;

} // namespace ostrel
