// The behaviour asked of every credential store form that keeps secrets.
#pragma once

#include <gtest/gtest.h>

#include "platform/storage/credential_store.h"

namespace stallora::testing {

// Takes a credential store through setting, replacing, reading and erasing, with a second key to
// show that changes to the first leave it alone. The store must start without password@/a; both
// keys are erased at the end.
inline void checkKeepsSecrets(platform::storage::CredentialStore& store) {
    EXPECT_FALSE(store.get("password@/a"));
    ASSERT_TRUE(store.set("password@/a", "s3cret"));
    ASSERT_TRUE(store.set("password@/b", "other"));
    EXPECT_EQ(store.get("password@/a"), "s3cret");
    ASSERT_TRUE(store.set("password@/a", "changed"));
    EXPECT_EQ(store.get("password@/a"), "changed");
    EXPECT_TRUE(store.erase("password@/a"));
    EXPECT_FALSE(store.get("password@/a"));
    EXPECT_TRUE(store.erase("password@/a")) << "erasing nothing is no failure";
    EXPECT_EQ(store.get("password@/b"), "other");
    EXPECT_TRUE(store.erase("password@/b"));
}

}  // namespace stallora::testing
