// The library-analysis panel: the critical-level factor and the three correlation thresholds, the
// "Qualitative ID Only", "Full Report" and "Terse Report" switches, the "Library-Based Analysis"
// button and the terse table of the last analysis. It shows the library analysis session and runs
// its commands; it keeps nothing of its own.
#pragma once

// Qt's headers come first: moc cannot parse the standard library's concepts unless Qt has been read
// before them.
#include <QGroupBox>

#include "app/application.h"

#include <string>
#include <vector>

class QCheckBox;
class QGridLayout;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace mca::gui {

class LibraryAnalysisPanel : public QGroupBox {
    Q_OBJECT

public:
    // `app` must outlive the panel.
    explicit LibraryAnalysisPanel(Application& app, QWidget* parent = nullptr);

    // Shows the session's settings and terse table again.
    void refresh();

private:
    void buildThresholds();
    void buildSwitches();
    QLineEdit* addThreshold(QGridLayout* grid, int row, const char* caption, const char* name, const char* command,
                            const char* unit);
    QCheckBox* addSwitch(const char* caption, const char* name, const char* command);
    void refreshTerseTable();
    void run(const char* command, std::vector<std::string> args = {});

    Application& m_app;
    QLineEdit* m_factor = nullptr;
    QLineEdit* m_yieldFraction = nullptr;
    QLineEdit* m_peakCorrelation = nullptr;
    QLineEdit* m_primaryCorrelation = nullptr;
    QCheckBox* m_qualitative = nullptr;
    QCheckBox* m_full = nullptr;
    QCheckBox* m_terse = nullptr;
    QPushButton* m_analyse = nullptr;
    QTableWidget* m_terseTable = nullptr;
};

}  // namespace mca::gui
