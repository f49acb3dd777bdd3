// The port table: explicit entries, MCA_PORTS parsing, and numbering of the devices found.
#include "device/link/port_table.h"

#include "support/test_workstation.h"

#include <gtest/gtest.h>

#include <fstream>

namespace mca {
namespace {

namespace fs = std::filesystem;

// A fake /dev and /sys: plain files stand in for the device nodes.
class FakeMachine {
public:
    // Builds a throwaway dev and sys tree in which plain files, links and UART type files decide
    // what the table finds.
    FakeMachine() {
        // The folder path is resolved so device paths built here match those reached through the
        // by-id links.
        m_root = fs::canonical(m_folder.path());
        fs::create_directories(dev() / "serial" / "by-id");
        // ttyUSBx, ttyprintk, tty0 and console are created but never appear in the expected
        // tables, so the scan skips such names.
        for (const char* name : {"ttyUSB0", "ttyUSB1", "ttyUSB2", "ttyUSB10", "ttyACM0", "ttyS0", "ttyS1", "ttyS2",
                                 "ttyS10", "ttyUSBx", "ttyprintk", "tty0", "console"})
            std::ofstream(dev() / name) << "";
        // The relative target climbs from serial/by-id back to dev, where ttyUSB1 lives.
        fs::create_symlink("../../ttyUSB1", dev() / "serial" / "by-id" / "usb-Maker_Cable-if00-port0");
        // This link points at a device that does not exist, and it is never listed.
        fs::create_symlink("../../ttyUSB7", dev() / "serial" / "by-id" / "usb-Unplugged-if00-port0");
        // ttyS2 and ttyS10 get no type file yet are listed, so only a type of 0 drops a ttyS
        // device.
        uartType("ttyS0", "4");
        uartType("ttyS1", "0");  // registered by the driver, no UART behind it
    }

    fs::path dev() const { return m_root / "dev"; }
    std::string device(const char* name) const { return (dev() / name).string(); }
    PortScanRoots roots() const { return {dev(), m_root / "sys"}; }

private:
    // Writes sys/class/tty/<name>/type with a trailing newline.
    void uartType(const char* name, const char* type) const {
        const fs::path folder = m_root / "sys" / "class" / "tty" / name;
        fs::create_directories(folder);
        std::ofstream(folder / "type") << type << "\n";
    }

    testing::TempFolder m_folder;
    fs::path m_root;
};

// Equality is defaulted so whole tables compare with EXPECT_EQ, and the printer below shows rows
// readably on failure.
struct Row {
    int comNumber;
    std::string device;
    std::string description;
    bool operator==(const Row&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Row& row) {
    return out << "COM" << row.comNumber << " " << row.device << " '" << row.description << "'";
}

// Flattens the listing into rows so the fields compared are only number, device and description.
std::vector<Row> rows(const PortTable& table) {
    std::vector<Row> result;
    for (const PortListing& p : table.listing()) result.push_back({p.comNumber, p.device, p.description});
    return result;
}

// Without settings or variable, the by-id device takes COM1, then the remaining devices go by
// family and by the number in their names.
TEST(PortTable, FoundDevicesAreNumberedFromCom1InStableOrder) {
    const FakeMachine machine;
    const PortTable table({}, "", machine.roots());
    const std::vector<Row> expected = {
        {1, machine.device("ttyUSB1"), "usb-Maker_Cable-if00-port0"},  // by-id first, then not again
        {2, machine.device("ttyUSB0"), ""},
        {3, machine.device("ttyUSB2"), ""},
        {4, machine.device("ttyUSB10"), ""},  // numbers in names compare by value
        {5, machine.device("ttyACM0"), ""},
        {6, machine.device("ttyS0"), ""},     // ttyS1 has no UART
        {7, machine.device("ttyS2"), ""},
        {8, machine.device("ttyS10"), ""},
    };
    EXPECT_EQ(rows(table), expected);
    EXPECT_EQ(table.deviceFor(4), machine.device("ttyUSB10"));
    // With eight devices found, COM9 has none, and COM0 is never a port.
    EXPECT_EQ(table.deviceFor(9), std::nullopt);
    EXPECT_EQ(table.deviceFor(0), std::nullopt);
}

TEST(PortTable, ExplicitEntriesKeepTheirNumbersAndFoundDevicesFillTheGaps) {
    const FakeMachine machine;
    // The settings use CRLF line endings, a lower-case key, and a quoted device path that must
    // come out unquoted.
    const IniFile settings =
        IniFile::parse("[ports]\r\ncom2=/dev/special\r\nCOM4=\"" + machine.device("ttyUSB0") + "\"\r\n");
    // COM2 is named both here and in the settings; the settings entry is the one kept.
    const PortTable table(settings, "COM1=/dev/pts/4,COM2=/dev/loses", machine.roots());
    // Found devices fill the free numbers: ttyUSB1 takes COM3, COM4 is already explicit, so
    // ttyUSB2 starts again at COM5.
    const std::vector<Row> expected = {
        {1, "/dev/pts/4", "configured"},
        {2, "/dev/special", "configured"},  // the settings win over MCA_PORTS
        {3, machine.device("ttyUSB1"), "usb-Maker_Cable-if00-port0"},
        {4, machine.device("ttyUSB0"), "configured"},  // named explicitly, so not numbered again
        {5, machine.device("ttyUSB2"), ""},
        {6, machine.device("ttyUSB10"), ""},
        {7, machine.device("ttyACM0"), ""},
        {8, machine.device("ttyS0"), ""},
        {9, machine.device("ttyS2"), ""},
        {10, machine.device("ttyS10"), ""},
    };
    EXPECT_EQ(rows(table), expected);
}

TEST(PortTable, AnExplicitByIdLinkAndItsTargetAreOneDevice) {
    const FakeMachine machine;
    const std::string link = (machine.dev() / "serial" / "by-id" / "usb-Maker_Cable-if00-port0").string();
    // Naming the link explicitly keeps ttyUSB1 out of the found devices, so the seven left fill
    // COM1 to COM7 and the link is last at COM9.
    const PortTable table({}, "COM9=" + link, machine.roots());
    const std::vector<Row> listed = rows(table);
    EXPECT_EQ(listed.back(), (Row{9, link, "configured"}));
    for (const Row& row : listed) EXPECT_NE(row.device, machine.device("ttyUSB1")) << row;
}

TEST(PortTable, SettingsEntriesNeedAnAbsoluteDevice) {
    const testing::TempFolder empty;
    // Relative and empty devices, COM257, an LPT key and the other section's key are all dropped;
    // the lower-case section name earlier and "Ports" here both work.
    const IniFile settings = IniFile::parse(
        "[Ports]\r\nCOM1=ttyUSB0\r\nCOM2=\r\nCOM3=/dev/ttyACM0\r\nCOM256=/dev/last\r\nCOM257=/dev/beyond\r\n"
        "LPT1=/dev/lp0\r\n[Other]\r\nCOM5=/dev/elsewhere\r\n");
    // Both roots point at an empty folder, so nothing is found and only configured entries remain.
    const PortTable table(settings, "", {empty.path(), empty.path()});
    const std::vector<Row> expected = {{3, "/dev/ttyACM0", "configured"}, {256, "/dev/last", "configured"}};
    EXPECT_EQ(rows(table), expected);
}

struct VariableCase {
    const char* name;
    const char* value;
    std::vector<Row> expected;
};

class PortsVariable : public ::testing::TestWithParam<VariableCase> {};

TEST_P(PortsVariable, Parses) {
    const testing::TempFolder empty;
    EXPECT_EQ(rows(PortTable({}, GetParam().value, {empty.path(), empty.path()})), GetParam().expected);
}

const char* kConfigured = "configured";

// Items split on commas with blanks and tabs trimmed, sort by COM number, keep the first entry for
// a number, and need a plain decimal number from 1 to 256 and an absolute device; a bad item is
// dropped alone.
INSTANTIATE_TEST_SUITE_P(
    PortTable, PortsVariable,
    ::testing::Values(
        VariableCase{"Empty", "", {}},
        VariableCase{"One", "COM3=/dev/pts/4", {{3, "/dev/pts/4", kConfigured}}},
        VariableCase{"TwoInCOMOrder", "COM5=/dev/ttyACM0,COM3=/dev/pts/4",
                     {{3, "/dev/pts/4", kConfigured}, {5, "/dev/ttyACM0", kConfigured}}},
        VariableCase{"BlanksAroundParts", " COM3 = /dev/pts/4 ,\tCOM5=/dev/ttyACM0 ",
                     {{3, "/dev/pts/4", kConfigured}, {5, "/dev/ttyACM0", kConfigured}}},
        VariableCase{"AnyLetterCase", "com7=/dev/x,Com8=/dev/y",
                     {{7, "/dev/x", kConfigured}, {8, "/dev/y", kConfigured}}},
        VariableCase{"EmptyItemsIgnored", ",,COM1=/dev/a,,", {{1, "/dev/a", kConfigured}}},
        VariableCase{"FirstOfTwoForOneNumberWins", "COM3=/dev/a,COM3=/dev/b", {{3, "/dev/a", kConfigured}}},
        VariableCase{"HighestNumber", "COM256=/dev/a", {{256, "/dev/a", kConfigured}}},
        VariableCase{"NoEquals", "COM1/dev/a", {}},
        VariableCase{"NotCom", "LPT1=/dev/a", {}},
        VariableCase{"NoNumber", "COM=/dev/a", {}},
        VariableCase{"Zero", "COM0=/dev/a", {}},
        VariableCase{"BeyondTheHighest", "COM257=/dev/a", {}},
        VariableCase{"Signed", "COM+3=/dev/a,COM-3=/dev/b", {}},
        VariableCase{"LeadingZero", "COM03=/dev/a", {}},
        VariableCase{"TrailingLetters", "COM3a=/dev/a", {}},
        VariableCase{"NumberTooLongForInt", "COM99999999999=/dev/a", {}},
        VariableCase{"EmptyDevice", "COM3=", {}},
        VariableCase{"RelativeDevice", "COM3=ttyUSB0", {}},
        VariableCase{"MalformedLeavesNeighboursAlone", "junk,COM2=/dev/b,COM3=rel,=,COM4=/dev/d",
                     {{2, "/dev/b", kConfigured}, {4, "/dev/d", kConfigured}}}),
    [](const ::testing::TestParamInfo<VariableCase>& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace mca
