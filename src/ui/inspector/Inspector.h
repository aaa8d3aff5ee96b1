#pragma once
// The settings palette: a floating window with the pages "Model", "Strain" and "Plot" that edits,
// in place, the options of new models and runs and the line styles of the plot. Each control
// writes the model the moment it changes, and every activation fills the controls from the model
// again; the only values it keeps are those an entry being typed replaced, to put back should the
// entry be refused as it ends. Its close box only hides it.

#include "session/ModelOptions.h"

#include <QWidget>
#include <functional>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSlider;
class QTabWidget;

namespace ostrel {

class ColorSwatch;

class Inspector : public QWidget {
public:
    // The one palette; the first call builds it over the main window and shows it.
    static Inspector& Instance();
    // The palette when it has been built, else nullptr.
    static Inspector* Existing();

    // ---- controls, in the order they are created ----
    QTabWidget* TabPanel1 = nullptr; // 0 "Model", 1 "Strain", 2 "Plot"
    QGroupBox* GroupBox1 = nullptr;  // "Backlimb Kinematics"
    QLineEdit* TextField1 = nullptr; // shear angle, degrees
    QRadioButton* RadioButton1 = nullptr;
    QRadioButton* RadioButton2 = nullptr;
    QGroupBox* GroupBox3 = nullptr;
    QLineEdit* TextField6 = nullptr; // exponent of the centre-concentrated field
    QRadioButton* RadioButton3 = nullptr;
    QRadioButton* RadioButton4 = nullptr;
    QRadioButton* RadioButton5 = nullptr;
    QCheckBox* CheckBox4 = nullptr;
    QLineEdit* TextField2 = nullptr; // hanging-wall share of the apical angle
    QGroupBox* GroupBox4 = nullptr;  // "New Models"
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QLineEdit* TextField7 = nullptr; // length of beds
    QLineEdit* TextField8 = nullptr; // vertex spacing
    QLineEdit* TextField9 = nullptr; // slip increment
    QLabel* Label4 = nullptr;
    QFrame* Separator1 = nullptr;
    QCheckBox* CheckBox2 = nullptr;
    QCheckBox* CheckBox3 = nullptr;
    QLabel* Label5 = nullptr;
    QGroupBox* GroupBox5 = nullptr; // "Beds"
    QLabel* Label6 = nullptr;
    QLineEdit* TextField10 = nullptr;
    QLabel* Label7 = nullptr;
    ColorSwatch* Rectangle1 = nullptr;
    QLabel* Label8 = nullptr;
    ColorSwatch* Rectangle2 = nullptr;
    QLineEdit* TextField11 = nullptr;
    QLabel* Label9 = nullptr;
    ColorSwatch* Rectangle3 = nullptr;
    QLineEdit* TextField12 = nullptr;
    QLabel* Label10 = nullptr;
    QGroupBox* GroupBox6 = nullptr; // "Faults"
    QLabel* Label11 = nullptr;
    QLineEdit* TextField13 = nullptr;
    QLabel* Label12 = nullptr;
    ColorSwatch* Rectangle4 = nullptr;
    QLabel* Label13 = nullptr;
    ColorSwatch* Rectangle5 = nullptr;
    QLineEdit* TextField14 = nullptr;
    QLabel* Label14 = nullptr;
    ColorSwatch* Rectangle6 = nullptr;
    QLineEdit* TextField15 = nullptr;
    QLabel* Label15 = nullptr;
    QLineEdit* TextField16 = nullptr;
    QLabel* Label16 = nullptr;
    ColorSwatch* Rectangle7 = nullptr;
    QGroupBox* GroupBox7 = nullptr; // "Ellipses"
    QLabel* Label17 = nullptr;
    QLineEdit* TextField17 = nullptr;
    QLabel* Label18 = nullptr;
    ColorSwatch* Rectangle8 = nullptr;
    QLabel* Label19 = nullptr;
    ColorSwatch* Rectangle9 = nullptr;
    QLineEdit* TextField18 = nullptr;
    QLabel* Label20 = nullptr;
    QCheckBox* CheckBox5 = nullptr; // fill by strain: never refilled
    QGroupBox* GroupBox8 = nullptr; // "Principal Axes && LNFEs"
    QLabel* Label21 = nullptr;
    QLineEdit* TextField19 = nullptr;
    QLabel* Label22 = nullptr;
    ColorSwatch* Rectangle10 = nullptr;
    QLabel* Label23 = nullptr;
    ColorSwatch* Rectangle11 = nullptr;
    QLineEdit* TextField20 = nullptr;
    QLabel* Label24 = nullptr;
    QGroupBox* GroupBox9 = nullptr; // "Picture"
    QSlider* Slider1 = nullptr;     // opacity of the picture, percent
    QLabel* Label25 = nullptr;
    QLabel* Label26 = nullptr;

    // ---- window events ----
    // Fills every settings control from the model, with the controls' signals blocked so that
    // showing a value never stores it back; an entry still being typed ends first (see Settle).
    // CheckBox5 keeps its own state.
    void Event_Activate();
    // Hides the palette and clears the check mark of Windows > Inspector; returns whether the close
    // is cancelled, which it is unless the application is quitting.
    bool Event_CancelClose(bool appQuitting);
    // Hiding the palette, by its close box, by Windows > Inspector or otherwise, ends the entry still
    // open in it first (see Settle), so that a refusal is said while the palette is in view.
    void setVisible(bool visible) override;

    // ---- page "Model" ----
    void TextField7_TextChange();
    void TextField8_TextChange();
    void TextField9_TextChange();
    void CheckBox1_Action();
    void CheckBox2_Action();
    void CheckBox3_Action();
    void RadioButton2_Action();
    void RadioButton1_Action();
    void TextField1_TextChange();
    void RadioButton3_Action();
    void RadioButton4_Action();
    void RadioButton5_Action();
    void TextField6_TextChange();
    void CheckBox4_Action();
    void TextField2_TextChange();

    // ---- pages "Strain" and "Plot" ----
    // The weight fields TextField10 .. TextField20 and the swatches Rectangle1 .. Rectangle11 are
    // the style rows in their order; each field's TextChange and each swatch's MouseUp goes here
    // with its row.
    void StyleWeight_TextChange(StyleRow row);
    void StyleSwatch_MouseUp(StyleRow row);
    // Shared by all swatches.
    void Rectangle1_Open(ColorSwatch& swatch);
    bool Rectangle1_MouseDown(ColorSwatch& swatch, int x, int y);
    void CheckBox5_Action();
    void Slider1_ValueChanged();

    QLineEdit* WeightField(StyleRow row) const;
    ColorSwatch* Swatch(StyleRow row) const;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    explicit Inspector(QWidget* parent);
    void CreateControls();
    void SetFocusOrder();
    // The main window's canvas is drawn again with the styles just stored.
    void Repaint();
    // Parallel or similar folding chosen with the buttons: taken, the bends fitted to it, or refused
    // (while a run goes on) with the buttons showing the folding that stands. Returns whether taken.
    bool ChooseFolding(bool parallel);
    // Whether every increment of a forward run reads what a field stores (the slip increment, the
    // exponent of the velocity field), or only what comes later does: a new model, a new run, the
    // next paint.
    enum class ReadByRun { No, Yes };
    // A keystroke in a field: store() stores its text when usable and returns the refusal
    // otherwise. The first keystroke of an entry keeps what the fields hold; while the user types,
    // nothing is said, since the text may be on its way to a number ("", "-", "1,", "0."). While a
    // forward run goes on, the text of a field the run reads is stored only as the entry ends; any
    // other is stored as it is typed, as without a run.
    void Enter(QLineEdit* field, ReadByRun readByRun, const std::function<QString()>& store);
    // The entry in the field ends: the field is left, Return is pressed, the palette hides, or a
    // command may use its value. A text kept back during a run is stored now; a text still refused
    // is said now, what the entry stored on the way is put back, and the fields show the stored
    // values again.
    void Settle(QLineEdit* field);

    std::vector<QWidget*> pageControls_[3]; // shown only while their page of TabPanel1 is selected
    std::vector<QWidget*> refilled_;        // the controls the refill sets
    QButtonGroup* backlimbGroup_ = nullptr;
    QButtonGroup* fieldGroup_ = nullptr;
    bool placed_ = false;
    bool quitting_ = false;
    // The entry being typed: its field, what the fields held before it, whether any of its
    // keystrokes was stored, why its text as it stands is refused (empty while it is usable), and
    // the store kept back while a run goes on (empty when none is).
    QLineEdit* entryField_ = nullptr;
    PaletteValues entryStart_;
    bool entryStored_ = false;
    QString entryRefusal_;
    std::function<QString()> entryStore_;
};

} // namespace ostrel
