#pragma once

namespace mulan::shell {

// The payment providers as a person meets them in the shell: each payment the client hands to a provider (the
// order-string app, the bank-card control in both its forms, the chat-and-pay platform) shows that provider's sheet
// over the client, with what the provider knows of the payment and three answers: "确认支付", "支付失败" and
// "取消支付". Each answer is first told to the provider, which lives with the service: a success asks it to take the
// payment (the provider then sends its signed notice to the service), a failure or cancellation closes the trade.
// Then the app answers the client as it would (the order-string app and the chat-and-pay platform through their
// return URLs), with failure when the provider did not take the payment.
// Installed over the platform services the client runs on.
void installPaymentSheets();

}  // namespace mulan::shell
