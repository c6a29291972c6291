#pragma once

// The one mapping between server JSON and the client's records.
//
// A record is a plain struct deriving from Record<T>, one std::optional field per JSON key, and one field table
// (MULAN_RECORD in its .cpp) that names every field once. From that table come fromJson, listFromJson and toJson.
//
// The rules, for every record:
//  - a record is built only from a JSON object; keys of the object that match no field are ignored;
//  - a missing key or null leaves the field empty;
//  - a text field takes a string unchanged, a number as decimal text (integers without a point, otherwise up to
//    16 significant digits), a boolean as "1" or "0"; an array or object leaves it empty; a SentText field takes
//    the same text, and marks a key sent as null, an array or an object as holding no text;
//  - a nested record that cannot be built leaves its field empty, and the outer record still stands;
//  - a typed list must be an array of objects that all build; otherwise the outer record is not built at all;
//  - an untyped list (List) or map (Map) takes the value as parsed when it has that shape, else stays empty;
//  - a number field (double) takes a number unchanged and a string by its leading numeric value;
//  - a required field missing or null means no record.
// Building never throws. A record or list that is dropped is reported as a developer warning naming the record
// and the field, never the values.

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

namespace mulan::mapping {

using json = nlohmann::json;
// An untyped list: the JSON array exactly as parsed, its elements still maps or texts.
using List = json::array_t;
// A key-value map, exactly as parsed.
using Map = json::object_t;
// A text field: empty (no value) differs from the empty text.
using Text = std::optional<std::string>;
// The value of a key that, once sent, must be a text, such as an amount to pay: the field stays empty when the key
// is missing, and holds no `text` when the key was sent with a value no text field takes (null, a list or an
// object), so that an unreadable value is told apart from an absent one. Written back as its text, or null.
struct SentText {
    SentText() = default;
    SentText(std::optional<std::string> value) : text(std::move(value)) {}  // NOLINT: a text converts implicitly
    SentText(const char* value) : text(value) {}                            // NOLINT
    std::optional<std::string> text;
    bool operator==(const SentText&) const = default;
};

// The text that a JSON scalar gives a text field (see the rules above); nothing for null, arrays and objects.
std::optional<std::string> text(const json& value);
// The text of member `key` of `object` under the same rule; nothing when `object` is no object or has no such
// member.
std::optional<std::string> textAt(const json& object, std::string_view key);
// The value a record field of type X takes from `value` under the rules above (a text, a number, an untyped list
// or map, a record); nothing when it takes none.
template <class X>
std::optional<X> valueOf(const json& value);
// Decimal text of a number: integer values without a point, others with up to 16 significant digits.
std::string numberText(double value);
// The numeric value at the start of a text, as the phone reads a text as a number: leading blanks are skipped,
// "0.50" is 0.5, "12abc" is 12, and a text that does not start with a number is 0.
double leadingNumber(std::string_view text);
long long leadingInteger(std::string_view text);
// Parses outside text without throwing; nothing when the text is not JSON.
std::optional<json> parse(std::string_view text);
// The developer warning for a record or list the rules dropped.
void warnDropped(std::string_view record, std::string_view field, std::string_view reason);

template <class T>
struct Record;

template <class R>
concept MappedRecord = std::is_base_of_v<Record<R>, R>;

enum class Presence { Optional, Required };

template <class T>
struct Field {
    std::string_view key;
    // False when the value makes the whole record fail (a typed list that is not a list of records).
    bool (*read)(T& record, const json& value, std::string_view recordName, std::string_view key);
    void (*write)(const T& record, Map& out, std::string_view key);
    Presence presence = Presence::Optional;
};

namespace detail {

template <class X>
struct Codec;

template <>
struct Codec<std::string> {
    static bool read(const json& value, std::optional<std::string>& out, std::string_view, std::string_view) {
        out = text(value);
        return true;
    }
    static json write(const std::string& value) { return value; }
};

template <>
struct Codec<double> {
    static bool read(const json& value, std::optional<double>& out, std::string_view, std::string_view) {
        if (value.is_number()) out = value.get<double>();
        else if (value.is_string()) out = leadingNumber(value.get_ref<const std::string&>());
        else if (value.is_boolean()) out = value.get<bool>() ? 1.0 : 0.0;
        return true;
    }
    static json write(double value) { return value; }
};

template <>
struct Codec<SentText> {
    static bool read(const json& value, std::optional<SentText>& out, std::string_view, std::string_view) {
        out = SentText(text(value));
        return true;
    }
    static json write(const SentText& value) { return value.text ? json(*value.text) : json(nullptr); }
};

template <>
struct Codec<List> {
    static bool read(const json& value, std::optional<List>& out, std::string_view, std::string_view) {
        if (value.is_array()) out = value.get_ref<const List&>();
        return true;
    }
    static json write(const List& value) { return value; }
};

template <>
struct Codec<Map> {
    static bool read(const json& value, std::optional<Map>& out, std::string_view, std::string_view) {
        if (value.is_object()) out = value.get_ref<const Map&>();
        return true;
    }
    static json write(const Map& value) { return value; }
};

template <MappedRecord R>
struct Codec<R> {
    static bool read(const json& value, std::optional<R>& out, std::string_view record, std::string_view key) {
        if (value.is_null()) return true;
        if (value.is_object()) out = R::fields().build(value);
        if (!out) warnDropped(record, key, "nested record not built; the field stays empty");
        return true;
    }
    static json write(const R& value) { return value.toJson(); }
};

template <MappedRecord R>
struct Codec<std::vector<R>> {
    static bool read(const json& value, std::optional<std::vector<R>>& out, std::string_view record,
                     std::string_view key) {
        if (value.is_null()) return true;
        if (value.is_array()) out = R::listFromJson(value);
        if (out) return true;
        warnDropped(record, key, value.is_array() ? "typed list not built; record dropped"
                                                  : "typed list is not an array; record dropped");
        return false;
    }
    static json write(const std::vector<R>& value) {
        json out = json::array();
        for (const auto& element : value) out.push_back(element.toJson());
        return out;
    }
};

template <class M>
struct MemberOf;
template <class C, class X>
struct MemberOf<std::optional<X> C::*> {
    using Class = C;
    using Value = X;
};

}  // namespace detail

template <class X>
std::optional<X> valueOf(const json& value) {
    std::optional<X> out;
    detail::Codec<X>::read(value, out, "", "");
    return out;
}

// The field descriptor of member `Member` under JSON key `key`.
template <auto Member>
Field<typename detail::MemberOf<decltype(Member)>::Class> field(std::string_view key,
                                                                 Presence presence = Presence::Optional) {
    using Class = typename detail::MemberOf<decltype(Member)>::Class;
    using Value = typename detail::MemberOf<decltype(Member)>::Value;
    return Field<Class>{
        key,
        [](Class& record, const json& value, std::string_view recordName, std::string_view name) {
            return detail::Codec<Value>::read(value, record.*Member, recordName, name);
        },
        [](const Class& record, Map& out, std::string_view name) {
            if (const auto& value = record.*Member) out.emplace(std::string(name), detail::Codec<Value>::write(*value));
        },
        presence};
}

// Every field of record T, kept sorted by key so that building walks the object's (sorted) keys and the table
// side by side instead of looking every key up.
template <class T>
class FieldTable {
public:
    FieldTable(std::string_view name, std::initializer_list<Field<T>> fields) : name_(name), fields_(fields) {
        std::sort(fields_.begin(), fields_.end(), [](const auto& a, const auto& b) { return a.key < b.key; });
        required_ = static_cast<std::size_t>(std::count_if(
            fields_.begin(), fields_.end(), [](const auto& f) { return f.presence == Presence::Required; }));
    }

    std::string_view name() const { return name_; }
    std::size_t size() const { return fields_.size(); }
    // The JSON keys of all fields, sorted.
    std::vector<std::string_view> keys() const {
        std::vector<std::string_view> keys;
        for (const auto& f : fields_) keys.push_back(f.key);
        return keys;
    }

    // Builds a record from a JSON object; nothing for anything else.
    std::optional<T> build(const json& value) const {
        if (!value.is_object()) return std::nullopt;
        const auto& members = value.get_ref<const Map&>();
        T record{};
        std::size_t requiredPresent = 0;
        auto member = members.begin();
        for (const auto& f : fields_) {
            while (member != members.end() && std::string_view(member->first) < f.key) ++member;
            if (member == members.end()) break;
            if (std::string_view(member->first) != f.key) continue;
            if (f.presence == Presence::Required && !member->second.is_null()) ++requiredPresent;
            if (!f.read(record, member->second, name_, f.key)) return std::nullopt;
        }
        if (requiredPresent < required_) {
            for (const auto& f : fields_) {
                if (f.presence != Presence::Required) continue;
                auto found = members.find(std::string(f.key));
                if (found == members.end() || found->second.is_null())
                    warnDropped(name_, f.key, "required field missing; record dropped");
            }
            return std::nullopt;
        }
        return record;
    }

    json write(const T& record) const {
        Map out;
        for (const auto& f : fields_) f.write(record, out, f.key);
        return json(std::move(out));
    }

private:
    std::string_view name_;
    std::vector<Field<T>> fields_;
    std::size_t required_ = 0;
};

// The base of every JSON-mapped record: building from JSON, lists and writing back as a key-value map.
template <class T>
struct Record {
    // The record built from a JSON object, or nothing (see the rules at the top of this file).
    static std::optional<T> fromJson(const json& value) {
        if (!value.is_object() && !value.is_null() && !value.is_discarded())
            warnDropped(T::fields().name(), "", "input is not an object");
        return T::fields().build(value);
    }
    // Parses outside text and builds the record from it.
    static std::optional<T> fromJsonText(std::string_view text) {
        auto value = parse(text);
        return value ? fromJson(*value) : std::nullopt;
    }
    // The records of a JSON array in order; nothing when the value is no array or any element fails.
    static std::optional<std::vector<T>> listFromJson(const json& value) {
        if (!value.is_array()) return std::nullopt;
        return listFromJson(value.get_ref<const List&>());
    }
    static std::optional<std::vector<T>> listFromJson(const List& elements) {
        std::vector<T> records;
        records.reserve(elements.size());
        for (const auto& element : elements) {
            auto record = T::fields().build(element);
            if (!record) {
                warnDropped(T::fields().name(), "",
                            element.is_object() ? "list element not built; list dropped"
                                                : "list element is not an object; list dropped");
                return std::nullopt;
            }
            records.push_back(std::move(*record));
        }
        return records;
    }
    // One entry per field that holds a value (the empty text included) under its JSON key; nested records as
    // maps, typed lists as arrays of maps; empty fields left out.
    json toJson() const { return T::fields().write(static_cast<const T&>(*this)); }
};

// Removes the record a user acted on from a list that may have changed since (a reload, another removal): the
// element at `row` when it still holds that record, else the first equal one (field for field). Records need no
// id for this. False when the list no longer holds it.
template <class T>
bool eraseActedOn(std::vector<T>& list, std::size_t row, const T& actedOn) {
    const json wanted = actedOn.toJson();
    if (row < list.size() && list[row].toJson() == wanted) {
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(row));
        return true;
    }
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->toJson() == wanted) {
            list.erase(it);
            return true;
        }
    }
    return false;
}

}  // namespace mulan::mapping

// Declares the field table of record `Type`; list its fields with MULAN_FIELD and friends.
#define MULAN_RECORD(Type, ...)                                                         \
    const ::mulan::mapping::FieldTable<Type>& Type::fields() {                        \
        using Self = Type;                                                              \
        static const ::mulan::mapping::FieldTable<Type> table(#Type, {__VA_ARGS__});    \
        return table;                                                                   \
    }
// A field read and written under its own name.
#define MULAN_FIELD(name) ::mulan::mapping::field<&Self::name>(#name)
// A field read and written under another JSON key.
#define MULAN_FIELD_KEY(name, key) ::mulan::mapping::field<&Self::name>(key)
// A field without which the record is not built.
#define MULAN_FIELD_REQUIRED(name) ::mulan::mapping::field<&Self::name>(#name, ::mulan::mapping::Presence::Required)
// Inside a record's struct: the declaration of its field table.
#define MULAN_FIELDS(Type) static const ::mulan::mapping::FieldTable<Type>& fields()
