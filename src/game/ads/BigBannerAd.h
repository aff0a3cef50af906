#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/PerEngineRef.h"
#include "engine/core/Ref.h"
#include "engine/scene/FieldTraits.h"
#include "game/ads/BannerPlaceNames.h"
#include "services/primary/BannerSize.h"

namespace game {

// The banner size a panel asks for.
enum class adsize { banner = 0, smartbanner = 1, bigbanner = 2 };

// On a panel: shows the medium-rectangle banner while the panel is open.
class BigBannerAd : public engine::Behaviour {
public:
    static constexpr engine::PerEngineRef<BigBannerAd> instance{};

    services::BannerPlace adPosition = services::BannerPlace::Centre;
    adsize bannerstyle = adsize::bigbanner;
    services::BannerSize size = services::BannerSize::Rectangle();

    // For a button: the chosen size as the facade's banner, in place of its standard one.
    void BigBanner();

protected:
    void OnBegin() override;
    void OnActivate() override;
    void OnDeactivate() override;

private:
    void PickSize();
};

}  // namespace game

SC_ENUM_NAMES(game::adsize, {game::adsize::banner, "banner"}, {game::adsize::smartbanner, "smartbanner"},
              {game::adsize::bigbanner, "bigbanner"});
