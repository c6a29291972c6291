#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

namespace mulan {

// The fuel-grade popup shown over the login screen when the user's cars lack a fuel grade: one row per car with the
// six grades, "下次再说" and "提交保存". The choices ({"carId", "gasolineNum"}, one per car at most) are kept in memory
// and sent in one request on "提交保存". The popup never removes itself; its block tells the owner which button
// ended it (0 "下次再说", 1 "提交保存").
class GasView : public ui::View, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    static constexpr double kListTop = 127;
    static constexpr double kButtonHeight = 44;

    // The popup over `frame` for the cars of `DataArray` (car dictionaries with "carId", "carName", "plateNum").
    static std::shared_ptr<GasView> initWithFrame(const ui::Rect& frame, const nlohmann::json& DataArray);
    std::string className() const override { return "GasView"; }

    nlohmann::json data = nlohmann::json::array();       // the cars, one section each
    nlohmann::json dataArray = nlohmann::json::array();  // the choices, in the order they were made
    std::function<void(int)> loginBlock;

    std::shared_ptr<ui::Label> titleLabel;
    std::shared_ptr<ui::Label> noteLabel;
    std::shared_ptr<ui::TableView> tableView;
    std::shared_ptr<ui::Button> laterButton;
    std::shared_ptr<ui::Button> saveButton;

    void setData(const nlohmann::json& cars);
    void setLoginBlock(std::function<void(int)> block) { loginBlock = std::move(block); }

    // A tap on grade `code` of the car in `section`: chooses it, or clears the car's choice when it was chosen.
    void chooseGrade(long section, int code);
    // The grade chosen for the car in `section`, if any.
    std::optional<int> choiceOf(long section) const;
    void clickLater();
    void clickSave();

    long numberOfSectionsInTableView(ui::TableView&) override;
    long tableViewNumberOfRowsInSection(ui::TableView&, long) override { return 1; }
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                      const ui::IndexPath& indexPath) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double tableViewHeightForHeaderInSection(ui::TableView&, long) override { return 0; }
    double tableViewHeightForFooterInSection(ui::TableView&, long) override { return 0; }

private:
    explicit GasView(const ui::Rect& frame);
    void build();
    std::string carIdOf(long section) const;
};

}  // namespace mulan
