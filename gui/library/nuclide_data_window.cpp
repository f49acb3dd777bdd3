// The nuclide data window, filled from the session's texts.
#include "nuclide_data_window.h"

#include "library_view_support.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

namespace mca::gui {

// The window is non-modal so it can stay open beside the main window; refreshOnChange subscribes
// it to session changes through a guarded pointer, and the first refresh fills it before it is
// shown.
NuclideDataWindow::NuclideDataWindow(LibrarySession& session, QWidget* parent)
    : QDialog(parent), m_session(session) {
    setObjectName(QStringLiteral("frmNuclideData"));
    setWindowTitle(libraryText(kNuclideDataCaption));
    setModal(false);
    auto* column = new QVBoxLayout(this);
    m_name = new QLabel(this);
    m_name->setObjectName(QStringLiteral("lblNuclide"));
    QFont bold = m_name->font();
    bold.setBold(true);
    // The name is drawn bold at 1.3 times the default point size, e.g. 9 pt becomes 11.7 pt.
    bold.setPointSizeF(bold.pointSizeF() * 1.3);
    m_name->setFont(bold);
    m_halfLife = new QLabel(this);
    m_halfLife->setObjectName(QStringLiteral("lblHalfLife"));
    // The column count comes from kNuclideDataTitles, while refresh fills three cells per row.
    m_lines = new QTableWidget(0, static_cast<int>(kNuclideDataTitles.size()), this);
    m_lines->setObjectName(QStringLiteral("grdLines"));
    QStringList titles;
    for (std::string_view title : kNuclideDataTitles) titles << libraryText(title);
    m_lines->setHorizontalHeaderLabels(titles);
    m_lines->verticalHeader()->hide();
    m_lines->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_lines->setSelectionMode(QAbstractItemView::NoSelection);
    m_lines->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_lines->horizontalHeader()->setStretchLastSection(true);
    column->addWidget(m_name);
    column->addWidget(m_halfLife);
    column->addWidget(m_lines, 1);
    resize(420, 300);
    refreshOnChange(session, this, "nuclide data window");
    refresh();
}

void NuclideDataWindow::refresh() {
    const NuclideDataView view = m_session.nuclideData();
    m_name->setText(libraryText(view.name));
    m_halfLife->setText(libraryText(view.halfLifeLine));
    m_lines->setRowCount(static_cast<int>(view.rows.size()));
    // The row count is set from view.rows first, so every index in this loop lies within
    // view.rows.
    for (int r = 0; r < m_lines->rowCount(); ++r) {
        const NuclideDataRow& row = view.rows[static_cast<std::size_t>(r)];
        const std::string* cells[] = {&row.energy, &row.yield, &row.comments};
        for (int c = 0; c < 3; ++c) {
            auto* item = new QTableWidgetItem(libraryText(*cells[c]));
            // The first two columns (energy and yield) are right-aligned; the comments column
            // keeps the default alignment.
            if (c < 2) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_lines->setItem(r, c, item);
        }
    }
}

}  // namespace mca::gui
