// Start and close steps for tests: every step is subscribed or answered by a recorder that notes
// the call by name, in order, and a few can be told what to answer.
#pragma once

#include "core/start_close_steps.h"
#include "core/workstation.h"

#include <functional>
#include <string>
#include <vector>

namespace mca::testing {

class RecordingSteps : public StartCloseSteps {
public:
    std::vector<std::string> calls;
    bool instrumentFound = true;
    bool identityRead = true;
    bool detectorChosen = true;
    // When set, these answer findInstrument and readIdentity instead of the flags above.
    std::function<bool()> findAnswer;
    std::function<bool()> identityAnswer;
    // Runs inside readIdentity, so a test can give MCA 1 its serial number, alias and port.
    std::function<void()> onReadIdentity;
    // `workstation`, when given, has its acquiring flag set by Start and Stop.
    explicit RecordingSteps(Workstation* workstation = nullptr) : m_workstation(workstation) {
        const std::string me = "test";
        loadLibrary.subscribe(me, [this](const std::filesystem::path& f) { note("loadLibrary " + f.filename().string()); });
        spectraEmptied.subscribe(me, [this] { note("spectraEmptied"); });
        findInstrument.answer(me, [this] { return note("findInstrument"), findAnswer ? findAnswer() : instrumentFound; });
        readIdentity.answer(me, [this] {
            note("readIdentity");
            if (onReadIdentity) onReadIdentity();
            return identityAnswer ? identityAnswer() : identityRead;
        });
        loadDetectorTable.subscribe(me, [this](int n) { note("loadDetectorTable " + std::to_string(n)); });
        selectDetector.answer(me, [this](int n) { return note("selectDetector " + std::to_string(n)), detectorChosen; });
        applySetting.answer(me, [this](SettingStep s) { note("applySetting " + std::to_string(static_cast<int>(s))); });
        setHighVoltage.answer(me, [this](int n, double v) {
            note("setHighVoltage " + std::to_string(n) + " " + std::to_string(static_cast<int>(v)));
        });
        loadLastFiles.subscribe(me, [this] { note("loadLastFiles"); });
        startBatteryPoll.subscribe(me, [this] { note("startBatteryPoll"); });
        loadSpectrumFile.answer(me, [this](const std::filesystem::path& f) { note("loadSpectrumFile " + f.filename().string()); });
        clearSpectrum.answer(me, [this] { note("clearSpectrum"); });
        startAcquisition.answer(me, [this] { setAcquiring("startAcquisition", true); });
        stopAcquisition.answer(me, [this] { setAcquiring("stopAcquisition", false); });
        saveSpectrumAs.answer(me, [this] { note("saveSpectrumAs"); });
        writeBackWorkingHighVoltage.subscribe(me, [this] { note("writeBackWorkingHighVoltage"); });
        saveDetectorTable.subscribe(me, [this](int n) { note("saveDetectorTable " + std::to_string(n)); });
        started.subscribe(me, [this] { note("started"); });
        closeDevices.subscribe(me, [this] { note("closeDevices"); });
    }

private:
    void note(std::string call) { calls.push_back(std::move(call)); }
    void setAcquiring(const char* call, bool on) {
        note(call);
        if (m_workstation) m_workstation->state.acquiring = on;
    }

    Workstation* m_workstation;
};

}  // namespace mca::testing
