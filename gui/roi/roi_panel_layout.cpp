// The ROI panel's controls and their layout; object names are the control names operators and
// scripts use (edtRoiSetName, intedtRoiNumber, btnStartDown10 ...). The panel stays within the
// side column's width: the slot table scrolls sideways inside itself.
#include "roi_panel.h"
#include "roi_widgets.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QSpinBox>
#include <QTableWidget>
#include <QToolButton>

#include "roi/roi_set.h"

#include <array>

namespace mca::gui {

namespace {

// Fixed pixel widths for the edge fields. Channel fields are narrow and read-only; keV fields are
// wider because they are typed into.
constexpr int kChannelFieldWidth = 48;
constexpr int kEnergyFieldWidth = 72;
// Used as both the minimum and maximum height in buildTable, so the slot table never grows or
// shrinks vertically.
constexpr int kTableHeight = 170;


// Creates a named line edit with a fixed width. buildEditBox calls it twice per edge: read-only
// for the channel and editable for the energy.
QLineEdit* field(QWidget* parent, const char* name, int width, bool readOnly) {
    auto* edit = named(new QLineEdit(parent), name);
    edit->setFixedWidth(width);
    edit->setReadOnly(readOnly);
    return edit;
}

}  // namespace

// Grid layout: the name caption and field are on row 0, the not-saved label is on row 1 under the
// field column, and a 2x2 button grid on row 2 spans both columns. The line edits and buttons are
// kept in members so connectControls and commandButtons can reach them.
QWidget* RoiPanel::buildSetBox() {
    auto* box = named(new QGroupBox(tr("ROI Set"), this), "grpRoiSet");
    auto* grid = new QGridLayout(box);
    m_setName = named(new QLineEdit(box), "edtRoiSetName");
    m_setName->setReadOnly(true);
    grid->addWidget(new QLabel(tr("Current ROI Set Name"), box), 0, 0);
    grid->addWidget(m_setName, 0, 1);
    m_notSaved = named(new QLabel(box), "lblRoiNotSaved");
    // Only the style is set here; whatever fills the label's text and visibility is not in this
    // method.
    m_notSaved->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
    // The line keeps its height while hidden, so the buttons below do not jump at each edit.
    QSizePolicy keep = m_notSaved->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    m_notSaved->setSizePolicy(keep);
    grid->addWidget(m_notSaved, 1, 1);

    // Each ampersand marks an Alt mnemonic: Alt+W, Alt+D, Alt+V and Alt+A for the four set
    // buttons.
    m_new = named(new QPushButton(tr("Ne&w ROI Set"), box), "btnNewRoiSet");
    m_load = named(new QPushButton(tr("Loa&d ROI Set"), box), "btnLoadRoiSet");
    m_save = named(new QPushButton(tr("Sa&ve ROI Set"), box), "btnSaveRoiSet");
    // Ctrl+S beside the caption's Alt+V (a button's own shortcut would replace its mnemonic);
    // it works while the panel is shown.
    auto* saveKeys = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_S), this);
    // QPushButton::click emits clicked, so Ctrl+S reaches the same SaveRoiSet connection as a
    // mouse click. A disabled Save button ignores click(), so the shortcut does nothing while
    // saving is off.
    connect(saveKeys, &QShortcut::activated, m_save, &QPushButton::click);
    m_cancel = named(new QPushButton(tr("C&ancel"), box), "btnCancelRoiSet");
    auto* buttons = new QGridLayout;
    buttons->addWidget(m_new, 0, 0);
    buttons->addWidget(m_load, 0, 1);
    buttons->addWidget(m_save, 1, 0);
    buttons->addWidget(m_cancel, 1, 1);
    grid->addLayout(buttons, 2, 0, 1, 2);
    return box;
}

// The caption always carries a sign: +1 and +10 get an explicit plus, and QString::number already
// gives -1 and -10. The lambda copies the command pointer, so the text must outlive the button;
// the callers pass string literals. A click runs the command with the delta as text, for example
// "-10".
QToolButton* RoiPanel::nudgeButton(const char* command, int delta, const char* name, QWidget* parent) {
    auto* button = named(new QToolButton(parent), name);
    button->setText(delta > 0 ? QStringLiteral("+%1").arg(delta) : QString::number(delta));
    button->setToolTip(tr("Moves the edge by %1 channels").arg(delta));
    connect(button, &QToolButton::clicked, this, [this, command, delta] { run(command, {std::to_string(delta)}); });
    return button;
}

QWidget* RoiPanel::buildEditBox() {
    auto* box = named(new QGroupBox(tr("Selected ROI"), this), "grpRoiEdit");
    auto* grid = new QGridLayout(box);
    m_number = named(new QSpinBox(box), "intedtRoiNumber");
    // ROI numbers are 1-based up to kRoiCount. This is the same numbering the table produces with
    // row + 1 in connectControls.
    m_number->setRange(1, kRoiCount);
    // With keyboard tracking off, valueChanged fires only on Return, focus loss or the arrows.
    // Typing "12" therefore sends one SelectRoi 12, not SelectRoi 1 followed by SelectRoi 12.
    m_number->setKeyboardTracking(false);
    m_name = named(new QLineEdit(box), "edtRoiName");
    m_name->setMaxLength(static_cast<int>(kRoiNameLength));
    // "&#" makes Alt+# a mnemonic, and the buddy sends the focus to the spin box. "&Name" does the
    // same for the name field.
    auto* numberLabel = new QLabel(tr("ROI &#"), box);
    numberLabel->setBuddy(m_number);
    auto* nameLabel = new QLabel(tr("&Name"), box);
    nameLabel->setBuddy(m_name);
    auto* top = new QHBoxLayout;
    top->addWidget(numberLabel);
    top->addWidget(m_number);
    top->addSpacing(8);
    top->addWidget(nameLabel);
    top->addWidget(m_name, 1);
    // The number-and-name row spans all seven columns of the edge grid below it.
    grid->addLayout(top, 0, 0, 1, 7);

    // Columns: caption, -10, -1, channel, keV, +1, +10.
    grid->addWidget(new QLabel(tr("chn"), box), 1, 3, Qt::AlignHCenter);
    grid->addWidget(new QLabel(tr("keV"), box), 1, 4, Qt::AlignHCenter);
    // Describes one edge row. channel and keV point at the member pointers, so the loop fills
    // m_startChannel, m_startKeV, m_endChannel and m_endKeV in place.
    struct Edge {
        const char* caption;
        const char* command;
        QLineEdit** channel;
        const char* channelName;
        QLineEdit** keV;
        const char* keVName;
        std::array<const char*, 4> buttons;
    };
    // buttons is ordered -10, -1, +1, +10; the loop relies on that order for indices 0 to 3.
    const Edge edges[] = {
        {"Start", "NudgeRoiStart", &m_startChannel, "edtRoiStartChn", &m_startKeV, "fltedtRoiStartkeV",
         {"btnStartDown10", "btnStartDown1", "btnStartUp1", "btnStartUp10"}},
        {"End", "NudgeRoiEnd", &m_endChannel, "edtRoiEndChn", &m_endKeV, "fltedtRoiEndkeV",
         {"btnEndDown10", "btnEndDown1", "btnEndUp1", "btnEndUp10"}},
    };
    // Row 0 holds the number and name, row 1 holds the chn/keV captions, so Start lands on row 2
    // and End on row 3.
    int row = 2;
    for (const Edge& e : edges) {
        *e.channel = field(box, e.channelName, kChannelFieldWidth, true);
        *e.keV = field(box, e.keVName, kEnergyFieldWidth, false);
        grid->addWidget(new QLabel(tr(e.caption), box), row, 0);
        // Both down buttons sit left of the fields and both up buttons sit right of them, matching
        // the column captions.
        grid->addWidget(nudgeButton(e.command, -10, e.buttons[0], box), row, 1);
        grid->addWidget(nudgeButton(e.command, -1, e.buttons[1], box), row, 2);
        grid->addWidget(*e.channel, row, 3);
        grid->addWidget(*e.keV, row, 4);
        grid->addWidget(nudgeButton(e.command, 1, e.buttons[2], box), row, 5);
        grid->addWidget(nudgeButton(e.command, 10, e.buttons[3], box), row, 6);
        ++row;
    }
    // After the loop row is 4. Kill spans columns 0 to 2, and Efficiency spans columns 3 to 6
    // under the fields and up buttons.
    m_kill = named(new QPushButton(tr("&Kill ROI"), box), "btnKillRoi");
    grid->addWidget(m_kill, row, 0, 1, 3);
    m_efficiency = named(new QPushButton(tr("ROI Efficiency"), box), "btnRoiEfficiency");
    grid->addWidget(m_efficiency, row, 3, 1, 4);
    // The empty column 7 takes the spare width, so the fixed-width fields and buttons stay packed
    // to the left.
    grid->setColumnStretch(7, 1);
    return box;
}

// The four radio buttons share one parent, so without the two groups they would be auto-exclusive
// as a single set. The groups give one exclusive choice per row: double-click edge, and drag mode.
QWidget* RoiPanel::buildMouseBox() {
    auto* box = named(new QGroupBox(tr("Mouse on the Spectrum"), this), "grpRoiMouse");
    auto* grid = new QGridLayout(box);
    m_clickStart = named(new QRadioButton(tr("Start"), box), "rdoDoubleClickStart");
    m_clickEnd = named(new QRadioButton(tr("End"), box), "rdoDoubleClickEnd");
    m_dragZoom = named(new QRadioButton(tr("Zoom"), box), "rdoDragZoom");
    m_dragRoi = named(new QRadioButton(tr("ROI selection"), box), "rdoDragRoi");
    auto* clicks = new QButtonGroup(box);
    clicks->addButton(m_clickStart);
    clicks->addButton(m_clickEnd);
    auto* drags = new QButtonGroup(box);
    drags->addButton(m_dragZoom);
    drags->addButton(m_dragRoi);
    grid->addWidget(new QLabel(tr("Double-click sets"), box), 0, 0);
    grid->addWidget(m_clickStart, 0, 1);
    grid->addWidget(m_clickEnd, 0, 2);
    grid->addWidget(new QLabel(tr("Drag"), box), 1, 0);
    grid->addWidget(m_dragZoom, 1, 1);
    grid->addWidget(m_dragRoi, 1, 2);
    grid->setColumnStretch(3, 1);
    return box;
}

QWidget* RoiPanel::buildTable() {
    // Being static, the titles are built and translated on the first call only.
    static const QStringList kTitles{tr("ROI#"),     tr("Name"),    tr("chn Start"), tr("chn End"),
                                     tr("keV Start"), tr("keV End"), tr("Center keV")};
    // One row per ROI. Row r shows ROI r + 1, matching the currentCellChanged handler.
    m_table = named(new QTableWidget(kRoiCount, static_cast<int>(kTitles.size()), this), "advstrgrdRois");
    m_table->setHorizontalHeaderLabels(kTitles);
    // Cells cannot be edited; the table only displays values and selects a ROI.
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    // A click selects exactly one whole row, which is what the row-to-ROI mapping expects.
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    // The vertical header is hidden because the ROI# column already numbers the rows.
    m_table->verticalHeader()->setVisible(false);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_table->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_table->setMinimumHeight(kTableHeight);
    // With equal minimum and maximum, the table keeps kTableHeight and scrolls vertically instead
    // of pushing the boxes below it.
    m_table->setMaximumHeight(kTableHeight);
    return m_table;
}

// Pairs each push button with the command it runs. The member pointers are only set after
// buildSetBox and buildEditBox have run, so connectControls must come after both.
std::array<std::pair<QPushButton*, const char*>, 6> RoiPanel::commandButtons() const {
    return {{{m_new, "NewRoiSet"},
             {m_load, "LoadRoiSet"},
             {m_save, "SaveRoiSet"},
             {m_cancel, "CancelRoiSet"},
             {m_kill, "KillRoi"},
             {m_efficiency, "RoiEfficiencyPanel"}}};
}

void RoiPanel::connectControls() {
    for (const auto& [button, command] : commandButtons()) {
        // The init-capture copies the command pointer into the lambda; it points at a string
        // literal from commandButtons.
        connect(button, &QPushButton::clicked, this, [this, command = command] { run(command); });
    }
    // The spin box value is the 1-based ROI number, sent as text.
    connect(m_number, &QSpinBox::valueChanged, this, [this](int n) { run("SelectRoi", {std::to_string(n)}); });
    // currentCellChanged also passes column and previous cell, which the lambda ignores. row is -1
    // when the table loses its current cell; that case is skipped. Row 0 sends SelectRoi 1.
    connect(m_table, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (row >= 0) run("SelectRoi", {std::to_string(row + 1)});
    });
    // Typed texts are stored at each keystroke; Return stores the field as it stands (scripts
    // fill a field and press Return).
    const std::pair<QLineEdit*, const char*> typedFields[] = {
        {m_name, "NameRoi"}, {m_startKeV, "RoiStartEnergy"}, {m_endKeV, "RoiEndEnergy"}};
    for (const auto& [edit, command] : typedFields) {
        const auto store = [this, edit = edit, command = command] { typed(command, edit); };
        // textEdited fires only for operator edits, not for setText, so code that rewrites these
        // fields does not re-run their commands.
        connect(edit, &QLineEdit::textEdited, this, store);
        connect(edit, &QLineEdit::returnPressed, this, store);
    }
    // clicked fires on operator clicks but not on setChecked, so setting these radio buttons from
    // code sends no command.
    connect(m_clickStart, &QRadioButton::clicked, this, [this] { run("RoiDoubleClickEdge", {"start"}); });
    connect(m_clickEnd, &QRadioButton::clicked, this, [this] { run("RoiDoubleClickEdge", {"end"}); });
    connect(m_dragZoom, &QRadioButton::clicked, this, [this] { run("RoiDragMode", {"zoom"}); });
    connect(m_dragRoi, &QRadioButton::clicked, this, [this] { run("RoiDragMode", {"roi"}); });
    // Events of the spin box and the table now reach this panel's eventFilter before the widgets
    // handle them.
    m_number->installEventFilter(this);
    m_table->installEventFilter(this);
}

}  // namespace mca::gui
