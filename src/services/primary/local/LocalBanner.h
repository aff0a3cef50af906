#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "services/primary/Banner.h"
#include "services/primary/local/LocalPrimaryShared.h"

namespace services {

// A local banner: on the ad screen while it is loaded, shown and not destroyed.
class LocalBanner final : public Banner {
public:
    // `size` has its full width already resolved.
    LocalBanner(std::shared_ptr<LocalPrimaryShared> shared, std::string id, BannerSize size, BannerPlace position);
    ~LocalBanner() override;

    void LoadAd(const LoadOptions& request) override;
    void Show() override;
    void Hide() override;
    void Destroy() override;
    void SetPosition(BannerPlace position) override;

    const std::string& id() const override { return id_; }
    BannerSize size() const override { return size_; }
    BannerPlace position() const override { return position_; }
    bool loaded() const override { return loaded_; }
    bool destroyed() const override { return destroyed_; }
    float widthPixels() const override { return shared_->Pixels(size_.width); }
    float heightPixels() const override { return shared_->Pixels(size_.height); }

private:
    void FinishLoad(std::uint64_t load, const std::optional<AdFailure>& error);
    void RefreshScreen();
    void OnClicked();

    std::shared_ptr<LocalPrimaryShared> shared_;
    std::string id_;
    BannerSize size_;
    BannerPlace position_;
    bool loaded_ = false;
    bool hidden_ = false;
    bool destroyed_ = false;
    std::uint64_t loads_ = 0;  // only the latest load's answer counts
    int screenItem_ = 0;
};

}  // namespace services
