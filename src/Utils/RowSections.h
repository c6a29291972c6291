#pragma once

// The rows of a table whose rows differ, in their sections. Each row has an `id` member naming what the row is;
// a screen looks a row up by it, wherever the table's rules placed it, and never by its place.

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

namespace mulan {

// A row's place in its table.
struct RowPlace {
    long section = 0;
    long row = 0;
    bool operator==(const RowPlace&) const = default;
};

template <class Row>
class RowSections {
public:
    using Id = decltype(Row::id);

    RowSections() = default;
    explicit RowSections(std::vector<std::vector<Row>> sections) : sections_(std::move(sections)) {}

    const std::vector<std::vector<Row>>& sections() const { return sections_; }
    long sectionCount() const { return static_cast<long>(sections_.size()); }
    long rowCount(long section) const {
        return section >= 0 && section < sectionCount() ? static_cast<long>(sections_[index(section)].size()) : 0;
    }
    const Row& at(RowPlace place) const { return sections_[index(place.section)][index(place.row)]; }

    std::optional<RowPlace> find(Id id) const {
        for (std::size_t section = 0; section < sections_.size(); ++section) {
            const auto& rows = sections_[section];
            for (std::size_t row = 0; row < rows.size(); ++row) {
                if (rows[row].id == id) return RowPlace{static_cast<long>(section), static_cast<long>(row)};
            }
        }
        return std::nullopt;
    }
    // The row with the id, when the table has one.
    const Row* row(Id id) const {
        const auto place = find(id);
        return place ? &at(*place) : nullptr;
    }
    Row* row(Id id) {
        const auto place = find(id);
        return place ? &sections_[index(place->section)][index(place->row)] : nullptr;
    }

    // Places a row next to the row `beside`, in its section; nothing when there is no such row or a row with the
    // new row's id is already there.
    void insertBefore(Id beside, Row row) { insertAt(beside, 0, std::move(row)); }
    void insertAfter(Id beside, Row row) { insertAt(beside, 1, std::move(row)); }
    void remove(Id id) {
        if (const auto place = find(id)) {
            auto& rows = sections_[index(place->section)];
            rows.erase(rows.begin() + place->row);
        }
    }

private:
    static std::size_t index(long value) { return static_cast<std::size_t>(value); }
    void insertAt(Id beside, long shift, Row row) {
        const auto place = find(beside);
        if (!place || find(row.id)) return;
        auto& rows = sections_[index(place->section)];
        rows.insert(rows.begin() + place->row + shift, std::move(row));
    }

    std::vector<std::vector<Row>> sections_;
};

}  // namespace mulan
