#pragma once

namespace mulan::shell {

// The payment providers as a person meets them in the shell: each payment the client hands to a provider (the
// order-string app, the bank-card control in both its forms, the chat-and-pay platform) shows that provider's sheet
// over the client, with what the provider knows of the payment and three answers: "确认支付", "支付失败" and
// "取消支付". A success first sends the provider's notice to the service and waits for its answer; then the provider
// answers the client as it would (the order-string app and the chat-and-pay platform through their return URLs).
// Installed over the platform services the client runs on.
void installPaymentSheets();

}  // namespace mulan::shell
