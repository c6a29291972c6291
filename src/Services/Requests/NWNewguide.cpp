/*
 * Fetches a city's launch boot pages through their catalog row, passing only the city.
 */
#include "Services/Requests/NWNewguide.h"

#include "Services/Requests/RequestCatalog.h"

namespace mulan {

void NWNewguide::startRequestGetlistBootPageWithCity(const RequestText& city) {
    request::run(*this, request::find("NWNewguide", "startRequestGetlistBootPageWithCity:"), {city});
}

}  // namespace mulan
