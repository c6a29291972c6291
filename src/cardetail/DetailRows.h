#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Services/Models/CarModels.h"
#include "Services/Models/CommentModels.h"
#include "cardetail/CarDetailRules.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

namespace mulan {

class RateStarView;

// The car's name, its gearbox and its service tags; a tap on a tag shows its explanation over everything until
// its close button is tapped. The screen makes one anew for each car it shows.
class DetailCarBrandCell : public ui::TableViewCell {
public:
    static constexpr int kFirstTag = 101;
    DetailCarBrandCell();
    std::string className() const override { return "DetailCarBrandCell"; }

    void setCarDetailModel(const std::optional<CarDetailModel>& car);
    double getCurrentCellHeight() const { return cellHeight; }
    void tipsBtnClick(std::size_t index);

    std::optional<CarDetailModel> carDetailModel;
    double cellHeight = 94;
    bool hasCreateTags = false;
    std::shared_ptr<ui::Label> carNameLabel, transmissionLabel;
    std::vector<std::shared_ptr<ui::Label>> tags;
    std::shared_ptr<ui::View> tipCover;  // on the key window while a tip shows
};

// The owner with his figures, and the comment count and score of the car.
class DetailOwnerCell : public ui::TableViewCell {
public:
    DetailOwnerCell();
    std::string className() const override { return "DetailOwnerCell"; }
    void setCarDetailModel(const std::optional<CarDetailModel>& car);
    void setCommentCount(const std::string& count);
    void setComprehensiveScoreAvg(const std::string& score);
    void layoutSubviews() override;

    std::shared_ptr<ui::ImageView> headView;
    std::shared_ptr<ui::Label> nameLabel, receiveRateLabel, rentTimesLabel, commentCountLabel, scoreLabel;
    std::shared_ptr<ui::ImageView> recommendLine;
    bool fullLine_ = true;
};

// One renter's comment: head picture, name, stars, label pills, the text (two lines until opened) and the time.
class DetailCommentCell : public ui::TableViewCell {
public:
    explicit DetailCommentCell(const std::string& reuseIdentifier);
    std::string className() const override { return "DetailCommentCell"; }
    void setCarCommentModel(const CarCommentModel& comment);
    double cellHeigh();
    void layoutSubviews() override;

    CarCommentModel carCommentModel;
    bool isOpen = false;
    std::shared_ptr<ui::ImageView> headView;
    std::shared_ptr<ui::Label> nameLabel, commentTextLabel, commentTimeLabel;
    std::shared_ptr<RateStarView> starView;
    std::shared_ptr<ui::View> tagView;
    std::shared_ptr<ui::ImageView> line;
    double tagHeight = 0;
};

// "交车地点:" and the address, with an arrow.
class DetailCarAddressCell : public ui::TableViewCell {
public:
    DetailCarAddressCell();
    std::string className() const override { return "DetailCarAddressCell"; }
    void setCarName(const std::optional<std::string>& address);
    void layoutSubviews() override;
    std::shared_ptr<ui::Label> addressLabel;
    std::shared_ptr<ui::ImageView> arrow, bottomLine;
};

// The fixed delivery tip of cars the service keeps.
class DetailCarDoorTipCell : public ui::TableViewCell {
public:
    DetailCarDoorTipCell();
    std::string className() const override { return "DetailCarDoorTipCell"; }
    void layoutSubviews() override;
    std::shared_ptr<ui::Label> leftLabel, rightLabel;
};

// The plate, the information grid and the owner's description.
class DetailCarInfoCell : public ui::TableViewCell {
public:
    DetailCarInfoCell();
    std::string className() const override { return "DetailCarInfoCell"; }
    void setCarConfigArray(const std::vector<CarDetailRules::InfoItem>& items);
    void setPlateNum(const std::string& plate);
    void setCarDesc(const std::string& description);
    void layoutSubviews() override;

    std::vector<CarDetailRules::InfoItem> items;
    std::shared_ptr<ui::Label> titleLabel, plateLabel, descLabel;
    std::shared_ptr<ui::View> grid;
};

// The fixed pick-up notes.
class DetailCarDescCell : public ui::TableViewCell {
public:
    static constexpr const char* kNote = "当面交车,请携带租客本人身份证,驾驶证等相关证件";
    DetailCarDescCell();
    std::string className() const override { return "DetailCarDescCell"; }
    void layoutSubviews() override;
    std::shared_ptr<ui::Label> titleLabel, noteLabel;
    std::shared_ptr<ui::ImageView> bottomLine;
};

// The "查看更多评价" row: the centred link over the full width, the line picture along its bottom.
std::shared_ptr<ui::TableViewCell> makeMoreCommentCell(double width);

// The height of a text in the system font of that size wrapped at the width.
double detailTextHeight(const std::string& text, double width, double fontSize);
// Shows a head picture: a built-in one for "default_head…" names, else the picture at the web host.
void showHeadPicture(ui::ImageView& view, const std::optional<std::string>& headPic);

}  // namespace mulan
