// The "Gain Stabilization Setup" window.
#include "gain_stabilization_window.h"

#include "panel_support.h"

#include "device/instrument/gain_stabilization.h"
#include "device/instrument/gain_stabilization_setup.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace mca::gui {

namespace {

// Zero-based spin box for one setup parameter. The object name identifies the field, and the
// maximum is the parameter's own limit constant.
QSpinBox* parameterField(QWidget* parent, const char* objectName, int maximum) {
    auto* field = new QSpinBox(parent);
    field->setObjectName(objectName);
    field->setRange(0, maximum);
    return field;
}

// Fixed three decimals, so 1.02 shows as "1.020".
QString ratioText(double ratio) { return QString::number(ratio, 'f', 3); }

}  // namespace

// The fields edit a copy of the setup: load fills them from the workstation settings, and the
// settings change only when OK calls accept. refresh shows the stabilization's live counters,
// range and messages, and the main window can call it again later.
GainStabilizationWindow::GainStabilizationWindow(Workstation& w, const GainStabilization& stabilization,
                                                 QWidget* parent)
    : QDialog(parent), m_w(w), m_stabilization(stabilization) {
    setObjectName("frmGainStab");
    setWindowTitle("Gain Stabilization Setup");
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_targetChannel = parameterField(this, "intedtGSTargetChn", kMaxStabilizationTargetChannel);
    m_plusMinus = parameterField(this, "intedtGSPlusMinus", kMaxStabilizationPlusMinus);
    m_targetSum = parameterField(this, "intedtGSTargetSum", kMaxStabilizationTargetSum);
    m_imbalance = parameterField(this, "intedtGSImbal", kMaxStabilizationImbalance);
    form->addRow("Target Channel", m_targetChannel);
    form->addRow("Plus/Minus Channels", m_plusMinus);
    form->addRow("Target Sum", m_targetSum);
    form->addRow("Allowed Imbalance (%)", m_imbalance);
    layout->addLayout(form);
    m_applied = new QCheckBox("Apply Auto Background Gain Stabilization", this);
    m_applied->setObjectName("chkAutoStab");
    layout->addWidget(m_applied);

    auto* show = new QPushButton("Show", this);
    show->setObjectName("btnShowTarget");
    // Emits the channel currently in the spin box, even if it has not been stored yet.
    connect(show, &QPushButton::clicked, this, [this] { emit showTargetChannel(m_targetChannel->value()); });
    layout->addWidget(show);

    m_counts = new QLabel(this);
    m_counts->setObjectName("lblGSCounts");
    m_range = new QLabel(this);
    m_range->setObjectName("lblGSRange");
    layout->addWidget(m_counts);
    layout->addWidget(m_range);
    m_showMessages = new QCheckBox("Show auto gain stabilization messages (debug)", this);
    m_showMessages->setObjectName("chkGSMessages");
    m_messages = new QListWidget(this);
    m_messages->setObjectName("lstGSMessages");
    // Unchecking only hides the list. Checking it again lets refresh append every message logged
    // while the list was hidden.
    connect(m_showMessages, &QCheckBox::toggled, this, [this] { refresh(); });
    layout->addWidget(m_showMessages);
    layout->addWidget(m_messages, 1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName("btnOK");
    buttons->button(QDialogButtonBox::Cancel)->setObjectName("btnCancel");
    // OK goes to this class's accept, which stores the setup before closing. Cancel goes to the
    // plain reject and drops the edits.
    connect(buttons, &QDialogButtonBox::accepted, this, &GainStabilizationWindow::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    load();
    refresh();
}

void GainStabilizationWindow::load() {
    const GainStabilizationSetup s = GainStabilizationSetup::fromSettings(m_w.settings);
    m_targetChannel->setValue(s.targetChannel);
    m_plusMinus->setValue(s.plusMinus);
    m_targetSum->setValue(s.targetSum);
    m_imbalance->setValue(s.imbalance);
    m_applied->setChecked(s.applied);
}

// Positional aggregate initialisation: the order targetChannel, plusMinus, targetSum, imbalance,
// applied must match GainStabilizationSetup's member order.
GainStabilizationSetup GainStabilizationWindow::setup() const {
    return GainStabilizationSetup{m_targetChannel->value(), m_plusMinus->value(), m_targetSum->value(),
                                  m_imbalance->value(), m_applied->isChecked()};
}

// The setup is stored before setupStored is emitted, so listeners already read the new settings
// when they react.
void GainStabilizationWindow::accept() {
    setup().storeInto(m_w.settings);
    emit setupStored();
    QDialog::accept();
}

void GainStabilizationWindow::refresh() {
    m_counts->setText(QString("Evaluations: %1   Adjustments: %2")
                          .arg(m_stabilization.evaluations())
                          .arg(m_stabilization.adjustments()));
    m_range->setText(QString("Fine gain reached: %1 to %2")
                         .arg(ratioText(m_stabilization.lowestRatio()), ratioText(m_stabilization.highestRatio())));
    const bool show = m_showMessages->isChecked();
    m_messages->setVisible(show);
    if (!show) return;
    const std::vector<std::string>& log = m_stabilization.messages();
    // A list holding more rows than the log means the log has shrunk, so the list is rebuilt from
    // empty. Otherwise only the new entries are appended: with 3 rows and 5 messages, entries 3
    // and 4 are added.
    if (m_messages->count() > static_cast<int>(log.size())) m_messages->clear();
    for (std::size_t i = static_cast<std::size_t>(m_messages->count()); i < log.size(); ++i) m_messages->addItem(qs(log[i]));
}

}  // namespace mca::gui
