// The library-analysis panel's controls, each running one library-analysis command.
#include "library_analysis_panel.h"

#include "library_view_support.h"

#include "core/number_text.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace mca::gui {

namespace {

// Width in pixels of each threshold field; the caption column takes the grid's stretch instead.
constexpr int kFieldWidth = 80;
// Fixed pixel height of the terse table, so filling it with more or fewer rows does not resize the
// panel.
constexpr int kTerseTableHeight = 90;

}  // namespace

// Built top to bottom as threshold grid, switch row, analyse button and terse table; the column
// layout must exist first because buildThresholds and buildSwitches reach it through layout(). The
// closing refresh fills every control from the session.
LibraryAnalysisPanel::LibraryAnalysisPanel(Application& app, QWidget* parent)
    : QGroupBox(QStringLiteral("Library-Based Analysis"), parent), m_app(app) {
    setObjectName(QStringLiteral("pnlLibraryAnalysis"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(6, 6, 6, 6);
    buildThresholds();
    buildSwitches();
    m_analyse = new QPushButton(QStringLiteral("Library-Based Analysis"), this);
    m_analyse->setObjectName(QStringLiteral("btnLibraryAnalysis"));
    connect(m_analyse, &QPushButton::clicked, this, [this] { run("AnalyseLibrary"); });
    column->addWidget(m_analyse);
    m_terseTable = new QTableWidget(this);
    m_terseTable->setObjectName(QStringLiteral("grdTerse"));
    m_terseTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_terseTable->horizontalHeader()->hide();
    m_terseTable->verticalHeader()->hide();
    m_terseTable->setFixedHeight(kTerseTableHeight);
    column->addWidget(m_terseTable);
    refresh();
}

// The caller supplies the field's object name and the command it runs; on editingFinished (Enter
// or loss of focus) the trimmed text is sent as the command's only argument. A null unit leaves
// column 2 of that row empty.
QLineEdit* LibraryAnalysisPanel::addThreshold(QGridLayout* grid, int row, const char* caption, const char* name,
                                              const char* command, const char* unit) {
    auto* label = new QLabel(QString::fromUtf8(caption), this);
    label->setWordWrap(true);
    auto* field = new QLineEdit(this);
    field->setObjectName(QString::fromUtf8(name));
    field->setFixedWidth(kFieldWidth);
    field->setAlignment(Qt::AlignRight);
    label->setBuddy(field);
    // Running the command again with the value it holds changes nothing.
    connect(field, &QLineEdit::editingFinished, this,
            [this, field, command] { run(command, {field->text().trimmed().toStdString()}); });
    grid->addWidget(label, row, 0);
    grid->addWidget(field, row, 1);
    if (unit) grid->addWidget(new QLabel(QString::fromUtf8(unit), this), row, 2);
    return field;
}

void LibraryAnalysisPanel::buildThresholds() {
    auto* grid = new QGridLayout;
    grid->setColumnStretch(0, 1);
    // layout() is the QVBoxLayout set in the constructor, so this must run after that layout
    // exists; before it the cast would yield null.
    qobject_cast<QVBoxLayout*>(layout())->addLayout(grid);
    m_factor = addThreshold(grid, 0, "Net cpm is greater than the Critical Level times", "fltedtLibFactor",
                            "LibraryFactor", nullptr);
    m_yieldFraction =
        addThreshold(grid, 1, "AND the Correlation Coefficient exceeds", "fltedtCC", "LibraryCorrelation", "%");
    m_peakCorrelation =
        addThreshold(grid, 2, "AND the Peak Corr. Coeff. exceeds", "fltPeakCC", "LibraryPeakCorrelation", nullptr);
    m_primaryCorrelation = addThreshold(grid, 3, "AND the Primary Peak Corr. Coeff. exceeds", "fltPriCC",
                                        "LibraryPrimaryCorrelation", nullptr);
}

QCheckBox* LibraryAnalysisPanel::addSwitch(const char* caption, const char* name, const char* command) {
    auto* box = new QCheckBox(QString::fromUtf8(caption), this);
    box->setObjectName(QString::fromUtf8(name));
    // clicked is emitted only by user interaction, not by setChecked, so refresh can set the boxes
    // without re-running their commands.
    connect(box, &QCheckBox::clicked, this, [this, command](bool on) { run(command, {on ? "on" : "off"}); });
    return box;
}

void LibraryAnalysisPanel::buildSwitches() {
    m_qualitative = addSwitch("Qualitative ID Only", "chkQIDLib", "QualitativeIdOnly");
    m_full = addSwitch("Full Report", "chkFullReport", "LibraryFullReport");
    m_terse = addSwitch("Terse Report", "chkTerseLibAnalysis", "LibraryTerseReport");
    auto* row = new QHBoxLayout;
    row->addWidget(m_qualitative);
    row->addWidget(m_full);
    row->addWidget(m_terse);
    row->addStretch(1);
    qobject_cast<QVBoxLayout*>(layout())->addLayout(row);
}

// A refused command leaves the session as it was; the controls show it again.
void LibraryAnalysisPanel::run(const char* command, std::vector<std::string> args) {
    // Every command is followed by refresh, so the controls show the session's stored values
    // whether the command was accepted or refused; a threshold text the command refuses is
    // replaced by the value the session still holds.
    m_app.commands().run(command, args);
    refresh();
}

// Reads every setting back from the session; setText on the fields does not emit editingFinished,
// so refreshing never sends commands.
void LibraryAnalysisPanel::refresh() {
    const LibraryAnalysisSettings& s = m_app.libraryAnalysis().settings();
    const std::pair<QLineEdit*, double> fields[] = {{m_factor, s.criticalLevelFactor},
                                                    {m_yieldFraction, s.yieldFractionPercent},
                                                    {m_peakCorrelation, s.peakCorrelation},
                                                    {m_primaryCorrelation, s.primaryCorrelation}};
    // Each threshold is formatted with formatFull before conversion to a QString.
    for (const auto& [field, value] : fields) field->setText(libraryText(formatFull(value)));
    m_qualitative->setChecked(s.qualitativeOnly);
    m_full->setChecked(s.fullReport);
    m_terse->setChecked(s.terseReport);
    refreshTerseTable();
}

void LibraryAnalysisPanel::refreshTerseTable() {
    const TerseTable& table = m_app.libraryAnalysis().terseTable();
    // The table is shown only while the Terse Report setting is on, but it is filled either way.
    m_terseTable->setVisible(m_app.libraryAnalysis().settings().terseReport);
    // The whole text of the terse table goes into the tooltip.
    m_terseTable->setToolTip(libraryText(table.text));
    std::size_t columns = 0;
    // The column count is the longest row's length, e.g. rows of 3, 5 and 2 cells give 5 columns;
    // shorter rows set only their own cells.
    for (const auto& row : table.rows) columns = std::max(columns, row.size());
    m_terseTable->setRowCount(static_cast<int>(table.rows.size()));
    m_terseTable->setColumnCount(static_cast<int>(columns));
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
        for (std::size_t c = 0; c < table.rows[r].size(); ++c) {
            // setItem takes ownership of each new item and replaces any item already in that cell.
            m_terseTable->setItem(static_cast<int>(r), static_cast<int>(c),
                                  new QTableWidgetItem(libraryText(table.rows[r][c])));
        }
    }
}

}  // namespace mca::gui
