// picture-check: looks at every screen picture (*.svg) under the folders given, as a person would, and prints what
// a person could not read or would misread. A flag named in an allowance file (--allow, once or more) is accepted
// with its reason. Exits 1 when a flag remains, 2 when the pictures cannot be looked at.
#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include "support/PictureCheck.h"

namespace fs = std::filesystem;
using namespace mulan::test::pictures;

int main(int argc, char** argv) {
    std::vector<fs::path> folders;
    std::vector<fs::path> allowFiles;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--allow" && i + 1 < argc) {
            allowFiles.emplace_back(argv[++i]);
        } else {
            folders.emplace_back(argument);
        }
    }
    if (folders.empty()) {
        std::cerr << "usage: picture-check [--allow FILE]... FOLDER...\n";
        return 2;
    }
    std::string error;
    std::vector<Allowance> allowances;
    std::vector<std::size_t> allowedIn;  // the file of each allowance, by its place in allowFiles
    for (std::size_t f = 0; f < allowFiles.size(); ++f) {
        auto read = readAllowances(allowFiles[f], error);
        if (!read) {
            std::cerr << "picture-check: " << error << "\n";
            return 2;
        }
        allowances.insert(allowances.end(), read->begin(), read->end());
        allowedIn.insert(allowedIn.end(), read->size(), f);
    }

    // Pictures with the same content are looked at once.
    std::map<std::string, fs::path> pictures;
    for (const auto& folder : folders) {
        std::error_code failed;
        for (fs::recursive_directory_iterator it(folder, failed), end; !failed && it != end; it.increment(failed)) {
            if (it->path().extension() != ".svg") continue;
            std::ifstream in(it->path(), std::ios::binary);
            std::string svg((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            pictures.try_emplace(std::move(svg), it->path());
        }
        if (failed) {
            std::cerr << "picture-check: cannot read " << folder.string() << ": " << failed.message() << "\n";
            return 2;
        }
    }
    if (pictures.empty()) {
        std::cerr << "picture-check: no pictures under the folders given\n";
        return 2;
    }

    struct Found {
        std::size_t count = 0;
        std::string first;  // the first picture, and what was seen there
    };
    std::map<std::pair<std::string, std::string>, Found> found;  // (kind, text) → where
    std::vector<std::string> failures;
    std::mutex mutex;
    std::vector<const std::pair<const std::string, fs::path>*> work;
    for (const auto& entry : pictures) work.push_back(&entry);
    std::sort(work.begin(), work.end(), [](auto* a, auto* b) { return a->second < b->second; });
    std::atomic<std::size_t> nextPicture{0};
    auto worker = [&] {
        for (std::size_t i; (i = nextPicture++) < work.size();) {
            std::string failure;
            auto flags = check(work[i]->first, failure);
            std::lock_guard lock(mutex);
            if (!failure.empty()) failures.push_back(work[i]->second.string() + ": " + failure);
            for (const Flag& flag : flags) {
                Found& entry = found[{name(flag.kind), flag.text}];
                const std::string at = work[i]->second.string() + ": " + flag.details;
                if (entry.count++ == 0 || at < entry.first) entry.first = at;
            }
        }
    };
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t) pool.emplace_back(worker);
    for (auto& thread : pool) thread.join();

    for (const auto& failure : failures) std::cerr << "picture-check: " << failure << "\n";
    std::set<std::size_t> used;
    int remaining = 0;
    for (const auto& [key, where] : found) {
        // clang 14 cannot capture a structured binding: the lambda takes its own reference.
        auto allowed = std::find_if(allowances.begin(), allowances.end(), [&key = key](const Allowance& a) {
            // A one-character entry names that text alone; a longer one any text it is part of.
            const bool matches = a.text.size() == 1 ? key.second == a.text : key.second.find(a.text) != std::string::npos;
            return key.first == name(a.kind) && matches;
        });
        if (allowed != allowances.end()) {
            used.insert(static_cast<std::size_t>(allowed - allowances.begin()));
            continue;
        }
        ++remaining;
        std::cout << key.first << " \"" << key.second << "\" in " << where.count << " picture"
                  << (where.count == 1 ? "" : "s") << ", first " << where.first << "\n";
    }
    for (std::size_t a = 0; a < allowances.size(); ++a) {
        if (!used.contains(a)) {
            std::cout << "note: " << allowFiles[allowedIn[a]].string() << ":" << allowances[a].line << " ("
                      << name(allowances[a].kind) << " \"" << allowances[a].text << "\") matched nothing\n";
        }
    }
    std::cout << pictures.size() << " pictures looked at, " << remaining << " flag" << (remaining == 1 ? "" : "s")
              << " left\n";
    if (!failures.empty()) return 2;
    return remaining == 0 ? 0 : 1;
}
