// The signing level's numbers in one place: the business time, what a request pays, how long it
// waits, stamps and strokes, busy tables, the stamp's motion, the sequences and sounds, and the
// names of its registered timers.
#pragma once

#include <string>
#include <string_view>

#include "platform/clock.h"
#include "scenes/level/cockroach.h"
#include "scenes/level/level_round.h"
#include "scenes/level/sounds.h"

namespace stallora::signing {

inline constexpr int kTables = 3;  // 0 left, 1 middle, 2 right

inline constexpr int kBusinessTime = 60;  // seconds; only the cockroach adds more
using level::kTickMs;  // the round's clock ticks once a second

// What a table asks for, as `tableOrder` holds it; -1 free, -2 busy after a met or expired request.
inline constexpr int kFree = -1;
inline constexpr int kBusy = -2;
inline constexpr int kBookRequest = 0;
inline constexpr int kPhotoRequest = 1;

inline constexpr platform::Millis kRequestWaitMs = 33000;  // then it expires; there is no angry stage
inline constexpr platform::Millis kServedBusyMs = 2000;
inline constexpr platform::Millis kExpiredBusyMs = 1500;
inline constexpr int kRequestChanceDraw = 20;  // 1..20 drawn; above 10 a table may ask
inline constexpr int kRequestChanceAbove = 10;

inline constexpr int kBookScore = 60;
inline constexpr int kPhotoScore = 40;

// The book's frames: 1 unstamped, 2 to 5 after each stamp; at 5 it is ready.
inline constexpr int kUnstampedFrame = 1;
inline constexpr int kReadyFrame = 5;
inline constexpr int kCombStrokes = 5;

// The stamp strikes down (in-expo) and comes back up (out-expo); the last one goes home (in-expo).
inline constexpr platform::Millis kStampStrokeMs = 200;
inline constexpr double kStampDrop = 20;

// Sequences of the fans and of Rilva.
namespace sequence {
inline constexpr std::string_view kNormal = "normal";
inline constexpr std::string_view kOrder = "order";
inline constexpr std::string_view kWrong = "wrong";
inline constexpr std::string_view kBook = "book";
inline constexpr std::string_view kPhoto = "photo";
inline constexpr std::string_view kSmile = "smile";  // Rilva, after the fifth stroke
inline constexpr std::string_view kHair = "hair";    // Rilva, her hair messed up for a photo
}  // namespace sequence

namespace sound {
using level::sound::kChop;  // each stamp
using level::sound::kDeadCock;
using level::sound::kWrong;  // an expired request
}  // namespace sound

// Names in the timer registry: a table busy after its request expired, after a signed book,
// after a photo.
inline std::string expiredTimerName(int table) { return "newTimerSignTable" + std::to_string(table); }
inline std::string bookTimerName(int table) { return "newTimerBookTable" + std::to_string(table + 1); }
inline std::string photoTimerName(int table) { return "newTimerPhotoTable" + std::to_string(table + 1); }

}  // namespace stallora::signing
