#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Services/Models/UserModels.h"
#include "account/RenterAuthenticateImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"

namespace mulan {

class RenterMaterialAuthScrollView;

class RenterMaterialAuthScrollViewDelegate {
public:
    virtual ~RenterMaterialAuthScrollViewDelegate() = default;
    // The record of uploaded paths (the slot view's own, changed in place later) and whether it can be submitted.
    virtual void renterMaterialAuthScrollView(RenterMaterialAuthScrollView& view,
                                              const std::shared_ptr<UserRentAuthCustomModel>& record,
                                              bool isCanCommit) = 0;
    virtual void jumpToAgreementViewController() = 0;
};

// The renter's documents: the notice, the three photo slots (identity card, driving licence front and back page)
// with their review states, the agreement line; each new photo is uploaded at once.
class RenterMaterialAuthScrollView : public ui::ScrollView, public AuthenticateImageViewDelegate {
public:
    struct TipTitle {
        std::string title;
        std::int64_t tagType;
    };

    // initWithFrame: builds the notice and asks for the pictures.
    static std::shared_ptr<RenterMaterialAuthScrollView> make(const ui::Rect& frame);
    std::string className() const override { return "RenterMaterialAuthScrollView"; }

    const std::vector<TipTitle> _authTipTitles{
        {"上传身份证正面", 1001}, {"上传驾驶证正页", 1005}, {"上传驾驶证副页", 1006}};
    std::vector<UserPicturesModel> _arrRenterPicState;
    std::shared_ptr<UserRentAuthCustomModel> rentAuthCustomModel;
    std::shared_ptr<ui::Label> tipsLabel;
    double agreementX = 0;
    std::weak_ptr<ui::ViewController> navigationVC;
    std::weak_ptr<RenterMaterialAuthScrollViewDelegate> authDelegeta;
    // The slots in table order, once the pictures came.
    std::vector<std::shared_ptr<RenterAuthenticateImageView>> slots;

    void setNavigationVC(ui::ViewController* navigation);
    void getRenterPicState();
    void createRentAuthCustomModel();
    void addAuthDefaultView();
    std::shared_ptr<ui::View> addAuthDefaultViewWithRect(const ui::Rect& rect, const std::string& title);
    // The frame of a document slot, shared by the owner's documents: the grey photo area and the caption bar.
    static std::shared_ptr<ui::View> slotFrameView(const ui::Rect& rect, const std::string& title);
    std::shared_ptr<ui::Label> addAttributeLabel(const std::string& text, ui::Point origin,
                                                 ui::TextAlignment alignment);
    static std::shared_ptr<ui::Label> labelWithTitle(const std::string& title, const ui::Rect& rect, double fontSize,
                                                     const ui::Color& fontColor, ui::TextAlignment alignment);
    void configureAgreementView();

    std::optional<UserPicturesModel> getCurrentRenterPicturesModel(std::int64_t tag) const;
    bool isCanCommit() const;
    void reloadRentAuthCustomModel(const std::string& path, std::int64_t tag);
    void authenticateImageView(AuthenticateImageView& slot, const platform::Image& image,
                               std::int64_t type) override;

private:
    explicit RenterMaterialAuthScrollView(const ui::Rect& frame);
    void build();
    void tellDelegate();
};

}  // namespace mulan
