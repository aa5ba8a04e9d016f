/*
 * Holds one set of shop texts for each language and hands out a reference to the set a code
 * selects, so callers share constants that last as long as the program.
 */
#include "scenes/shop/shop_texts.h"

namespace stallora::shop {

namespace {
// The strings fill ShopTexts by position: keep its field order in all three sets.
const ShopTexts kTraditional{"店 鋪", "金 幣", "購買更多金幣", "購買", "確 定", "取 消", "你決定要購買？",
                             "你要先購買炒飯", "你要先購買炒麵", "你要先購買上一款鑊", "你要先購買上一款鑊鏟"};
const ShopTexts kSimplified{"店 铺", "金 币", "购买更多金币", "购买", "确 定", "取 消", "你决定要购买？",
                            "你要先购买炒饭", "你要先购买炒面", "你要先购买上一款镬", "你要先购买上一款镬铲"};
const ShopTexts kEnglish{"Shop", "Credits", "Buy More Credits", "Buy", "OK", "Cancel", "Are you sure?",
                         "You have to buy fried rice first", "You have to buy fried noodle first",
                         "You have to buy previous wok first", "You have to buy previous spatula first"};
}  // namespace

const ShopTexts& shopTexts(const std::string& lang) {
    if (lang == "zhtw") return kTraditional;
    if (lang == "zhcn") return kSimplified;
    return kEnglish;
}

}  // namespace stallora::shop
