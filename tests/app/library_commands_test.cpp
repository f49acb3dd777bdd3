// The library commands run by name with no window: loading with and without the file dialog around
// a running acquisition, a failed load that keeps the current library, starting the editor, the
// data window, and the overlay's switches as the charts' layer shows them.
#include "app/application.h"

#include "core/commands.h"
#include "support/simulated_application.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace mca {
namespace {

using Strings = std::vector<std::string>;
using Shown = testing::ScriptedOperator::Shown;

// Runs the library commands by name on a SimulatedApplication that starts with TREL.lib (Co-60 and
// Cs-137), with a second library, Other.lib holding only Mn-54, written beside it in the
// application's Library folder. Checks read the LibrarySession, the operator's transcript and
// messages, the programs the desktop was asked to start, the front end's window requests and the
// isotope lines the chart layer holds. File dialogs are answered from `t.op.fileChoices`; once the
// primed choices are used up, a further dialog is treated as cancelled.
const std::string kTrelLibrary =
    "Nuclide,Use,Comments,Energy,yield,Primary,Secondary\r\n"
    "Co-60,11,5.2711,years,Cobalt,0,0\r\n"
    "Co-60,1,\"\",1173.228,99.85,0,1\r\n"
    "Co-60,1,\"\",1332.492,99.9826,1,0\r\n"
    "Cs-137,11,30.090,years,Cesium,0,0\r\n"
    "Cs-137,1,\"\",661.657,84.99,1,1\r\n";

const std::string kOtherLibrary =
    "Nuclide,Use,Comments,Energy,yield,Primary,Secondary\r\n"
    "Mn-54,11,312.29,days,Manganese,0,0\r\n"
    "Mn-54,1,\"\",834.838,99.9746,1,1\r\n";

class LibraryCommandsTest : public ::testing::Test, public testing::SimulatedApplication {
protected:
    // Other.lib is written before any test starts, so LoadLibrary has a second library to switch
    // to.
    LibraryCommandsTest() : SimulatedApplication(kTrelLibrary) { t.writeAppFile("Library/Other.lib", kOtherLibrary); }

    // Starts without the instrument, through the -Offline argument.
    bool startOffline() { return startOnline({"-Offline"}); }
    std::string libraryFile(const char* name) const { return (t.app() / "Library" / name).string(); }

    // Bound after the base is built, so the application it refers to already exists.
    LibrarySession& session = app.librarySession();
};

TEST_F(LibraryCommandsTest, EveryLibraryCommandIsRegistered) {
    const Strings names = commands.names();
    for (const char* name : {"LoadLibrary", "RefreshLibrary", "OpenLibraryEditor", "NuclideData", "IsotopeLines",
                             "SelectNuclide", "IsotopeLineHeight", "IsotopeLineMultiplier", "IsotopeLineLabels"}) {
        EXPECT_TRUE(std::find(names.begin(), names.end(), name) != names.end()) << name;
    }
}

// The acquisition stops before the dialog asks and starts again after the load.
TEST_F(LibraryCommandsTest, LoadingAsksForAFileInTheLibraryFolderWithTheAcquisitionPaused) {
    ASSERT_TRUE(startOnline());
    EXPECT_EQ(session.libraryName(), "TREL.lib");
    Workstation& w = app.workstation();
    Strings events;
    // The two subscribers record the order in which acquisition stops and restarts around the
    // load.
    w.moments.acquisitionStopped.subscribe("test", [&] { events.push_back("stopped"); });
    w.moments.acquisitionStarted.subscribe("test", [&] { events.push_back("started"); });
    ASSERT_EQ(commands.run("Start"), CommandOutcome::Done);
    // Drops the "started" event from the Start command, leaving only what LoadLibrary causes.
    events.clear();
    const std::size_t before = t.op.transcript().size();
    t.op.fileChoices = {libraryFile("Other.lib")};

    EXPECT_EQ(commands.run("LoadLibrary"), CommandOutcome::Done);
    EXPECT_EQ(events, (Strings{"stopped", "started"}));
    EXPECT_TRUE(w.state.acquiring);
    ASSERT_EQ(t.op.transcript().size(), before + 1);
    const Shown& asked = t.op.transcript().back();
    EXPECT_EQ(asked.kind, Shown::Kind::OpenFile);
    // The open dialog is shown with the Library folder as its text.
    EXPECT_EQ(asked.text, (t.app() / "Library").string());
    EXPECT_EQ(session.libraryName(), "Other.lib");
    // After a load the first nuclide of the new library is selected.
    EXPECT_EQ(session.selectedNuclide(), "Mn-54");
    // The remembered library is the file name alone.
    EXPECT_EQ(w.settings.lastLibrary, "Other.lib");
}

TEST_F(LibraryCommandsTest, AMissingLibraryLeavesTheCurrentOneAndSaysWhichFile) {
    ASSERT_TRUE(startOffline());
    ASSERT_EQ(commands.run("SelectNuclide", {"Cs-137"}), CommandOutcome::Done);
    const std::string missing = libraryFile("Gone.lib");
    t.op.fileChoices = {missing};
    commands.run("LoadLibrary");
    // The message names the full path of the missing file.
    EXPECT_EQ(t.op.messages().back(), "Cannot open file " + missing);
    EXPECT_EQ(session.libraryName(), "TREL.lib");
    EXPECT_EQ(session.selectedNuclide(), "Cs-137");
    // The nuclide list is still the one from TREL.lib.
    EXPECT_EQ(session.nuclides(), (Strings{"Co-60", "Cs-137"}));

    // A cancelled dialog changes nothing and says nothing.
    const std::size_t said = t.op.messages().size();
    commands.run("LoadLibrary");
    EXPECT_EQ(t.op.messages().size(), said);
    EXPECT_EQ(session.libraryName(), "TREL.lib");
}

// The editor writes the file; "Refresh Library" reads it again without asking.
TEST_F(LibraryCommandsTest, RefreshRereadsTheCurrentLibraryWithoutTheDialog) {
    ASSERT_TRUE(startOffline());
    ASSERT_EQ(commands.run("SelectNuclide", {"Cs-137"}), CommandOutcome::Done);
    // Appends Mn-54 to the current library file on disk, as the editor would.
    t.writeAppFile("Library/TREL.lib", kTrelLibrary + "Mn-54,11,312.29,days,Manganese,0,0\r\n"
                                                      "Mn-54,1,\"\",834.838,99.9746,1,1\r\n");
    const std::size_t before = t.op.transcript().size();
    EXPECT_EQ(commands.run("RefreshLibrary"), CommandOutcome::Done);
    // No dialog was shown for the refresh.
    EXPECT_EQ(t.op.transcript().size(), before);
    EXPECT_EQ(session.nuclides(), (Strings{"Co-60", "Cs-137", "Mn-54"}));
    // The selection resets to the first nuclide, Co-60, though Cs-137 was selected before the
    // refresh.
    EXPECT_EQ(session.selectedNuclide(), "Co-60");
}

TEST_F(LibraryCommandsTest, TheEditorStartsFromTheApplicationFolderWithoutArguments) {
    ASSERT_TRUE(startOffline());
    EXPECT_EQ(commands.run("OpenLibraryEditor"), CommandOutcome::Done);
    ASSERT_EQ(t.desktop.started.size(), 1u);
    EXPECT_EQ(t.desktop.started[0], (t.app() / "TREL_nuclida").string());
    // The editor program gets no arguments.
    EXPECT_TRUE(t.desktop.startedArguments[0].empty());
    EXPECT_TRUE(t.op.messages().empty());

    // A failed start is told to the operator with the program's path.
    t.desktop.startSucceeds = false;
    commands.run("OpenLibraryEditor");
    EXPECT_EQ(t.op.messages().back(), "Cannot start " + (t.app() / "TREL_nuclida").string());
}

TEST_F(LibraryCommandsTest, NuclideDataAsksForItsWindow) {
    ASSERT_TRUE(startOffline());
    EXPECT_EQ(commands.run("NuclideData"), CommandOutcome::Done);
    // Exactly one window was asked for, the nuclide data window.
    EXPECT_EQ(frontEnd.windowsShown, (Strings{"NuclideData"}));
}

// What the charts are given follows each switch; a refused argument changes nothing.
TEST_F(LibraryCommandsTest, TheOverlaySwitchesReachTheChartLayer) {
    ASSERT_TRUE(startOffline());
    const ChartLayers& layers = app.chartLayers();
    // No isotope lines reach the charts until the switch is on.
    EXPECT_TRUE(layers.isotopeLines().empty());
    ASSERT_EQ(commands.run("IsotopeLines", {"on"}), CommandOutcome::Done);
    ASSERT_EQ(layers.isotopeLines().size(), 2u);   // Co-60, selected after the load
    ASSERT_EQ(commands.run("SelectNuclide", {"Cs-137"}), CommandOutcome::Done);
    ASSERT_EQ(commands.run("IsotopeLineHeight", {"full"}), CommandOutcome::Done);
    ASSERT_EQ(commands.run("IsotopeLineLabels", {"on"}), CommandOutcome::Done);
    // Full height gives 100.0, and the labels switch adds a text label to the one Cs-137 line.
    EXPECT_EQ(layers.isotopeLines(), (std::vector<IsotopeLineMark>{{661.657, 100.0, "661.657³"}}));

    const std::size_t said = t.op.messages().size();
    EXPECT_EQ(commands.run("IsotopeLineHeight", {"eff"}), CommandOutcome::Failed);   // no efficiency calibration
    EXPECT_EQ(commands.run("SelectNuclide", {"K-40"}), CommandOutcome::Failed);
    EXPECT_EQ(commands.run("IsotopeLineMultiplier", {"0"}), CommandOutcome::Failed);
    // Each of the three refusals adds one message.
    EXPECT_EQ(t.op.messages().size(), said + 3);
    EXPECT_EQ(session.lineHeight(), IsotopeLineHeight::Full);
    EXPECT_EQ(session.selectedNuclide(), "Cs-137");
    // The multiplier is still 1 after the refused 0.
    EXPECT_EQ(session.multiplier(), 1);
    EXPECT_EQ(commands.run("IsotopeLineMultiplier", {"4"}), CommandOutcome::Done);
    EXPECT_EQ(session.multiplier(), 4);

    ASSERT_EQ(commands.run("IsotopeLines", {"off"}), CommandOutcome::Done);
    // Switching the lines off empties the chart layer again.
    EXPECT_TRUE(layers.isotopeLines().empty());
}

}  // namespace
}  // namespace mca
