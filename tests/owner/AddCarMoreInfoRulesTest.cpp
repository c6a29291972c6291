/*
 * Tests the pure rules behind the car form's second step, with no screen or server involved.
 * `rowDetail` turns a row index and a car record into the row's text and a remark flag.
 * `firstFailure` runs the seven checks in row order and reports only the first message and row.
 * `declarationAddress` builds the agreement address with the plate as a query value. Each case is
 * a table entry whose lambda changes a car before the call, so a failing entry names its row and
 * text.
 */
#include <gtest/gtest.h>

#include "owner/AddCarMoreInfoRules.h"

namespace mulan::morecarinfo {
namespace {

// A car that passes every check.
CarDetailModel completeCar() {
    // Every check passes on this record, so a case that changes one field can fail only at that
    // field's row.
    CarDetailModel car;
    car.id = "20005";
    car.carOwner = "1";
    car.gasolineNum = "1";
    car.money = "120";
    car.address = "成都市武侯区天府大道北段1700号";
    car.carCertificatePicState = "1";
    car.carHeadPicState = "1";
    car.jxbotLocation = "四川省成都市武侯区天府大道";
    return car;
}

TEST(AddCarMoreInfoRules, RowsShowTheRecordTheirTipsOrTheReviewRemark) {
    CarDetailModel empty;
    // With nothing set, every row falls back to its tip from `rows()`, so `rows()` must hold at
    // least `kRowCount` entries.
    for (int row = 0; row < kRowCount; ++row) EXPECT_EQ(rowDetail(row, empty).text, rows()[row].tip) << row;

    struct Case {
        int row;
        // Captureless lambdas convert to this function pointer, which lets the cases sit in a
        // plain const array.
        void (*change)(CarDetailModel&);
        const char* text;
        bool remark;
    };
    // These cases start from an empty car, not `completeCar()`. Values outside a row's list fall
    // back to the prompt, as "3" for the owner and "7" or "-1" for the fuel grade do. A review
    // description replaces the value and sets `remark`, but only for some states: with state "0"
    // the upload prompt still wins over the description "x".
    const Case cases[] = {
        {0, [](CarDetailModel& c) { c.carOwner = "0"; }, "请设置", false},
        {0, [](CarDetailModel& c) { c.carOwner = "2"; }, "非本人", false},
        {0, [](CarDetailModel& c) { c.carOwner = "3"; }, "请设置", false},  // outside the list
        {0, [](CarDetailModel& c) { c.carOwnerDesc = "行驶证与身份证姓名不一致"; }, "行驶证与身份证姓名不一致", true},
        {1, [](CarDetailModel& c) { c.gasolineNum = "0"; }, "不限", false},
        {1, [](CarDetailModel& c) { c.gasolineNum = "6"; }, "插电", false},
        {1, [](CarDetailModel& c) { c.gasolineNum = "7"; }, "请设置", false},
        {1, [](CarDetailModel& c) { c.gasolineNum = "-1"; }, "请设置", false},
        {2, [](CarDetailModel& c) { c.money = "0"; }, "请设置", false},
        {2, [](CarDetailModel& c) { c.money = "120"; }, "120元/天", false},
        {4, [](CarDetailModel& c) { c.carCertificatePicState = "0"; c.carCertificateDesc = "x"; }, "请上传", false},
        {4, [](CarDetailModel& c) { c.carCertificatePicState = "2"; }, "已上传", false},
        {5, [](CarDetailModel& c) { c.carHeadPicState = "4"; c.carHeadPicDesc = "照片模糊"; }, "照片模糊", true},
        {6, [](CarDetailModel& c) { c.jxbotLocation = "北京"; }, "已填写", false},
    };
    for (const auto& c : cases) {
        CarDetailModel car;
        c.change(car);
        const auto detail = rowDetail(c.row, car);
        EXPECT_EQ(detail.text, c.text) << c.row;
        // Streaming the row and the expected text names the failing entry, since several entries
        // share a row.
        EXPECT_EQ(detail.remark, c.remark) << c.row << " " << c.text;
    }
}

TEST(AddCarMoreInfoRules, TheSevenChecksStopAtTheFirstFailureAtTheirBoundaries) {
    // An empty optional means every check passed.
    EXPECT_FALSE(firstFailure(completeCar()));
    struct Case {
        void (*change)(CarDetailModel&);
        const char* message;  // nullptr: passes
        int row;
    };
    // The first entry breaks both the owner and the fuel grade, yet row 0 is expected, which shows
    // the checks stop at the first failure. A price of "0.5" passes while "0" fails, and a
    // certificate state of "9" passes while "2" fails. An unset optional fails just as an invalid
    // value does.
    const Case cases[] = {
        {[](CarDetailModel& c) { c.carOwner = "0"; c.gasolineNum = ""; }, "请设置车辆所有人", 0},
        {[](CarDetailModel& c) { c.carOwner = std::nullopt; }, "请设置车辆所有人", 0},
        {[](CarDetailModel& c) { c.gasolineNum = "0"; }, "请设置燃油编号", 1},
        {[](CarDetailModel& c) { c.money = "0"; }, "请设置出租价格", 2},
        {[](CarDetailModel& c) { c.money = "0.5"; }, nullptr, 0},
        {[](CarDetailModel& c) { c.address = ""; }, "请设置交车地点", 3},
        {[](CarDetailModel& c) { c.carCertificatePicState = "2"; }, "请上传证件资料", 4},
        {[](CarDetailModel& c) { c.carCertificatePicState = "9"; }, nullptr, 0},
        {[](CarDetailModel& c) { c.carHeadPicState = "2"; }, "请上传车辆图片", 5},
        {[](CarDetailModel& c) { c.carHeadPicState = std::nullopt; }, "请上传车辆图片", 5},
        {[](CarDetailModel& c) { c.jxbotLocation = ""; }, "请填写JXBot收货地址", 6},
    };
    for (const auto& c : cases) {
        CarDetailModel car = completeCar();
        c.change(car);
        const auto failure = firstFailure(car);
        if (!c.message) {
            EXPECT_FALSE(failure);
            continue;
        }
        // ASSERT ends this case before `failure` is dereferenced when it is empty.
        ASSERT_TRUE(failure) << c.message;
        EXPECT_EQ(failure->message, c.message);
        EXPECT_EQ(failure->row, c.row);
    }
}

TEST(AddCarMoreInfoRules, TheDeclarationEscapesThePlateAsAQueryValue) {
    // The expected address keeps ASCII letters and digits as they are and percent-encodes the
    // rest, including the `&` and `=` that would otherwise start another query field.
    EXPECT_EQ(declarationAddress("https://m.example", "川A·7H1N3&x=1"),
              "https://m.example/agreement/new/carOnlineState.html?plateNum=%E5%B7%9DA%C2%B77H1N3%26x%3D1");
}

}  // namespace
}  // namespace mulan::morecarinfo
