#pragma once
// Full type names as the reference serializer spells them inside a stream.
#include <string>
#include <string_view>

#include "engine/storage/nrbf_records.h"
#include "engine/storage/saved_entry.h"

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
inline std::string RecordQualified() {
    return std::string(kLevelRecordClass) + ", " + std::string(kLevelRecordLibrary);
}
inline std::string Dictionary() {
    return "System.Collections.Generic.Dictionary`2[[" + Int32Qualified() + "],[" + RecordQualified() + "]]";
}
inline std::string Comparer() {
    return "System.Collections.Generic.GenericEqualityComparer`1[[" + Int32Qualified() + "]]";
}
inline std::string Pair() {
    return "System.Collections.Generic.KeyValuePair`2[[" + Int32Qualified() + "],[" + RecordQualified() +
           "]]";
}

}  // namespace engine::nrbf::names
