#include "orders/OrderDetailH5Cell.h"

#include "controls/Style.h"
#include "controls/WebFailurePage.h"
#include "orders/OrderPageCommands.h"
#include "platform/Services.h"
#include "platform/ui/Application.h"

namespace mulan {

namespace {

// The code of a load cancelled by a newer one; such a failure shows no failure page.
constexpr int kLoadCancelled = -999;

// A name not listed here is ignored, even when the screen lists it in pageCommands.
void runCommand(OrderDetailH5CellDelegate& screen, const orderpage::Command& command) {
    if (command.name == "searchHitchWithOrderId") return screen.searchHitchWithOrderId(command.argument);
    if (command.name == "commentOrderWithOrderId") return screen.commentOrderWithOrderId(command.argument);
    if (command.name == "pushH5HtmlDocuments") return screen.pushH5HtmlDocuments(command.argument);
    if (command.name == "byCarAddressWithCarId") return screen.byCarAddressWithCarId(command.argument);
    if (command.name == "carCheckViewWithCarId") return screen.carCheckViewWithCarId(command.argument);
}

}  // namespace

OrderDetailH5Cell::OrderDetailH5Cell(const std::string& reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, reuseIdentifier) {
    setBackgroundColor(style::paper());
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    webView = std::make_shared<ui::WebView>(ui::Rect{0, 0, ui::Application::shared().screenBounds().width(), 44});
    webView->setScalesPageToFit(true);
    webView->setBackgroundColor(ui::Color::clear());
    webView->setOpaque(false);
    contentView()->addSubview(webView);
}

void OrderDetailH5Cell::setH5Url(const std::string& address) {
    H5Url = address;
    // The delegate is set here and not in the constructor, because shared_from_this needs the cell
    // already owned by a shared_ptr.
    webView->setDelegate(std::weak_ptr<ui::WebViewDelegate>(std::static_pointer_cast<OrderDetailH5Cell>(shared_from_this())));
    // The request is kept so the failure page can load it again.
    request = ui::URLRequest{address};
    webView->loadRequest(*request);
}

void OrderDetailH5Cell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    webView->setFrame({0, 0, ui::Application::shared().screenBounds().width(), bounds().height()});
}

bool OrderDetailH5Cell::shouldStartLoadWithRequest(ui::WebView& view, const ui::URLRequest& next,
                                                   ui::WebNavigationType) {
    const std::string webHost = platform::Services::current().config().string("webHost");
    if (!next.url.starts_with("ios://")) return orderpage::isOnWebHost(next.url, webHost);
    auto screen = delegate_.lock();
    if (!screen) return false;
    if (auto command = orderpage::accepted(next.url, view.documentURL(), webHost, screen->pageCommands())) {
        runCommand(*screen, *command);
    }
    return false;
}

void OrderDetailH5Cell::didFailLoadWithError(ui::WebView& view, const ui::WebError& error) {
    // No failure page appears before any request has been made.
    if (error.code == kLoadCancelled || !request) return;
    JXExtension::showDidFailLoadViewWithRequest(view, *request);
}

}  // namespace mulan
