/*
 * Converts between a store product, its worth in credits and the wording of its picker row.
 * Position ties a label to its product, so kPackLabels and game::kPackProducts must keep the same
 * order. A label has to be looked up in the language it was made in.
 */
#include "scenes/shop/credit_packs.h"

namespace stallora::shop {

namespace {
const char* labelIn(const std::string& lang, const PackLabel& label) {
    if (lang == "zhtw") return label.zhtw;
    if (lang == "zhcn") return label.zhcn;
    return label.en;
}
}  // namespace

std::optional<long long> packCredits(const std::string& product) {
    if (product == game::kTestProduct) return kTestProductCredits;
    for (const auto& pack : game::kPackProducts)
        if (product == pack.id) return pack.credits;
    return std::nullopt;
}

std::vector<std::string> pickerLabels(const std::string& lang) {
    std::vector<std::string> labels{labelIn(lang, kCancelLabel)};
    for (const auto& label : kPackLabels) labels.emplace_back(labelIn(lang, label));
    return labels;
}

std::optional<std::string> productForLabel(const std::string& lang, const std::string& label) {
    // "15000 Credits for USD 5.99" matches at index 1 and gives the id of game::kPackProducts[1];
    // the cancel label is not in this table, so it ends as nothing.
    for (std::size_t i = 0; i < kPackLabels.size(); ++i)
        if (label == labelIn(lang, kPackLabels[i])) return std::string(game::kPackProducts[i].id);
    return std::nullopt;
}

StoreTexts storeTexts(const std::string& lang) {
    StoreTexts texts;
    texts.ok = labelIn(lang, {"確 定", "确 定", "OK"});
    return texts;
}

}  // namespace stallora::shop
