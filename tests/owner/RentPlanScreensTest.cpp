/*
 * Drives the rent-plan editor and the owner's plans list through the simulated app with taps, date
 * and car pickers, alerts and tips, while the fixture server answers the save, list, check, delete
 * and car-list endpoints and records what was sent. The fixture clock starts at 10:07 Beijing so
 * every sheet minimum is fixed. The editor reports to a RecordingDelegate and, for a car record,
 * through RefreshCarInfo. The list first fetches the owner's cars, then pages of plans, opens the
 * editor after a publish check and deletes plans by id.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Services/Notifications.h"
#include "booking/MyCarPickerView.h"
#include "controls/CommonNoDataView.h"
#include "controls/DatePickerViewActionSheet.h"
#include "owner/MyRentPlanningTableViewCell.h"
#include "owner/MyRentPlanningViewController.h"
#include "owner/OwnerScreensFixture.h"
#include "owner/RentPlanningViewController.h"
#include "platform/outside/Analytics.h"
#include "platform/ui/DatePicker.h"
#include "support/PickerActions.h"

namespace mulan {
namespace {

using nlohmann::json;

constexpr const char* kSave = "/jxapi/carapi/setCarRentPlan.do";
constexpr const char* kPlans = "/jxapi/carapi/searchCarRentPlan.do";
constexpr const char* kCheck = "/jxapi/carapi/isCarRentPlan.do";
constexpr const char* kDelete = "/jxapi/carapi/delCarRentPlan.do";
constexpr const char* kCars = "/jxapi/orderapi/getCheckedPlateNum.do";
constexpr double kMidnight = 1'699'977'600;  // 2023-11-15 00:00 Beijing

// Refusal envelope with code 1608 whose data.type picks how the editor shows it: 1 or 2 ask for
// confirmation, 3 is a plain alert.
json refusedWithType(int type, const std::string& msg) {
    return {{"code", "1608"}, {"msg", msg}, {"data", {{"type", type}}}};
}

// Times are millisecond strings; viewers defaults to "3" and can be set to "0" or empty to hide
// the viewers line.
json planRow(int id, const std::string& viewers = "3") {
    return {{"id", std::to_string(id)},  {"startTime", "1700150400000"}, {"endTime", "1700236800000"},
            {"publishTime", "1699977600000"}, {"days", "2"}, {"carIntentionCount", viewers}};
}

// Ids run first, first+1 and so on; a count of ten makes a full page that lets loading go on.
json planPage(int count, int first = 1) {
    json list = json::array();
    for (int i = 0; i < count; ++i) list.push_back(planRow(first + i));
    return test::okAnswer({{"list", list}});
}

// count must stay within 0 to 3, the size of the name and plate tables; ids are 20001 upward in
// that order and the plate list stays empty.
json carList(int count) {
    json cars = json::array();
    const char* names[] = {"大众 朗逸", "丰田 卡罗拉", "宝马 3系"};
    const char* plates[] = {"京A·3K721", "京B·8M063", "沪C·5R8T2"};
    for (int i = 0; i < count; ++i) {
        cars.push_back({{"id", std::to_string(20001 + i)}, {"carName", names[i]}, {"plateNum", plates[i]}});
    }
    return test::okAnswer({{"plateNumList", json::array()}, {"carList", cars}});
}

// changes keeps the data of a confirmed publish from the car-settings form, successes counts form
// 1 closing after a publish.
struct RecordingDelegate : RentPlanningViewControllerDelegate {
    void rentPlanningVCChangeCarDetail(const json& data) override { changes.push_back(data); }
    void saveRentPlanningSuccess() override { ++successes; }
    std::vector<json> changes;
    int successes = 0;
};

class RentPlanScreensTest : public test::OwnerScreensTest {
protected:
    // Advancing by the difference puts the clock at 10:07 Beijing whatever time the fixture starts
    // at.
    RentPlanScreensTest() { app.advance(kMidnight + 10 * 3600 + 7 * 60 - app.now()); }  // 10:07 Beijing

    template <class Screen>
    std::shared_ptr<Screen> top() {
        return std::dynamic_pointer_cast<Screen>(navigation->topViewController());
    }
    std::shared_ptr<DatePickerViewActionSheet> openSheet(const std::shared_ptr<RentPlanningViewController>& editor) {
        // The newest subview of the editor is taken as the open sheet; a failed cast means none is
        // open.
        return std::dynamic_pointer_cast<DatePickerViewActionSheet>(editor->view()->subviews().back());
    }
    // Takes the days the sheets offer: the day after today, then the day after that.
    void chooseDays(const std::shared_ptr<RentPlanningViewController>& editor) {
        // The pick-up sheet opens after its animation; accepting it opens the return sheet by
        // itself, so the second tap accepts that one.
        ASSERT_TRUE(test::tap(editor->byCarTimeButton));
        app.advance(0.3);
        ASSERT_TRUE(test::tapText("完成"));
        app.advance(0.5);
        ASSERT_TRUE(test::tapText("完成"));
        app.advance(0.5);
    }
    // Form 1 gets the car id and plate a list would pass; form 2 relies on carDetailModel, which
    // may be null.
    std::shared_ptr<RentPlanningViewController> openEditor(int formType, std::shared_ptr<CarDetailModel> car = nullptr) {
        auto editor = std::make_shared<RentPlanningViewController>();
        editor->formType = formType;
        if (formType == 1) {
            editor->carId = "20002";
            editor->selectedCar = "京B·8M063";
        }
        editor->carDetailModel = std::move(car);
        // The editor holds the delegate weakly (the tests call delegate.lock()), so this fixture
        // member keeps it alive.
        editor->delegate = delegate;
        push(editor);
        return editor;
    }
    // Event ids recorded by the simulated analytics service, oldest first.
    std::vector<std::string> events() { return platform::SimulatedAnalyticsService::installed().eventIds(); }

    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
};

// ---- The editor ----

TEST_F(RentPlanScreensTest, TheSheetsOfferBeijingDaysAndTheRequestCarriesThemAtMidnight) {
    auto editor = openEditor(1);
    EXPECT_TRUE(test::viewsWithText("京B·8M063").size() == 1);
    ASSERT_TRUE(test::tap(editor->byCarTimeButton));
    app.advance(0.3);
    auto pickUp = openSheet(editor);
    ASSERT_TRUE(pickUp);
    EXPECT_EQ(pickUp->datePicker->datePickerMode(), ui::DatePickerMode::Date);
    // 10:07 rounds to 10:15 and an hour more gives 11:15; the tolerance allows for time passing
    // while the sheet opens.
    EXPECT_NEAR(*pickUp->datePicker->minimumDate(), kMidnight + 11 * 3600 + 15 * 60, 1);  // 10:07 plus opening
    // The wheel stands on the next quarter hour a day later, not on the minimum.
    EXPECT_EQ(pickUp->datePicker->date(), kMidnight + 86400 + 10 * 3600 + 15 * 60);
    EXPECT_FALSE(editor->byCarTimeButton->isUserInteractionEnabled());  // both halves wait for the sheet
    EXPECT_FALSE(editor->backCarTimeButton->isUserInteractionEnabled());
    ASSERT_TRUE(test::tapText("完成"));
    app.advance(0.5);
    EXPECT_EQ(editor->byCarTimeLabel->text(), "2023-11-16");
    EXPECT_TRUE(editor->byCarPlaceholder->isHidden());

    auto back = openSheet(editor);  // the return sheet follows by itself
    ASSERT_TRUE(back && back != pickUp);
    // After a pick-up is chosen the return sheet starts and stands at the midnight of the
    // following day.
    EXPECT_EQ(*back->datePicker->minimumDate(), kMidnight + 2 * 86400);
    EXPECT_EQ(back->datePicker->date(), kMidnight + 2 * 86400);
    ASSERT_TRUE(test::tapText("完成"));
    app.advance(0.5);
    EXPECT_EQ(editor->backCarTimeLabel->text(), "2023-11-17");
    EXPECT_TRUE(editor->byCarTimeButton->isUserInteractionEnabled());

    // A new first day with a last day chosen opens no return sheet.
    ASSERT_TRUE(test::tap(editor->byCarTimeButton));
    app.advance(0.3);
    // Reopened, the pick-up sheet stands on the chosen day at midnight.
    EXPECT_EQ(openSheet(editor)->datePicker->date(), kMidnight + 86400);
    ASSERT_TRUE(test::tapText("完成"));
    app.advance(0.5);
    // A last day already exists, so accepting a new first day does not chain the return sheet.
    EXPECT_FALSE(openSheet(editor));

    server.route("POST", kSave, test::okAnswer());
    ASSERT_TRUE(test::tap(editor->saveButton));
    settle();
    const auto saves = sent(kSave);
    ASSERT_EQ(saves.size(), 1u);
    const auto& request = saves.front();
    EXPECT_EQ(request.formValue("carId"), "20002");
    // Days go out as midnight text; actionType "1" is a first try and no rentPlanId is sent when
    // creating.
    EXPECT_EQ(request.formValue("startTime"), "2023-11-16 00:00:00");
    EXPECT_EQ(request.formValue("endTime"), "2023-11-17 00:00:00");
    EXPECT_EQ(request.formValue("actionType"), "1");
    EXPECT_FALSE(request.formValue("rentPlanId"));
    EXPECT_EQ(test::tips().back(), "发布成功");
    EXPECT_EQ(events().back(), "RentPlan_ReleaseClick");

    // One second later form 1 tells its list and closes.
    EXPECT_EQ(delegate->successes, 0);
    app.advance(1.0);
    settle();
    EXPECT_EQ(delegate->successes, 1);
    EXPECT_TRUE(delegate->changes.empty());
    // Form 1 only counts a success, records no change and pops back to the root.
    EXPECT_EQ(navigation->topViewController(), root);
}

TEST_F(RentPlanScreensTest, ChecksInOrderBeforeAnyRequest) {
    auto editor = openEditor(1);
    ASSERT_TRUE(test::tap(editor->saveButton));
    // Saving with no days gives a tip and sends nothing.
    EXPECT_EQ(test::tips().back(), "请选择取还车日期");
    // The last day first: its sheet offers days from two hours after the next quarter hour, shown two days later.
    ASSERT_TRUE(test::tap(editor->backCarTimeButton));
    app.advance(0.3);
    // With no pick-up chosen the return minimum is 12:15, two hours past the next quarter hour.
    EXPECT_NEAR(*openSheet(editor)->datePicker->minimumDate(), kMidnight + 12 * 3600 + 15 * 60, 1);
    ASSERT_TRUE(test::tapText("完成"));
    app.advance(0.5);
    EXPECT_EQ(editor->backCarTimeLabel->text(), "2023-11-17");
    ASSERT_TRUE(test::tap(editor->saveButton));
    EXPECT_EQ(test::tips().back(), "请选择取还车日期");
    // Then a first day after it.
    ASSERT_TRUE(test::tap(editor->byCarTimeButton));
    app.advance(0.3);
    ASSERT_TRUE(test::spin(openSheet(editor)->datePicker->wheel(), 0, 4));  // 11-19
    ASSERT_TRUE(test::tapText("完成"));
    app.advance(0.5);
    ASSERT_TRUE(test::tap(editor->saveButton));
    // A first day after the last one fails the order check as a titled alert.
    ASSERT_TRUE(test::topAlert());
    EXPECT_EQ(test::topAlert()->title(), "提示");
    EXPECT_EQ(test::topAlert()->message(), "还车时间必须大于取车时间");
    ASSERT_TRUE(test::pressAlertButton("确定"));
    EXPECT_TRUE(sent(kSave).empty());

    // Form 2 opened by the rent settings menu has no car: a tip and nothing sent.
    auto menuEditor = openEditor(2);
    chooseDays(menuEditor);
    ASSERT_TRUE(test::tap(menuEditor->saveButton));
    // Here the missing car comes as a tip, while the page command's editor shows it as an alert.
    EXPECT_EQ(test::tips().back(), "请选择出租车辆");
    EXPECT_TRUE(sent(kSave).empty());
}

TEST_F(RentPlanScreensTest, EachAnswerOfAPublish) {
    auto editor = openEditor(1);
    chooseDays(editor);
    struct Case {
        json answer;
        std::string tip, alert;
    } cases[] = {
        {refusedWithType(3, "该时段车辆已有订单，不能发布"), "", "该时段车辆已有订单，不能发布"},
        {test::refusedAnswer("1003", "出租日期有误"), "出租日期有误", ""},
        {json("not an envelope"), "操作失败", ""},
    };
    for (const auto& c : cases) {
        // A string case stands for a raw 500 with no envelope.
        if (c.answer.is_string()) {
            server.route("POST", kSave, test::Reply{500, "", "text/plain", {}});
        } else {
            server.route("POST", kSave, c.answer);
        }
        ASSERT_TRUE(test::tap(editor->saveButton));
        settle();
        if (!c.alert.empty()) {
            ASSERT_TRUE(test::topAlert());
            EXPECT_EQ(test::topAlert()->message(), c.alert);
            ASSERT_TRUE(test::pressAlertButton("确定"));
        } else {
            EXPECT_EQ(test::tips().back(), c.tip);
        }
    }
    app.advance(2);
    EXPECT_EQ(navigation->topViewController(), editor);  // failures keep the days and the editor
    // Failed publishes keep the chosen days and leave the editor open.
    EXPECT_EQ(editor->rentPlanningModel.startTime, "2023-11-16");

    // A warning: 再想想 sends nothing more, 确定发布 exactly one request with "actionType" "2".
    server.route("POST", kSave, [](const test::ReceivedRequest& request) {
        return test::Reply::json(request.formValue("actionType") == "1"
                                     ? refusedWithType(2, "该时段已有出租计划，确定重新发布吗？")
                                     : test::okAnswer({{"notRentTime", ""}}));
    });
    const auto before = sent(kSave).size();
    ASSERT_TRUE(test::tap(editor->saveButton));
    settle();
    ASSERT_TRUE(test::topAlert());
    EXPECT_EQ(test::topAlert()->message(), "该时段已有出租计划，确定重新发布吗？");
    ASSERT_TRUE(test::pressAlertButton("再想想"));
    settle();
    // Declining the warning adds only the first attempt; accepting it adds the attempt and a
    // resend, so three in all.
    EXPECT_EQ(sent(kSave).size(), before + 1);
    ASSERT_TRUE(test::tap(editor->saveButton));
    settle();
    ASSERT_TRUE(test::pressAlertButton("确定发布"));
    settle();
    ASSERT_EQ(sent(kSave).size(), before + 3);
    EXPECT_EQ(sent(kSave).back().formValue("actionType"), "2");
    EXPECT_EQ(sent(kSave).back().formValue("startTime"), "2023-11-16 00:00:00");
    EXPECT_EQ(test::tips().back(), "发布成功");
    app.advance(1.0);
    settle();
    EXPECT_EQ(delegate->successes, 1);  // form 1 hears only of the success
    EXPECT_TRUE(delegate->changes.empty());
}

TEST_F(RentPlanScreensTest, TheCarsSettingsHearOnlyOfAConfirmedPublishAndGoOnToTheList) {
    auto car = std::make_shared<CarDetailModel>();
    car->id = "20002";
    car->state = "1";
    auto posted = std::make_shared<int>(0);
    notify::observe(posted, notify::RefreshCarInfo, [posted](int&) { ++*posted; });
    auto editor = openEditor(2, car);
    chooseDays(editor);

    server.route("POST", kPlans, planPage(0));
    // A plain success changes no record, posts nothing, tells the delegate nothing, and a second
    // later replaces the editor with this car's list.
    server.route("POST", kSave, test::okAnswer({{"notRentDate", json::array()}, {"notRentTime", ""}}));
    ASSERT_TRUE(test::tap(editor->saveButton));
    settle();
    app.advance(1.0);
    settle();
    EXPECT_EQ(car->state, "1");  // a plain success changes nothing of the record
    EXPECT_EQ(*posted, 0);
    EXPECT_TRUE(delegate->changes.empty());
    auto list = top<MyRentPlanningViewController>();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->formType, 2);
    EXPECT_EQ(list->carId, "20002");
    // The list opened from the editor has no publish button and fetches no cars, since it already
    // knows the car id.
    EXPECT_FALSE(list->publishButton);
    EXPECT_TRUE(sent(kCars).empty());
    back();

    const json data{{"notRentDate", {"2023-11-20"}}, {"notRentTime", "2023-11-20"}};
    // A type-1 warning accepted sends actionType "2"; the returned data then rewrites the record.
    server.route("POST", kSave, [data](const test::ReceivedRequest& request) {
        return test::Reply::json(request.formValue("actionType") == "1" ? refusedWithType(1, "该时段包含不可租日期，发布后将变为可租，确定发布吗？")
                                                                        : test::okAnswer(data));
    });
    ASSERT_TRUE(test::tap(editor->saveButton));
    settle();
    ASSERT_TRUE(test::pressAlertButton("确定发布"));
    settle();
    // The confirmed answer reopens renting, copies the unavailable days, posts one refresh and
    // hands the data to the delegate without counting a success.
    EXPECT_EQ(car->state, "0");
    EXPECT_EQ(car->notRentDate, (mapping::List{"2023-11-20"}));
    EXPECT_EQ(car->notRentTime, "2023-11-20");
    EXPECT_EQ(*posted, 1);
    ASSERT_EQ(delegate->changes.size(), 1u);
    EXPECT_EQ(delegate->changes.front(), data);
    EXPECT_EQ(delegate->successes, 0);

    // "我的发布" of the bar opens the same list.
    app.advance(1.0);
    settle();
    back();
    // The bar's right button opens the same list and logs its event.
    editor->onRightButtonPress();
    app.advance(ui::kTransitionDuration);
    EXPECT_TRUE(top<MyRentPlanningViewController>());
    EXPECT_EQ(events().back(), "RentPlan_MyReleaseClick");
}

TEST_F(RentPlanScreensTest, ThePageCommandsEditorLetsTheOwnerChooseACar) {
    auto editor = std::make_shared<RentPlanningViewController>();
    editor->formType = 1;
    push(editor);
    chooseDays(editor);
    ASSERT_TRUE(test::tap(editor->saveButton));
    ASSERT_TRUE(test::topAlert());
    // With no car id the page command's editor refuses as an alert.
    EXPECT_EQ(test::topAlert()->message(), "请选择出租车辆");
    ASSERT_TRUE(test::pressAlertButton("确定"));

    server.route("POST", kCars, carList(0));
    ASSERT_TRUE(test::tap(editor->carButton));
    settle();
    ASSERT_TRUE(test::topAlert());
    // An empty car list gives an alert and no picker.
    EXPECT_EQ(test::topAlert()->message(), "您暂无可出租车辆，请设置后发布");
    ASSERT_TRUE(test::pressAlertButton("确定"));

    server.route("POST", kCars, carList(1));
    ASSERT_TRUE(test::tap(editor->carButton));
    settle();
    // A single car is taken at once without a picker.
    EXPECT_EQ(editor->carId, "20001");
    EXPECT_EQ(editor->carLabel->text(), "京A·3K721");

    server.route("POST", kCars, carList(3));
    ASSERT_TRUE(test::tap(editor->carButton));
    settle();
    app.advance(0.3);
    auto picker = std::dynamic_pointer_cast<MyCarPickerView>(editor->view()->subviews().back());
    ASSERT_TRUE(picker);
    // Three cars open the picker; rolling to row 2 picks the third car.
    ASSERT_TRUE(test::spin(picker->pickerView, 0, 2));
    ASSERT_TRUE(test::tapText("完成"));
    app.advance(0.5);
    EXPECT_EQ(editor->carId, "20003");
    EXPECT_EQ(editor->carLabel->text(), "沪C·5R8T2");
}

// ---- The plans list ----

class PlansListTest : public RentPlanScreensTest {
protected:
    // An empty carId makes the form 1 list fetch the owner's cars first.
    std::shared_ptr<MyRentPlanningViewController> openList(int formType, const std::string& carId = "") {
        auto list = std::make_shared<MyRentPlanningViewController>();
        list->formType = formType;
        list->carId = carId;
        push(list);
        return list;
    }
    std::shared_ptr<MyCarPickerView> picker(const std::shared_ptr<MyRentPlanningViewController>& list) {
        // The picker is taken to be the newest subview of the list's view.
        return std::dynamic_pointer_cast<MyCarPickerView>(list->view()->subviews().back());
    }
    bool showsEmpty(const std::shared_ptr<MyRentPlanningViewController>& list) {
        // The empty state shows as a CommonNoDataView inside the table.
        for (const auto& view : list->tableView->subviews()) {
            if (std::dynamic_pointer_cast<CommonNoDataView>(view)) return true;
        }
        return false;
    }
};

TEST_F(PlansListTest, TheOwnersCarsDecideTheStart) {
    // No cars: an alert, and dismissing it pops the list back to the root.
    server.route("POST", kCars, carList(0));
    openList(1);
    ASSERT_TRUE(test::topAlert());
    EXPECT_EQ(test::topAlert()->message(), "您暂无可出租车辆，请设置后发布");
    ASSERT_TRUE(test::pressAlertButton("确定"));
    settle();
    EXPECT_EQ(navigation->topViewController(), root);

    server.route("POST", kCars, carList(1));
    server.route("POST", kPlans, planPage(2));
    auto one = openList(1);
    EXPECT_EQ(one->carId, "20001");
    // One car is chosen directly, so there is no car bar and the table starts at y 64.
    EXPECT_FALSE(one->carBar);
    EXPECT_EQ(one->tableView->frame().y(), 64);
    EXPECT_EQ(one->myDataSource.size(), 2u);
    EXPECT_EQ(sent(kPlans).back().formValue("id"), "20001");
    // Plans are asked for the chosen car in pages of ten.
    EXPECT_EQ(sent(kPlans).back().formValue("pageSize"), "10");
    server.route("POST", kCheck, test::okAnswer());
    // The publish check passes, so the editor opens with this car's plate and id.
    ASSERT_TRUE(test::tap(one->publishButton));
    settle();
    auto editor = top<RentPlanningViewController>();
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->selectedCar, "京A·3K721");
    EXPECT_EQ(editor->carId, "20001");
    back();

    // Several cars: the picker at once; cancelling it before any car leaves.
    server.route("POST", kCars, carList(3));
    // With several cars the bar and picker appear at once and no plans are fetched before a
    // choice.
    auto several = openList(1);
    ASSERT_TRUE(several->carBar);
    ASSERT_TRUE(picker(several));
    EXPECT_TRUE(sent(kPlans).size() == 1);
    // Cancelling before any car is chosen pops the list.
    ASSERT_TRUE(test::tapText("取消"));
    settle();
    EXPECT_EQ(navigation->topViewController(), one);
}

TEST_F(PlansListTest, ChoosingCarsFromTheBar) {
    server.route("POST", kCars, carList(3));
    server.route("POST", kPlans, planPage(1));
    auto list = openList(1);
    // Publishing before a car is chosen gives an alert.
    list->newRentPlanningAction();  // under the picker, before any car
    ASSERT_TRUE(test::topAlert());
    EXPECT_EQ(test::topAlert()->message(), "请选择出租车辆");
    ASSERT_TRUE(test::pressAlertButton("确定"));
    app.advance(0.3);
    ASSERT_TRUE(test::spin(picker(list)->pickerView, 0, 1));
    ASSERT_TRUE(test::tapText("完成"));
    settle();
    EXPECT_EQ(list->carId, "20002");
    EXPECT_EQ(list->selectRentCarBtn->currentTitle(), "京B·8M063");
    // Choosing the car loads its plans once.
    EXPECT_EQ(sent(kPlans).size(), 1u);

    // The same car again loads nothing; cancelling a later picker keeps the car.
    ASSERT_TRUE(test::tap(list->selectRentCarBtn));
    app.advance(0.3);
    ASSERT_TRUE(test::spin(picker(list)->pickerView, 0, 1));
    ASSERT_TRUE(test::tapText("完成"));
    settle();
    ASSERT_TRUE(test::tap(list->selectRentCarBtn));
    app.advance(0.3);
    ASSERT_TRUE(test::tapText("取消"));
    settle();
    // Rechoosing the same car loads nothing and cancelling later keeps the car.
    EXPECT_EQ(sent(kPlans).size(), 1u);
    EXPECT_EQ(list->carId, "20002");
    EXPECT_EQ(navigation->topViewController(), list);

    // The check refuses: its tip only. Allowed: the editor with the bar's plate, reporting back to this list.
    server.route("POST", kCheck, test::refusedAnswer("1607", "车辆已暂停出租，不能发布出租计划"));
    ASSERT_TRUE(test::tap(list->publishButton));
    settle();
    EXPECT_EQ(navigation->topViewController(), list);
    server.route("POST", kCheck, test::okAnswer());
    ASSERT_TRUE(test::tap(list->publishButton));
    settle();
    auto editor = top<RentPlanningViewController>();
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->selectedCar, "京B·8M063");
    // The editor reports to this list, and its success reloads plans from page 1.
    ASSERT_TRUE(editor->delegate.lock());
    editor->delegate.lock()->saveRentPlanningSuccess();
    settle();
    EXPECT_EQ(sent(kPlans).size(), 2u);
    EXPECT_EQ(sent(kPlans).back().formValue("page"), "1");
}

TEST_F(PlansListTest, PagesOfTenAndTheEnd) {
    server.route("POST", kPlans, planPage(10));
    auto list = openList(2, "20002");
    // Form 2 with a car id shows neither a car bar nor a publish button.
    EXPECT_FALSE(list->carBar);
    EXPECT_FALSE(list->publishButton);
    EXPECT_EQ(list->tableView->frame().y(), 64);
    ASSERT_EQ(list->myDataSource.size(), 10u);
    // Rows are stored as Beijing day and month-day text.
    EXPECT_EQ(list->myDataSource[0].startTime, "2023-11-17");
    EXPECT_EQ(list->myDataSource[0].publishTime, "11-15");

    server.route("POST", kPlans, test::Reply{500, "", "text/plain", {}});  // a failed load-more asks again
    list->footerRereshing();
    settle();
    EXPECT_EQ(sent(kPlans).back().formValue("page"), "2");
    // A failed page 2 keeps the rows, and the next load asks for page 2 again.
    EXPECT_EQ(list->myDataSource.size(), 10u);
    server.route("POST", kPlans, planPage(0));
    list->footerRereshing();
    settle();
    EXPECT_EQ(sent(kPlans).back().formValue("page"), "2");
    EXPECT_EQ(list->myDataSource.size(), 10u);
    // An empty page 2 ends paging, so the next load-more only tips and sends nothing.
    const auto asked = sent(kPlans).size();
    list->footerRereshing();
    EXPECT_EQ(test::tips().back(), "已经是最后一页了");
    EXPECT_EQ(sent(kPlans).size(), asked);

    // A first page of fewer than ten says so at once.
    server.route("POST", kPlans, planPage(4));
    // A header reload starts again from page 1.
    list->headerRereshing();
    settle();
    EXPECT_EQ(list->myDataSource.size(), 4u);
    list->footerRereshing();
    // Four rows is short of a page, so the load-more after it sends nothing: the single new
    // request is the header reload.
    EXPECT_EQ(sent(kPlans).size(), asked + 1);
}

TEST_F(PlansListTest, RowsDrawTheTimeline) {
    // Viewer counts "0", "12" and "" test which rows show the viewers line.
    server.route("POST", kPlans, test::okAnswer({{"list", {planRow(1, "0"), planRow(2, "12"), planRow(3, "")}}}));
    auto list = openList(2, "20002");
    std::vector<std::shared_ptr<MyRentPlanningTableViewCell>> rows;
    for (long row = 0; row < 3; ++row) {
        rows.push_back(std::dynamic_pointer_cast<MyRentPlanningTableViewCell>(list->tableView->cellForRowAtIndexPath({0, row})));
        ASSERT_TRUE(rows.back());
    }
    EXPECT_EQ(rows[1]->spanLabel->text(), "出租时间：2023-11-17至2023-11-18");
    EXPECT_EQ(rows[1]->idleLabel->text(), "闲置时长：2天");
    EXPECT_EQ(rows[1]->publishLabel->text(), "11-15");
    const bool viewersShown[] = {false, true, false};
    // The line above is hidden on the first row and the line below on the last, so the timeline
    // starts and ends at the outer rows.
    const bool aboveShown[] = {false, true, true}, belowShown[] = {true, true, false};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(!rows[i]->viewersLabel->isHidden(), viewersShown[i]) << i;
        EXPECT_EQ(!rows[i]->lineAbove->isHidden(), aboveShown[i]) << i;
        EXPECT_EQ(!rows[i]->lineBelow->isHidden(), belowShown[i]) << i;
        // Only the first row shows a top separator.
        EXPECT_EQ(!rows[i]->topSeparator->isHidden(), i == 0) << i;
    }
    EXPECT_EQ(rows[1]->viewersLabel->text(), "12人浏览过车辆");
    // The last row's bottom separator runs full width; other rows are indented by 85.
    EXPECT_EQ(rows[2]->bottomSeparator->frame().x(), 0);
    EXPECT_EQ(rows[0]->bottomSeparator->frame().x(), 85);
}

TEST_F(PlansListTest, DeletingAPlan) {
    server.route("POST", kPlans, planPage(2));
    auto list = openList(2, "20002");
    auto swipeDelete = [&](long row) {
        // A swipe delete logs its event and asks for confirmation before any request.
        list->tableViewCommitDeleteForRowAtIndexPath(*list->tableView, {0, row});
        EXPECT_EQ(events().back(), "RentPlan_Setup_MyReleaseClick");
        ASSERT_TRUE(test::topAlert());
        EXPECT_EQ(test::topAlert()->message(), "确认删除吗？");
    };
    swipeDelete(1);
    ASSERT_TRUE(test::pressAlertButton("取消"));
    settle();
    // Cancelling sends nothing.
    EXPECT_TRUE(sent(kDelete).empty());

    server.route("POST", kDelete, test::refusedAnswer("1003", "出租计划不存在"));
    swipeDelete(1);
    ASSERT_TRUE(test::pressAlertButton("确认"));
    settle();
    // The request carries the plan's id; a refusal keeps both rows.
    EXPECT_EQ(sent(kDelete).back().formValue("id"), "2");
    EXPECT_EQ(list->myDataSource.size(), 2u);

    server.route("POST", kDelete, test::okAnswer());
    swipeDelete(0);
    ASSERT_TRUE(test::pressAlertButton("确认"));
    settle();
    // Success removes the plan, leaving id "2", and the empty view stays hidden.
    ASSERT_EQ(list->myDataSource.size(), 1u);
    EXPECT_EQ(list->myDataSource[0].id, "2");
    EXPECT_FALSE(showsEmpty(list));

    // A reload that brings a new plan on top before the answer: the plan asked for goes, not its old row.
    swipeDelete(0);
    ASSERT_TRUE(test::pressAlertButton("确认"));
    auto fresh = list->myDataSource.front();
    fresh.id = "3";
    // The inserted plan arrives before the answer, which removes id "2" by id and keeps the new
    // top row.
    list->myDataSource.insert(list->myDataSource.begin(), fresh);
    settle();
    ASSERT_EQ(list->myDataSource.size(), 1u);
    EXPECT_EQ(list->myDataSource[0].id, "3");

    swipeDelete(0);
    ASSERT_TRUE(test::pressAlertButton("确认"));
    settle();
    EXPECT_TRUE(list->myDataSource.empty());
    // Deleting the last plan shows the empty view and its text.
    EXPECT_TRUE(showsEmpty(list));
    EXPECT_FALSE(test::viewsWithText("您还没发布过出租计划哦!").empty());
}

}  // namespace
}  // namespace mulan
