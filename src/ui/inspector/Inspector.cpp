#include "ui/inspector/Inspector.h"

#include "model/FaultSegments.h"
#include "model/ModelState.h"
#include "model/Platform.h"
#include "ui/inspector/ColorSwatch.h"
#include "ui/main/MenuItems.h"
#include "ui/main/Window1.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QTabWidget>
#include <QTimer>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace ostrel {

namespace {

enum Page { ModelPage = 0, StrainPage = 1, PlotPage = 2 };

// The control font is the system font at 11 pixels; group captions on the style pages take 12.
constexpr int kControlFontPx = 11;
constexpr int kStyleCaptionFontPx = 12;

Inspector* instance = nullptr;

void SetFont(QWidget* w, int pixelSize, bool bold = false) {
    QFont font = w->font();
    if (pixelSize > 0)
        font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setItalic(false);
    font.setUnderline(false);
    w->setFont(font);
}

void BlackText(QWidget* w, bool onWhite) {
    QPalette palette = w->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    palette.setColor(QPalette::Text, Qt::black);
    if (onWhite)
        palette.setColor(QPalette::Base, Qt::white);
    w->setPalette(palette);
}

// Shows a value in a field. A field that shows it already keeps its cursor and selection, so that a
// refill run as the palette comes to the front does not undo the selection a click just made.
void Show(QLineEdit* field, const QString& text) {
    if (field->text() != text)
        field->setText(text);
}

} // namespace

Inspector& Inspector::Instance() {
    if (!instance) {
        instance = new Inspector(&Window1::Instance()); // lives until the program ends
        instance->show();
    }
    return *instance;
}

Inspector* Inspector::Existing() {
    return instance;
}

Inspector::Inspector(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setWindowTitle(QStringLiteral("Inspector"));
    setFixedSize(312, 417);
    CreateControls();
    SetFocusOrder();
    for (int r = 0; r < kStyleRowCount; ++r)
        Rectangle1_Open(*Swatch(static_cast<StyleRow>(r)));
    // A quit closes every window; the palette then lets the close through.
    qApp->installEventFilter(this);
}

void Inspector::CreateControls() {
    auto add = [this](auto* w, Page page, int left, int top, int width, int height) {
        w->setGeometry(left, top, width, height);
        pageControls_[page].push_back(w);
        return w;
    };
    auto label = [&](Page page, const char* text, int left, int top, int width, int height = 20) {
        auto* l = add(new QLabel(QString::fromUtf8(text), this), page, left, top, width, height);
        SetFont(l, kControlFontPx);
        BlackText(l, false);
        return l;
    };
    auto heading = [&](Page page, const char* text, int left, int top) {
        QLabel* l = label(page, text, left, top, 50);
        l->setAlignment(Qt::AlignCenter);
        return l;
    };
    auto field = [&](Page page, int left, int top, int width, int fontPx, const char* text = "") {
        auto* f = add(new QLineEdit(QString::fromUtf8(text), this), page, left, top, width, 22);
        SetFont(f, fontPx);
        BlackText(f, true);
        refilled_.push_back(f);
        return f;
    };
    auto group = [&](Page page, const char* caption, int left, int top, int width, int height, int fontPx) {
        auto* g = add(new QGroupBox(QString::fromUtf8(caption), this), page, left, top, width, height);
        SetFont(g, fontPx, true);
        return g;
    };
    auto radio = [&](Page page, const char* text, int left, int top, int width) {
        auto* b = add(new QRadioButton(QString::fromUtf8(text), this), page, left, top, width, 20);
        SetFont(b, kControlFontPx);
        refilled_.push_back(b);
        return b;
    };
    auto check = [&](Page page, const char* text, int left, int top, int width) {
        auto* b = add(new QCheckBox(QString::fromUtf8(text), this), page, left, top, width, 20);
        SetFont(b, kControlFontPx);
        refilled_.push_back(b);
        return b;
    };
    auto swatch = [&](Page page, int left, int top, Color fill) {
        auto* s = add(new ColorSwatch(this), page, left, top, 53, 22);
        s->SetFillColor(fill);
        s->MouseDown = [this](ColorSwatch& sw, int x, int y) { return Rectangle1_MouseDown(sw, x, y); };
        return s;
    };
    auto rowLabel = [&](Page page, const char* text, int left, int top) {
        return label(page, text, left, top, 109);
    };
    auto weight = [&](Page page, int left, int top) {
        return field(page, left, top, 50, kControlFontPx, "1");
    };

    TabPanel1 = new QTabWidget(this);
    TabPanel1->setGeometry(13, 14, 286, 389);
    for (const char* caption : {"Model", "Strain", "Plot"})
        TabPanel1->addTab(new QWidget, QString::fromLatin1(caption));
    SetFont(TabPanel1, kControlFontPx);

    // ---- Model ----
    GroupBox1 = group(ModelPage, "Backlimb Kinematics", 23, 219, 267, 58, 0);
    TextField1 = field(ModelPage, 214, 242, 65, 0);
    RadioButton1 = radio(ModelPage, "Similar: Shear  =", 99, 244, 112);
    RadioButton2 = radio(ModelPage, "Parallel", 33, 244, 61);
    GroupBox3 = group(ModelPage, "Tishear Zone", 23, 289, 267, 108, 0);
    TextField6 = field(ModelPage, 214, 339, 64, 0);
    RadioButton3 = radio(ModelPage, "Linear field", 33, 312, 100);
    RadioButton4 = radio(ModelPage, "Sine field", 140, 312, 100);
    RadioButton5 = radio(ModelPage, "Center concentrated:", 33, 339, 152);
    CheckBox4 = check(ModelPage, "Asymm: HW/Total angle =", 33, 366, 172);
    TextField2 = field(ModelPage, 213, 364, 65, 0);
    GroupBox4 = group(ModelPage, "New Models", 23, 42, 267, 168, 0);
    Label2 = label(ModelPage, "Length of beds:", 33, 67, 88);
    Label3 = label(ModelPage, "Spacing btwn points on bed:", 33, 90, 156);
    CheckBox1 = check(ModelPage, "Clip growth strata at surface", 33, 117, 178);
    TextField7 = field(ModelPage, 215, 65, 64, kControlFontPx);
    TextField8 = field(ModelPage, 215, 90, 64, kControlFontPx);
    TextField9 = field(ModelPage, 215, 153, 64, kControlFontPx);
    Label4 = label(ModelPage, "Slip increment:", 33, 155, 156);
    Separator1 = add(new QFrame(this), ModelPage, 41, 143, 228, 5);
    Separator1->setFrameShape(QFrame::HLine);
    Separator1->setFrameShadow(QFrame::Sunken);
    CheckBox2 = check(ModelPage, "Strain", 114, 182, 57);
    CheckBox3 = check(ModelPage, "Particle paths", 183, 182, 95);
    Label5 = label(ModelPage, "Calculate:", 33, 182, 69);

    // ---- Plot: beds and faults ----
    GroupBox5 = group(PlotPage, "Beds", 13, 42, 286, 131, kStyleCaptionFontPx);
    Label6 = heading(PlotPage, "Weight:", 152, 60);
    TextField10 = weight(PlotPage, 152, 84);
    Label7 = heading(PlotPage, "Color", 235, 60);
    Rectangle1 = swatch(PlotPage, 235, 84, 0x000000);
    Label8 = rowLabel(PlotPage, "Pre-growth strata:", 31, 84);
    Rectangle2 = swatch(PlotPage, 235, 112, 0xFF8000);
    TextField11 = weight(PlotPage, 152, 112);
    Label9 = rowLabel(PlotPage, "Growth strata:", 31, 112);
    Rectangle3 = swatch(PlotPage, 234, 140, 0x804000);
    TextField12 = weight(PlotPage, 151, 140);
    Label10 = rowLabel(PlotPage, "Ad Hoc beds:", 30, 140);
    GroupBox6 = group(PlotPage, "Faults", 13, 176, 286, 158, kStyleCaptionFontPx);
    Label11 = heading(PlotPage, "Weight:", 152, 194);
    TextField13 = weight(PlotPage, 152, 218);
    Label12 = heading(PlotPage, "Color", 235, 194);
    Rectangle4 = swatch(PlotPage, 235, 218, 0x000000);
    Label13 = rowLabel(PlotPage, "Active fault:", 31, 218);
    Rectangle5 = swatch(PlotPage, 235, 246, 0x808080);
    TextField14 = weight(PlotPage, 152, 246);
    Label14 = rowLabel(PlotPage, "Inactive fault(s):", 31, 246);
    Rectangle6 = swatch(PlotPage, 234, 274, 0xB3B3B3);
    TextField15 = weight(PlotPage, 151, 274);
    Label15 = rowLabel(PlotPage, "Zoraredo zone:", 30, 274);
    TextField16 = weight(PlotPage, 151, 303);
    Label16 = rowLabel(PlotPage, "Kink axes:", 30, 303);
    Rectangle7 = swatch(PlotPage, 234, 303, 0x00B300);

    // ---- Strain ----
    GroupBox7 = group(StrainPage, "Ellipses", 13, 59, 286, 131, kStyleCaptionFontPx);
    Label17 = heading(StrainPage, "Weight:", 152, 77);
    TextField17 = weight(StrainPage, 152, 101);
    Label18 = heading(StrainPage, "Color", 235, 77);
    Rectangle8 = swatch(StrainPage, 235, 101, 0xFF0202);
    Label19 = rowLabel(StrainPage, "Normal ellipses:", 31, 101);
    Rectangle9 = swatch(StrainPage, 235, 129, 0x0000FF);
    TextField18 = weight(StrainPage, 152, 129);
    Label20 = rowLabel(StrainPage, "5th ellipses:", 31, 129);
    CheckBox5 = add(new QCheckBox(QStringLiteral("Color fill by strain magnitude"), this), StrainPage, 31,
                    161, 182, 20);
    SetFont(CheckBox5, kControlFontPx);
    GroupBox8 = group(StrainPage, "Principal Axes && LNFEs", 13, 202, 286, 102, kStyleCaptionFontPx);
    Label21 = heading(StrainPage, "Weight:", 152, 220);
    TextField19 = weight(StrainPage, 152, 244);
    Label22 = heading(StrainPage, "Color", 235, 220);
    Rectangle10 = swatch(StrainPage, 235, 244, 0xFF0202);
    Label23 = rowLabel(StrainPage, "Principal Axes:", 31, 244);
    Rectangle11 = swatch(StrainPage, 235, 272, 0x0000FF);
    TextField20 = weight(StrainPage, 152, 272);
    Label24 = rowLabel(StrainPage, "LNFEs:", 31, 272);

    // ---- Plot: picture ----
    GroupBox9 = group(PlotPage, "Picture", 13, 335, 286, 68, 0);
    Slider1 = add(new QSlider(Qt::Horizontal, this), PlotPage, 55, 357, 203, 23);
    Slider1->setRange(0, 100);
    Slider1->setValue(50);
    Slider1->setSingleStep(1);
    Slider1->setPageStep(20);
    Slider1->setTickPosition(QSlider::NoTicks);
    Slider1->setTracking(false); // the value is reported when the thumb is let go
    refilled_.push_back(Slider1);
    Label25 = label(PlotPage, "transparent", 31, 381, 68);
    Label26 = label(PlotPage, "opaque", 234, 381, 50);
    Label26->setAlignment(Qt::AlignCenter);

    // Each group box's radio buttons are exclusive among themselves only.
    backlimbGroup_ = new QButtonGroup(this);
    for (QRadioButton* b : {RadioButton1, RadioButton2})
        backlimbGroup_->addButton(b);
    fieldGroup_ = new QButtonGroup(this);
    for (QRadioButton* b : {RadioButton3, RadioButton4, RadioButton5})
        fieldGroup_->addButton(b);

    // ---- bindings ----
    auto onText = [this](QLineEdit* f, void (Inspector::*handler)()) {
        connect(f, &QLineEdit::textChanged, this, [this, handler] { (this->*handler)(); });
    };
    onText(TextField1, &Inspector::TextField1_TextChange);
    onText(TextField2, &Inspector::TextField2_TextChange);
    onText(TextField6, &Inspector::TextField6_TextChange);
    onText(TextField7, &Inspector::TextField7_TextChange);
    onText(TextField8, &Inspector::TextField8_TextChange);
    onText(TextField9, &Inspector::TextField9_TextChange);
    // Return ends the entry as leaving the field does.
    for (QWidget* w : refilled_)
        if (auto* f = qobject_cast<QLineEdit*>(w))
            connect(f, &QLineEdit::returnPressed, this, [this, f] { Settle(f); });
    // A radio button acts when it becomes selected, however it is pressed (a click, a key, the
    // accessibility bus's action), and so never for the button its selection clears.
    auto onClick = [this](QRadioButton* b, void (Inspector::*handler)()) {
        connect(b, &QRadioButton::toggled, this, [this, handler](bool selected) {
            if (selected)
                (this->*handler)();
        });
    };
    onClick(RadioButton1, &Inspector::RadioButton1_Action);
    onClick(RadioButton2, &Inspector::RadioButton2_Action);
    onClick(RadioButton3, &Inspector::RadioButton3_Action);
    onClick(RadioButton4, &Inspector::RadioButton4_Action);
    onClick(RadioButton5, &Inspector::RadioButton5_Action);
    auto onToggle = [this](QCheckBox* b, void (Inspector::*handler)()) {
        connect(b, &QCheckBox::toggled, this, [this, handler] { (this->*handler)(); });
    };
    onToggle(CheckBox1, &Inspector::CheckBox1_Action);
    onToggle(CheckBox2, &Inspector::CheckBox2_Action);
    onToggle(CheckBox3, &Inspector::CheckBox3_Action);
    onToggle(CheckBox4, &Inspector::CheckBox4_Action);
    onToggle(CheckBox5, &Inspector::CheckBox5_Action);
    for (int r = 0; r < kStyleRowCount; ++r) {
        const auto row = static_cast<StyleRow>(r);
        connect(WeightField(row), &QLineEdit::textChanged, this,
                [this, row] { StyleWeight_TextChange(row); });
        Swatch(row)->MouseUp = [this, row](ColorSwatch&, int, int) { StyleSwatch_MouseUp(row); };
    }
    connect(Slider1, &QSlider::valueChanged, this, [this] { Slider1_ValueChanged(); });

    // The controls of a page show only while it is selected; they lie above the tab panel.
    auto showPage = [this](int page) {
        for (int p = 0; p < 3; ++p)
            for (QWidget* w : pageControls_[p])
                w->setVisible(p == page);
    };
    connect(TabPanel1, &QTabWidget::currentChanged, this, showPage);
    TabPanel1->setCurrentIndex(ModelPage);
    showPage(ModelPage);
}

void Inspector::SetFocusOrder() {
    // Model: "Backlimb Kinematics", "Tishear Zone", then "New Models"; Strain; Plot. Controls of the
    // pages not shown are passed over.
    const std::array<QWidget*, 29> order = {
        TabPanel1,    RadioButton2, RadioButton1, TextField1,  RadioButton3, RadioButton4,
        RadioButton5, TextField6,   CheckBox4,    TextField2,  TextField7,   TextField8,
        CheckBox1,    TextField9,   CheckBox2,    CheckBox3,   TextField17,  TextField18,
        CheckBox5,    TextField19,  TextField20,  TextField10, TextField11,  TextField12,
        TextField13,  TextField14,  TextField15,  TextField16, Slider1};
    for (size_t i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

QLineEdit* Inspector::WeightField(StyleRow row) const {
    const std::array<QLineEdit*, kStyleRowCount> fields = {TextField10, TextField11, TextField12, TextField13,
                                                           TextField14, TextField15, TextField16, TextField17,
                                                           TextField18, TextField19, TextField20};
    return fields[static_cast<size_t>(row)];
}

ColorSwatch* Inspector::Swatch(StyleRow row) const {
    const std::array<ColorSwatch*, kStyleRowCount> swatches = {
        Rectangle1, Rectangle2, Rectangle3, Rectangle4,  Rectangle5, Rectangle6,
        Rectangle7, Rectangle8, Rectangle9, Rectangle10, Rectangle11};
    return swatches[static_cast<size_t>(row)];
}

// ---- window events ------------------------------------------------------------------------------

void Inspector::Event_Activate() {
    // The refill shows the stored values: an entry still open ends first.
    if (entryField_)
        Settle(entryField_);
    std::vector<QSignalBlocker> blocked;
    blocked.reserve(refilled_.size());
    for (QWidget* w : refilled_)
        blocked.emplace_back(w);

    const ModelState& m = GlobalModule;
    const DefaultsState& d = DefaultsModule;
    Show(TextField7, OptionText(m.BedLength));
    Show(TextField8, OptionText(m.BedPtSpacing));
    Show(TextField9, SlipIncrementText(m));
    Show(TextField1, DegreesText(m.Alpha));
    Show(TextField6, OptionText(m.CenterConc));
    Show(TextField2, OptionText(m.HWpercent));
    CheckBox1->setChecked(m.ClipGrowth);
    CheckBox2->setChecked(m.calcStrain);
    CheckBox3->setChecked(m.plotPP);
    RadioButton2->setChecked(m.parallel);
    RadioButton1->setChecked(!m.parallel);
    switch (ShownVelocityField(m)) {
    case VelocityField::Linear:
        RadioButton3->setChecked(true);
        break;
    case VelocityField::Sine:
        RadioButton4->setChecked(true);
        break;
    case VelocityField::CenterConcentrated:
        RadioButton5->setChecked(true);
        break;
    }
    CheckBox4->setChecked(m.AsymmTS);
    for (int r = 0; r < kStyleRowCount; ++r) {
        const auto row = static_cast<StyleRow>(r);
        Swatch(row)->SetFillColor(StyleColor(m, d, row));
        Show(WeightField(row), WeightText(StyleWeight(m, d, row)));
    }

    const PictureShape& pix = Window1::Instance().View().pix;
    Slider1->setEnabled(!pix.IsNull());
    if (!pix.IsNull() && std::isfinite(pix.opacity))
        Slider1->setValue(static_cast<int>(std::clamp(std::trunc(pix.opacity), 0.0, 100.0)));
}

bool Inspector::Event_CancelClose(bool appQuitting) {
    hide();
    if (QAction* item = MenuItem("WindowsInspector"))
        item->setChecked(isVisible());
    return !appQuitting;
}

void Inspector::setVisible(bool visible) {
    if (!visible && isVisible() && entryField_)
        Settle(entryField_);
    QWidget::setVisible(visible);
}

bool Inspector::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate)
        Event_Activate();
    return QWidget::event(event);
}

bool Inspector::eventFilter(QObject* watched, QEvent* event) {
    if (entryField_) {
        // The field is left (a context menu opened over it does not leave it), or a shortcut runs a
        // command that may use its value: Model > Run with the focus still in "Slip increment:".
        const bool left = event->type() == QEvent::FocusOut && watched == entryField_ &&
                          static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason;
        if (left || event->type() == QEvent::Shortcut)
            Settle(entryField_);
    }
    if (watched == qApp && event->type() == QEvent::Quit) {
        quitting_ = true;
        // A quit that another window refuses leaves the program running with a palette to close.
        QTimer::singleShot(0, this, [this] { quitting_ = false; });
    }
    return QWidget::eventFilter(watched, event);
}

void Inspector::showEvent(QShowEvent* event) {
    if (!placed_) {
        placed_ = true;
        const QWidget* main = parentWidget();
        move(main->geometry().center() - rect().center());
    }
    // Tool windows are not always made active when shown: fill the controls here as well.
    Event_Activate();
    QWidget::showEvent(event);
}

void Inspector::closeEvent(QCloseEvent* event) {
    event->setAccepted(!Event_CancelClose(quitting_));
}

// ---- page "Model" -------------------------------------------------------------------------------

void Inspector::TextField7_TextChange() {
    Enter(TextField7, ReadByRun::No, [this] { return SetBedLength(GlobalModule, TextField7->text()); });
}

void Inspector::TextField8_TextChange() {
    Enter(TextField8, ReadByRun::No,
          [this] { return SetBedPtSpacing(GlobalModule, TextField8->text(), TextField7->text()); });
}

void Inspector::TextField9_TextChange() {
    // A run going on takes the increment from its next one: one it could not reach its total with is
    // refused.
    Enter(TextField9, ReadByRun::Yes, [this] {
        Window1& w = Window1::Instance();
        const double before = GlobalModule.EnteredSlipIncr();
        const QString refusal =
            SetSlipIncrement(GlobalModule, TextField9->text(), w.RunGoing() ? &w.forwardRun : nullptr);
        // The kink lines of a fault of several segments follow the increment.
        if (GlobalModule.nr >= 2 && GlobalModule.EnteredSlipIncr() != before)
            Repaint();
        return refusal;
    });
}

void Inspector::CheckBox1_Action() {
    GlobalModule.ClipGrowth = CheckBox1->isChecked();
}

void Inspector::CheckBox2_Action() {
    GlobalModule.calcStrain = CheckBox2->isChecked();
}

void Inspector::CheckBox3_Action() {
    GlobalModule.plotPP = CheckBox3->isChecked();
}

void Inspector::RadioButton2_Action() {
    ChooseFolding(RadioButton2->isChecked());
}

void Inspector::RadioButton1_Action() {
    if (!ChooseFolding(!RadioButton1->isChecked()))
        return;
    if (RadioButton1->isChecked()) {
        TextField1->setFocus();
        TextField1->selectAll();
    }
}

bool Inspector::ChooseFolding(bool parallel) {
    // The shear angle typed so far goes with the folding: an entry still open there ends first.
    if (entryField_)
        Settle(entryField_);
    const bool changes = ChangesFolding(GlobalModule, parallel, GlobalModule.Alpha);
    const QString refusal =
        SetFolding(GlobalModule, parallel, GlobalModule.Alpha, Window1::Instance().RunGoing());
    if (refusal.isEmpty()) {
        // The kink lines of a fault of several segments follow the folding.
        if (changes && GlobalModule.nr >= 2)
            Repaint();
        return true;
    }
    // The buttons show the folding that stands again before the message is said.
    Event_Activate();
    Platform().MsgBox(refusal);
    return false;
}

void Inspector::TextField1_TextChange() {
    // Under similar folding the bends follow the shear angle, which a run must not see change: while
    // one goes on the angle is taken as the entry ends, and refused then if the run still goes on.
    // Under parallel folding no run reads it.
    Enter(TextField1, GlobalModule.parallel ? ReadByRun::No : ReadByRun::Yes, [this] {
        const bool changes = !GlobalModule.parallel && GlobalModule.nr >= 2;
        const QString refusal =
            SetShearAngle(GlobalModule, TextField1->text(), Window1::Instance().RunGoing());
        if (refusal.isEmpty() && changes)
            Repaint();
        return refusal;
    });
}

void Inspector::RadioButton3_Action() {
    if (entryField_)
        Settle(entryField_);
    SelectVelocityField(GlobalModule, VelocityField::Linear, TextField6->text());
    Show(TextField6, OptionText(GlobalModule.CenterConc));
    Settle(TextField6); // the exponent shown is the one stored: no entry stays open
}

void Inspector::RadioButton4_Action() {
    SelectVelocityField(GlobalModule, VelocityField::Sine, TextField6->text());
}

void Inspector::RadioButton5_Action() {
    // The button takes the exponent its field shows: an entry still open there ends first.
    if (entryField_)
        Settle(entryField_);
    const QString refusal =
        SelectVelocityField(GlobalModule, VelocityField::CenterConcentrated, TextField6->text());
    if (!refusal.isEmpty()) {
        Event_Activate();
        Platform().MsgBox(refusal);
    }
    if (RadioButton5->isChecked()) {
        TextField6->setFocus();
        TextField6->selectAll();
    }
}

void Inspector::TextField6_TextChange() {
    Enter(TextField6, ReadByRun::Yes, [this] { return SetCenterConc(GlobalModule, TextField6->text()); });
}

void Inspector::CheckBox4_Action() {
    GlobalModule.AsymmTS = CheckBox4->isChecked();
    if (CheckBox4->isChecked()) {
        TextField2->setFocus();
        TextField2->selectAll();
    }
}

void Inspector::TextField2_TextChange() {
    Enter(TextField2, ReadByRun::No, [this] { return SetHWpercent(GlobalModule, TextField2->text()); });
}

// ---- pages "Strain" and "Plot" ------------------------------------------------------------------

void Inspector::StyleWeight_TextChange(StyleRow row) {
    Enter(WeightField(row), ReadByRun::No, [this, row] {
        return SetStyleWeight(GlobalModule, DefaultsModule, row, WeightField(row)->text());
    });
    Repaint();
}

void Inspector::Rectangle1_Open(ColorSwatch& swatch) {
    swatch.SetBorder(2, swatch.palette().color(QPalette::Light), swatch.palette().color(QPalette::Dark));
}

bool Inspector::Rectangle1_MouseDown(ColorSwatch& swatch, int, int) {
    swatch.SetBorder(2, swatch.palette().color(QPalette::Dark), swatch.palette().color(QPalette::Light));
    return true;
}

void Inspector::StyleSwatch_MouseUp(StyleRow row) {
    ColorSwatch& swatch = *Swatch(row);
    Rectangle1_Open(swatch);
    // A cancelled picker leaves the colour the swatch shows, which is then stored once more.
    Color color = swatch.FillColor();
    Platform().SelectColor(color, QStringLiteral("Select a Color"));
    swatch.SetFillColor(color);
    SetStyleColor(GlobalModule, DefaultsModule, row, swatch.FillColor());
    Repaint();
}

void Inspector::CheckBox5_Action() {
    GlobalModule.strn.fillByStrain = CheckBox5->isChecked();
    Repaint();
}

void Inspector::Slider1_ValueChanged() {
    // Without a picture there is nothing to make transparent.
    Window1& w = Window1::Instance();
    if (w.View().pix.IsNull())
        return;
    w.SetPictureOpacity(Slider1->value());
    Repaint();
}

void Inspector::Enter(QLineEdit* field, ReadByRun readByRun, const std::function<QString()>& store) {
    if (entryField_ != field) {
        // Typing in another field leaves the one typed in before.
        if (entryField_)
            Settle(entryField_);
        entryField_ = field;
        entryStart_ = KeepPaletteValues(GlobalModule, DefaultsModule);
        entryStored_ = false;
    }
    if (readByRun == ReadByRun::Yes && Window1::Instance().RunGoing()) {
        // The running model would take every text on the way as it stands ("1e9" on the way to
        // "1e99") at its next increment: the entry is stored as it ends.
        entryStore_ = store;
        entryRefusal_.clear();
        return;
    }
    entryStore_ = nullptr;
    entryStored_ = true;
    entryRefusal_ = store();
}

void Inspector::Settle(QLineEdit* field) {
    if (!field || field != entryField_)
        return;
    entryField_ = nullptr;
    QString refusal = std::exchange(entryRefusal_, QString());
    if (const std::function<QString()> store = std::exchange(entryStore_, nullptr))
        refusal = store();
    if (refusal.isEmpty())
        return;
    // An entry stored only as it ends has changed nothing; one whose keystrokes were stored on the
    // way is put back.
    if (entryStored_)
        RestorePaletteValues(GlobalModule, DefaultsModule, entryStart_, Window1::Instance().RunGoing());
    // Shown again before the message, so that the focus the message box takes finds nothing to say.
    Event_Activate();
    Repaint();
    Platform().MsgBox(refusal);
}

void Inspector::Repaint() {
    Window1::Instance().Refresh(Window1::RefreshRepaint);
}

} // namespace ostrel
