// The tutorial page driven as a person would, through the game's own start-up and the headless
// driver's script: taps before the buttons show do nothing, next turns the page, OK moves on.
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "app/startup.h"
#include "common/dump_boxes.h"
#include "platform/automation/run_main.h"
#include "platform/storage/documents.h"
#include "storage/temp_folder.h"

namespace stallora::signing {
namespace {

using ::stallora::testing::readJson;

// The visible page pictures anywhere in a dump.
void visiblePages(const nlohmann::json& node, std::vector<std::string>& out) {
    if (node.value("visible", true) == false) return;
    if (node.value("name", "") == "page") out.push_back(node.value("image", ""));
    for (const auto& c : node.value("children", nlohmann::json::array())) visiblePages(c, out);
}

TEST(TutorialScript, NextAndOkByScript) {
    ::stallora::testing::TempFolder dir;
    auto at = [&](const char* name) { return (dir.path() / name).string(); };
    {
        std::ofstream script(at("script.txt"));
        script << "0 scene tutorial\n"
               << "100 tap 180 85\n"  // next, not shown yet
               << "150 dump " << at("early.json") << "\n"
               << "300 tap 180 85\n"
               << "300 dump " << at("turned.json") << "\n"
               << "400 tap 180 125\n"  // OK
               << "420 dump " << at("left.json") << "\n"
               << "500 quit\n";
    }
    // In-process, the run uses the documents folder as it is set: never the player's own.
    platform::storage::setDocumentsFolder(at("docs"));
    platform::automation::LaunchOptions options;
    options.headless = true;
    options.documents = at("docs");
    options.device = "iphone";
    options.seed = 1;
    options.script = at("script.txt");
    int status = platform::automation::runLaunch(options, [](platform::automation::Launch& launch) {
        return app::startUp(launch);
    });
    ASSERT_EQ(status, 0);

    std::vector<std::string> early, turned;
    visiblePages(readJson(at("early.json"))["root"], early);
    visiblePages(readJson(at("turned.json"))["root"], turned);
    EXPECT_EQ(early, std::vector<std::string>{"images/tutorial3.png"});
    EXPECT_EQ(turned, std::vector<std::string>{"images/tutorial1.png"});
    EXPECT_EQ(readJson(at("turned.json"))["scene"], "tutorial");
    EXPECT_EQ(readJson(at("left.json"))["scene"], "loadlevel");
}

}  // namespace
}  // namespace stallora::signing
