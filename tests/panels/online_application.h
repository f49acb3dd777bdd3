// An application for panel tests: the simulated application with Qt running. start() runs the start
// sequence in virtual time, answering Yes to switching the HV on; with the instrument gone it
// answers Yes to offline mode.
#pragma once

#include "qtsupport/qt_test_application.h"
#include "support/simulated_application.h"

#include <gtest/gtest.h>

namespace mca::testing {

class OnlineApplication : public SimulatedApplication {
public:
    OnlineApplication() { qtTestApplication(); }

    void start() { ASSERT_TRUE(startOnline()); }

    void startOffline() {
        simPorts.vanish(kSimPort);
        start();
        ASSERT_TRUE(app.workstation().state.offline);
    }
};

// The child of `parent` named `name`; fails the test (and returns null) when there is none.
template <typename W>
W* child(QObject& parent, const char* name) {
    W* found = parent.findChild<W*>(name);
    EXPECT_NE(found, nullptr) << "no widget " << name;
    return found;
}

}  // namespace mca::testing
