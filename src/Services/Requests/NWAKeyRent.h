#pragma once

#include "Services/Network/BaseNetwork.h"
#include "Services/Requests/RequestTypes.h"

namespace mulan {

// Requests of one-key rent: the renter's broadcast search and the owners' responses.
class NWAKeyRent : public BaseNetwork {
public:
    // A missing or empty coordinate goes out as "1".
    void aKeyRentClickSmartRentCarRequest(const RequestText& longitude, const RequestText& latitude);
    // Without overlay and tip; all ten keys are always sent.
    void aKeyRentSearchCarRequest(const RequestText& byCarTime, const RequestText& backCarTime,
                                  const RequestText& latitude, const RequestText& longitude,
                                  const RequestText& transmission, const RequestText& seatNum,
                                  const RequestText& requestNum, const RequestText& batchId,
                                  const RequestText& requestId, const RequestText& city);
    void aKeyRentCarRequest(const RequestText& transitId, const RequestText& byCarTime,
                            const RequestText& backCarTime, const RequestText& carId, const RequestText& cityId,
                            const RequestText& batchId);
    void aKeyCancelRequest(const RequestText& batchId);
    void aKeyRentResponseListRequest(const RequestText& userId, const RequestText& page,
                                     const RequestText& pageSize);
    void aKeyRentCarRentalRequest(const RequestText& transitId);
    void aKeyRentOwnerResponseRequest(const RequestText& transitId);
    void aKeyGiveUpRequest(const RequestText& transitId);
};

}  // namespace mulan
