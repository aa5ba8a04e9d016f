// Discounts from the cloud service's answer: decoding, usable and bad entries, the row's sale
// price and texts in each language, the Chinese sale words.
#include <gtest/gtest.h>

#include "scenes/shop/discounts.h"

namespace stallora::shop {
namespace {

using nlohmann::json;

// No value means the answer could not be read as a list, while "[]" is a good answer with no
// discounts. The quoted "[]" is a JSON string, not an array, and is refused.
TEST(Discounts, OnlyAJsonArrayIsADiscountList) {
    for (const char* bad : {"", "garbage", "{}", "{\"id\":\"wok\"}", "null", "5", "\"[]\"", "[1,"})
        EXPECT_EQ(decodeDiscounts(bad), std::nullopt) << bad;
    EXPECT_EQ(decodeDiscounts("[]"), DiscountList{});
    // Decoding checks only the outer array. The stray 3 stays in the list, and it is left to the
    // later lookups to pass over entries they cannot use.
    EXPECT_EQ(decodeDiscounts(R"([{"id":"wok"},3])")->size(), 2u);
}

// Spaces around a number in text are ignored, but a percent sign or an exponent makes it unusable,
// even though "1e1" would be 10 and in range. The bounds 0 and 100 are themselves excluded.
TEST(Discounts, ADiscountIsANumberOrANumberAsTextStrictlyBetween0And100) {
    struct Case {
        json value;
        std::optional<double> discount;
    };
    const Case cases[] = {
        {20, 20.0},      {"20", 20.0}, {" 45.5 ", 45.5}, {45.5, 45.5},       {"abc", std::nullopt},
        {"", std::nullopt}, {"20%", std::nullopt}, {"1e1", std::nullopt}, {nullptr, std::nullopt},
        {true, std::nullopt}, {json::array({20}), std::nullopt}, {0, std::nullopt}, {100, std::nullopt},
        {-5, std::nullopt}, {"150", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(discountOf({{"id", "wok"}, {"discount", c.value}}), c.discount) << c.value;
    EXPECT_EQ(discountOf({{"id", "wok"}}), std::nullopt);
    // An entry that is not an object gives no value instead of throwing, so one bad entry cannot
    // spoil the list.
    EXPECT_EQ(discountOf(json::array()), std::nullopt);
}

TEST(Discounts, TheEndDateIsDayAndMonthOfADateAtTheStart) {
    struct Case {
        json end;
        std::optional<std::string> date;
    };
    // Only a full year-month-day at the start counts, with two digits for month and day; what
    // follows is ignored. So "2026-06-30 23:59:59" gives "30/06", while "2026-6-30" gives nothing.
    const Case cases[] = {
        {"2026-06-30 23:59:59", "30/06"}, {"2026-06-30", "30/06"}, {"2026-12-01T00:00", "01/12"},
        {"2026-6-30", std::nullopt},      {"2026-06-3", std::nullopt}, {"", std::nullopt},
        {"30/06/2026", std::nullopt},     {20260630, std::nullopt},   {"abcd-ef-gh", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(endDateOf({{"end_time", c.end}}), c.date) << c.end;
    EXPECT_EQ(endDateOf({{"id", "wok"}}), std::nullopt);
}

TEST(Discounts, TheFirstUsableEntryForTheGoodSetsItsSale) {
    const DiscountList list = *decodeDiscounts(R"([
        {"id": "wok5", "discount": "abc", "end_time": "2026-06-30"},
        {"id": "knife2", "discount": 20, "end_time": "2026-06-30 23:59:59"},
        {"id": "knife2", "discount": 50, "end_time": "2026-07-31"},
        {"id": "wok5", "discount": 30, "end_time": "2026-07"},
        {"id": "rice", "discount": 45.5, "end_time": "2026-08-15"},
        "not an entry",
        {"discount": 10, "end_time": "2026-06-30"}
    ])");
    // The discount is the percentage still to be paid: 50000 at 20 costs 10000, worded as 100 - 20
    // = 80% off. The later knife2 entry at 50 would have given 25000, so this also proves that the
    // first usable one wins.
    auto knife = rowSale(list, "knife2", 50000, "en");
    ASSERT_TRUE(knife);
    EXPECT_EQ(knife->price, 10000);
    EXPECT_EQ(knife->text, "80% off till");
    EXPECT_EQ(knife->endDate, "30/06");
    // Both wok5 entries are bad (a word for a discount, a short end date): no sale.
    EXPECT_EQ(rowSale(list, "wok5", 60000, "en"), std::nullopt);
    // The sale price stays unrounded.
    auto rice = rowSale(list, "rice", 1500, "en");
    // 1500 at 45.5 percent is 682.5, and the text keeps the half as well: 100 - 45.5 = 54.5.
    ASSERT_TRUE(rice);
    EXPECT_DOUBLE_EQ(rice->price, 682.5);
    EXPECT_EQ(rice->text, "54.5% off till");
    EXPECT_EQ(rowSale(list, "noodle", 1500, "en"), std::nullopt);
}

TEST(Discounts, Twenty_On4000ReadsInEachLanguage) {
    const DiscountList list = *decodeDiscounts(R"([{"id":"wok","discount":20,"end_time":"2026-06-30 23:59:59"}])");
    struct Case {
        const char* lang;
        const char* line;
    };
    // English names the part taken off and Chinese the part still paid, so the same 20 reads as
    // 80% off or as two tenths. French has no texts of its own and gets the English ones.
    for (Case c : {Case{"en", "800cr 80% off till 30/06"}, Case{"zhtw", "800cr 兩折 至 30/06"},
                   Case{"zhcn", "800cr 两折 至 30/06"}, Case{"fr", "800cr 80% off till 30/06"}}) {
        auto sale = rowSale(list, "wok", 4000, c.lang);
        ASSERT_TRUE(sale) << c.lang;
        EXPECT_EQ(creditsText(sale->price) + "cr " + sale->text + " " + sale->endDate, c.line) << c.lang;
    }
}

TEST(Discounts, ChineseSaleWords) {
    struct Case {
        double discount;
        const char* traditional;
        const char* simplified;
    };
    // Whole tens come from a table because their wording is irregular: 20 takes 兩 or 两 where 25
    // starts with 二, and simplified 30 takes 叁. Other values are spelled digit by digit with the
    // decimal point dropped, so 12.34 becomes 一二三四折. Below ten a leading zero is spoken, making 5
    // read 零五折 and not 五折, which means 50.
    const Case cases[] = {
        {10, "一折", "一折"}, {20, "兩折", "两折"}, {30, "三折", "叁折"}, {40, "四折", "四折"},
        {50, "五折", "五折"}, {60, "六折", "六折"}, {70, "七折", "七折"}, {80, "八折", "八折"},
        {90, "九折", "九折"},
        // Values the table of tens lacks: the tenths digit by digit.
        {25, "二五折", "二五折"}, {75, "七五折", "七五折"}, {95, "九五折", "九五折"}, {99, "九九折", "九九折"},
        {45.5, "四五五折", "四五五折"}, {40.5, "四零五折", "四零五折"}, {5, "零五折", "零五折"},
        {12.34, "一二三四折", "一二三四折"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(chineseSaleWord(c.discount, false), c.traditional) << c.discount;
        EXPECT_EQ(chineseSaleWord(c.discount, true), c.simplified) << c.discount;
    }
    EXPECT_EQ(saleText(25, "zhtw"), "二五折 至");
}

TEST(Discounts, SaleAlertAndCredits) {
    EXPECT_EQ(saleAlert(3, "zhtw").title, "特價中");
    EXPECT_EQ(saleAlert(3, "zhtw").text, "有 3 件限時特價貨品");
    // Both Chinese settings share the traditional wording in this alert, unlike the sale words,
    // which differ between them.
    EXPECT_EQ(saleAlert(3, "zhcn").text, "有 3 件限時特價貨品");
    EXPECT_EQ(saleAlert(2, "en").title, "Sale");
    EXPECT_EQ(saleAlert(2, "en").text, "Discount item: 2");
    // Whole amounts print without a decimal part, while a sale price such as 682.5 keeps its
    // fraction.
    EXPECT_EQ(creditsText(800), "800");
    EXPECT_EQ(creditsText(682.5), "682.5");
    EXPECT_EQ(creditsText(16650), "16650");
}

}  // namespace
}  // namespace stallora::shop
