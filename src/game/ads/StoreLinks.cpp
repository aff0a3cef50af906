#include "game/ads/StoreLinks.h"

#include "engine/content/JsonPath.h"
#include "engine/platform/WebAddress.h"
#include "game/ads/AdsAssets.h"
#include "game/ads/AssetFields.h"

namespace game {

namespace {

// Checked here too, so that a bad address is reported when the file is read rather than
// only when a player taps the button. Empty means "not used".
void CheckAddress(AssetFields& fields, const std::string& path, const std::string& url) {
    if (url.empty()) return;
    if (std::string problem = engine::CheckWebAddress(url); !problem.empty()) fields.FailAt(path, problem);
}

}  // namespace

engine::AssetFolder<StoreLinks>& StoreLinks::Resources() { return AdsAssets::OfCurrentEngine().links; }

std::shared_ptr<const StoreLinks> StoreLinks::FromContent(const engine::ContentValue& value) {
    auto links = std::make_shared<StoreLinks>();
    AssetFields fields(value);
    fields.TextList("promoGames", links->promoGames, kPromoGames);
    fields.Text("moreGames", links->moreGames);
    fields.Text("rate", links->rate);
    fields.Text("privacyPolicy", links->privacyPolicy);
    fields.Text("shareSubject", links->shareSubject);
    fields.Text("shareBody", links->shareBody);
    // The path carries the entry's index, so a problem names the one promoted game at fault rather
    // than the whole list.
    for (std::size_t i = 0; i < links->promoGames.size(); ++i) {
        CheckAddress(fields, engine::content::JsonPath("promoGames", i), links->promoGames[i]);
    }
    CheckAddress(fields, "moreGames", links->moreGames);
    CheckAddress(fields, "rate", links->rate);
    CheckAddress(fields, "privacyPolicy", links->privacyPolicy);

    fields.Finish();
    return links;
}

std::shared_ptr<const StoreLinks> StoreLinks::Get(std::string& error) { return Resources().Find(kResourceName, error); }

}  // namespace game
