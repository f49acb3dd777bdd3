// The exports and the N42 import in the main window, used as the operator uses them: the Misc
// menu's items run their commands (the column reaches the clipboard by Ctrl+Q's item, the
// workbook becomes the spectrum file shown), and "Import N42 File..." sits in the File menu. With
// MCA_PICTURES set the File and Misc menus are kept as pictures.
#include "window/main_window.h"
#include "main_window_support.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QTest>

#include <algorithm>
#include <filesystem>

namespace mca {
namespace {

class ExchangeMenusTest : public ::testing::Test, public gui_test::MainWindowApplication {
protected:
    void startWithCounts() { acquireFor(3000); }

    void keepMenuPicture(const QString& folder, const QString& name) {
        saveMenuPicture(name, folder + QStringLiteral("/main_window_%1_menu_exchange.png").arg(name.toLower()));
    }
};

TEST_F(ExchangeMenusTest, TheMiscMenuRunsTheExportsAndTheFileMenuImports) {
    startWithCounts();
    ASSERT_NE(item({"File", "Import N42 File..."}), nullptr);
    for (const char* caption : {"View Spectrum as Spreadsheet...", "View Spectrum as Spreadsheet (keV)...",
                                "Export Spectrum as N42...", "Associate usf files...", "Unassociate file types..."}) {
        EXPECT_NE(item({"Misc", caption}), nullptr) << caption;
    }

    QAction* copy = item({"Misc", "Copy Spectrum Column to Clipboard"});
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
    copy->trigger();
    const std::string& text = t.desktop.clipboardText;
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), app.workstation().state.channelCount);

    const std::filesystem::path chosen = t.app() / "Spectra" / "bins.xls";
    t.op.fileChoices = {chosen.string()};
    trigger({"Misc", "Save as 512 chn XLS..."});
    const std::filesystem::path written = t.app() / "Spectra" / "bins.xlsx";
    EXPECT_TRUE(std::filesystem::exists(written));
    EXPECT_EQ(app.workstation().screen.spectrumFileName, written.string());

    const QString folder = qEnvironmentVariable("MCA_PICTURES");
    if (!folder.isEmpty()) {
        QDir().mkpath(folder);
        QTest::qWait(50);
        keepMenuPicture(folder, QStringLiteral("File"));
        keepMenuPicture(folder, QStringLiteral("Misc"));
    }
}

}  // namespace
}  // namespace mca
