/*
 * Replays a timed script into a runtime: a line names an action, and that action's handler turns
 * its words into touches, keys, text, tilt readings, scene changes or files on disk. The
 * constructor fills the `actions` table with the built-in ones, loadText() parses a script against
 * that table, and runDue(), called again as the clock moves on, runs the lines whose time has
 * come. Handlers answer with a string: empty means done, anything else is the message that stops
 * the script. Many entries also carry a check built on the same reader as the handler, so the two
 * accept and refuse the same words.
 */
#include "platform/automation/driver.h"

#include <cmath>
#include <functional>
#include <string>

#include "platform/automation/recorder.h"
#include "platform/automation/replay_pacing.h"
#include "platform/device.h"
#include "platform/display/dump.h"
#include "platform/input/clipboard.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/storage/file_io.h"

namespace stallora::platform::automation {

namespace {
// Two finite numbers X Y, or why not.
std::string readPoint(const ScriptLine& line, double& x, double& y) {
    // The arguments are indexed without a look at their count, so an action that reads a point
    // must demand at least two in its ActionSpec. After a refusal x may already be written and y
    // not, so callers use neither.
    if (parseFiniteNumber(line.args[0], x) && parseFiniteNumber(line.args[1], y)) return "";
    return "\"" + line.action + "\" needs two finite numbers X Y (stage units from the centre)";
}

// A touch line's point and, when given, its finger from 0 to 9 (0 when not), or why not.
constexpr int kLastFinger = 9;
// "touch-begin 10 20" gives finger 0, "touch-begin 10 20 1" gives finger 1, and "touch-begin 10 20
// 12" is refused because 12 is above kLastFinger.
std::string readTouch(const ScriptLine& line, double& x, double& y, int& finger) {
    if (std::string problem = readPoint(line, x, y); !problem.empty()) return problem;
    finger = 0;
    if (line.args.size() < 3) return "";
    if (parseWholeNumber(line.args[2], finger) && finger >= 0 && finger <= kLastFinger) return "";
    return "\"" + line.action + "\" takes a finger from 0 to " + std::to_string(kLastFinger) + " after X Y, not \"" +
           line.args[2] + "\"";
}

// A touch that begins beyond the device's screen reaches nothing a player could touch: the
// person who wrote the script hears where the screen lies.
void sayIfOutside(const Runtime& rt, const ScriptLine& line, double x, double y) {
    // Points are measured from the centre, so each side reaches half the size: on an area 320
    // wide, x = 160 is still inside and 161 is reported. This is a notice and no refusal; the
    // caller sends the touch all the same.
    const ContentArea& area = rt.content();
    if (std::fabs(x) <= area.width / 2 && std::fabs(y) <= area.height / 2) return;
    // std::to_string writes six decimals, which are trimmed for reading: 12.5 goes from
    // "12.500000" to "12.5", and 160 from "160.000000" to "160." and then "160". The point stops
    // the trimming, so the zeros of a whole number stay.
    const auto number = [](double v) {
        std::string text = std::to_string(v);
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.') text.pop_back();
        return text;
    };
    consoleLine("script: line " + std::to_string(line.number) + ": " + line.action + " " + number(x) + " " +
                number(y) + " lies outside the screen of " + rt.device().name + " (x from " + number(-area.width / 2) +
                " to " + number(area.width / 2) + ", y from " + number(-area.height / 2) + " to " +
                number(area.height / 2) + ", from its centre, y down)");
}

// The lines read before the run starts, or by the replay's pacing: nothing happens when they run.
std::string noEffect(const ScriptLine&) { return ""; }

// A line that belongs at time 0, with what else its arguments need.
ActionHandler atStart(ActionHandler check) {
    // The check is moved into the returned function, which therefore owns it for as long as the
    // table keeps the entry. The time is tested first, so a misplaced line is reported as
    // misplaced even when its arguments are wrong too.
    return [check = std::move(check)](const ScriptLine& line) -> std::string {
        if (line.time != 0) return "\"" + line.action + "\" belongs at time 0";
        return check(line);
    };
}

// Two whole numbers W H of window units, as a desktop could show them, or why not.
constexpr int kLargestWindow = 16384;
// The limits are tested after parsing: "16384 1" passes, "0 600" does not. On a refusal the
// outputs may hold a number out of range, or be untouched, and must not be used.
std::string readWindowSize(const ScriptLine& line, int& width, int& height) {
    const auto whole = [](const std::string& text, int& out) {
        return parseWholeNumber(text, out) && out >= 1 && out <= kLargestWindow;
    };
    if (whole(line.args[0], width) && whole(line.args[1], height)) return "";
    return "\"window\" needs two whole numbers W H from 1 to " + std::to_string(kLargestWindow) +
           " (the window's size in window units)";
}
}  // namespace

Driver::Driver(Runtime& runtime) : runtime_(runtime) { addBuiltIns(); }

// Defined here because the header only declares ReplayPacing, and the unique_ptr that owns it
// needs the full type to delete it.
Driver::~Driver() = default;

// The handlers outlive this function. Capturing `rt` by reference binds them to the runtime
// itself, which must outlive the table, while "dump" and "set" capture `this`, so the driver must
// stay at its address. Helper lambdas are locals here and are captured by copy for the same
// reason.
void Driver::addBuiltIns() {
    Runtime& rt = runtime_;
    // "touch-begin X Y [FINGER]": a second finger (1 to 9) touches while the first (0) is down.
    auto touchAction = [&rt](TouchPhase phase, bool isTap) {
        // The check parses into locals and keeps just the message. The handler has to parse again,
        // since all it receives is the line.
        const auto check = [](const ScriptLine& line) {
            double x = 0, y = 0;
            int finger = 0;
            return readTouch(line, x, y, finger);
        };
        // A tap takes exactly two arguments, so readTouch() leaves it on finger 0; the other touch
        // lines may name a finger as a third.
        return ActionSpec{2, isTap ? 2 : 3,
                          [&rt, phase, isTap](const ScriptLine& line) -> std::string {
                              double x = 0, y = 0;
                              int finger = 0;
                              if (std::string problem = readTouch(line, x, y, finger); !problem.empty()) return problem;
                              // Only the start of a touch is worth the notice: a drag may well
                              // move or end beyond the edge.
                              if (isTap || phase == TouchPhase::Began) sayIfOutside(rt, line, x, y);
                              if (isTap) rt.tap(x, y);
                              else rt.input.touch(phase, x, y, finger);
                              return "";
                          },
                          check, Recorded::Heard};
    };
    // The phase given here is not used, because with `isTap` set the handler calls rt.tap()
    // instead of sending a single phase.
    actions.add("tap", touchAction(TouchPhase::Began, true));
    actions.add("touch-begin", touchAction(TouchPhase::Began, false));
    actions.add("touch-move", touchAction(TouchPhase::Moved, false));
    actions.add("touch-end", touchAction(TouchPhase::Ended, false));
    actions.add("touch-cancel", touchAction(TouchPhase::Cancelled, false));
    // "key NAME" presses and lets go; "key NAME down|up|repeat" is one event of the three.
    const auto readPhase = [](const ScriptLine& line) -> std::string {
        // Without a second word the line means a whole press, so there is no phase to check.
        if (line.args.size() < 2) return "";
        const std::string& phase = line.args[1];
        if (phase == "down" || phase == "up" || phase == "repeat") return "";
        return "\"" + line.action + "\" takes the phase down, up or repeat, not \"" + phase + "\"";
    };
    // One builder serves both spellings of a key, and `hexName` decides how the name is read:
    // "key-hex 41 down" does the same as "key A down", 41 being the byte for A.
    const auto keyAction = [&rt, readPhase](bool hexName) {
        auto readName = [hexName](const ScriptLine& line, std::string& name) -> std::string {
            if (!hexName) {
                name = line.args[0];
                return "";
            }
            // An empty name is refused as well as bad digits, unlike the empty text that
            // "text-hex" accepts.
            if (fromHex(line.args[0], name) && !name.empty()) return "";
            return "\"key-hex\" needs the key's name in hexadecimal";
        };
        auto check = [readName, readPhase](const ScriptLine& line) {
            std::string name;
            std::string problem = readName(line, name);
            return problem.empty() ? readPhase(line) : problem;
        };
        return ActionSpec{1, 2,
                          [&rt, readName, check](const ScriptLine& line) -> std::string {
                              std::string name;
                              if (std::string problem = check(line); !problem.empty()) return problem;
                              // The answer can be dropped: check() has just read this same name
                              // without a problem, and the call is there to fill `name`.
                              readName(line, name);
                              if (line.args.size() == 2) {
                                  rt.input.key(name, line.args[1]);
                              } else {
                                  // Both events go out within one handler call, with no clock time
                                  // between them. A key held for a while needs two lines, one
                                  // "down" and a later "up".
                                  rt.input.key(name, "down");
                                  rt.input.key(name, "up");
                              }
                              return std::string();
                          },
                          check, Recorded::Heard};
    };
    actions.add("key", keyAction(false));
    actions.add("key-hex", keyAction(true));
    // An upper count of -1 leaves the number of words open. The handler passes on `rest` as one
    // string instead of the split words. At least one word is required, so empty text has to be
    // written as "text-hex" without an argument.
    actions.add("text", {1, -1,
                         [&rt](const ScriptLine& line) {
                             rt.input.text(line.rest);
                             return std::string();
                         },
                         {}, Recorded::Heard});
    // Any bytes, a space or nothing among them, in hexadecimal.
    const auto readHex = [](const std::string& word, std::string& bytes) -> std::string {
        // The message has no subject, since two readers share it: each puts its action's name in
        // front, as in "text-hex" needs its text in hexadecimal.
        return fromHex(word, bytes) ? "" : "needs its text in hexadecimal (two digits a byte), not \"" + word + "\"";
    };
    // "ACTION [HEX]": bytes in hexadecimal (none: empty), handed to `apply`.
    const auto bytesAction = [readHex](const std::string& name, std::function<void(const std::string&)> apply) {
        // Without an argument `bytes` stays as the caller made it, which is empty, and that counts
        // as success. With one it is decoded: "text-hex 6869" yields "hi".
        auto read = [readHex, name](const ScriptLine& line, std::string& bytes) -> std::string {
            if (line.args.empty()) return "";
            std::string problem = readHex(line.args[0], bytes);
            return problem.empty() ? "" : "\"" + name + "\" " + problem;
        };
        return ActionSpec{0, 1,
                          [read, apply](const ScriptLine& line) -> std::string {
                              std::string bytes;
                              if (std::string problem = read(line, bytes); !problem.empty()) return problem;
                              apply(bytes);
                              return "";
                          },
                          [read](const ScriptLine& line) {
                              std::string bytes;
                              return read(line, bytes);
                          },
                          Recorded::Heard};
    };
    actions.add("text-hex", bytesAction("text-hex", [&rt](const std::string& bytes) { rt.input.text(bytes); }));
    // "compose CURSOR [HEX]": the input method's composition; none ends it.
    const auto readComposition = [readHex](const ScriptLine& line, int& cursor, std::string& text) -> std::string {
        // The cursor stands first in the line because the text may be left out: "compose 0" sends
        // an empty text with the cursor at 0.
        if (!parseWholeNumber(line.args[0], cursor) || cursor < 0)
            return "\"compose\" needs the cursor's place, a whole number of characters";
        if (line.args.size() == 2)
            if (std::string problem = readHex(line.args[1], text); !problem.empty()) return "\"compose\" " + problem;
        return "";
    };
    actions.add("compose", {1, 2,
                            [&rt, readComposition](const ScriptLine& line) -> std::string {
                                int cursor = 0;
                                std::string text;
                                if (std::string problem = readComposition(line, cursor, text); !problem.empty())
                                    return problem;
                                rt.input.compose(text, cursor);
                                return "";
                            },
                            [readComposition](const ScriptLine& line) {
                                int cursor = 0;
                                std::string text;
                                return readComposition(line, cursor, text);
                            },
                            Recorded::Heard});
    const auto readFocus = [](const ScriptLine& line) -> std::string {
        const std::string& word = line.args[0];
        return word == "lost" || word == "gained" ? "" : "\"focus\" takes lost or gained";
    };
    actions.add("focus", {1, 1,
                          [&rt, readFocus](const ScriptLine& line) -> std::string {
                              if (std::string problem = readFocus(line); !problem.empty()) return problem;
                              // A window that loses the player loses the finger too.
                              if (line.args[0] == "lost" && rt.input.touching()) rt.input.cancelTouch();
                              // The reader lets through just the two words, so whatever is not
                              // "gained" here is "lost".
                              rt.input.focusChanged(line.args[0] == "gained");
                              return "";
                          },
                          readFocus, Recorded::Heard});
    // The text a paste will find on the clipboard.
    actions.add("clipboard", bytesAction("clipboard", [](const std::string& bytes) { setClipboardText(bytes); }));
    // The optional keeps a missing third reading apart from a reading of zero: "tilt 0 1" leaves
    // `gz` empty, "tilt 0 1 0" sets it to 0. It is parsed into the local `z` first, so `gz` is set
    // only once all the numbers given are good.
    const auto readTilt = [](const ScriptLine& line, double& gx, double& gy, std::optional<double>& gz) -> std::string {
        double z = 0;
        if (parseFiniteNumber(line.args[0], gx) && parseFiniteNumber(line.args[1], gy) &&
            (line.args.size() < 3 || parseFiniteNumber(line.args[2], z))) {
            if (line.args.size() == 3) gz = z;
            return "";
        }
        return "\"tilt\" needs two finite numbers GX GY (the x and y gravity readings, in g), and may give GZ";
    };
    actions.add("tilt", {2, 3,
                         [&rt, readTilt](const ScriptLine& line) -> std::string {
                             double gx = 0, gy = 0;
                             std::optional<double> gz;
                             if (std::string problem = readTilt(line, gx, gy, gz); !problem.empty()) return problem;
                             rt.tilt.setScriptedReading(gx, gy, gz);
                             return "";
                         },
                         [readTilt](const ScriptLine& line) {
                             double gx = 0, gy = 0;
                             std::optional<double> gz;
                             return readTilt(line, gx, gy, gz);
                         },
                         Recorded::Heard});
    // Lines a recording writes. "frame": a frame ends here and nothing else happens.
    actions.add("frame", {0, 0, noEffect, {}, Recorded::FrameOnly});
    // The run's seed, device and documents, read before the run starts (a command line's own win).
    actions.add("seed", {1, 1, noEffect, atStart([](const ScriptLine& line) -> std::string {
                             // The number is parsed to see that the line is well formed and then
                             // dropped. The same goes for "device" and "document" below: their
                             // handlers are noEffect, so the check is where a bad line is noticed.
                             std::uint64_t seed = 0;
                             return parseWholeNumber(line.args[0], seed) ? "" : "\"seed\" needs a whole number";
                         }),
                         Recorded::Heard});
    actions.add("device", {1, 1, noEffect, atStart([](const ScriptLine& line) -> std::string {
                               return findDeviceProfile(line.args[0])
                                          ? ""
                                          : "\"device\" needs a device profile: " + deviceProfileNames();
                           }),
                           Recorded::Heard});
    // A file of the documents folder the session started from.
    actions.add("document", {1, 2, noEffect, atStart([](const ScriptLine& line) {
                                 StartDocument document;
                                 return readDocumentLine(line.args, document);
                             }),
                             Recorded::Heard});
    // A network answer's frame, and a probe's outcome: the replay's pacing acts on them.
    actions.add("answer", {1, 1, noEffect,
                           [](const ScriptLine& line) -> std::string {
                               // Requests count from 1, so "answer 0" parses but is refused.
                               // Neither this line nor "probe" is wrapped in atStart(), so both
                               // may stand at any time in the script.
                               std::uint64_t n = 0;
                               if (parseWholeNumber(line.args[0], n) && n > 0) return "";
                               return "\"answer\" needs the request's number, from 1";
                           },
                           Recorded::Heard});
    actions.add("probe", {1, 1, noEffect,
                          [](const ScriptLine& line) -> std::string {
                              return line.args[0] == "up" || line.args[0] == "down" ? ""
                                                                                     : "\"probe\" takes up or down";
                          },
                          Recorded::Heard});
    // A run without a window keeps the device's screen: the line does nothing there but say so,
    // so that a script made at a window still plays headless (the game's stage is the same).
    actions.add("window", {2, 2,
                           [&rt](const ScriptLine& line) -> std::string {
                               int width = 0, height = 0;
                               if (std::string problem = readWindowSize(line, width, height); !problem.empty())
                                   return problem;
                               // The size has been read by now, so a malformed line fails with or
                               // without a window. A well-formed one returns empty here, which
                               // lets the script go on.
                               if (!rt.hasWindow()) {
                                   consoleLine("window: no window to make " + line.args[0] + " x " + line.args[1] +
                                               " (a run without a window keeps the device's screen)");
                                   return "";
                               }
                               // With a window, a size that cannot be had is a failure and stops
                               // the script.
                               if (rt.resizeWindow(width, height)) return "";
                               return "the window cannot be made " + line.args[0] + " x " + line.args[1];
                           },
                           [](const ScriptLine& line) {
                               int width = 0, height = 0;
                               return readWindowSize(line, width, height);
                           },
                           Recorded::FrameOnly});
    actions.add("screenshot", {1, 1, [&rt](const ScriptLine& line) {
                                   std::string why;
                                   return rt.screenshot(line.args[0], &why)
                                              ? std::string()
                                              : "cannot write the screenshot " + line.args[0] + " (" + why + ")";
                               },
                               {}, Recorded::FrameOnly});
    // FrameOnly, as for "screenshot": a recording made during this run is told that a frame ended
    // but not given the line, so replaying it does not write the file again.
    actions.add("dump", {1, 1, [this](const ScriptLine& line) {
                             return writeDump(line.args[0]) ? std::string() : "cannot write the dump " + line.args[0];
                         },
                         {}, Recorded::FrameOnly});
    // There is no check here, so the scene's name is looked up when the line runs and not when the
    // script is loaded. Asking has() first turns an unknown name into a message before gotoScene()
    // is called.
    actions.add("scene", {1, 1, [&rt](const ScriptLine& line) {
                              if (!rt.scenes.has(line.args[0])) return "no scene named \"" + line.args[0] + "\"";
                              rt.scenes.gotoScene(line.args[0]);
                              return std::string();
                          }});
    // Whatever flags.set() returns is handed on as the handler's own answer, so it follows the
    // same rule: empty for success, otherwise the problem.
    actions.add("set", {2, 2, [this](const ScriptLine& line) { return flags.set(line.args[0], line.args[1]); }});
    // runDue() asks quitRequested() before each line, so lines after this one do not run once the
    // request is seen, even those due at the same time.
    actions.add("quit", {0, 0, [&rt](const ScriptLine&) {
                             rt.quit(0);
                             return std::string();
                         }});
}

// Starts over with a new script: the position goes back to the first line and the name is kept for
// runDue()'s messages. The game's own actions must be in the table by now, because the text is
// parsed against it.
bool Driver::loadText(const std::string& text, const std::string& name, std::string& error) {
    fileName_ = name;
    next_ = 0;
    // The old pacing was made from the old lines, so it goes before they are replaced. If parsing
    // fails, none is left in its place.
    pacing_.reset();
    if (!parseScript(text, name, actions, lines_, error)) return false;
    // A recording of a session paces the network as it went then.
    pacing_ = std::make_unique<ReplayPacing>(runtime_.clock, lines_);
    return true;
}

// Runs lines in their stored order and stops at the first that is not due. With lines at 0, 100,
// 100 and 250 and the clock at 120, one call runs three and leaves `next_` at 3. A line standing
// behind a later-timed one waits for it.
bool Driver::runDue(std::string& error) {
    // The clock and the quit request are read afresh for each line, so what one handler changes
    // counts for the next.
    while (next_ < lines_.size() && lines_[next_].time <= runtime_.clock.now() && !runtime_.quitRequested()) {
        // The position moves on before the handler runs, so a line that fails is not tried again
        // by a later call. `line` refers into `lines_`: a handler must not load another script,
        // which would replace the lines under it.
        const ScriptLine& line = lines_[next_++];
        const ActionSpec* entry = actions.find(line.action);
        std::string problem = entry ? entry->handler(line) : "unknown action \"" + line.action + "\"";
        if (!problem.empty()) {
            error = fileName_ + ":" + std::to_string(line.number) + ": " + problem;
            return false;
        }
        // Reached only by lines that succeeded. `entry` cannot be null here, because an unknown
        // action made a problem and returned above. A line marked Heard matches neither branch and
        // adds nothing at this point.
        if (recorder_ && recorder_->recording()) {
            if (entry->recorded == Recorded::AsWritten)
                recorder_->line(line.rest.empty() ? line.action : line.action + " " + line.rest);
            else if (entry->recorded == Recorded::FrameOnly)
                recorder_->frameEnd();
        }
    }
    return true;
}

// The time may already lie in the past when runDue() has not caught up. Lines left over after a
// quit still count, since finished() looks at the position alone.
std::optional<Millis> Driver::nextTime() const {
    if (finished()) return std::nullopt;
    return lines_[next_].time;
}

// Everything is read at the moment of the call and turned into text in memory before the file is
// touched. The replace handler matters: by default the JSON library throws on text that is not
// valid UTF-8, and no dump would be written.
bool Driver::writeDump(const std::string& path) const {
    nlohmann::json dump = dumpStage(runtime_.scenes.currentName(), runtime_.clock.now(), runtime_.textureMemory(),
                                    runtime_.stage());
    // The tilt reading the game hears now (none before a scripted form's first "tilt").
    if (auto reading = runtime_.tilt.reading())
        dump["tilt"] = dumpTilt(reading->xGravity, reading->yGravity, reading->zGravity);
    // Texts typed as raw bytes may not be UTF-8: they are dumped with U+FFFD in their place.
    std::string text = dump.dump(1, ' ', false, nlohmann::json::error_handler_t::replace);
    // writeWholeFile() answers 0 for success, hence the comparison.
    return storage::writeWholeFile(path, text + "\n") == 0;
}

}  // namespace stallora::platform::automation
