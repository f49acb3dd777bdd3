// The background and static items of the main window, used as the operator uses them: a spectrum
// saved through the File menu comes back as the background, the green status panel follows
// "Show Background Subtracted", "Clear Background" hides it and greys the check out, and the
// static spectrum is drawn on chart 1. With MCA_PICTURES set the window is kept as a picture.
#include "window/main_window.h"
#include "main_window_support.h"

#include "chart/chart_area.h"
#include "chart/spectrum_chart.h"


#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QTest>

#include <filesystem>

namespace mca {
namespace {

class BackgroundMenusTest : public ::testing::Test, public gui_test::MainWindowApplication {
protected:
    void startWithCounts() { acquireFor(3000); }
    QLabel* panel() { return window.findChild<QLabel*>(QStringLiteral("stBackground")); }
};

TEST_F(BackgroundMenusTest, ABackgroundLoadedThroughTheMenuIsSubtractedAndShownInTheStatusBar) {
    startWithCounts();
    QAction* subtracted = item({"Display", "Show Background Subtracted"});
    ASSERT_NE(panel(), nullptr);
    EXPECT_FALSE(panel()->isVisible());
    EXPECT_FALSE(subtracted->isEnabled());

    const std::filesystem::path file = t.app() / "Spectra" / "bkgd.usf";
    app.saveSpectrum(1, file);
    t.op.fileChoices = {file.string()};
    QAction* load = item({"File", "Load Spectrum as Background..."});
    EXPECT_EQ(load->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_B));
    load->trigger();
    ASSERT_NE(app.chartLayers().backgroundRate(1), nullptr);
    EXPECT_TRUE(panel()->isVisible());
    EXPECT_EQ(panel()->text(), QStringLiteral("Bkgd Subtracted"));
    EXPECT_TRUE(subtracted->isEnabled());
    EXPECT_TRUE(subtracted->isChecked());
    // The spectrum taken as its own background leaves nothing on the trace.
    EXPECT_NEAR(window.charts().chart(1)->layerPoints(ChartLayer::Main).at(662).y(), 0.0, 1e-9);

    const QString folder = qEnvironmentVariable("MCA_PICTURES");
    if (!folder.isEmpty()) {
        QDir().mkpath(folder);
        QTest::qWait(50);
        window.grab().save(folder + QStringLiteral("/main_window_background.png"));
        for (const QString& name : {QStringLiteral("File"), QStringLiteral("Display")})
            saveMenuPicture(name, folder + QStringLiteral("/main_window_%1_menu.png").arg(name.toLower()));
    }

    subtracted->trigger();
    EXPECT_EQ(panel()->text(), QStringLiteral("Bkgd Loaded"));
    EXPECT_FALSE(subtracted->isChecked());
    EXPECT_GT(window.charts().chart(1)->layerPoints(ChartLayer::Main).at(662).y(), 0.0);

    // "Smooth Bkgd" is a standing choice: its check is the setting's.
    QAction* smooth = item({"Display", "Smooth Bkgd"});
    EXPECT_FALSE(smooth->isChecked());
    smooth->trigger();
    EXPECT_TRUE(smooth->isChecked());
    EXPECT_TRUE(app.workstation().settings.smoothBkgd);

    item({"File", "Clear Background"})->trigger();
    EXPECT_FALSE(panel()->isVisible());
    EXPECT_FALSE(subtracted->isEnabled());
}

TEST_F(BackgroundMenusTest, TheCurrentSpectrumCopiedToStaticIsDrawnOnChartOne) {
    startWithCounts();
    QAction* shown = item({"Display", "Show Static Spectrum"});
    item({"Display", "Save Current Spectrum to Static Display..."})->trigger();
    EXPECT_TRUE(shown->isChecked());
    EXPECT_FALSE(window.charts().chart(1)->layerPoints(ChartLayer::Static).isEmpty());
    shown->trigger();
    EXPECT_TRUE(window.charts().chart(1)->layerPoints(ChartLayer::Static).isEmpty());
}

}  // namespace
}  // namespace mca
