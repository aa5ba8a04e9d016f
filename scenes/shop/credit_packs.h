// The credit packs as the selling screens offer them: what each product is worth and how the
// picker labels it in each language. One table for both selling screens (the level selection
// and the shop); the products themselves are the store's list (game/store_products.h).
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "game/store_products.h"

namespace stallora::shop {

struct PackLabel {
    const char* zhtw;
    const char* zhcn;
    const char* en;
};

// The picker's rows: the cancel row first, then one row for each pack of game::kPackProducts in
// its order. The HKD prices stand in the Chinese labels, the USD prices in the English ones.
inline constexpr PackLabel kCancelLabel{"取 消", "取 消", "Later"};
inline constexpr std::array<PackLabel, game::kPackProducts.size()> kPackLabels{{
    {"8000金幣 － HKD 28", "8000金币 － HKD 28", "8000 Credits for USD 3.99"},
    {"15000金幣 － HKD 48", "15000金币 － HKD 48", "15000 Credits for USD 5.99"},
    {"30000金幣 － HKD 78", "30000金币 － HKD 78", "30000 Credits for USD 9.99"},
    {"80000金幣 － HKD 203", "80000金币 － HKD 203", "80000 Credits for USD 25.99"},
    {"180000金幣 － HKD 398", "180000金币 － HKD 398", "180000 Credits for USD 49.99"},
    {"300000金幣 － HKD 618", "300000金币 － HKD 618", "300000 Credits for USD 79.9"},
    {"500000金幣 － HKD 848", "500000金币 － HKD 848", "500000 Credits for USD 109.99"},
    {"1000000金幣 － HKD 1488", "1000000金币 － HKD 1488", "1000000 Credits for USD 189.99"},
}};

// The store's test product is worth this much (asked for instead of any pack with `debug_store`).
inline constexpr long long kTestProductCredits = 3000;

// The picker row the wheel is turned to at first (the 15000-credit pack).
inline constexpr std::size_t kPickerStartRow = 3;

// What a product is worth; nothing for a product that is not a pack (nor the test product).
std::optional<long long> packCredits(const std::string& product);

// The picker's nine labels in a language (English for any code but "zhtw" and "zhcn").
std::vector<std::string> pickerLabels(const std::string& lang);

// The product of a picker row found by its label; nothing for the cancel row or a label that is
// none of the packs'.
std::optional<std::string> productForLabel(const std::string& lang, const std::string& label);

// The texts of the store's alerts: the same in every language but the OK word.
struct StoreTexts {
    std::string ok;  // "確 定", "确 定", "OK"
    std::string thanksTitle = "Thank you so much!";
    std::string thanksText = "Credits Added";
    std::string failedTitle = "Transaction Failed";
    std::string failedText = "Transaction failed, ";
    std::string unavailable = "Store purchases are not available, please try again later";
};
StoreTexts storeTexts(const std::string& lang);

}  // namespace stallora::shop
