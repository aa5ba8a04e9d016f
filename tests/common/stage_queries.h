// Looking things up on a test's stage by name or id, and touching them, for every fixture that
// drives a screen: the fixture says which runtime.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/controls/button.h"
#include "platform/controls/text_field.h"
#include "platform/display/display.h"
#include "platform/runtime.h"

namespace stallora::testing {

class StageQueries {
protected:
    virtual ~StageQueries() = default;
    virtual platform::Runtime& stageRuntime() = 0;

    platform::Node* find(const std::string& nameOrId) { return stageRuntime().stage().find(nameOrId); }
    platform::controls::Button* button(const std::string& id) {
        return dynamic_cast<platform::controls::Button*>(find(id));
    }
    platform::controls::TextField* field(const std::string& id) {
        return dynamic_cast<platform::controls::TextField*>(find(id));
    }
    // A text's words, or "<none>" when there is no text of that name.
    std::string text(const std::string& name) {
        auto* t = dynamic_cast<platform::Text*>(find(name));
        return t ? t->text() : "<none>";
    }
    // A tap at the centre of what is found; the loop does not step.
    void tapOn(const std::string& id) {
        platform::Node* n = find(id);
        ASSERT_NE(n, nullptr) << id;
        platform::Point c = n->contentBounds().centre();
        stageRuntime().tap(c.x, c.y);
    }
};

}  // namespace stallora::testing
