#include "gridsearch/SearchJob.h"

#include "gridsearch/ColumnStats.h"
#include "gridsearch/GridSearchSetup.h"
#include "gridsearch/SearchReport.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <thread>
#include <utility>

namespace ostrel {

namespace {

// What the search moves: the model's fields and its beds, checked for a search that can run.
ModelState SearchCopy(const GridSearchState& s, const ModelState& model) {
    if (model.nr != 1)
        throw std::invalid_argument("the fault must have one segment.");
    if (s.kb < 1 || s.kb > model.nbeds || model.bed(s.kb).nVert < 1)
        throw std::invalid_argument("the key bed, bed " + std::to_string(s.kb) +
                                    ", is missing or has no points.");
    const double incr = model.slipIncr(1);
    if (incr == 0.0 || !std::isfinite(incr))
        throw std::invalid_argument("the slip increment must be a number other than 0.");
    ModelState m(model, ModelState::WithoutPointSets{});
    // Only the vertices the beds hold: the final pass restores them.
    Integer maxVert = 1;
    for (Integer i = 1; i <= model.nbeds; ++i)
        maxVert = std::max(maxVert, model.bed(i).nVert);
    m.beds = Array2<Vertex>(model.nbeds, maxVert);
    for (Integer i = 1; i <= model.nbeds; ++i) {
        const Vertex* from = model.beds.row(i);
        std::copy(from + 1, from + 1 + model.bed(i).nVert, m.beds.row(i) + 1);
    }
    return m;
}

// The scorer of the calling thread, kept from trial to trial and from search to search.
std::unique_ptr<TrialScorer>& OwnScorer() {
    thread_local std::unique_ptr<TrialScorer> scorer;
    if (!scorer)
        scorer = std::make_unique<TrialScorer>();
    return scorer;
}

TrialScorer& ThreadScorer(const TrialSetup& setup, std::uint64_t searchId) {
    thread_local std::uint64_t scoredFor = 0;
    TrialScorer& scorer = *OwnScorer();
    if (scoredFor != searchId)
        scorer.Reset(setup);
    scoredFor = searchId;
    return scorer;
}

std::atomic<std::uint64_t> searchCount{0};

// A fresh search starts every loop at 1 from no best model; a resumed one keeps the start values
// and the best values read from its interim file.
GridSearchState& StartSearch(GridSearchState& s) {
    if (!s.resumeInversion) {
        s.InitLoopCounters();
        s.ResetGlobalBest();
    } else {
        s.iii = s.kmin == 0 ? 1 : 0;
    }
    return s;
}

} // namespace

GridSearchJob::GridSearchJob(GridSearchState& search, const ModelState& model, unsigned threads,
                             Caller caller)
    : s_(search), source_(&model), model_(SearchCopy(search, model)), kin_(model_),
      loops_(StartSearch(search), model_), caller_(caller) {
    keepChi_ = s_.Automate.columnText && s_.tout != nullptr;
    recordAngles_ = s_.Automate.columnText || s_.Automate.slice2D;
    nVert_ = model_.bed(s_.kb).nVert;
    if (!loops_.Rectangle()) {
        model_.ramp(1) = loops_.RampOf({});
        kin_.FrameFromFirstRamp();
    }
    ramp1_ = model_.ramp(1);
    slipIncr1_ = model_.slipIncr(1);
    if (loops_.nTSA() >= 1) {
        recordedAngle_ = Array1<Integer>(loops_.nTSA());
        angleRecorded_ = Array1<std::uint8_t>(loops_.nTSA());
    }
    if (keepChi_) {
        s_.ChiMatrix = Array2<double>(0, loops_.nTSA());
        s_.ChiComputed = Array2<std::uint8_t>(0, loops_.nTSA());
    }
    next_ = loops_.First();

    threads_ = threads != 0 ? threads : std::max(1u, std::thread::hardware_concurrency());
    const Integer trials = loops_.End() - loops_.First();
    if (trials <= 0)
        return;
    threads_ = static_cast<unsigned>(std::min<Integer>(threads_, trials));

    // A thread takes trials in chunks of about a millisecond's work, a trial restoring the key bed
    // over as many increments as the search's largest displacement holds.
    const double reach = LongestTrialIncrements(s_.DisplMax, model_.slipIncr(1));
    const double increments = std::clamp(std::isfinite(reach) ? reach : 1e9, 1.0, 200.0);
    setup_ = std::make_unique<TrialSetup>(model_, s_, keepChi_);
    searchId_ = ++searchCount;
    trials_ =
        std::make_unique<TrialPipeline>(loops_.First(), loops_.End(), threads_, caller_ == Caller::Scores,
                                        increments * static_cast<double>(nVert_));
    setup_->stop = &trials_->StopFlag();
    trials_->Start(
        [this](Integer trial, TrialResult& r) {
            ThreadScorer(*setup_, searchId_).PlanarFit(loops_.ParamsOf(loops_.CountersOf(trial)), r);
        },
        [this](TrialResult& r) { setup_->Prepare(r); });
}

void GridSearchJob::PrepareWorkers(unsigned threads) {
    const unsigned count = threads != 0 ? threads : std::max(1u, std::thread::hardware_concurrency());
    OwnScorer();
    if (count > 1)
        WorkerPool::Instance().Prestart(count - 1, [] { OwnScorer(); });
}

GridSearchJob::~GridSearchJob() {
    cancelled_.store(true);
    StopWorkers();
    if (finalCrew_)
        finalCrew_->Wait();
}

void GridSearchJob::StopWorkers() {
    if (trials_)
        trials_->Stop();
}

void GridSearchJob::RequestSuspend() {
    // The final pass, once under way, runs to its end: a second press that lands in it must leave
    // the best model that one press installs, and the pass takes no more increments than a trial.
    s_.suspInv = true;
}

void GridSearchJob::Cancel() {
    RequestSuspend();
    // The loops meet the stop at the head of their next pass, before they wait for any trial.
    if (phase_ == Phase::Loops)
        MergeTrials(1, std::chrono::steady_clock::now());
    cancelled_.store(true);
    StopWorkers();
    if (finalCrew_) {
        finalCrew_->Wait();
        finalCrew_.reset();
    }
    result_.reset();
    whole_.reset();
    s_.suspInv = true;
    phase_ = Phase::Done;
}

void GridSearchJob::Run() {
    while (Step(kDefaultBatch, std::chrono::hours(1))) {
    }
}

bool GridSearchJob::Step(Integer maxTrials, std::chrono::steady_clock::duration budget) {
    const auto deadline = std::chrono::steady_clock::now() + budget;
    MergeTrials(maxTrials, deadline);
    if (phase_ == Phase::Apply) {
        if (!finalStarted_) {
            StopWorkers();
            StartFinalPass();
        }
        if (!FinalPassEnded(deadline))
            return true;
        s_.suspInv = true;
        phase_ = Phase::Done;
    }
    return phase_ != Phase::Done;
}

void GridSearchJob::StartFinalPass() {
    finalStarted_ = true;
    // Only a search that scored a trial and found a fit at a whole increment that a trial reaches has
    // a model to apply. The increments the pass goes on past the best one go into the search's state
    // here, before the worker starts: whoever shows the search reads that state meanwhile.
    const double bestk = s_.globalbestk;
    if (trialsScored_ != 0 && SearchFoundFit(s_) && bestk >= 1.0 && bestk == std::trunc(bestk) &&
        bestk <= LongestTrialIncrements(s_.DisplMax, model_.slipIncr(1))) {
        s_.theRange = s_.Automate.allBeds ? 100.0 : 0.0;
        finalRange_ = s_.theRange;
    }
    finalCrew_ = WorkerPool::Instance().Start(1, [this](unsigned) {
        std::exception_ptr error;
        try {
            ApplyBestModel();
        } catch (...) {
            error = std::current_exception();
        }
        std::lock_guard lock(mutex_);
        finalError_ = error;
        finalDone_ = true;
        finalEnded_.notify_all();
    });
}

bool GridSearchJob::FinalPassEnded(std::chrono::steady_clock::time_point deadline) {
    {
        std::unique_lock lock(mutex_);
        if (!finalEnded_.wait_until(lock, deadline, [&] { return finalDone_; }))
            return false;
    }
    finalCrew_->Wait();
    finalCrew_.reset();
    if (finalError_)
        std::rethrow_exception(std::exchange(finalError_, nullptr));
    return true;
}

void GridSearchJob::MergeTrials(Integer maxTrials, std::chrono::steady_clock::time_point deadline) {
    Integer merged = 0;
    while (phase_ == Phase::Loops && merged < maxTrials) {
        if (merged > 0 && std::chrono::steady_clock::now() >= deadline)
            break;
        if (next_ >= loops_.End()) {
            const LoopCounters end = loops_.Exhausted();
            s_.iramp = end.iramp;
            s_.iXloop = end.iXloop;
            s_.iYloop = end.iYloop;
            s_.iXYloop = end.iXYloop;
            s_.iPS = end.iPS;
            s_.iTSA = end.iTSA;
            EndLoops();
            break;
        }
        const LoopCounters c = loops_.CountersOf(next_);
        const bool newPosition = !previous_ || !loops_.SamePosition(c, *previous_);
        // The loops enter the trial only once it is merged or meets the stop: a step that waits for it
        // in vain leaves the counters on the last trial merged, which a stop in the next step saves.
        // After every tip position the search looks at the stop request; the counters then hold
        // that position, and the inner loops their ends.
        if (previous_ && newPosition && s_.suspInv) {
            s_.iPS = loops_.nPS() + 1;
            s_.iTSA = loops_.nTSA() + 1;
            EndLoops();
            break;
        }
        // Head of a trishear pass: a pass that meets the stop is not counted, so a resumed search
        // scores it first and counts it once.
        const bool stop = !s_.Automate.forceEval && (s_.suspInv || s_.nModel + 1 > s_.totalModels);
        const TrialResult* r = stop ? nullptr : trials_->Obtain(next_, deadline);
        if (!stop && r == nullptr)
            break;
        if (newPosition)
            EnterPosition(c);
        if (newPosition || c.iPS != previous_->iPS)
            EnterPS(c);
        s_.iTSA = c.iTSA;
        if (stop) {
            s_.suspInv = true;
            EndLoops();
            break;
        }
        ++s_.nModel;
        if (s_.nModel > s_.totalModels)
            s_.suspInv = true; // only when forceEval keeps scoring past the stop
        model_.gamma = loops_.GammaOf(c.iTSA);
        if (model_.AsymmTS)
            model_.SplitAsymmetricZone();
        Merge(c, *r);
        trials_->Release(next_);
        if (recordAngles_) {
            recordedAngle_(c.iTSA) = RecordedAngle(model_.gamma);
            angleRecorded_(c.iTSA) = 1;
        }
        if (c.iTSA == loops_.nTSA()) {
            // The trishear loop has run to its end: this P/S value's rows.
            s_.iTSA = loops_.nTSA() + 1;
            if (s_.Automate.columnText && s_.tout)
                WriteColumnRows();
            if (c.iPS == loops_.nPS())
                s_.iPS = loops_.nPS() + 1;
        }
        previous_ = c;
        ++next_;
        ++merged;
    }
}

void GridSearchJob::EndLoops() {
    phase_ = Phase::Apply;
}

void GridSearchJob::EnterPosition(const LoopCounters& c) {
    if (loops_.Rectangle()) {
        s_.iramp = c.iramp;
        s_.iXloop = c.iXloop;
        s_.iYloop = c.iYloop;
        const double ramp = loops_.RampOf(c);
        if (model_.ramp(1) != ramp || std::signbit(model_.ramp(1)) != std::signbit(ramp)) {
            model_.ramp(1) = ramp;
            kin_.FrameFromFirstRamp();
        }
    } else {
        s_.iXYloop = c.iXYloop;
    }
    model_.xyf(1) = loops_.TipOf(c);
    // The list of recorded trishear angles lasts one tip position.
    if (recordAngles_)
        angleRecorded_.Clear();
}

void GridSearchJob::EnterPS(const LoopCounters& c) {
    s_.iPS = c.iPS;
    model_.PS_ratio = loops_.PSOf(c.iPS);
    s_.kMax = 0;
    if (keepChi_)
        s_.ChiComputed.Clear();
}

void GridSearchJob::Merge(const LoopCounters& c, const TrialResult& r) {
    // The rows of a P/S value run to the last increment any of its trials reached, where the one rule
    // of a trial's end (TrialLastIncrement) stopped it: with "always search to max displ." the first
    // whole increment at or past the maximum displacement, past it when the maximum is no whole
    // number of increments.
    const Integer k = static_cast<Integer>(r.k);
    if (k > s_.kMax)
        s_.kMax = k;

    if (keepChi_ && !r.chi.empty()) {
        const Integer last = r.firstFit + static_cast<Integer>(r.chi.size()) - 1;
        if (last > s_.ChiMatrix.ub1()) {
            const Integer rows = std::max(last, 2 * s_.ChiMatrix.ub1());
            s_.ChiMatrix.Redim(rows, loops_.nTSA());
            s_.ChiComputed.Redim(rows, loops_.nTSA());
        }
        for (Integer kk = r.firstFit; kk <= last; ++kk) {
            s_.ChiMatrix(kk, c.iTSA) = r.chi[static_cast<size_t>(kk - r.firstFit)];
            s_.ChiComputed(kk, c.iTSA) = 1;
        }
    }

    s_.bestChi2 = r.bestChi2;
    s_.bestK = r.bestK;
    s_.bestX0 = r.bestX0;
    s_.bestY0 = r.bestY0;
    s_.bestXold = r.bestXold;
    s_.bestYold = r.bestYold;
    s_.bestProp = r.bestProp;
    s_.bestDispl = r.bestDispl;
    s_.bestPS = r.bestPS;
    s_.bestGamma = r.bestGamma;
    s_.bestRamp = r.bestRamp;
    s_.bestCCconc = r.bestCCconc;
    s_.bestAsymm = r.bestAsymm;
    if (r.bestChi2 < s_.globalBestchi2) {
        s_.globalBestchi2 = r.bestChi2;
        s_.globalBestX0 = r.bestX0;
        s_.globalBestY0 = r.bestY0;
        s_.globalbestk = r.bestK;
        s_.globalBestProp = r.bestProp;
        s_.globalBestDispl = r.bestDispl;
        s_.globalBestPS = r.bestPS;
        s_.globalBestCCconc = r.bestCCconc;
        s_.globalBestAsymm = r.bestAsymm;
        s_.globalBestGamma = r.bestGamma;
        s_.globalbestramp = r.bestRamp;
        s_.globalbestXold = r.bestXold;
        s_.globalbestYold = r.bestYold;
    }

    // Each increment of the trial advanced the fault's tip along its segment.
    double& length = model_.ramplength(model_.nr);
    for (Integer i = 0; i < k; ++i)
        length += r.propIncrement;

    ++trialsScored_;
    pointIncrements_ += k * nVert_;
}

void GridSearchJob::WriteColumnRows() {
    ColumnStatsFile& out = *s_.tout;
    // The ramp, the tip and the P/S value as the typed grid gives them; a search along a line has
    // its ramp and tip positions from the line.
    const Vertex tip = model_.xyf(1);
    std::optional<int> rampDecimals, xDecimals, yDecimals;
    if (loops_.Rectangle()) {
        rampDecimals = GridDecimals(s_.rampMin, s_.rampStep);
        xDecimals = GridDecimals(s_.XminGS, s_.XYstep);
        yDecimals = GridDecimals(s_.YminGS, s_.XYstep);
    }
    const ColumnGrid grid{GridValueText(model_.ramp(1) * -kDegPerRad, rampDecimals),
                          GridValueText(tip.x, xDecimals), GridValueText(tip.y, yDecimals),
                          GridValueText(model_.PS_ratio, GridDecimals(s_.PSmin, s_.PSstep))};
    for (Integer i = 1; i <= loops_.nTSA(); ++i) {
        std::optional<long long> angle;
        if (angleRecorded_(i))
            angle = recordedAngle_(i);
        for (Integer k = s_.kmin + s_.iii; k <= s_.kMax; ++k) {
            std::optional<double> chi2;
            if (k <= s_.ChiMatrix.ub1() && s_.ChiComputed(k, i))
                chi2 = s_.ChiMatrix(k, i);
            out.AppendRow(grid, angle, model_.slipIncr(1) * static_cast<double>(k), chi2);
        }
    }
}

void GridSearchJob::ApplyBestModel() {
    if (!finalRange_)
        return;
    const double bestk = s_.globalbestk;
    ModelState& m = model_;
    const SearchOptions& o = s_.Automate;

    m.PS_ratio = s_.globalBestPS;
    m.gamma = s_.globalBestGamma;
    m.CenterConc = s_.globalBestCCconc;
    if (m.AsymmTS) {
        m.HWpercent = s_.globalBestAsymm;
        m.SplitAsymmetricZone();
    }
    m.ramp(1) = s_.globalbestramp;
    m.xyf(1) = {s_.globalbestXold, s_.globalbestYold};
    m.Slip = s_.globalBestDispl;
    kin_.FrameFromFirstRamp();
    m.InitModel();

    // Restore every bed, keeping its vertices at the best increment. The beds are moved as arrays of
    // x and of y, by the trials' point mover where it applies (it gives Kinematics::MovePt's bits).
    const double range = *finalRange_;
    Integer maxVert = 1;
    for (Integer i = 1; i <= m.nbeds; ++i)
        maxVert = std::max(maxVert, m.bed(i).nVert);
    const auto stride = static_cast<size_t>(maxVert);
    std::vector<double> xs(stride * static_cast<size_t>(m.nbeds)), ys(xs.size());
    for (Integer i = 1; i <= m.nbeds; ++i)
        for (Integer j = 1; j <= m.bed(i).nVert; ++j) {
            const size_t at = static_cast<size_t>(i - 1) * stride + static_cast<size_t>(j - 1);
            xs[at] = m.beds(i, j).x;
            ys[at] = m.beds(i, j).y;
        }
    const bool fast = FastMover::Applies(m);
    FastMover mover;
    if (fast)
        mover.SetTrial(m, kin_);
    Array2<Vertex> snapshot(m.nbeds, maxVert);
    Array1<double> fx(maxVert), fy(maxVert), sig(maxVert);
    double a = 0.0, slope = 0.0, siga = 0.0, sigb = 0.0, chi2 = 0.0, r = 0.0;
    const double lastIncrement = LongestTrialIncrements(s_.DisplMax, m.slipIncr(1));
    // As in the trials: each increment moves the beds back with the tip where it stands, then the tip,
    // and no increment goes past the last one a trial takes.
    for (Integer k = 1;; ++k) {
        // A program that is ending wants no result.
        if (cancelled_.load(std::memory_order_relaxed))
            return;
        if (fast)
            mover.SetIncrement(m);
        for (Integer i = 1; i <= m.nbeds; ++i) {
            const Integer nv = m.bed(i).nVert;
            double* const x = xs.data() + static_cast<size_t>(i - 1) * stride;
            double* const y = ys.data() + static_cast<size_t>(i - 1) * stride;
            if (fast)
                mover.MoveAll(x, y, x, y, nv);
            else
                for (Integer j = 0; j < nv; ++j)
                    kin_.MovePt(x[j], y[j]);
            if (static_cast<double>(k) == bestk)
                for (Integer j = 1; j <= nv; ++j)
                    snapshot(i, j) = {x[j - 1], y[j - 1]};
            if (o.allBeds) {
                for (Integer j = 1; j <= nv; ++j) {
                    fx(j) = x[j - 1];
                    fy(j) = y[j - 1];
                }
                ModelState::FIT(fx, fy, nv, sig, 0.0, a, slope, siga, sigb, chi2, r);
            }
        }
        kin_.MoveFault();
        const double kk = static_cast<double>(k);
        if (kk >= lastIncrement || (!o.toMaxDispl && kk >= bestk + range))
            break;
    }
    for (Integer i = 1; i <= m.nbeds; ++i) {
        const Integer nv = m.bed(i).nVert;
        for (Integer j = 1; j <= nv; ++j)
            m.beds(i, j) = snapshot(i, j);
        m.FitBedLine(i, a, slope);
        m.bed(i).dip = std::atan(slope);
        m.bed(i).intercept = a;
        m.bed(i).top = (static_cast<double>(m.OriginY) - m.beds(i, 1).y) * m.scale;
    }

    // The fault back to the best restored state.
    m.SetFirstPt();
    m.xyf(m.nr + 1) = {s_.globalBestX0, s_.globalBestY0};
    m.prop = s_.globalBestProp;
    m.displ = s_.globalBestDispl;
    m.CalcIntercepts(false);
    result_ = std::move(model_);
}

void GridSearchJob::ApplyResult(ModelState& model) const {
    CopySearchFields(*result_, model);
}

const ModelState& GridSearchJob::ResultModel() const {
    if (!whole_) {
        whole_ = *source_;
        ApplyResult(*whole_);
    }
    return *whole_;
}

ModelState GridSearchJob::TakeResultModel() {
    ResultModel();
    ModelState m = std::move(*whole_);
    whole_.reset();
    result_.reset();
    return m;
}

bool InstallSearchOutcome(const GridSearchJob& job, GridSearchState& search, ModelState& program) {
    const bool installed = job.HasResultModel();
    if (installed)
        InstallSearchResult(program, job.Result());
    else if (search.modelBefore)
        search.modelBefore->Restore(program);
    search.modelBefore.reset();
    return installed;
}

} // namespace ostrel
