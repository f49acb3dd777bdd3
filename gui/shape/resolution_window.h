// The "FWHM and Shape Calibration" window: the resolution measurement of a double-clicked peak,
// the square-root model's multipliers, the Resolution Report picture with its options, and the
// copies to the clipboard. It shows the core's ResolutionSession and runs its commands; it holds
// no measurement of its own.
#pragma once

#include "resolution_picture.h"
#include "spectrum_marks_overlay.h"

#include <QDialog>

#include <memory>
#include <string>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace mca {

class Application;
class ChartArea;

namespace gui {

class ResolutionWindow : public QDialog {
    Q_OBJECT
public:
    ResolutionWindow(Application& app, ChartArea& charts, QWidget* parent = nullptr);
    ~ResolutionWindow() override;

    // The command opened the session: the window shows what it holds.
    void showWindow();
    // A double-click on chart 1 while the window is shown, at the chart's bottom-axis position.
    void chartDoubleClicked(double axisX);
    // Everything shown again from the session.
    void refresh();
    // What the window draws over chart 1, for tests.
    const SpectrumMarksOverlay& spectrumMarks() const { return *m_marks; }

signals:
    // A command changed what the spectrum view shows.
    void viewChanged();

protected:
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void run(const char* command, const std::vector<std::string>& args = {});
    PictureTrace trace() const;
    std::string render(const ResolutionPicture& picture);
    void buildControls();
    void refreshMarks();

    Application& m_app;
    ChartArea& m_charts;
    QLabel* m_centroid;
    QLabel* m_resolution;
    QLineEdit* m_sqrtToFwhm;
    QLineEdit* m_fwhmToPeak;
    std::vector<QPushButton*> m_widthButtons;
    QPushButton* m_shapeCal;
    std::vector<QCheckBox*> m_options;
    QPlainTextEdit* m_comment;
    std::vector<QPushButton*> m_copyButtons;
    ResolutionPictureWidget* m_picture;
    ResolutionPictureWidget* m_offscreen;   // draws the clipboard pictures
    std::unique_ptr<SpectrumMarksOverlay> m_marks;   // the region and bars on chart 1
    bool m_refreshing = false;
    bool m_placed = false;
};

}  // namespace gui
}  // namespace mca
