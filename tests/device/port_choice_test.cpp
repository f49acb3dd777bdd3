// The COM-port dialog, the port-information texts and the hardware panel's choice between the two
// instruments.
#include "device/instrument/discovery_panel_choice.h"
#include "device/engine/acquisition_engine.h"
#include "device/instrument/hardware_control.h"
#include "device/instrument/hv_ramp.h"
#include "calibration/detector_databases.h"
#include "device/instrument/port_choice.h"
#include "device/instrument/port_choice_info.h"

#include "core/settings_store.h"
#include "support/test_workstation.h"

#include <gtest/gtest.h>

namespace mca {
namespace {

// Uses each case's own name as the test suffix; gtest accepts only letters, digits and underscores
// there, so case names must keep to those.
template <typename Case>
std::string caseName(const ::testing::TestParamInfo<Case>& info) {
    return info.param.name;
}

// The scripted operator, keeping what the text entry offered beforehand.
class PreselectingOperator : public testing::ScriptedOperator {
public:
    // Records what the dialog offered and asked before giving the scripted answer, so tests can
    // check the preselected text and the listed ports.
    std::optional<std::string> inputText(const std::string& title, const std::string& prompt,
                                         const std::string& initial) override {
        offered = initial;
        lastPrompt = prompt;
        return ScriptedOperator::inputText(title, prompt, initial);
    }
    std::string offered;
    std::string lastPrompt;
};

// Messages and dialogs go to op, not t.op; op is declared before w because w keeps a reference to
// it.
class PortChoiceTest : public ::testing::Test {
protected:
    testing::TestWorkstation t;
    PreselectingOperator op;
    Workstation w{Platform{t.clock, t.clock, t.clock, op, t.desktop, t.ports}, "VORA-II MCA", t.app()};
};

// One row per settings key: the port purpose and hardware target decide which key is read and
// written, stored is written first when not empty, and offered is the text the dialog must
// propose.
struct PreselectCase {
    const char* name;
    PortPurpose purpose;
    int hardwareTarget;
    const char* key;
    const char* stored;    // "" when the key is not in the file
    const char* offered;
};

class PortChoicePreselect : public PortChoiceTest, public ::testing::WithParamInterface<PreselectCase> {};

TEST_P(PortChoicePreselect, OffersTheLastChoiceAndStoresTheNewOne) {
    const PreselectCase& c = GetParam();
    w.state.hardwareTarget = c.hardwareTarget;
    // The first character tells an empty stored value apart, so such cases leave the key absent.
    if (*c.stored) writeSetting(w, c.key, c.stored);
    // The operator answers COM12, which must come back as the number and be written under the
    // case's key.
    op.textInputs = {std::string("COM12")};
    EXPECT_EQ(choosePort(w, c.purpose), 12);
    EXPECT_EQ(op.offered, c.offered);
    EXPECT_EQ(readSetting(w, c.key, ""), "COM12");
}

// Met-station choices share one key whatever the target; instrument 1 and 2 have their own keys
// with COM3 as the default, and kScreenDecides reads the second instrument's key.
INSTANTIATE_TEST_SUITE_P(
    PortChoice, PortChoicePreselect,
    ::testing::Values(
        PreselectCase{"MetStationDefault", PortPurpose::MetStation, 1, "LastMetStationPortNum", "", "COM1"},
        PreselectCase{"MetStationStored", PortPurpose::MetStation, 2, "LastMetStationPortNum", "COM6", "COM6"},
        PreselectCase{"FirstDefault", PortPurpose::Instrument, 1, "LastExplicitPortNum", "", "COM3"},
        PreselectCase{"FirstStored", PortPurpose::Instrument, 1, "LastExplicitPortNum", "COM5", "COM5"},
        PreselectCase{"SecondDefault", PortPurpose::Instrument, 2, "LastExplicitPortNum2", "", "COM3"},
        PreselectCase{"SecondStored", PortPurpose::Instrument, 2, "LastExplicitPortNum2", "COM8", "COM8"},
        PreselectCase{"ScreenDecidesIsNotTheFirst", PortPurpose::Instrument, kScreenDecides,
                      "LastExplicitPortNum2", "COM8", "COM8"}),
    caseName<PreselectCase>);

// The typed " com7 " is trimmed and upper-cased, and lands both in the live settings and in the
// stored file.
TEST_F(PortChoiceTest, TheMetStationChoiceIsKeptForTheCloseToo) {
    op.textInputs = {std::string(" com7 ")};
    EXPECT_EQ(choosePort(w, PortPurpose::MetStation), 7);
    EXPECT_EQ(w.settings.lastMetStationPort, "COM7");
    EXPECT_EQ(readSetting(w, "LastMetStationPortNum", ""), "COM7");
}

// The prompt lists each present port as "COMn", two blanks, its device and a newline; cancelling
// keeps the test to the listing alone.
TEST_F(PortChoiceTest, ListsThePortsPresent) {
    t.ports.add(3);
    t.ports.add(12);
    op.textInputs = {std::nullopt};
    choosePort(w, PortPurpose::Instrument);
    EXPECT_NE(op.lastPrompt.find("COM3  /dev/test3\n"), std::string::npos) << op.lastPrompt;
    EXPECT_NE(op.lastPrompt.find("COM12  /dev/test12\n"), std::string::npos) << op.lastPrompt;
    EXPECT_EQ(op.transcript()[0].title, "Select COM Port");
}

// Cancelling leaves the earlier stored choice and shows no message.
TEST_F(PortChoiceTest, CancelChoosesNothingAndStoresNothing) {
    writeSetting(w, "LastExplicitPortNum", "COM5");
    op.textInputs = {std::nullopt};
    EXPECT_EQ(choosePort(w, PortPurpose::Instrument), std::nullopt);
    EXPECT_EQ(readSetting(w, "LastExplicitPortNum", ""), "COM5");
    EXPECT_TRUE(op.messages().empty());
}

// Reading with the default "none" proves no key was written at all.
TEST_F(PortChoiceTest, ANameThatIsNoPortIsReportedAndChoosesNothing) {
    op.textInputs = {std::string("ttyUSB0")};
    EXPECT_EQ(choosePort(w, PortPurpose::Instrument), std::nullopt);
    EXPECT_EQ(op.messages(), std::vector<std::string>{"\"ttyUSB0\" is not the name of a COM port, such as COM3."});
    EXPECT_EQ(readSetting(w, "LastExplicitPortNum", "none"), "none");
}

struct NameCase {
    const char* name;
    const char* text;
    std::optional<int> number;
};

class PortChoiceName : public ::testing::TestWithParam<NameCase> {};

// Letter case of the prefix does not matter; zero, signs, letters and an eleven-digit number are
// refused, while 399 is accepted.
TEST_P(PortChoiceName, TakesTheNumberAfterTheFirstThreeCharacters) {
    EXPECT_EQ(comNumberOfName(GetParam().text), GetParam().number);
}

INSTANTIATE_TEST_SUITE_P(PortChoice, PortChoiceName,
                         ::testing::Values(NameCase{"Com12", "COM12", 12}, NameCase{"Com1", "COM1", 1},
                                           NameCase{"Com399", "COM399", 399}, NameCase{"LowerCase", "com4", 4},
                                           NameCase{"NoNumber", "COM", std::nullopt},
                                           NameCase{"Zero", "COM0", std::nullopt},
                                           NameCase{"Letters", "COMx", std::nullopt},
                                           NameCase{"Negative", "COM-2", std::nullopt},
                                           NameCase{"TooLong", "COM12345678901", std::nullopt},
                                           NameCase{"Empty", "", std::nullopt}),
                         caseName<NameCase>);

struct InfoCase {
    const char* name;
    const char* title;
    PortInfoSubject subject;
    bool offline;
    bool open;
    const char* text;
};

class PortChoiceInfo : public PortChoiceTest, public ::testing::WithParamInterface<InfoCase> {};

TEST_P(PortChoiceInfo, SaysWhichPortTheInstrumentUses) {
    const InfoCase& c = GetParam();
    // The title must name a known edition, because the optional is dereferenced unchecked.
    w.state.edition = *editionFromTitle(c.title);
    w.state.offline = c.offline;
    // The first subject reads session 1 and the second reads session 2.
    const int n = c.subject == PortInfoSubject::First ? 1 : 2;
    w.session(n).open = c.open;
    w.session(n).serialNumber = "212345";
    w.session(n).comNumber = 4;
    showPortInfo(w, c.subject);
    EXPECT_EQ(op.messages(), std::vector<std::string>{c.text});
}

// The first instrument's text follows the offline flag, the second's follows whether its session
// is open; the name comes from the edition, so TREL reads "Model 415".
INSTANTIATE_TEST_SUITE_P(
    PortChoice, PortChoiceInfo,
    ::testing::Values(
        InfoCase{"FirstOffline", "VORA-II MCA", PortInfoSubject::First, true, false, "VORA-II is currently Offline"},
        InfoCase{"FirstOnline", "VORA-II MCA", PortInfoSubject::First, false, true,
                 "VORA-II #212345 is currently using COM 4"},
        InfoCase{"SecondNotOpen", "VORA-II MCA", PortInfoSubject::Second, false, false,
                 "2nd VORA-II is currently Offline"},
        InfoCase{"SecondOpen", "VORA-II MCA", PortInfoSubject::Second, false, true,
                 "2nd VORA-II #212345 is currently using COM 4"},
        InfoCase{"TrelOffline", "TREL MCA", PortInfoSubject::First, true, false, "Model 415 is currently Offline"},
        InfoCase{"OskaSecondOpen", "OSKA MCA", PortInfoSubject::Second, false, true,
                 "2nd OSKA #212345 is currently using COM 4"}),
    caseName<InfoCase>);

// Session 2 gets values distinct from session 1's defaults, with an HV unit of 1500 above its
// not-to-exceed voltage of 1100, so loading it shows both which instrument was loaded and which
// limit wins.
class PortChoicePanel : public PortChoiceTest {
protected:
    PortChoicePanel() {
        InstrumentSession& second = w.session(2);
        second.settings.highVoltage = 910;
        second.settings.notToExceedVoltage = 1100;
        second.settings.coarseGainIndex = 4;
        second.settings.fineGain = 200;
        second.settings.shapingIndex = 6;
        second.settings.threshold = 35;
        second.settings.inputIndex = 2;
        second.hvFullScale = 1500;
    }
    AcquisitionEngine engine{w};
    DetectorDatabases databases;
    HvRamp ramp{t.clock, t.clock};
    HardwareControl control{w, engine, databases, ramp};
    HardwarePanelAccess access;
};

TEST_F(PortChoicePanel, ChoosingAnInstrumentLoadsItsSettingsWithTheSetButtonsOff) {
    // An unsent edit is made first, so reading threshold 35 afterwards shows that choosing an
    // instrument replaces it.
    control.panel().editThreshold(40);
    chooseHardwarePanelInstrument(w, control, 2);
    const HardwarePanel& panel = control.panel();
    EXPECT_EQ(panel.instrument(), 2);
    EXPECT_EQ(w.state.view.hardwarePanelInstrument, 2);
    EXPECT_EQ(panel.values().highVoltage, 910);
    EXPECT_EQ(panel.values().coarseGainIndex, 4);
    EXPECT_EQ(panel.values().fineGain, 200);
    EXPECT_EQ(panel.values().threshold, 35);
    EXPECT_EQ(panel.hvLimit(), 1100);   // the NTE voltage, below the HV unit of 1500
    EXPECT_FALSE(panel.firstPending());
    // Only instruments 1 and 2 exist; asking for 3 throws.
    EXPECT_THROW(chooseHardwarePanelInstrument(w, control, 3), std::out_of_range);
}

TEST_F(PortChoicePanel, CombinedSwitchesEditingOffAndAViewOfOneInstrumentChoosesIt) {
    chooseHardwarePanelInstrument(w, control, 1);
    // The combined view turns editing off, since no single instrument is shown.
    selectTwoInstrumentView(w, control, access, TwoInstrumentView::Combined);
    EXPECT_EQ(w.state.view.twoInstrumentView, TwoInstrumentView::Combined);
    EXPECT_FALSE(access.controlsEnabled());

    // Picking a one-instrument view turns controls back on and loads that instrument into the
    // panel.
    selectTwoInstrumentView(w, control, access, TwoInstrumentView::Mca2);
    EXPECT_TRUE(access.controlsEnabled());
    EXPECT_EQ(control.panel().instrument(), 2);
    EXPECT_EQ(control.panel().values().highVoltage, 910);
}

TEST_F(PortChoicePanel, AllowEditSwitchesEveryControlTogether) {
    // The edit permission and the view are both needed; flipping the permission alone switches the
    // controls back on.
    access.editAllowed = false;
    selectTwoInstrumentView(w, control, access, TwoInstrumentView::Mca1);
    EXPECT_FALSE(access.controlsEnabled());
    access.editAllowed = true;
    EXPECT_TRUE(access.controlsEnabled());
}

}  // namespace
}  // namespace mca
