/*
 * Fetches the car tags through their catalog row, with no values.
 */
#include "Services/Requests/NWGetCarTags.h"

#include "Services/Requests/RequestCatalog.h"

namespace mulan {

void NWGetCarTags::getCarTags() { request::run(*this, request::find("NWGetCarTags", "getCarTags"), {}); }

}  // namespace mulan
