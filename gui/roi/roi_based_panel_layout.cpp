// The ROI-based analysis panel's controls and their layout; object names are the control names
// operators and scripts use (intedtRoiBasedNumber, cmbRoiBasedUnits, btnRoiAnalysis ...). The
// read-outs are read-only fields, so a long nuclide and line text can be scrolled.
#include "roi_based_panel.h"
#include "roi_widgets.h"

#include "analysis/activity_units.h"
#include "roi/roi_set.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

namespace mca::gui {

namespace {


// Every read-out is built the same way, with its control name. Because it is read-only, its text
// can be scrolled and selected but not typed over.
QLineEdit* readout(QWidget* parent, const char* name) {
    auto* edit = named(new QLineEdit(parent), name);
    edit->setReadOnly(true);
    return edit;
}

}  // namespace

QWidget* RoiBasedPanel::buildSelection() {
    auto* box = named(new QGroupBox(tr("ROI-Based Analysis"), this), "grpRoiBasedSelect");
    auto* row = new QHBoxLayout(box);
    m_number = named(new QSpinBox(box), "intedtRoiBasedNumber");
    // The range 1 to kRoiCount keeps the spin box from asking for an ROI outside the set.
    m_number->setRange(1, kRoiCount);
    // With keyboard tracking off, valueChanged fires only on Return, on focus loss or on a step,
    // not on each digit. Typing "12" therefore runs RoiBasedSelect once with 12, instead of with 1
    // and then 12.
    m_number->setKeyboardTracking(false);
    auto* label = new QLabel(tr("ROI &#"), box);
    // The & in the label text makes # its mnemonic, and the buddy is the control that then takes
    // the focus.
    label->setBuddy(m_number);
    m_name = readout(box, "edtRoiBasedName");
    row->addWidget(label);
    row->addWidget(m_number);
    row->addSpacing(8);
    // Stretch 1 gives the ROI name the row's spare width.
    row->addWidget(m_name, 1);
    return box;
}

QWidget* RoiBasedPanel::buildReadouts() {
    auto* box = named(new QGroupBox(tr("Show ROI"), this), "grpRoiBasedShow");
    auto* form = new QFormLayout(box);
    // Every field that has no fixed size widens with the side column, including the combo's row.
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    m_energyRange = readout(box, "edtRoiBasedEnergyRange");
    m_nuclide = readout(box, "edtRoiBasedNuclide");
    m_netCpm = readout(box, "edtRoiBasedNetCpm");
    m_efficiency = readout(box, "edtRoiBasedEfficiency");
    m_activityDpm = readout(box, "edtRoiBasedActivityDpm");
    m_activity = readout(box, "edtRoiBasedActivity");
    m_units = named(new QComboBox(box), "cmbRoiBasedUnits");
    // connectControls maps the combo's index straight into kActivityUnits. This only works if the
    // units are added here in that table's order.
    addActivityUnits(m_units);
    form->addRow(tr("Energy Range (keV)"), m_energyRange);
    form->addRow(tr("Nuclide and Line"), m_nuclide);
    form->addRow(tr("Net cpm"), m_netCpm);
    form->addRow(tr("Efficiency (%)"), m_efficiency);
    form->addRow(tr("Activity (dpm)"), m_activityDpm);
    auto* converted = new QHBoxLayout;
    // The converted activity takes the spare width, and the unit combo keeps its own size beside
    // it.
    converted->addWidget(m_activity, 1);
    converted->addWidget(m_units);
    form->addRow(tr("Activity"), converted);
    return box;
}

QWidget* RoiBasedPanel::buildButtons() {
    auto* strip = new QWidget(this);
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 0, 0, 0);
    m_analyse = named(new QPushButton(tr("ROI &Analysis"), strip), "btnRoiAnalysis");
    m_report = named(new QPushButton(tr("Re&port..."), strip), "btnRoiBasedReport");
    row->addWidget(m_analyse);
    row->addWidget(m_report);
    // The trailing stretch holds both buttons at the left edge.
    row->addStretch(1);
    return strip;
}

void RoiBasedPanel::connectControls() {
    // The command gets the number as text: value 5 runs RoiBasedSelect with {"5"}.
    connect(m_number, &QSpinBox::valueChanged, this, [this](int n) { run("RoiBasedSelect", {std::to_string(n)}); });
    connect(m_units, &QComboBox::currentIndexChanged, this, [this](int index) {
        // An index of -1 means no unit is chosen, so nothing is run.
        if (index < 0) return;
        // The unit's table text is passed without its first character.
        const std::string_view unit = kActivityUnits[static_cast<std::size_t>(index)].text.substr(1);
        run("RoiBasedUnits", {std::string(unit)});
    });
    connect(m_analyse, &QPushButton::clicked, this, [this] { run("AnalyseRois"); });
    connect(m_report, &QPushButton::clicked, this, [this] { run("RoiActivityReport"); });
    // The filter sends the number's arrow keys to eventFilter.
    m_number->installEventFilter(this);
}

}  // namespace mca::gui
