/*
 * Converts between typed Book values and the rows of integers that the storage layer handles, and
 * wraps a store's save and load in those conversions. Book, kBookFields, ToDictionary and BooksOf
 * all rely on the same field order, so a field added or moved in one has to change in all four.
 */
#pragma once
// The record class the storage tests save, described the way a game describes its own: a key, two
// flags and four counts. `Book` is its typed form, so the cases read as plain values.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/storage/record_schema.h"
#include "engine/storage/saved_entry.h"
#include "engine/storage/saved_game_store.h"

namespace storage_test {

struct Book {
    std::int32_t id = 0;  // the key
    bool onLoan = false;
    bool read = false;
    std::int32_t pages = 0;
    std::int32_t copies = 0;
    std::int32_t loans = 0;
    std::int32_t stars = 0;

    friend bool operator==(const Book&, const Book&) = default;
};
using Books = std::vector<Book>;

inline constexpr engine::nrbf::RecordField kBookFields[] = {
    {"id", engine::nrbf::FieldType::Int32},     {"onLoan", engine::nrbf::FieldType::Boolean},
    {"read", engine::nrbf::FieldType::Boolean}, {"pages", engine::nrbf::FieldType::Int32},
    {"copies", engine::nrbf::FieldType::Int32}, {"loans", engine::nrbf::FieldType::Int32},
    {"stars", engine::nrbf::FieldType::Int32},
};
// keyField is an index into fields, so 0 selects id and has to follow it if the fields are
// reordered.
inline constexpr engine::nrbf::RecordSchema kBook{
    .className = "Shelf.Book",
    .library = "Shelf, Version=2.1.0.0, Culture=neutral, PublicKeyToken=null",
    .fields = kBookFields,
    .keyField = 0,
};
inline const engine::nrbf::EntryShape kShelf = engine::nrbf::EntryShape::Dictionary(kBook);

// Keeps the order of the books and lets repeated ids through, so tests can hand the writer a
// dictionary it must refuse. The result points at kBook, which lives as long as the program.
inline engine::nrbf::RecordDictionary ToDictionary(const Books& books) {
    engine::nrbf::RecordDictionary d{&kBook, {}};
    for (const Book& b : books)
        d.records.push_back({{b.id, b.onLoan, b.read, b.pages, b.copies, b.loans, b.stars}});
    return d;
}
inline engine::nrbf::Entry Shelf(const Books& books) { return engine::nrbf::Entry(ToDictionary(books)); }

// Reads values by position, so each record needs all seven; any nonzero flag becomes true.
inline Books BooksOf(const engine::nrbf::RecordDictionary& d) {
    Books books;
    for (const auto& r : d.records) {
        const auto& v = r.values;
        books.push_back({v[0], v[1] != 0, v[2] != 0, v[3], v[4], v[5], v[6]});
    }
    return books;
}
// Throws std::bad_variant_access if the entry holds a flag or a number instead of records.
inline Books BooksOf(const engine::nrbf::Entry& e) { return BooksOf(std::get<engine::nrbf::RecordDictionary>(e)); }

inline bool SaveBooks(engine::SavedGameStore& store, std::string_view name, const Books& books) {
    return store.SaveRecords(name, ToDictionary(books));
}
// No value means the store gave no records, which differs from an empty list that was saved.
inline std::optional<Books> LoadBooks(engine::SavedGameStore& store, std::string_view name) {
    auto d = store.LoadRecords(name, kBook);
    if (!d) return std::nullopt;
    return BooksOf(*d);
}

}  // namespace storage_test
