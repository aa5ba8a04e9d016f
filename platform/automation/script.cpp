/*
 * Turns script text into checked lines in time order, and reads the few settings a run needs
 * before it starts. parseScript is strict: it stops at the first bad line with a file and line
 * number, and uses ScriptActions to learn which actions exist and what arguments they take.
 * startLinesOf is lenient: it looks only at lines at time 0 and passes over what does not read.
 * Both get their times from parseLineTime, so they agree on which lines are at time 0.
 */
#include "platform/automation/script.h"

#include "platform/decimal.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>

namespace stallora::platform::automation {

// Leaves `out` untouched when the text does not parse.
bool parseFiniteNumber(const std::string& text, double& out) {
    auto value = parseDecimal(text);
    if (!value) return false;
    out = *value;
    return true;
}

const ActionSpec* ScriptActions::find(const std::string& name) const {
    auto it = actions_.find(name);
    return it == actions_.end() ? nullptr : &it->second;
}

std::string ScriptActions::names() const {
    std::string out;
    // The map keeps names sorted, so the list in an error message has a stable order.
    for (const auto& [name, entry] : actions_) out += (out.empty() ? "" : ", ") + name;
    return out;
}

std::string Flags::set(const std::string& name, const std::string& value) const {
    auto it = setters_.find(name);
    if (it == setters_.end()) return "unknown flag \"" + name + "\"";
    if (!it->second(value)) return "flag \"" + name + "\" cannot take the value \"" + value + "\"";
    return "";
}

bool parseLineTime(std::string_view word, Millis& out) {
    // The digit check comes first because std::from_chars takes a minus sign for a signed type
    // such as Millis. A number too large for Millis still fails in the parse below.
    if (word.empty() || word.find_first_not_of("0123456789") != std::string_view::npos) return false;
    return parseWholeNumber(word, out);
}

StartLines startLinesOf(const std::string& text) {
    StartLines out;
    std::istringstream in(text);
    std::string raw;
    bool documentsRead = true;
    while (std::getline(in, raw)) {
        std::istringstream words(raw);
        std::string time, action, value, more;
        Millis at = 0;
        // Comments and blank lines drop out here too, since '#' is no time. "00 seed 5" counts, as
        // its time is 0.
        if (!(words >> time >> action) || !parseLineTime(time, at) || at != 0) continue;
        if (action == "document") {
            std::vector<std::string> args;
            for (std::string word; words >> word;) args.push_back(word);
            StartDocument document;
            if (readDocumentLine(args, document).empty()) out.documents.push_back(std::move(document));
            else documentsRead = false;
            continue;
        }
        // Exactly one value is wanted: "0 seed 1 2" is passed over. Of several good seed or device
        // lines the last one wins.
        if (!(words >> value) || (words >> more)) continue;
        if (action == "seed") {
            if (std::uint64_t seed = 0; parseWholeNumber(value, seed)) out.seed = seed;
        } else if (action == "device") {
            out.device = value;
        }
    }
    // One unreadable document drops them all, so a run never starts from part of the saved
    // records.
    if (!documentsRead) out.documents.clear();
    return out;
}

bool parseScript(const std::string& text, const std::string& fileName, const ScriptActions& actions,
                 std::vector<ScriptLine>& out, std::string& error) {
    out.clear();
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    // Captures the line counter by reference, so the message names the line being read at the time
    // of the call.
    auto fail = [&](const std::string& what) {
        error = fileName + ":" + std::to_string(number) + ": " + what;
        return false;
    };
    while (std::getline(in, raw)) {
        ++number;
        // Files with CRLF endings leave a '\r' that would make a blank line look like a bad one
        // and end up in `rest`.
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        std::size_t first = raw.find_first_not_of(" \t");
        if (first == std::string::npos || raw[first] == '#') continue;
        std::istringstream words(raw);
        std::string timeWord;
        ScriptLine line;
        line.number = number;
        words >> timeWord >> line.action;
        if (!parseLineTime(timeWord, line.time))
            return fail("expected \"<ms> <action> <args>\", the time \"" + timeWord + "\" is not a whole number of ms");
        if (line.action.empty()) return fail("no action after the time");
        const ActionSpec* entry = actions.find(line.action);
        if (!entry) return fail("unknown action \"" + line.action + "\" (known: " + actions.names() + ")");
        std::string word;
        while (words >> word) line.args.push_back(word);
        // The search for the action starts after the time word. In "10 text  a  b" the action
        // begins at 3 and ends at 7, so `rest` is "a  b" with its inner spaces kept, while `args`
        // holds "a" and "b".
        std::size_t at = raw.find(line.action, raw.find(timeWord) + timeWord.size()) + line.action.size();
        std::size_t restStart = raw.find_first_not_of(" \t", at);
        line.rest = restStart == std::string::npos ? "" : raw.substr(restStart);
        int n = static_cast<int>(line.args.size());
        if (n < entry->minArgs || (entry->maxArgs >= 0 && n > entry->maxArgs)) {
            std::string wanted = entry->maxArgs < 0              ? "at least " + std::to_string(entry->minArgs)
                                 : entry->minArgs == entry->maxArgs ? std::to_string(entry->minArgs)
                                                                  : std::to_string(entry->minArgs) + " to " +
                                                                        std::to_string(entry->maxArgs);
            return fail("\"" + line.action + "\" takes " + wanted + " argument(s), not " + std::to_string(n));
        }
        // Runs once `args` and `rest` are filled in and the count fits, so a check can rely on
        // minArgs.
        if (entry->check) {
            std::string problem = entry->check(line);
            if (!problem.empty()) return fail(problem);
        }
        out.push_back(std::move(line));
    }
    // The sort must be stable, or lines that share a time could swap.
    std::stable_sort(out.begin(), out.end(), [](const ScriptLine& a, const ScriptLine& b) { return a.time < b.time; });
    return true;
}

}  // namespace stallora::platform::automation
