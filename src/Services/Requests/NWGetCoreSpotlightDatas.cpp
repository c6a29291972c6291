/*
 * Fetches the search index data through its catalog row, passing an empty value list.
 */
#include "Services/Requests/NWGetCoreSpotlightDatas.h"

#include "Services/Requests/RequestCatalog.h"

namespace mulan {

void NWGetCoreSpotlightDatas::getCoreSpotlightDatas() {
    request::run(*this, request::find("NWGetCoreSpotlightDatas", "getCoreSpotlightDatas"), {});
}

}  // namespace mulan
