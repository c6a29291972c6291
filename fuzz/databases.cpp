// The public database's working copy replaced by a file of any content, then checked as at start and read by
// every store that uses it (position histories, cities, saved accounts). A file that is damaged or of another
// version is replaced by the shipped one, byte for byte; nothing may crash whatever the tables hold.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "FuzzSupport.h"
#include "Services/Database/LocalDatabases.h"
#include "Services/Database/PositionSearchSQL.h"
#include "Services/Models/CityModel.h"
#include "account/AccountModel.h"
#include "platform/Services.h"
#include "platform/base/Files.h"

void mulan::fuzz::prepare() { installServices(); }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace mulan;
    namespace fs = std::filesystem;
    auto& services = platform::Services::current();
    const fs::path documents = services.home().documents();
    const fs::path working = documents / LocalDatabases::kPublicDatabaseName;
    const fs::path shipped = services.home().bundle() / LocalDatabases::kPublicDatabaseName;
    std::error_code ec;
    for (const char* suffix : {"", "-journal", "-wal", "-shm"}) fs::remove(fs::path(working).concat(suffix), ec);
    const auto input = fuzz::text(data, size);
    fuzz::writeFile(working, input);

    auto databases = std::make_shared<LocalDatabases>(documents, services.home().bundle());
    databases->checkPublicDatabase();
    services.set<LocalDatabases>(databases);

    const auto now = platform::files::read(working);
    if (now && *now != input) {
        fuzz::require(*now == platform::files::read(shipped).value_or(""),
                      "a refused database was changed instead of replaced by the shipped one");
    }
    for (std::uint64_t kind : {0, 1}) {
        PositionSearchSQL history(kind);
        (void)history.getSearchHistoryLists();
        (void)history.getTheSqlDataCount();
        history.insertHistorySearchTableWithName("望京SOHO", "北京市朝阳区", "39.99", "116.48", "北京");
    }
    (void)CityModel::getCity();
    (void)CityModel::searchCityWithCityName(std::string("北京"));
    (void)AccountModel::getAccount();
    (void)AccountModel::searchAccountWithPhone("13800000001");
    services.set<LocalDatabases>(nullptr);
    return 0;
}
