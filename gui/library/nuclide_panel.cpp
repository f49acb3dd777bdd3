// The nuclide panel's controls, each running one library command.
#include "nuclide_panel.h"

#include "library_view_support.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

namespace mca::gui {

// Builds the selector and Show button row, then the height row, subscribes to session changes and
// fills every control once from the session.
NuclidePanel::NuclidePanel(Application& app, QWidget* parent)
    : QGroupBox(QStringLiteral("Isotope Lines"), parent), m_app(app) {
    setObjectName(QStringLiteral("pnlNuclide"));
    auto* column = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    m_nuclides = new QComboBox(this);
    m_nuclides->setObjectName(QStringLiteral("cmbNuclide"));
    m_nuclides->setMinimumContentsLength(10);
    connect(m_nuclides, &QComboBox::textActivated, this,
            [this](const QString& name) { run("SelectNuclide", {name.toStdString()}); });
    m_show = new QPushButton(this);
    m_show->setObjectName(QStringLiteral("btnShowLines"));
    connect(m_show, &QPushButton::clicked, this,
            [this] { run("IsotopeLines", {m_app.librarySession().linesShown() ? "off" : "on"}); });
    top->addWidget(m_nuclides, 1);
    top->addWidget(m_show);
    column->addLayout(top);
    auto* heights = new QHBoxLayout;
    buildHeightRow(heights);
    column->addLayout(heights);
    refreshOnChange(m_app.librarySession(), this, "nuclide panel");
    refresh();
}

void NuclidePanel::buildHeightRow(QHBoxLayout* row) {
    // Each radio button sends its own choice word as the single argument of IsotopeLineHeight.
    const auto radio = [this, row](const char* caption, const char* name, const char* choice) {
        auto* r = new QRadioButton(QString::fromUtf8(caption), this);
        r->setObjectName(QString::fromUtf8(name));
        connect(r, &QRadioButton::clicked, this, [this, choice] { run("IsotopeLineHeight", {choice}); });
        row->addWidget(r);
        return r;
    };
    m_yield = radio("Yield", "rdoYield", "yield");
    m_full = radio("Full", "rdoFull", "full");
    m_eff = radio("Eff x", "rdoEff", "eff");
    m_multiplier = new QSpinBox(this);
    m_multiplier->setObjectName(QStringLiteral("spnMultiplier"));
    m_multiplier->setRange(kMinIsotopeLineMultiplier, kMaxIsotopeLineMultiplier);
    // valueChanged is also emitted by setValue, which is why refresh blocks this spin box's
    // signals; each user change sends one command with the new value.
    connect(m_multiplier, &QSpinBox::valueChanged, this,
            [this](int n) { run("IsotopeLineMultiplier", {std::to_string(n)}); });
    row->addWidget(m_multiplier);
    m_labels = new QCheckBox(QStringLiteral("labels"), this);
    m_labels->setObjectName(QStringLiteral("chkLabels"));
    connect(m_labels, &QCheckBox::clicked, this, [this](bool on) { run("IsotopeLineLabels", {on ? "on" : "off"}); });
    row->addWidget(m_labels);
    row->addStretch(1);
}

// A refused command leaves the session as it was; the controls show it again.
void NuclidePanel::run(const char* command, std::vector<std::string> args) {
    // Runs the command through the application's command set, then refreshes whatever the outcome.
    m_app.commands().run(command, args);
    refresh();
}

void NuclidePanel::refresh() {
    const LibrarySession& s = m_app.librarySession();
    {
        // Signals stay blocked while the list is cleared and rebuilt, so the combo box's own index
        // and text signals reach nothing during the rebuild.
        const QSignalBlocker block(m_nuclides);
        m_nuclides->clear();
        for (const std::string& name : s.nuclides()) m_nuclides->addItem(libraryText(name));
        // findText returns -1 when the selected name is not in the list, and index -1 leaves the
        // box with no current item.
        m_nuclides->setCurrentIndex(m_nuclides->findText(libraryText(s.selectedNuclide())));
    }
    m_show->setText(libraryText(s.linesButtonCaption()));
    const IsotopeLineHeight height = s.lineHeight();
    m_yield->setChecked(height == IsotopeLineHeight::Yield);
    m_full->setChecked(height == IsotopeLineHeight::Full);
    m_eff->setChecked(height == IsotopeLineHeight::Efficiency);
    // Eff x and its multiplier are enabled only when the session reports an efficiency; the radio
    // button can still be shown checked while disabled.
    m_eff->setEnabled(s.efficiencyAvailable());
    {
        const QSignalBlocker block(m_multiplier);
        m_multiplier->setValue(s.multiplier());
    }
    m_multiplier->setEnabled(s.efficiencyAvailable());
    m_labels->setChecked(s.labels());
}

}  // namespace mca::gui
