/*
 * Renders four screens against routed answers and writes each one as an SVG picture under
 * /tmp/docs-shots. The single test runs in a fixed order. The documents screen is opened and shot,
 * then a tap on its third slot's material button gives a second picture, and the view that tap put
 * up is removed. The shared user model is filled next, and then the centre, signature and
 * emergency-contact screens are opened and shot. Each picture reflects only the routes and global
 * fields set just before it.
 */
#include <fstream>

#include "account/AccountScreenFixture.h"
#include "account/EmergencyContactViewController.h"
#include "account/PersonCenterController.h"
#include "account/PersonIdiographController.h"
#include "account/RenterMaterialAuthViewController.h"
#include "platform/ui/ScreenPicture.h"

namespace mulan::test {
namespace {
using nlohmann::json;
class ZzPictures : public AccountScreenFixture {
protected:
    void shot(const std::string& name) {
        // Writes whatever the screen shows at this moment. The stream is a temporary that nothing
        // checks, so /tmp/docs-shots must already exist for a file to appear.
        std::ofstream("/tmp/docs-shots/" + name + ".svg") << ui::svgPictureOfScreen();
    }
};
TEST_F(ZzPictures, Shots) {
    // Three image entries with different type, state and desc values, only the first with a
    // picture path, so the documents picture shows more than one kind of slot.
    server.route("POST", "/jxapi/userapi/tenantPictures.do",
                 ok({{"images", json::array({json{{"type", "1"}, {"state", "1"}, {"desc", ""}, {"pic", "/upload/a.png"}},
                                             json{{"type", "2"}, {"state", "2"}, {"desc", "照片模糊，请重新上传"}, {"pic", ""}},
                                             json{{"type", "3"}, {"state", "5"}, {"desc", "驾驶证副页即将过期"}, {"pic", ""}}})}}));
    auto docs = std::make_shared<RenterMaterialAuthViewController>();
    docs->userModel = JXSingleton::shareInstance().global.userModel;
    open(docs);
    waitForRequests("/jxapi/userapi/tenantPictures.do");
    shot("documents");
    // Indexes straight into the slots, so at least three slots must exist after the answer above.
    // The tap opens what the "examples" picture captures.
    ASSERT_TRUE(tap(docs->slotView->slots[2]->materialButtonn));
    shot("examples");
    // Removes the view the tap put up, so it does not stand over the screens opened afterwards.
    docs->slotView->slots[2]->deleteJXActiveView();

    // Set on the shared user model before the centre opens, so its picture reads these values
    // together with the profile its own request loads.
    JXSingleton::shareInstance().global.userModel.phone = "13800000001";
    JXSingleton::shareInstance().global.userModel.discountDeposit = "500";
    server.route("POST", "/jxapi/userapi/searchUserInfo.do",
                 ok({{"baseUser", {{"nickname", "晓明爱自驾"}, {"sex", "0"}, {"idiograph", "周末自驾，说走就走"},
                                   {"emergentPhone", "13900000000"}, {"certificationStatus", "1"}}}}));
    auto centre = std::make_shared<PersonCenterController>();
    open(centre);
    waitForRequests("/jxapi/userapi/searchUserInfo.do");
    shot("centre");
    auto sign = std::make_shared<PersonIdiographController>();
    sign->idiographString = "周末自驾，说走就走";
    open(sign);
    shot("signature");
    auto contact = std::make_shared<EmergencyContactViewController>();
    contact->EmergencyContactString = "13900000000";
    open(contact);
    // Unhidden by hand so the voice-code view appears in the picture.
    contact->voiceCodeView->setHidden(false);
    shot("emergency");
}
}  // namespace
}  // namespace mulan::test
