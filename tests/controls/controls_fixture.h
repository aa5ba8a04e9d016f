// Controls tests run in a headless runtime with the controls put straight on the stage.
#pragma once

#include <gtest/gtest.h>

#include "platform/controls/text_field.h"
#include "platform/display/display.h"
#include "platform/runtime.h"

namespace stallora::platform::controls {

class ControlsTest : public ::testing::Test {
protected:
    void TearDown() override { setKeyboardFocus(nullptr); }
    Group& stage() { return rt.stage(); }
    nlohmann::json dump(const Node& n) const { return dumpNode(n); }

    Runtime rt{{.device = "iphone"}};
};

}  // namespace stallora::platform::controls
