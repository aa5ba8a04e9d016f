// The results step's rules, apart from any drawing: credits, totals, the ten best, the high-score
// flag, display-name checks, the grouped score and the submission form's states.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "game/records.h"

namespace stallora::level {

using Scores = std::array<long long, game::kScoreCount>;

// Totals and credits stop at the largest whole number (9223372036854775807) instead of wrapping
// round to a negative one.
long long saturatingAdd(long long total, long long amount);

// A tenth of the final score, halves rounded up; 0 for a score of 0 or below.
long long earnedCredits(long long finalScore);

// The ten best after a level: the ten stored scores and the final score (always, also 0 or a
// negative one), sorted best first, the first ten kept.
Scores tenBest(const Scores& stored, long long finalScore);

struct HighScoreDecision {
    bool flag = false;       // the submission form is offered
    long long highScore = 0; // the settings' `highScore` afterwards
};
// A new best above 0 waits with the final score; otherwise a best above the last submitted one
// still waits; otherwise `highScore` stays as it was.
HighScoreDecision decideHighScore(long long previousBest, long long newBest, long long finalScore,
                                  long long submittedHighScore, long long currentHighScore);

// What the results step does to the settings record (steps 4, 6 and 7 of the level's end).
struct ResultsOutcome {
    game::Record settings;   // to be saved
    long long credits = 0;  // earned credits (shown also when nothing was added)
    Scores best{};          // the new ten best
    bool flag = false;
};
ResultsOutcome applyResult(const game::Record& settings, long long finalScore);

// Display names are counted in bytes of UTF-8.
enum class NameCheck { Empty, TooShort, TooLong, Accepted };
NameCheck checkDisplayName(const std::string& name);
// The entry label after a check: the plain label, or the label with the refusal's suffix.
std::string entryLabelAfter(NameCheck check, const std::string& plainLabel);

// The digits grouped in threes from the right by commas, a leading minus kept.
std::string groupedScore(long long score);

// A name for a player without one: "player" and a whole number from 1 to 99999999.
std::string defaultDisplayName(const std::function<std::int64_t(std::int64_t, std::int64_t)>& randomBetween);

// The user id in a registration answer "done" + two characters + id; nothing when the answer
// does not start with "done".
std::optional<std::string> registeredUserId(const std::string& answer);
bool answerIsDone(const std::string& answer);

// The submission form, as the player sees it in each state.
enum class FormState { Editing, Checking, Rejected, Waiting, Failed, Submitted };
struct FormLook {
    bool submitShown = true;
    bool submitEnabled = true;
    bool othersEnabled = true;  // restart and exit (share stays enabled throughout)
    std::string submitLabel;
};
FormLook formLook(FormState state, const std::string& submitText, const std::string& busyText,
                  const std::string& retryText);

}  // namespace stallora::level
