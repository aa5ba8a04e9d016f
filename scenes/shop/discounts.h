// Limited-time discounts as the cloud service announces them: decoding the answer, pricing a
// row from the first usable entry for its id, and the sale's texts in each language. A bad entry
// (not an object, a missing or non-numeric `discount`, one outside 0 to 100, a short or
// malformed `end_time`) shows no sale; the others still apply.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace stallora::shop {

using DiscountList = std::vector<nlohmann::json>;

// The decoded answer when it is a JSON array; nothing otherwise.
std::optional<DiscountList> decodeDiscounts(const std::string& response);

// The percentage of the list price an entry charges, when it is a usable number (a JSON number
// or a number written as text, above 0 and below 100).
std::optional<double> discountOf(const nlohmann::json& entry);
// "30/06" from an `end_time` that begins "2026-06-30"; nothing when it does not begin with a date.
std::optional<std::string> endDateOf(const nlohmann::json& entry);

struct Sale {
    double price;         // list price × discount ÷ 100, unrounded
    std::string text;     // "80% off till", "兩折 至"
    std::string endDate;  // "30/06"
};

// The sale of a good from the first usable entry for its id; nothing without one.
std::optional<Sale> rowSale(const DiscountList& list, const std::string& id, long long oprice, const std::string& lang);

// The sale text for a discount: English "80% off till"; Chinese the sale word and " 至".
std::string saleText(double discount, const std::string& lang);
// The Chinese sale word: "兩折" for 20 in traditional Chinese, and for a value the table of tens
// lacks, the tenths read digit by digit as shops write them (25 → "二五折", 45.5 → "四五五折").
std::string chineseSaleWord(double discount, bool simplified);

// Credits as the shop writes them: whole numbers plain, others with up to two decimals.
std::string creditsText(double credits);

// The sale alert's title and text for a count.
struct SaleAlert {
    std::string title;
    std::string text;
};
SaleAlert saleAlert(std::size_t count, const std::string& lang);

}  // namespace stallora::shop
