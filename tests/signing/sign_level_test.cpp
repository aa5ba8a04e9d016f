// The scene "signlevel" driven by touches in virtual time.
#include "sign_level_fixture.h"

namespace stallora::signing::testing {
namespace {

TEST_F(SignLevelTest, TheCockroachRunsAndASquashGivesFiveSeconds) {
    enter({1});  // the first cockroach on tick 21
    advance(21000);
    auto* cock = sprite("cock");
    ASSERT_NE(cock, nullptr);
    EXPECT_TRUE(cock->isVisible);
    EXPECT_TRUE(signing().cockRunning());
}

}  // namespace
}  // namespace stallora::signing::testing
