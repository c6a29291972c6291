#pragma once

#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "mulan-sandbox/SandboxState.h"

namespace mulan::sandbox {

// A small store kept whole in the sandbox's state as one document. The store derives from KeptStore<Store> and is
// readable as JSON (to_json/from_json); its handlers work on it as on any object and mark the scope that may change
// it with `changing()`, which writes it back at the end of that scope, inside the request's transaction. Requests
// run one at a time in the state, so the store needs no lock of its own. When a transaction is lost, the store
// reads the state's copy again, so that it holds in memory what the database holds.
template <class Store>
class KeptStore {
public:
    KeptStore() = default;
    // A copy is not kept anywhere.
    KeptStore(const KeptStore&) {}
    KeptStore& operator=(const KeptStore&) { return *this; }
    ~KeptStore() {
        if (state_) state_->forget(this);
    }

    // Takes the state's copy of the store when it has one (what happened before a restart), else keeps the store as
    // its demo data made it. A copy that does not read as this store (see reads()) is refused as damage: the demo
    // data never takes the place of a kept store.
    void keepIn(SandboxState& state, std::string name) {
        state_ = &state;
        name_ = std::move(name);
        state.transaction([&] {
            if (auto kept = state.document(kKind, name_)) {
                if (!reads(*kept)) {
                    state.refuse(kKind, name_);
                    return;
                }
            }
            save();
        });
        state.whenRolledBack(this, [this] { reload(); });
    }

    class Changing {
    public:
        explicit Changing(KeptStore& owner) : owner_(owner) {}
        ~Changing() { owner_.save(); }
        Changing(const Changing&) = delete;
        Changing& operator=(const Changing&) = delete;

    private:
        KeptStore& owner_;
    };
    // Writes the store back when the returned scope ends (only what changed is written).
    [[nodiscard]] Changing changing() { return Changing(*this); }

private:
    static constexpr const char* kKind = "store";

    Store& self() { return static_cast<Store&>(*this); }

    // Reads the state's copy into the store. A copy is this store's when its reader takes it, it holds at least
    // one of the keys the store writes (a store whose reader fills in missing keys would take any object), it reads
    // back as it was written (readsBackAs: no value of the wrong type made into another), and the parts the store
    // keeps as plain JSON have their shape (a store with such parts says so in `bool wellFormed() const`).
    bool reads(const nlohmann::json& kept) {
        nlohmann::json written = nlohmann::json::object();
        to_json(written, self());
        bool known = false;
        for (const auto& item : written.items()) known = known || kept.contains(item.key());
        if (!known) return false;
        try {
            from_json(kept, self());
            nlohmann::json again = nlohmann::json::object();
            to_json(again, self());
            if (!readsBackAs(kept, again)) return false;
        } catch (const nlohmann::json::exception&) {
            return false;
        }
        if constexpr (requires(const Store& store) { store.wellFormed(); }) {
            return self().wellFormed();
        }
        return true;
    }

    // Takes the state's copy again (inside a transaction), and what is saved is what it holds.
    void reload() {
        auto kept = state_->document(kKind, name_);
        if (!kept) return;
        try {
            from_json(*kept, self());
        } catch (const nlohmann::json::exception&) {
            return;
        }
        nlohmann::json document = nlohmann::json::object();
        to_json(document, self());
        saved_ = document.dump();
    }

    void save() {
        if (!state_) return;
        nlohmann::json document = nlohmann::json::object();
        to_json(document, self());
        std::string text = document.dump();
        if (text == saved_) return;
        state_->put(kKind, name_, document);
        saved_ = std::move(text);
    }

    SandboxState* state_ = nullptr;
    std::string name_;
    std::string saved_;
};

}  // namespace mulan::sandbox
