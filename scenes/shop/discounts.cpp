/*
 * Turns the cloud service's discount answer into what a shop row shows: a price, a sale text and
 * an end date. decodeDiscounts checks only that the answer is an array; an entry is judged later,
 * when rowSale finds it under a good's id and asks discountOf and endDateOf for usable values. The
 * discount is the percentage still to pay, so the English text shows its complement while the
 * Chinese one spells the share itself. Nothing is kept between calls.
 */
#include "scenes/shop/discounts.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/decimal.h"

#include "cloud/answer_json.h"

namespace stallora::shop {

namespace {
// Up to two decimals, trailing zeros dropped: 800, 682.5, 54.55.
std::string shortNumber(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", value);
    // The decimal point stops the zero stripping at the whole part: "800.00" becomes "800." and
    // then "800", not "8".
    std::string s = text;
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s == "-0" ? "0" : s;
}

// A plain decimal number written as text (" 45.5 ", "20"), blanks around it allowed.
std::optional<double> numberIn(const std::string& text) {
    std::size_t start = text.find_first_not_of(" \t");
    std::size_t end = text.find_last_not_of(" \t");
    if (start == std::string::npos) return std::nullopt;
    return platform::parseDecimal(std::string_view(text).substr(start, end + 1 - start), false);
}

// Does no bounds check, so the caller must know that s holds from + count characters; endDateOf
// tests the length first.
bool digitsAt(const std::string& s, std::size_t from, std::size_t count) {
    for (std::size_t i = from; i < from + count; ++i)
        if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
    return true;
}

constexpr const char* kTraditionalTens[] = {"一折", "兩折", "三折", "四折", "五折", "六折", "七折", "八折", "九折"};
constexpr const char* kSimplifiedTens[] = {"一折", "两折", "叁折", "四折", "五折", "六折", "七折", "八折", "九折"};
constexpr const char* kDigits[] = {"零", "一", "二", "三", "四", "五", "六", "七", "八", "九"};
}  // namespace

std::optional<DiscountList> decodeDiscounts(const std::string& response) {
    auto decoded = cloud::decodeAnswer(response);
    if (!decoded.is_array()) return std::nullopt;
    return DiscountList(decoded.begin(), decoded.end());
}

std::optional<double> discountOf(const nlohmann::json& entry) {
    if (!entry.is_object() || !entry.contains("discount")) return std::nullopt;
    const auto& d = entry["discount"];
    // NaN fails both range comparisons below, so it takes the separate finite test to refuse it.
    std::optional<double> value;
    if (d.is_number()) value = d.get<double>();
    else if (d.is_string()) value = numberIn(d.get<std::string>());
    // Nothing is given away and nothing costs more than its list price.
    if (!value || !std::isfinite(*value) || *value <= 0 || *value >= 100) return std::nullopt;
    return value;
}

std::optional<std::string> endDateOf(const nlohmann::json& entry) {
    if (!entry.is_object() || !entry.contains("end_time") || !entry["end_time"].is_string()) return std::nullopt;
    const std::string end = entry["end_time"].get<std::string>();
    if (end.size() < 10 || !digitsAt(end, 0, 4) || end[4] != '-' || !digitsAt(end, 5, 2) || end[7] != '-' ||
        !digitsAt(end, 8, 2))
        return std::nullopt;
    return end.substr(8, 2) + "/" + end.substr(5, 2);
}

std::optional<Sale> rowSale(const DiscountList& list, const std::string& id, long long oprice, const std::string& lang) {
    for (const auto& entry : list) {
        if (!entry.is_object() || !entry.contains("id") || !entry["id"].is_string() || entry["id"] != id) continue;
        auto discount = discountOf(entry);
        auto end = endDateOf(entry);
        if (!discount || !end) continue;  // a bad entry: as if it were not there
        // A discount of 45.5 on a list price of 1500 gives 1500 × 45.5 / 100 = 682.5; rounding up
        // is left to ShopRules::charge.
        return Sale{double(oprice) * *discount / 100, saleText(*discount, lang), *end};
    }
    return std::nullopt;
}

std::string chineseSaleWord(double discount, bool simplified) {
    // Tenths of the price, to two decimals of the percentage: 45.5 → "455".
    long long hundredths = std::llround(discount * 100);
    // Whole tens from 10 to 90 have a word in the tables: 20 gives 2000 hundredths and so index 1.
    // The bounds keep the index within the nine entries.
    if (hundredths % 1000 == 0 && hundredths >= 1000 && hundredths <= 9000) {
        const char* const* tens = simplified ? kSimplifiedTens : kTraditionalTens;
        return tens[hundredths / 1000 - 1];
    }
    std::string digits = std::to_string(hundredths / 1000);
    long long rest = hundredths % 1000;
    // Adding 1000 keeps the leading zeros that to_string would drop: 40.5 leaves a rest of 50,
    // "1050" yields "050", trimmed to "05", and the word becomes "四零五折".
    std::string decimals = std::to_string(1000 + rest).substr(1);  // three digits after the first
    while (!decimals.empty() && decimals.back() == '0') decimals.pop_back();
    std::string word;
    for (char c : digits + decimals) word += kDigits[c - '0'];
    return word + "折";
}

std::string saleText(double discount, const std::string& lang) {
    if (lang == "zhtw" || lang == "zhcn") return chineseSaleWord(discount, lang == "zhcn") + " 至";
    return shortNumber(100 - discount) + "% off till";
}

std::string creditsText(double credits) { return shortNumber(credits); }

SaleAlert saleAlert(std::size_t count, const std::string& lang) {
    std::string n = std::to_string(count);
    if (lang == "zhtw" || lang == "zhcn") return {"特價中", "有 " + n + " 件限時特價貨品"};
    return {"Sale", "Discount item: " + n};
}

}  // namespace stallora::shop
