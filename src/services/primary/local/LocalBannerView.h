#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "services/primary/BannerView.h"
#include "services/primary/local/LocalPrimaryShared.h"

namespace services {

// A local banner: on the ad screen while it is loaded, shown and not destroyed.
class LocalBannerView final : public BannerView {
public:
    // `size` has its full width already resolved.
    LocalBannerView(std::shared_ptr<LocalPrimaryShared> shared, std::string adUnitId, AdSize size, AdPosition position);
    ~LocalBannerView() override;

    void LoadAd(const AdRequest& request) override;
    void Show() override;
    void Hide() override;
    void Destroy() override;
    void SetPosition(AdPosition position) override;

    const std::string& adUnitId() const override { return adUnitId_; }
    AdSize size() const override { return size_; }
    AdPosition position() const override { return position_; }
    bool isLoaded() const override { return loaded_; }
    bool isDestroyed() const override { return destroyed_; }
    float GetWidthInPixels() const override { return shared_->Pixels(size_.width); }
    float GetHeightInPixels() const override { return shared_->Pixels(size_.height); }

private:
    void FinishLoad(std::uint64_t load, const std::optional<AdError>& error);
    void RefreshScreen();
    void OnClicked();

    std::shared_ptr<LocalPrimaryShared> shared_;
    std::string adUnitId_;
    AdSize size_;
    AdPosition position_;
    bool loaded_ = false;
    bool hidden_ = false;
    bool destroyed_ = false;
    std::uint64_t loads_ = 0;  // only the latest load's answer counts
    int screenItem_ = 0;
};

}  // namespace services
