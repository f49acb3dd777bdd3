// The close sequence: questions, what is saved, and the commands that leave the instruments safe.
#include "core/shutdown.h"

#include "core/ini_file.h"
#include "support/recording_steps.h"
#include "support/test_workstation.h"

#include <gtest/gtest.h>

namespace mca {
namespace {

using testing::RecordingSteps;
using testing::TestWorkstation;
using Strings = std::vector<std::string>;

// t is declared first, so it is built before w binds to *t and before steps takes w's address;
// reordering these members would leave w bound to an unbuilt object.
class ShutdownTest : public ::testing::Test {
protected:
    ShutdownTest() {
        // editionFromTitle returns an optional, and this title must be known for the dereference
        // to be valid.
        w.state.edition = *editionFromTitle("TREL MCA");
        w.state.hardwareTarget = kScreenDecides;
    }

    // The port is registered under number n + 10 before it is opened at 115200. The returned
    // record lets a test read what was written or make the port fail.
    std::shared_ptr<testing::PortRecord> openInstrument(int n) {
        auto record = t.ports.add(n + 10);
        w.session(n).port = t.ports.open(n + 10, 115200);
        w.session(n).open = true;
        return record;
    }

    // The settings count as saved once mca.ini exists in the application folder.
    bool settingsWritten() const { return std::filesystem::exists(t.app() / "mca.ini"); }

    TestWorkstation t;
    Workstation& w = *t;
    RecordingSteps steps{&w};
};

TEST_F(ShutdownTest, OfflineClosesWithoutAskingButOffersToSaveWork) {
    w.state.offline = true;
    w.state.spectrumUnsaved = true;
    t.op.answers = {Answer::Yes};
    // The subscriber records its own call, so the list shows that the offer to save other work
    // comes right after the spectrum is saved.
    steps.offerToSaveWork.subscribe("other work", [this] { steps.calls.push_back("offerToSaveWork"); });
    EXPECT_TRUE(closeWorkstation(w, steps));
    EXPECT_EQ(t.op.questions(), (Strings{"Current spectrum has not been saved.  Save now?"}));
    EXPECT_EQ(steps.calls, (Strings{"saveSpectrumAs", "offerToSaveWork", "writeBackWorkingHighVoltage", "saveDetectorTable 1",
                                    "saveDetectorTable 2", "saveDetectorTable 3", "saveDetectorTable 4"}));
    EXPECT_TRUE(settingsWritten());
    // No instrument is open, so the close makes no pauses.
    EXPECT_TRUE(t.clock.pauses().empty());
}

TEST_F(ShutdownTest, NoAtTheConfirmationCancelsAndSavesNothing) {
    openInstrument(1);
    t.op.answers = {Answer::No};
    // false means the close was cancelled; nothing is run, no settings file is written and
    // instrument 1 stays open.
    EXPECT_FALSE(closeWorkstation(w, steps));
    EXPECT_EQ(t.op.questions(), Strings{"Are you sure you want to close TREL?"});
    EXPECT_TRUE(steps.calls.empty());
    EXPECT_FALSE(settingsWritten());
    EXPECT_TRUE(w.session(1).open);
}

TEST_F(ShutdownTest, OnlineCloseStopsSavesAndLeavesEveryInstrumentSafe) {
    auto first = openInstrument(1);
    auto second = openInstrument(2);
    w.state.acquiring = true;
    t.op.answers = {Answer::Yes};
    EXPECT_TRUE(closeWorkstation(w, steps));
    // The acquisition is stopped before anything is saved. Each open instrument's high voltage
    // goes to 0, and the devices are closed last.
    EXPECT_EQ(steps.calls,
              (Strings{"stopAcquisition", "writeBackWorkingHighVoltage", "saveDetectorTable 1", "saveDetectorTable 2",
                       "saveDetectorTable 3", "saveDetectorTable 4", "setHighVoltage 1 0", "setHighVoltage 2 0",
                       "closeDevices"}));
    // The two instruments are sent different texts, and the pauses are pinned in their order.
    EXPECT_EQ(first->written, "Rdvzw");
    EXPECT_EQ(second->written, "Rdv");
    EXPECT_EQ(t.clock.pauses(), (std::vector<int>{150, 250, 250, 150, 150, 150, 200}));
    EXPECT_TRUE(settingsWritten());
    EXPECT_FALSE(w.session(1).open);
    EXPECT_FALSE(w.session(1).port);
}

TEST_F(ShutdownTest, NetworkModeNeverAsksAndLeavesTheAlarmOutputsAlone) {
    auto first = openInstrument(1);
    w.state.networkMode = true;
    w.state.spectrumUnsaved = true;
    w.state.acquiring = true;
    EXPECT_TRUE(closeWorkstation(w, steps));
    // The transcript, not only the questions, is empty: network mode shows nothing, even with an
    // unsaved spectrum.
    EXPECT_TRUE(t.op.transcript().empty());
    // The first instrument gets the same text that the second one gets in the online close.
    EXPECT_EQ(first->written, "Rdv");
    EXPECT_EQ(steps.calls.front(), "stopAcquisition");
}

TEST_F(ShutdownTest, APortThatFailsDoesNotStopTheOthersOrTheClose) {
    auto first = openInstrument(1);
    auto second = openInstrument(2);
    // The first port fails, yet the second still gets its full text, the settings are written and
    // the close returns true.
    first->failing = true;
    t.op.answers = {Answer::Yes};
    EXPECT_TRUE(closeWorkstation(w, steps));
    EXPECT_EQ(second->written, "Rdv");
    EXPECT_TRUE(settingsWritten());
}

TEST_F(ShutdownTest, ASettingsFileThatCannotBeWrittenIsReportedAndTheCloseGoesOn) {
    w.state.offline = true;
    // A folder named mca.ini blocks the file from being written; the single message must name it,
    // and the close still returns true.
    std::filesystem::create_directories(t.app() / "mca.ini");
    EXPECT_TRUE(closeWorkstation(w, steps));
    ASSERT_EQ(t.op.messages().size(), 1u);
    EXPECT_NE(t.op.messages()[0].find("mca.ini"), std::string::npos);
}

}  // namespace
}  // namespace mca
