/*
 * Helpers for cutting the deposit through credit authorisation. They build the web page addresses
 * and merge the server's answer into GlobalModel. They also choose the texts the result screen
 * shows for a score.
 */
#include "payment/CreditRules.h"

#include <cstdlib>

#include "controls/WebPageSupport.h"
#include "Services/Requests/RequestCatalog.h"

namespace mulan::credit {

std::string rulesPageAddress() { return webSiteAddress() + "/agreement/new/cashDerate.html"; }

std::string jobPageAddress(const std::string& userId) {
    // The user id is passed through the query encoder before it is appended.
    return webSiteAddress() + "/agreement/new/jobCertification/index.html?userId=" + request::encodeQueryValue(userId);
}

// A field the answer lacks leaves the stored value as it was; zhimaInfoModel is replaced whatever
// fromJson returns.
bool applyAuthorization(GlobalModel& global, const nlohmann::json& data) {
    const auto user = UserModel::fromJson(data).value_or(UserModel{});
    if (user.depositReducedWay) global.userModel.depositReducedWay = user.depositReducedWay;
    if (user.discountDeposit) global.userModel.discountDeposit = user.discountDeposit;
    if (user.depositReduceDescription) global.userModel.depositReduceDescription = user.depositReduceDescription;
    global.zhimaInfoModel = ZhimaInfoModel::fromJson(data);
    return global.zhimaInfoModel && global.zhimaInfoModel->success == "1";
}

std::string footerText(const UserModel& user) {
    const auto& text = user.depositReduceDescription;
    // An empty description falls back to the built-in text, just as a missing one does.
    return text && !text->empty() ? *text : "通过芝麻信用或在职认证可减1000元押金。";
}

ResultTexts resultTexts(int grade, const std::string& discountDeposit) {
    // 650 is the lowest passing score: 649 gets the refusal tip and the job-certification button,
    // 650 the success texts.
    if (grade < 650) {
        return {"您的分数不足650分，暂时不满足优惠资格\n您可以尝试在职认证", "", "", true};
    }
    return {"成功减免，在下单支付时可\n减免" + discountDeposit + "元押金", "关于芝麻信用评分",
            "芝麻信用评分是对一个人的信用状况进行综合评估的产品，评分范围从350到950，分值越高代表信用越好。从身份特质、"
            "履约能力、行为偏好、信用历史、人脉关系五大维度，结合大规模机器学习等算法，科学、严谨地量化评估个人信用状况。",
            false};
}

// atoi reads leading digits only: "720" gives 720, "7x" gives 7, and "" or "abc" give 0.
int gradeOf(const std::string& zmScore) { return std::atoi(zmScore.c_str()); }

}  // namespace mulan::credit
