/*
 * Writes a running session out as a driver script that a later run can play again. Opening creates
 * the file, writes the start lines and then hooks the recorder into the runtime's input, the
 * clipboard, the paced HTTP client and the connectivity probe. From then on each callback turns
 * what it heard into one action string and hands it to line(), which stamps the virtual time,
 * keeps the size limit and flushes. Typed, composed and pasted text passes through writable()
 * first, so a masked field leaves only stars. The hooks hold a pointer to the recorder, so they
 * are removed before the file is closed.
 */
#include "platform/automation/recorder.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/controls/text_field.h"
#include "platform/input/clipboard.h"
#include "platform/log.h"
#include "platform/net/connectivity.h"
#include "platform/net/http_client.h"
#include "platform/net/paced_http_client.h"
#include "platform/automation/script.h"
#include "platform/runtime.h"

namespace stallora::platform::automation {

namespace {
// A text that reads back the same from a "text" line: the line keeps everything after the
// action's first letter, so no space at either end, and nothing that would end the line.
bool plainText(const std::string& text) {
    if (text.empty() || text.front() == ' ' || text.front() == '\t') return false;
    if (text.back() == ' ' || text.back() == '\t') return false;
    // Read as unsigned, so the bytes of UTF-8 characters (0x80 and up) pass; as signed chars they
    // would be negative and fail the test.
    for (unsigned char c : text)
        if (c < 0x20 || c == 0x7f) return false;
    return true;
}

// Stricter than plainText: a space is refused anywhere, because on a "key" line a space separates
// the name from the phase.
bool plainWord(const std::string& word) {
    if (word.empty()) return false;
    for (unsigned char c : word)
        if (c <= 0x20 || c == 0x7f) return false;
    return true;
}

// Characters of UTF-8 text (bytes that are not continuation bytes).
std::size_t characters(const std::string& text) {
    // For example "é" is C3 A9: C3 masks to C0 and counts, A9 masks to 80 and does not, giving 1.
    std::size_t n = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}
}  // namespace

std::string toHex(const std::string& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

bool fromHex(const std::string& hex, std::string& bytes) {
    auto value = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    if (hex.size() % 2 != 0) return false;
    // Built aside, so a bad digit halfway leaves the caller's bytes untouched. Empty input
    // succeeds with empty bytes.
    std::string out;
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        int hi = value(hex[i]), lo = value(hex[i + 1]);
        if (hi < 0 || lo < 0) return false;
        out += char(hi * 16 + lo);
    }
    bytes = std::move(out);
    return true;
}

std::string exactNumber(double value) {
    // The shortest of the usual precisions that reads back as the same double.
    char text[40];
    // 0.1 already reads back at 15 digits, while 0.1 + 0.2 needs 17 and comes out as
    // 0.30000000000000004. The sign is compared as well because 0.0 == -0.0.
    for (int precision : {15, 16, 17}) {
        std::snprintf(text, sizeof text, "%.*g", precision, value);
        if (std::strtod(text, nullptr) == value && std::signbit(std::strtod(text, nullptr)) == std::signbit(value))
            break;
    }
    return text;
}

Recorder::~Recorder() {
    listen(false);
    if (out_) std::fclose(out_);
}

bool Recorder::open(const std::string& path, const RecordingStart& start, std::string& error) {
    // A recording is a regular file: a pipe opened the ordinary way would wait for a reader for
    // ever, and a device is no place to keep one.
    struct stat there {};
    if (::stat(path.c_str(), &there) == 0 && !S_ISREG(there.st_mode)) {
        error = path + ": not a regular file; a recording goes to a file";
        return false;
    }
    // The path may have changed since stat(), so O_NONBLOCK keeps the opening of a pipe from
    // waiting, and fstat() then checks what was really opened. O_TRUNC is left out on purpose: the
    // file is emptied only after that check.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
    struct stat opened {};
    if (fd >= 0 && (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode))) {
        ::close(fd);
        error = path + ": not a regular file; a recording goes to a file";
        return false;
    }
    // Once fdopen() succeeds the stream owns the descriptor and fclose() releases it; on failure
    // it is still ours to close.
    if (fd < 0 || ::ftruncate(fd, 0) != 0 || !(out_ = ::fdopen(fd, "w"))) {
        error = path + ": cannot write the recording (" + std::strerror(errno) + ")";
        if (fd >= 0) ::close(fd);
        return false;
    }
    path_ = path;
    std::string header = "# A recording of a session of " + start.program + " " + STALLORA_VERSION +
                         ". Play it again with:\n#   " + start.program +
                         " --headless --script THIS_FILE --documents DIR\n"
                         "# (DIR: a folder for the replay, where the documents the session started with are\n"
                         "# written; the same service).\n";
    std::fputs(header.c_str(), out_);
    // The header counts towards the limit too, since a replay reads the whole file.
    written_ = header.size();
    line("seed " + std::to_string(start.seed));
    line("device " + start.device);
    for (const std::string& document : start.documents) line(document);
    for (const std::string& first : start.preamble) line(first);
    // Set only after the loop above: at time 0 line() skips whatever it finds in preamble_, so
    // setting it earlier would drop these very lines.
    preamble_ = start.preamble;
    listen(true);
    return healthy_;
}

void Recorder::listen(bool on) {
    if (on) {
        runtime_.input.setObserver(this);
        setClipboardReadListener([this](const std::string& text) {
            std::string kept = writable(text);
            line(kept.empty() ? "clipboard" : "clipboard " + toHex(kept));
        });
        net::pacedHttpClient().record([this](std::uint64_t request) { line("answer " + std::to_string(request)); });
        net::setProbeListener([this](bool up) { line(up ? "probe up" : "probe down"); });
        return;
    }
    // A recorder that never opened, or has finished, must not clear listeners it did not set.
    if (!out_) return;
    runtime_.input.setObserver(nullptr);
    setClipboardReadListener({});
    net::pacedHttpClient().stopRecording();
    net::setProbeListener({});
}

void Recorder::line(const std::string& actionAndArgs) {
    if (!out_) return;
    // A replay's script repeats the preamble at time 0; it is written once.
    if (runtime_.clock.now() == 0 && std::find(preamble_.begin(), preamble_.end(), actionAndArgs) != preamble_.end())
        return;
    std::string text = std::to_string(runtime_.clock.now()) + " " + actionAndArgs + "\n";
    // A replay reads a script up to its limit, so the recording stops there, saying so once.
    if (full_ || written_ + text.size() > kMaxScriptBytes) {
        // Once full_ is set, shorter lines that would still fit are dropped too, so the recording
        // is an unbroken beginning of the session, without gaps.
        if (!full_) {
            full_ = true;
            consoleLine("record: " + path_ + " reached the largest script a replay reads (" +
                        std::to_string(kMaxScriptBytes) + " bytes); the rest of the session is not recorded");
        }
        return;
    }
    // Each line goes out at once: a session that crashes still leaves its recording.
    bool written = std::fputs(text.c_str(), out_) >= 0 && std::fflush(out_) == 0;
    if (written) written_ += text.size();
    // A failed write does not end the recording: later lines are still tried, but the console
    // hears of it once.
    if (!written && healthy_) {
        healthy_ = false;
        consoleLine("record: cannot write " + path_ + " (" + std::strerror(errno) + "); the recording is incomplete");
    }
    // Just the action word is kept, "touch-end" from "touch-end 10 20", for finish() to compare.
    lastAction_ = actionAndArgs.substr(0, actionAndArgs.find(' '));
}

void Recorder::watchTilt() {
    std::optional<TiltEvent> now = runtime_.tilt.reading();
    if (!now) return;
    // The first reading is written whatever it is, as lastTilt_ starts empty.
    if (lastTilt_ && lastTilt_->xGravity == now->xGravity && lastTilt_->yGravity == now->yGravity &&
        lastTilt_->zGravity == now->zGravity)
        return;
    lastTilt_ = now;
    line("tilt " + exactNumber(now->xGravity) + " " + exactNumber(now->yGravity) + " " + exactNumber(now->zGravity));
}

void Recorder::finish(bool quit) {
    // A quit that was the last thing recorded is not written twice. This must come before the file
    // closes.
    if (quit && lastAction_ != "quit") line("quit");
    listen(false);
    if (out_) std::fclose(out_);
    // With out_ null, later calls to line() and the destructor do nothing, so the file is not
    // closed twice.
    out_ = nullptr;
}

void Recorder::touched(TouchPhase phase, double x, double y) {
    const char* action = phase == TouchPhase::Began   ? "touch-begin"
                         : phase == TouchPhase::Moved ? "touch-move"
                         : phase == TouchPhase::Ended ? "touch-end"
                                                      : "touch-cancel";
    line(std::string(action) + " " + exactNumber(x) + " " + exactNumber(y));
}

void Recorder::tapped(double x, double y) { line("tap " + exactNumber(x) + " " + exactNumber(y)); }

void Recorder::keyed(const KeyEvent& event) {
    // The order is fixed: command and shift with "a" give "ctrl+shift+a".
    std::string modifiers = std::string(event.command ? "ctrl+" : "") + (event.shift ? "shift+" : "");
    std::string name = modifiers + event.keyName;
    // A name with a space in it ("left shift") is written in hexadecimal.
    if (plainWord(name)) line("key " + name + " " + event.phase);
    else line("key-hex " + toHex(name) + " " + event.phase);
}

void Recorder::typed(const std::string& text) {
    // Masked before the form is chosen, so the hexadecimal form cannot carry a password either.
    std::string kept = writable(text);
    if (plainText(kept)) line("text " + kept);
    else line("text-hex " + toHex(kept));
}

void Recorder::composed(const std::string& text, int cursor) {
    std::string kept = writable(text);
    // The cursor comes first and is always there; an empty composition leaves out the text and its
    // space.
    line("compose " + std::to_string(cursor) + (kept.empty() ? "" : " " + toHex(kept)));
}

void Recorder::focusChanged(bool focused) { line(focused ? "focus gained" : "focus lost"); }

std::string Recorder::writable(const std::string& text) const {
    // Looked up on each call, because the keyboard's target can change between events. With no
    // target, or one that is not a TextField, the text is kept as it is.
    auto* field = dynamic_cast<controls::TextField*>(runtime_.input.textInputTarget().get());
    if (!field || !field->isSecure()) return text;
    return std::string(characters(text), '*');
}

}  // namespace stallora::platform::automation
