/*
 * Asks the secret store, the local databases and the defaults in turn for lost and refused files.
 * Each loss adds its own sentence, and any refusal adds one shared permission sentence. The
 * sentences are joined with a full-width semicolon into a single tip.
 */
#include "Services/DataLossNotice.h"

#include <vector>

#include "Services/Database/LocalDatabases.h"
#include "platform/Services.h"
#include "platform/secrets/SecretStore.h"

namespace mulan {

std::optional<std::string> takeDataLossNotice() {
    auto& defaults = platform::Services::current().defaults();
    auto& databases = LocalDatabases::shared();
    std::vector<const char*> parts;
    if (platform::SecretStore::standard().takeLossNotice()) parts.push_back("保存的登录信息已损坏，请重新登录");
    if (databases.takeLossNotice()) parts.push_back("保存的账号记录已损坏，已重新建立");
    if (defaults.takeLossNotice()) parts.push_back("应用设置已损坏，已恢复默认设置");
    // Both asked, so that a file refused and another lost are told in the one tip.
    const bool secretsRefused = platform::SecretStore::standard().takeRefusalNotice();
    const bool databaseRefused = databases.takeRefusalNotice();
    const bool defaultsRefused = defaults.takeRefusalNotice();
    // Three refusals still add this sentence only once.
    if (secretsRefused || databaseRefused || defaultsRefused) parts.push_back("无法读写本地数据，请检查应用的存储权限");
    if (parts.empty()) return std::nullopt;
    std::string notice;
    // For example, lost secrets plus a refused database give the secret sentence, the semicolon,
    // then the permission sentence.
    for (const char* part : parts) notice += (notice.empty() ? "" : "；") + std::string(part);
    return notice;
}

}  // namespace mulan
