// The serial devices present, from /dev and sysfs.
#include "device/link/port_scan.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <set>

namespace mca {

namespace fs = std::filesystem;

namespace {

// Only these three name families are scanned in /dev, in this order, after the by-id links.
constexpr const char* kNumberedPatterns[] = {"ttyUSB", "ttyACM", "ttyS"};

// Cast to unsigned char because std::isdigit is undefined for negative char values.
bool isDigit(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// Runs of digits compare by value, everything else by character.
bool naturalLess(const std::string& a, const std::string& b) {
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size()) {
        if (isDigit(a[i]) && isDigit(b[j])) {
            std::size_t iEnd = i;
            std::size_t jEnd = j;
            while (iEnd < a.size() && isDigit(a[iEnd])) ++iEnd;
            while (jEnd < b.size() && isDigit(b[jEnd])) ++jEnd;
            while (i + 1 < iEnd && a[i] == '0') ++i;
            while (j + 1 < jEnd && b[j] == '0') ++j;
            // Leading zeros are skipped except for a run's last digit, so "007" compares as "7"
            // and "0" stays "0". Then a longer run is the larger number, and runs of equal length
            // compare digit by digit. Example: ttyUSB9 sorts before ttyUSB10 because its run
            // length is 1 against 2.
            if (iEnd - i != jEnd - j) return iEnd - i < jEnd - j;
            const int order = a.compare(i, iEnd - i, b, j, jEnd - j);
            if (order != 0) return order < 0;
            i = iEnd;
            j = jEnd;
        } else {
            if (a[i] != b[j]) return a[i] < b[j];
            ++i;
            ++j;
        }
    }
    // When one name runs out first, the one with less left over sorts first. Equal remainders give
    // false, as a strict ordering needs.
    return a.size() - i < b.size() - j;
}

// The names in `folder` accepted by `keep`, in natural order; an unreadable folder has none.
template <typename Keep>
std::vector<std::string> namesIn(const fs::path& folder, Keep keep) {
    std::vector<std::string> names;
    std::error_code ec;
    // A failed open or increment sets ec and ends the loop, keeping the names read so far.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (keep(name)) names.push_back(std::move(name));
    }
    std::sort(names.begin(), names.end(), naturalLess);
    return names;
}

bool isNumbered(const std::string& name, const std::string& prefix) {
    // At least one character must follow the prefix and all of them must be digits, so "ttyS"
    // alone and "ttyS1a" are both rejected.
    return name.size() > prefix.size() && name.compare(0, prefix.size(), prefix) == 0 &&
           std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(), isDigit);
}

// The 8250 driver registers ttyS0..ttyS31 whether or not a UART answers; "type" 0 is PORT_UNKNOWN.
bool isPhantomUart(const PortScanRoots& roots, const std::string& name) {
    std::ifstream typeFile(roots.sysfs / "class" / "tty" / name / "type");
    int type = -1;
    // A missing or unreadable type file leaves the read failed, so the device is kept rather than
    // dropped as a phantom.
    return typeFile >> type && type == 0;
}

}  // namespace

std::string canonicalDevice(const fs::path& device) {
    std::error_code ec;
    const fs::path canonical = fs::canonical(device, ec);
    // When the device cannot be resolved, the lexically normalised path is returned instead.
    return ec ? device.lexically_normal().string() : canonical.string();
}

std::vector<FoundPort> scanSerialDevices(const PortScanRoots& roots) {
    std::vector<FoundPort> found;
    std::set<std::string> seen;
    // Resolving to the canonical path lets a by-id link and the device it points to count once.
    // Entries whose path does not resolve are dropped.
    const auto add = [&](const fs::path& path, const std::string& description) {
        std::error_code ec;
        const fs::path canonical = fs::canonical(path, ec);
        if (ec) return;
        // The first sighting wins, so a by-id entry keeps its descriptive name and the later plain
        // /dev entry for the same device is skipped.
        if (seen.insert(canonical.string()).second) found.push_back({canonical.string(), description});
    };

    const fs::path byId = roots.devices / "serial" / "by-id";
    // By-id links are added first so their file names become the descriptions.
    for (const std::string& name : namesIn(byId, [](const std::string&) { return true; })) add(byId / name, name);

    // Copying each pattern into a std::string makes prefix == "ttyS" compare contents rather than
    // pointers.
    for (const std::string prefix : kNumberedPatterns) {
        const auto keep = [&](const std::string& name) {
            return isNumbered(name, prefix) && !(prefix == "ttyS" && isPhantomUart(roots, name));
        };
        // Plain /dev devices get an empty description.
        for (const std::string& name : namesIn(roots.devices, keep)) add(roots.devices / name, "");
    }
    return found;
}

}  // namespace mca
