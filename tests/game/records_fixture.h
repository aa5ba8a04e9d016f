// Saved-record tests run on real files in a fresh documents folder with an in-memory credential
// store, in the standard edition unless a test says otherwise.
#pragma once

#include <gtest/gtest.h>

#include "game/edition.h"
#include "game/records.h"
#include "platform/storage/credential_store.h"
#include "platform/storage/documents.h"
#include "platform/storage/file_io.h"
#include "storage/temp_folder.h"

namespace stallora::game {

// The loader, and the record of a new file, of each of the four record files that have one.
inline Record loadByName(const std::string& file) {
    if (file == kSettingsFile) return loadSettings();
    if (file == kStoreFile) return loadStore();
    if (file == kLanguageFile) return loadLanguage();
    return loadLevelPage();
}
inline Record newByName(const std::string& file) {
    if (file == kSettingsFile) return newSettingsRecord();
    if (file == kStoreFile) return newStoreRecord();
    if (file == kLanguageFile) return newLanguageRecord();
    return newLevelPageRecord();
}

class RecordsTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::storage::setDocumentsFolder(docs_.path());
        auto store = std::make_unique<platform::storage::MemoryCredentialStore>();
        credentials_ = store.get();
        platform::storage::setCredentialStore(std::move(store));
        setZarvikEdition(false);
    }
    void TearDown() override {
        platform::storage::setWriteFailureHook(nullptr);
        platform::storage::setReadFailureHook(nullptr);
        forgetHeldRecords();
        setZarvikEdition(false);
    }

    std::filesystem::path pathOf(const std::string& name) const { return docs_.path() / name; }

    void writeFile(const std::string& name, const std::string& content) {
        ASSERT_TRUE(platform::storage::writeFileAtomic(pathOf(name), content));
    }
    std::string fileText(const std::string& name) const {
        return platform::storage::readWholeFile(pathOf(name)).value_or("<missing>");
    }
    // The file as JSON, decoded independently of the loaders.
    Record fileRecord(const std::string& name) const {
        return Record::parse(fileText(name), nullptr, false);
    }
    // Counts the whole-file writes from now on.
    int& countWrites() {
        writes_ = 0;
        platform::storage::setWriteFailureHook([this](platform::storage::WriteStep step) {
            if (step == platform::storage::WriteStep::CreateTemp) ++writes_;
            return true;
        });
        return writes_;
    }
    std::optional<std::string> storedPassword() const { return credentials_->get(accountPasswordName()); }

    stallora::testing::TempFolder docs_;
    platform::storage::MemoryCredentialStore* credentials_ = nullptr;
    int writes_ = 0;
};

}  // namespace stallora::game
