#include "platform/automation/driver.h"

#include <charconv>
#include <fstream>
#include <sstream>

#include "platform/display/dump.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/storage/file_io.h"

namespace stallora::platform::automation {

namespace {
// Two finite numbers X Y, or why not.
std::string readPoint(const ScriptLine& line, double& x, double& y) {
    if (parseFiniteNumber(line.args[0], x) && parseFiniteNumber(line.args[1], y)) return "";
    return "\"" + line.action + "\" needs two finite numbers X Y (stage units from the centre)";
}

// Two whole numbers W H of window units, as a desktop could show them, or why not.
constexpr int kLargestWindow = 16384;
std::string readWindowSize(const ScriptLine& line, int& width, int& height) {
    const auto whole = [](const std::string& text, int& out) {
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
        return ec == std::errc() && end == text.data() + text.size() && out >= 1 && out <= kLargestWindow;
    };
    if (whole(line.args[0], width) && whole(line.args[1], height)) return "";
    return "\"window\" needs two whole numbers W H from 1 to " + std::to_string(kLargestWindow) +
           " (the window's size in window units)";
}
}  // namespace

Driver::Driver(Runtime& runtime) : runtime_(runtime) { addBuiltIns(); }

void Driver::addBuiltIns() {
    Runtime& rt = runtime_;
    auto touchAction = [&rt](TouchPhase phase, bool isTap) {
        const auto check = [](const ScriptLine& line) {
            double x = 0, y = 0;
            return readPoint(line, x, y);
        };
        return ActionSpec{2, 2,
                          [&rt, phase, isTap](const ScriptLine& line) -> std::string {
                              double x = 0, y = 0;
                              if (std::string problem = readPoint(line, x, y); !problem.empty()) return problem;
                              if (isTap) rt.tap(x, y);
                              else rt.input.touch(phase, x, y);
                              return "";
                          },
                          check};
    };
    actions.add("tap", touchAction(TouchPhase::Began, true));
    actions.add("touch-begin", touchAction(TouchPhase::Began, false));
    actions.add("touch-move", touchAction(TouchPhase::Moved, false));
    actions.add("touch-end", touchAction(TouchPhase::Ended, false));
    actions.add("key", {1, 1, [&rt](const ScriptLine& line) {
                            rt.input.key(line.args[0], "down");
                            rt.input.key(line.args[0], "up");
                            return std::string();
                        }});
    actions.add("text", {1, -1, [&rt](const ScriptLine& line) {
                             rt.input.text(line.rest);
                             return std::string();
                         }});
    const auto readTilt = [](const ScriptLine& line, double& gx, double& gy) -> std::string {
        if (parseFiniteNumber(line.args[0], gx) && parseFiniteNumber(line.args[1], gy)) return "";
        return "\"tilt\" needs two finite numbers GX GY (the x and y gravity readings, in g)";
    };
    actions.add("tilt", {2, 2,
                         [&rt, readTilt](const ScriptLine& line) -> std::string {
                             double gx = 0, gy = 0;
                             if (std::string problem = readTilt(line, gx, gy); !problem.empty()) return problem;
                             rt.tilt.setScriptedReading(gx, gy);
                             return "";
                         },
                         [readTilt](const ScriptLine& line) {
                             double gx = 0, gy = 0;
                             return readTilt(line, gx, gy);
                         }});
    // A run without a window keeps the device's screen: the line does nothing there but say so,
    // so that a script made at a window still plays headless (the game's stage is the same).
    actions.add("window", {2, 2,
                           [&rt](const ScriptLine& line) -> std::string {
                               int width = 0, height = 0;
                               if (std::string problem = readWindowSize(line, width, height); !problem.empty())
                                   return problem;
                               if (!rt.hasWindow()) {
                                   consoleLine("window: no window to make " + line.args[0] + " x " + line.args[1] +
                                               " (a run without a window keeps the device's screen)");
                                   return "";
                               }
                               if (rt.resizeWindow(width, height)) return "";
                               return "the window cannot be made " + line.args[0] + " x " + line.args[1];
                           },
                           [](const ScriptLine& line) {
                               int width = 0, height = 0;
                               return readWindowSize(line, width, height);
                           }});
    actions.add("screenshot", {1, 1, [&rt](const ScriptLine& line) {
                                   std::string why;
                                   return rt.screenshot(line.args[0], &why)
                                              ? std::string()
                                              : "cannot write the screenshot " + line.args[0] + " (" + why + ")";
                               }});
    actions.add("dump", {1, 1, [this](const ScriptLine& line) {
                             return writeDump(line.args[0]) ? std::string() : "cannot write the dump " + line.args[0];
                         }});
    actions.add("scene", {1, 1, [&rt](const ScriptLine& line) {
                              if (!rt.scenes.has(line.args[0])) return "no scene named \"" + line.args[0] + "\"";
                              rt.scenes.gotoScene(line.args[0]);
                              return std::string();
                          }});
    actions.add("set", {2, 2, [this](const ScriptLine& line) { return flags.set(line.args[0], line.args[1]); }});
    actions.add("quit", {0, 0, [&rt](const ScriptLine&) {
                             rt.quit(0);
                             return std::string();
                         }});
}

bool Driver::load(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot read the script";
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return loadText(text.str(), path, error);
}

bool Driver::loadText(const std::string& text, const std::string& name, std::string& error) {
    fileName_ = name;
    next_ = 0;
    return parseScript(text, name, actions, lines_, error);
}

bool Driver::runDue(std::string& error) {
    while (next_ < lines_.size() && lines_[next_].time <= runtime_.clock.now() && !runtime_.quitRequested()) {
        const ScriptLine& line = lines_[next_++];
        const ActionSpec* entry = actions.find(line.action);
        std::string problem = entry ? entry->handler(line) : "unknown action \"" + line.action + "\"";
        if (!problem.empty()) {
            error = fileName_ + ":" + std::to_string(line.number) + ": " + problem;
            return false;
        }
    }
    return true;
}

std::optional<Millis> Driver::nextTime() const {
    if (finished()) return std::nullopt;
    return lines_[next_].time;
}

bool Driver::writeDump(const std::string& path) const {
    nlohmann::json dump = dumpStage(runtime_.scenes.currentName(), runtime_.clock.now(), runtime_.textureMemory(),
                                    runtime_.stage());
    // The tilt reading the game hears now (none before a scripted form's first "tilt").
    if (auto reading = runtime_.tilt.reading())
        dump["tilt"] = dumpTilt(reading->xGravity, reading->yGravity, reading->zGravity);
    // Texts typed as raw bytes may not be UTF-8: they are dumped with U+FFFD in their place.
    std::string text = dump.dump(1, ' ', false, nlohmann::json::error_handler_t::replace);
    return storage::writeWholeFile(path, text + "\n") == 0;
}

}  // namespace stallora::platform::automation
