#pragma once
// Full type names as the reference serializer spells them inside a stream.
#include <string>
#include <string_view>

#include "engine/storage/nrbf_records.h"
#include "engine/storage/record_schema.h"

namespace engine::nrbf::names {

inline constexpr std::string_view kBoolean = "System.Boolean";
inline constexpr std::string_view kInt32 = "System.Int32";
inline constexpr std::string_view kBoxedValueMember = "m_value";

// Readers recognise the generic types by these prefixes: the assembly versions after the key type
// differ between runtimes, the key type does not.
inline constexpr std::string_view kDictionaryPrefix =
    "System.Collections.Generic.Dictionary`2[[System.Int32,";
inline constexpr std::string_view kPairPrefix = "System.Collections.Generic.KeyValuePair`2[[System.Int32,";

inline std::string Int32Qualified() {
    return std::string(kInt32) + ", " + std::string(kSystemLibrary);
}
inline std::string RecordQualified(const RecordSchema& record) {
    return std::string(record.className) + ", " + std::string(record.library);
}
inline std::string Dictionary(const RecordSchema& record) {
    return "System.Collections.Generic.Dictionary`2[[" + Int32Qualified() + "],[" + RecordQualified(record) +
           "]]";
}
inline std::string Comparer() {
    return "System.Collections.Generic.GenericEqualityComparer`1[[" + Int32Qualified() + "]]";
}
inline std::string Pair(const RecordSchema& record) {
    return "System.Collections.Generic.KeyValuePair`2[[" + Int32Qualified() + "],[" + RecordQualified(record) +
           "]]";
}

}  // namespace engine::nrbf::names
