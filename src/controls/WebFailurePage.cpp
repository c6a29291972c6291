/*
 * Builds the network-failure page (a title, a picture, a hint and a reload button) as direct
 * subviews of a web view, places them from the web view's bounds, and shows or hides all four
 * together. It has two callers. The JXExtension functions add a new, visible page to any web view
 * at each failure and keep the request to reload in an associated object keyed by
 * `kCustomRequestKey`'s address. Their reload removes every direct subview except the scroll view,
 * then loads that request. JXWebView builds one hidden page in its constructor, keeps the four
 * views as members, toggles them on failure and reload, and lays them out again in
 * `layoutSubviews`. A WebFailurePage only holds four shared pointers, so each `page()` value made
 * from the members acts on the same views.
 */
#include "controls/WebFailurePage.h"

#include "controls/Style.h"
#include "platform/base/WeakBind.h"
#include "platform/ui/Application.h"

namespace mulan {

namespace {

// Only this constant's address is used, as the associated-object key; its value is never read.
const int kCustomRequestKey = 0;

std::shared_ptr<ui::Label> makeLabel(const std::string& text, double fontSize, const ui::Color& colour) {
    auto label = std::make_shared<ui::Label>();
    label->setText(text);
    label->setFont(ui::Font::system(fontSize));
    label->setTextColor(colour);
    label->setTextAlignment(ui::TextAlignment::Center);
    return label;
}

}  // namespace

WebFailurePage WebFailurePage::addTo(ui::WebView& webView, bool hidden, std::function<void()> reload) {
    WebFailurePage page;
    page.titleLabel = makeLabel("网络不给力哟!", 18, style::noteText());
    page.promptImageView = std::make_shared<ui::ImageView>(ui::imageNamed("webView_WiFi"));
    page.promptLabel = makeLabel("请检查您的网络设置", 12, style::timeText());
    page.reloadButton = std::make_shared<ui::Button>(ui::Rect{}, ui::ButtonType::Custom);
    page.reloadButton->setBackgroundImage(ui::imageNamed("webView_loadBtn_normal"), ui::ControlState::Normal);
    page.reloadButton->setBackgroundImage(ui::imageNamed("webView_loadBtn_highlighted"), ui::ControlState::Highlighted);
    // The closure owns `reload`; an empty function makes the button do nothing.
    page.reloadButton->addAction(ui::ControlEvent::TouchUpInside, [reload = std::move(reload)](ui::Control&) {
        if (reload) reload();
    });
    // Visibility is set before the views join the web view.
    page.setHidden(hidden);
    for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{
             page.titleLabel, page.promptImageView, page.promptLabel, page.reloadButton}) {
        webView.addSubview(view);
    }
    // Extension pages are placed only here, while JXWebView's page is placed again at every
    // `layoutSubviews`.
    page.layout(webView);
    return page;
}

// Example: bounds {0,0,375,600} and a 375-wide screen give centreX 187.5 and title frame
// {0,281,375,18}, so the title spans 281–299. A 60×50 picture lands at {157.5,199}, the hint at y
// 309, and the button at y 299+10+12+28 = 349.
void WebFailurePage::layout(const ui::WebView& webView) const {
    const ui::Rect b = webView.bounds();
    const double screenWidth = ui::Application::shared().screenBounds().size.width;
    const double centreX = b.origin.x + b.size.width / 2;
    const double titleCentreY = b.origin.y + b.size.height / 2 - 10;
    // Both labels are as wide as the screen, not the web view, and centred on the web view's
    // centre.
    titleLabel->setFrame({centreX - screenWidth / 2, titleCentreY - 9, screenWidth, 18});
    const double titleTop = titleLabel->frame().origin.y;
    const double titleBottom = titleTop + 18;

    // With no image the picture view gets zero size.
    const ui::Size picture = promptImageView->image() ? ui::Size{promptImageView->image()->width(),
                                                                 promptImageView->image()->height()}
                                                      : ui::Size{};
    promptImageView->setFrame({centreX - picture.width / 2, titleTop - 32 - picture.height, picture.width,
                               picture.height});
    promptLabel->setFrame({centreX - screenWidth / 2, titleBottom + 10, screenWidth, 12});

    auto background = reloadButton->backgroundImageForState(ui::ControlState::Normal);
    const ui::Size button = background ? ui::Size{background->width(), background->height()} : ui::Size{};
    // 10 is the gap below the title, 12 the hint's height and 28 the gap below the hint.
    reloadButton->setFrame({centreX - button.width / 2, titleBottom + 10 + 12 + 28, button.width, button.height});
}

void WebFailurePage::setHidden(bool hidden) const {
    titleLabel->setHidden(hidden);
    promptImageView->setHidden(hidden);
    promptLabel->setHidden(hidden);
    reloadButton->setHidden(hidden);
}

namespace JXExtension {

void showDidFailLoadViewWithRequest(ui::WebView& webView, const ui::URLRequest& request) {
    // Each failure adds another page on top of any earlier ones; only the reload removes them.
    WebFailurePage::addTo(webView, false, bindWeak(webView, [](ui::WebView& view) { clickReloadBtn(view); }));
    setCustomRequest(webView, request);
}

void clickReloadBtn(ui::WebView& webView) {
    auto subviews = webView.subviews();  // removing changes the list
    for (const auto& view : subviews) {
        if (view != webView.scrollView()) view->removeFromSuperview();
    }
    // Without a kept request the reload only clears the subviews.
    if (auto request = customRequest(webView)) webView.loadRequest(*request);
}

std::optional<ui::URLRequest> customRequest(const ui::WebView& webView) {
    // Only `setCustomRequest` writes under this key in this file, so the cast assumes a URLRequest
    // is stored there.
    auto stored = std::static_pointer_cast<ui::URLRequest>(webView.associatedObject(&kCustomRequestKey));
    return stored ? std::optional<ui::URLRequest>(*stored) : std::nullopt;
}

void setCustomRequest(ui::WebView& webView, const std::optional<ui::URLRequest>& request) {
    // A `nullopt` request stores null, clearing the slot so `customRequest` then returns
    // `nullopt`.
    webView.setAssociatedObject(&kCustomRequestKey, request ? std::make_shared<ui::URLRequest>(*request) : nullptr);
}

}  // namespace JXExtension

JXWebView::JXWebView(const ui::Rect& frame) : ui::WebView(frame) {
    // The button belongs to this view, so its action never outlives it.
    auto made = WebFailurePage::addTo(*this, true, [this] { clickReloadBtn(); });
    // The members keep the views so `page()` can rebuild the bundle for later show, hide and
    // layout calls.
    titleLabel = made.titleLabel;
    promptImageView = made.promptImageView;
    promptLabel = made.promptLabel;
    reloadButton = made.reloadButton;
}

void JXWebView::showFailPageWithRequest(const ui::URLRequest& request) {
    customRequest = request;
    page().setHidden(false);
}

void JXWebView::clickReloadBtn() {
    page().setHidden(true);
    if (customRequest) loadRequest(*customRequest);
}

void JXWebView::layoutSubviews() {
    // The base layout runs first, so the page is placed on the web view's current bounds.
    ui::WebView::layoutSubviews();
    page().layout(*this);
}

}  // namespace mulan
