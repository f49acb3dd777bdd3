// Setting the fine gain directly: the bytes sent, the acquisition stopped around them, where the
// position is kept, the pending edit, and a port that has gone.
#include "device/instrument/fine_tune_gain_control.h"

#include "calibration/detector_databases.h"
#include "device/engine/acquisition_engine.h"
#include "support/test_workstation.h"

#include <gtest/gtest.h>

namespace mca {
namespace {

class FineTuneGainControlTest : public ::testing::Test {
protected:
    // Plugs a recording port in as number 1 and opens it at 115200 as session 1, marked open;
    // session 2 stays unopened, which the link test relies on.
    FineTuneGainControlTest() {
        w.state.hardwareTarget = kScreenDecides;
        port = t.ports.add(1);
        w.session(1).port = t.ports.open(1, 115200);
        w.session(1).open = true;
    }

    testing::TestWorkstation t;
    Workstation& w = *t;
    AcquisitionEngine engine{w};
    DetectorDatabases databases;
    DirectFineGainControl control{engine, databases};
    std::shared_ptr<testing::PortRecord> port;
};

TEST_F(FineTuneGainControlTest, SendsThePositionAndKeepsItInTheSessionAndTheDetectorRecord) {
    // A pending edit of 140 is shown first, so each set in the loop is seen to clear it.
    control.showPendingFineGain(w, 1, 140);
    struct Case {
        int asked;
        int sent;
    };
    // Positions outside 0..255 are clamped before sending: 300 goes out as the byte 255 and -4 as
    // 0, each after the letter F, and the clamped value is what the session and detector record
    // keep.
    for (const Case& c : {Case{128, 128}, Case{300, 255}, Case{-4, 0}}) {
        port->written.clear();
        EXPECT_TRUE(control.setFineGain(w, 1, c.asked));
        EXPECT_EQ(port->written, std::string("F") + static_cast<char>(c.sent)) << c.asked;
        EXPECT_EQ(w.session(1).settings.fineGain, c.sent);
        EXPECT_EQ(SelectedRecord(databases, 1)[field::kFineGain], std::to_string(c.sent));
        EXPECT_FALSE(control.pendingFineGain(1));
    }
}

TEST_F(FineTuneGainControlTest, ARunningAcquisitionStopsForTheCommandAndGoesOn) {
    ASSERT_TRUE(engine.startAcquisition());
    w.session(1).spectrum.counts[10] = 7;
    port->written.clear();
    EXPECT_TRUE(control.setFineGain(w, 1, 126));
    // The F command is expected between R and G, and the acquisition is still running with count 7
    // in channel 10 intact, so the spectrum is not cleared around the command.
    EXPECT_EQ(port->written, std::string("RF") + static_cast<char>(126) + "G");
    EXPECT_TRUE(w.state.acquiring);
    EXPECT_EQ(w.session(1).spectrum.counts[10], 7);
}

TEST_F(FineTuneGainControlTest, APendingEditWaitsForSet) {
    control.showPendingFineGain(w, 1, 126);
    EXPECT_EQ(control.pendingFineGain(1), 126);
    EXPECT_TRUE(port->written.empty());
    // Showing a pending edit sends nothing and leaves the session at its untouched value of 127.
    EXPECT_EQ(w.session(1).settings.fineGain, 127);
}

TEST_F(FineTuneGainControlTest, WithoutAWorkingLinkNothingChanges) {
    // Session 2 has no open port, so the set fails and its fine gain keeps 127.
    EXPECT_FALSE(control.setFineGain(w, 2, 100));   // never opened
    EXPECT_EQ(w.session(2).settings.fineGain, 127);

    // A failing port also makes the set return false; nothing reaches the session or the detector
    // record, and the operator gets exactly one message.
    port->failing = true;
    EXPECT_FALSE(control.setFineGain(w, 1, 100));
    EXPECT_EQ(w.session(1).settings.fineGain, 127);
    EXPECT_TRUE(SelectedRecord(databases, 1)[field::kFineGain].empty());
    EXPECT_EQ(t.op.messages().size(), 1u);
}

}  // namespace
}  // namespace mca
