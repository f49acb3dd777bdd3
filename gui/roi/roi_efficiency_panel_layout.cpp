// The ROI efficiency panel's controls and their layout; object names are the control names
// operators and scripts use (intedtEffRoiNumber, chkEffAllowEdit, cmbEffNuclide, btnRoiEffCal ...).
// Everything fits the side column's width.
#include "roi_efficiency_panel.h"
#include "roi_widgets.h"

#include "roi/roi_set.h"
#include "shape/shape_sources.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include <string_view>

namespace mca::gui {

namespace {

// Both the activity entry and the efficiency read-out get this pixel width. Each is the first
// widget in grid column 1, so the two line up.
constexpr int kActivityFieldWidth = 90;



}  // namespace

// The number, the name and Allow Edit share one row. buildSourceBox calls this and spans the row
// across all three grid columns.
QWidget* RoiEfficiencyPanel::buildSelectionRow() {
    auto* row = new QWidget(this);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    m_number = named(new QSpinBox(row), "intedtEffRoiNumber");
    m_number->setRange(1, kRoiCount);
    // With keyboard tracking off, SelectRoi runs once when an entry ends rather than once for each
    // digit typed.
    m_number->setKeyboardTracking(false);
    m_name = named(new QLineEdit(row), "edtEffRoiName");
    m_name->setReadOnly(true);
    auto* numberLabel = new QLabel(tr("ROI #"), row);
    numberLabel->setBuddy(m_number);
    line->addWidget(numberLabel);
    line->addWidget(m_number);
    line->addWidget(m_name, 1);
    m_allowEdit = named(new QCheckBox(tr("Allow Edit"), row), "chkEffAllowEdit");
    line->addWidget(m_allowEdit);
    return row;
}

QWidget* RoiEfficiencyPanel::buildSourceBox() {
    auto* box = named(new QGroupBox(tr("ROI Efficiency"), this), "grpRoiEfficiency");
    auto* grid = new QGridLayout(box);
    // The selection row and the button row are built from inside this box. The constructor adds
    // only this one widget, and that places every control.
    grid->addWidget(buildSelectionRow(), 0, 0, 1, 3);

    m_nuclide = named(new QComboBox(box), "cmbEffNuclide");
    // Minimum widths are in characters. They keep the combos from shrinking to an empty or short
    // list, and the gamma line gets twice the nuclide's width.
    m_nuclide->setMinimumContentsLength(8);
    m_line = named(new QComboBox(box), "cmbEffLine");
    m_line->setMinimumContentsLength(16);
    grid->addWidget(new QLabel(tr("Nuclide"), box), 1, 0);
    grid->addWidget(m_nuclide, 1, 1, 1, 2);
    grid->addWidget(new QLabel(tr("Gamma Line"), box), 2, 0);
    grid->addWidget(m_line, 2, 1, 1, 2);

    m_activity = named(new QLineEdit(box), "fltedtEffActivity");
    m_activity->setFixedWidth(kActivityFieldWidth);
    m_units = named(new QComboBox(box), "cmbEffUnits");
    addActivityUnits(m_units);
    // The unit combo's tool tip is kShapeUnitsHint, read as Latin-1.
    m_units->setToolTip(QString::fromLatin1(kShapeUnitsHint));
    auto* activityRow = new QHBoxLayout;
    activityRow->addWidget(m_activity);
    activityRow->addWidget(m_units);
    // refreshSource fills this label, for example with "= 120 dpm", or leaves it empty when no dpm
    // is stored. Stretch 1 gives it whatever width the activity row has left.
    m_dpm = named(new QLabel(box), "lblEffDpm");
    activityRow->addWidget(m_dpm, 1);
    grid->addWidget(new QLabel(tr("Activity"), box), 3, 0);
    grid->addLayout(activityRow, 3, 1, 1, 2);

    m_unknown = named(new QCheckBox(tr("Assign ROI as Unknown"), box), "chkEffUnknown");
    // The check box has no label of its own; it sits in the fields' columns.
    grid->addWidget(m_unknown, 4, 1, 1, 2);
    m_efficiency = named(new QLineEdit(box), "edtRoiEfficiency");
    m_efficiency->setReadOnly(true);
    m_efficiency->setFixedWidth(kActivityFieldWidth);
    grid->addWidget(new QLabel(tr("ROI Efficiency"), box), 5, 0);
    grid->addWidget(m_efficiency, 5, 1);
    grid->addWidget(buildButtonRow(), 6, 0, 1, 3);
    // Only column 2 stretches, so the labels in column 0 and the fixed-width fields in column 1
    // keep their size.
    grid->setColumnStretch(2, 1);
    return box;
}

QWidget* RoiEfficiencyPanel::buildButtonRow() {
    auto* row = new QWidget(this);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    m_cancel = named(new QPushButton(tr("Cancel"), row), "btnEffCancel");
    // The & marks the mnemonics, O for the calibration and p for the report.
    m_calibrate = named(new QPushButton(tr("R&OI Eff. Cal!"), row), "btnRoiEffCal");
    m_report = named(new QPushButton(tr("Re&port..."), row), "btnEffReport");
    line->addWidget(m_cancel);
    line->addWidget(m_calibrate);
    line->addWidget(m_report);
    return row;
}

void RoiEfficiencyPanel::connectControls() {
    // SelectRoi changes the selection in the ROI session, which refreshSelection reads back.
    connect(m_number, &QSpinBox::valueChanged, this, [this](int n) { run("SelectRoi", {std::to_string(n)}); });
    // clicked fires only on the operator's clicks, never on the setChecked in refreshSelection, so
    // a refresh cannot run RoiEffAllowEdit.
    connect(m_allowEdit, &QCheckBox::clicked, this, [this](bool on) { run("RoiEffAllowEdit", {on ? "on" : "off"}); });
    // textActivated fires only on the operator's choice, not on showChoices' setCurrentIndex.
    // runForSlot puts the selected slot first, so slot 3 runs RoiEffNuclide with {"3", chosen
    // text}.
    connect(m_nuclide, &QComboBox::textActivated, this,
            [this](const QString& n) { runForSlot("RoiEffNuclide", n.toStdString()); });
    connect(m_line, &QComboBox::textActivated, this,
            [this](const QString& l) { runForSlot("RoiEffLine", l.toStdString()); });
    // editingFinished fires on Return and on leaving the field. activityEntered drops empty text
    // and text equal to what is stored, so both endings of one entry store it once.
    connect(m_activity, &QLineEdit::editingFinished, this, &RoiEfficiencyPanel::activityEntered);
    // Units belong to the whole set, so no slot number is passed.
    connect(m_units, &QComboBox::textActivated, this, [this](const QString& u) { run("RoiEffUnits", {u.toStdString()}); });
    // The unknown flag is per slot and is passed as "on" or "off".
    connect(m_unknown, &QCheckBox::clicked, this, [this](bool on) { runForSlot("RoiEffUnknown", on ? "on" : "off"); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { run("CancelRoiEfficiency"); });
    connect(m_calibrate, &QPushButton::clicked, this, [this] { run("CalibrateRoiEfficiency"); });
    connect(m_report, &QPushButton::clicked, this, [this] { run("RoiEfficiencyReport"); });
}

}  // namespace mca::gui
