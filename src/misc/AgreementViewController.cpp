/*
 * Picks the agreement page for the set type: its title before the base class loads, and its
 * address under the web site's agreement folder.
 */
#include "misc/AgreementViewController.h"

namespace mulan {

void AgreementViewController::viewDidLoad() {
    if (auto page = agreementPage(type)) setTitle(page->title);
    CommonWebViewController::viewDidLoad();
}

std::optional<std::string> AgreementViewController::firstPageAddress() const {
    auto page = agreementPage(type);
    if (!page) return std::nullopt;
    return webSiteAddress() + "/agreement/new/" + page->page;
}

}  // namespace mulan
