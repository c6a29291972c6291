#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/TableView.h"
#include "platform/ui/WebView.h"

namespace mulan {

// What the order page's links may ask of the detail screen that shows it; every operation is optional.
class OrderDetailH5CellDelegate {
public:
    virtual ~OrderDetailH5CellDelegate() = default;
    // The commands this screen answers, by name.
    virtual const std::vector<std::string>& pageCommands() const = 0;
    virtual void searchHitchWithOrderId(const std::string&) {}
    virtual void commentOrderWithOrderId(const std::string&) {}
    virtual void pushH5HtmlDocuments(const std::string&) {}
    virtual void byCarAddressWithCarId(const std::string&) {}
    virtual void carCheckViewWithCarId(const std::string&) {}
};

// The order details' web row: the order's page of the service's web site in a web view as large as the row. Links
// of the "ios://" kind from a page of the web host become calls of the screen, when it names them; nothing else
// leaves the web host. A load that fails (not one cancelled by the next) shows the network-failure page, whose
// button loads the kept request again.
class OrderDetailH5Cell : public ui::TableViewCell, public ui::WebViewDelegate {
public:
    static constexpr const char* kReuseIdentifier = "OrderDetailH5Cell";

    explicit OrderDetailH5Cell(const std::string& reuseIdentifier = kReuseIdentifier);
    std::string className() const override { return "OrderDetailH5Cell"; }

    // Keeps the address and loads it; every redraw of the detail reloads the page.
    void setH5Url(const std::string& address);
    void setDelegate(std::weak_ptr<OrderDetailH5CellDelegate> delegate) { delegate_ = std::move(delegate); }

    std::optional<std::string> H5Url;
    std::shared_ptr<ui::WebView> webView;
    std::optional<ui::URLRequest> request;

    bool shouldStartLoadWithRequest(ui::WebView& view, const ui::URLRequest& next, ui::WebNavigationType type) override;
    void didFailLoadWithError(ui::WebView& view, const ui::WebError& error) override;
    void layoutSubviews() override;

private:
    std::weak_ptr<OrderDetailH5CellDelegate> delegate_;
};

}  // namespace mulan
