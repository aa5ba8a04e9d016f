/*
 * Does the arithmetic and makes the decisions behind the results, with no display or network
 * calls. applyResult combines the score functions: it takes the stored settings and a final score
 * and returns an updated copy with the credits, the best scores and the flag that decides between
 * form and star. The other functions serve the form and its submission: name checks, labels,
 * button states and the reading of an answer.
 */
#include "scenes/level/results_rules.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <optional>
#include <vector>

#include "scenes/level/results_texts.h"

namespace stallora::level {

namespace {
constexpr std::size_t kMinNameBytes = 4;   // 1 to 3 bytes are too short
constexpr std::size_t kMaxNameBytes = 99;  // 100 bytes or more are too long
constexpr std::int64_t kMaxPlayerNumber = 99999999;
}  // namespace

long long saturatingAdd(long long total, long long amount) {
    long long sum = 0;
    if (!__builtin_add_overflow(total, amount, &sum)) return sum;
    // A sum can overflow only when both numbers have the same sign, so the sign of `amount` tells
    // which limit was passed.
    return amount > 0 ? std::numeric_limits<long long>::max() : std::numeric_limits<long long>::min();
}

// Rounds a tenth of the score half up: 94 gives 9 and 95 gives 9 + 1 = 10. Zero and negative
// scores earn nothing.
long long earnedCredits(long long finalScore) {
    // Written so that the largest score cannot overflow: a tenth, plus one for a half or more.
    return finalScore > 0 ? finalScore / 10 + (finalScore % 10 >= 5 ? 1 : 0) : 0;
}

// The list is one longer than the result, so the copy always has enough entries and the lowest
// score drops out. Equal scores are kept side by side.
Scores tenBest(const Scores& stored, long long finalScore) {
    std::vector<long long> all(stored.begin(), stored.end());
    all.push_back(finalScore);
    std::sort(all.begin(), all.end(), std::greater<>());
    Scores out{};
    std::copy_n(all.begin(), out.size(), out.begin());
    return out;
}

HighScoreDecision decideHighScore(long long previousBest, long long newBest, long long finalScore,
                                  long long submittedHighScore, long long currentHighScore) {
    // Equalling the old best is not a new best, but the next test still raises the flag if that
    // best was never submitted: with 500 before and after and 300 submitted, the result is {true,
    // 500}.
    if (previousBest < newBest && newBest > 0) return {true, finalScore};
    if (newBest > submittedHighScore) return {true, newBest};
    return {false, currentHighScore};
}

ResultsOutcome applyResult(const game::Record& settings, long long finalScore) {
    ResultsOutcome out;
    out.settings = settings.is_object() ? settings : game::Record::object();
    out.credits = earnedCredits(finalScore);
    // A score of zero or less leaves the totals alone but still competes for a place in the list
    // below.
    if (finalScore > 0) {
        out.settings["totalScore"] = saturatingAdd(game::recordInt(out.settings, "totalScore"), finalScore);
        out.settings["point"] = saturatingAdd(game::recordInt(out.settings, "point"), out.credits);
    }
    Scores stored = game::recordScores(out.settings);
    // Takes the first entry as the best, which relies on the descending order tenBest leaves; it
    // has to be read before "scores" is replaced.
    long long previousBest = stored[0];
    out.best = tenBest(stored, finalScore);
    out.settings["scores"] = out.best;
    HighScoreDecision d = decideHighScore(previousBest, out.best[0], finalScore,
                                          game::recordInt(out.settings, "submittedHighScore"),
                                          game::recordInt(out.settings, "highScore"));
    out.flag = d.flag;
    out.settings["highScore"] = d.highScore;
    return out;
}

// Lengths are in bytes, not letters: two letters of two bytes each make 4 and pass.
NameCheck checkDisplayName(const std::string& name) {
    if (name.empty()) return NameCheck::Empty;
    if (name.size() < kMinNameBytes) return NameCheck::TooShort;
    if (name.size() > kMaxNameBytes) return NameCheck::TooLong;
    return NameCheck::Accepted;
}

std::string entryLabelAfter(NameCheck check, const std::string& plainLabel) {
    switch (check) {
        case NameCheck::Empty: return plainLabel + kNotValidSuffix;
        case NameCheck::TooShort: return plainLabel + kTooShortSuffix;
        case NameCheck::TooLong: return plainLabel + kTooLongSuffix;
        case NameCheck::Accepted: break;
    }
    return plainLabel;
}

std::string groupedScore(long long score) {
    // Through unsigned arithmetic, so the most negative number keeps its digits too.
    unsigned long long magnitude = score < 0 ? 0ULL - static_cast<unsigned long long>(score)
                                             : static_cast<unsigned long long>(score);
    std::string digits = std::to_string(magnitude);
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in where the digits left are a multiple of three: for 1234567 before index
        // 1 (6 left) and index 4 (3 left), giving 1,234,567.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return score < 0 ? "-" + out : out;
}

std::string defaultDisplayName(const std::function<std::int64_t(std::int64_t, std::int64_t)>& randomBetween) {
    // The clamp keeps the number in range whatever the supplied generator returns.
    std::int64_t n = std::clamp<std::int64_t>(randomBetween(1, kMaxPlayerNumber), 1, kMaxPlayerNumber);
    return "player" + std::to_string(n);
}

bool answerIsDone(const std::string& answer) { return answer.rfind("done", 0) == 0; }

std::optional<std::string> registeredUserId(const std::string& answer) {
    if (!answerIsDone(answer)) return std::nullopt;
    // Skips "done" and the two characters after it, so "done: 42" gives "42". A shorter answer
    // gives an empty id, which differs from the nullopt of an answer that is not done.
    return answer.size() > 6 ? answer.substr(6) : std::string();
}

FormLook formLook(FormState state, const std::string& submitText, const std::string& busyText,
                  const std::string& retryText) {
    switch (state) {
        case FormState::Editing:
        case FormState::Rejected: return {true, true, true, submitText};
        case FormState::Checking:
        case FormState::Waiting: return {true, false, false, busyText};
        // Differs from Editing only in the label, so Retry is pressed like a first submission.
        case FormState::Failed: return {true, true, true, retryText};
        case FormState::Submitted: return {false, false, true, ""};
    }
    return {};
}

}  // namespace stallora::level
