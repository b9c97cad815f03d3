// libFuzzer target for the saved-entry reader. Beyond "no crash, no sanitizer report", it checks
// that an error's offset lies inside the input and that whatever the reader accepts is written
// back by the writer as a stream that reads as the same entry.
#include <cstdlib>
#include <span>

#include "engine/storage/nrbf_document.h"
#include "engine/storage/saved_entry.h"
#include "progress/LevelRecord.h"

using namespace engine::nrbf;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    ReadError error;
    if (auto doc = ParseDocument(bytes, &error)) {
        if (!doc->Find(doc->rootId)) std::abort();
    } else if (error.offset > size || error.message.empty()) {
        std::abort();
    }
    // The game's own record class: the corpus holds its saves.
    const RecordSchema& records = nilo::kLevelRecordSchema;
    if (auto entry = Decode(bytes, records, &error)) {
        auto again = Decode(Encode(*entry), records, nullptr);
        if (!again || *again != *entry) std::abort();
    }
    for (EntryShape shape : {EntryShape::Bool(), EntryShape::Int(), EntryShape::Dictionary(records)})
        Decode(bytes, shape, nullptr);
    return 0;
}
