/*
 * Reaches the platform notification center through the current services object.
 */
#include "Services/Notifications.h"

#include "platform/Services.h"

namespace mulan::notify {

platform::NotificationCenter& center() { return platform::Services::current().notifications(); }

}  // namespace mulan::notify
