#pragma once
// A call that a scene file wires up: an operation, registered with TypeBuilder::Method, of a
// component in the same file. A button lists the calls its click makes:
//
//   {"type": "UIButton", "onClick": [{"object": "panels", "component": "GameUI", "method": "ResumeGame"}]}
//
// Without "component" the first component of the object that has the operation is taken. An
// unknown operation is a loading error naming it; a target destroyed since is skipped at the call.
#include <string>

#include "engine/core/reflection.h"

namespace engine {

struct PersistentCall {
    Ref<Component> target;
    std::string method;

    // Calls the operation; false when the target is gone or has no such operation.
    bool Invoke() const;
};

template <>
struct FieldTraits<PersistentCall> {
    static bool Read(PersistentCall& out, const Json& j, const ReferenceResolver& res, FieldError& err);
    static Json Write(const PersistentCall& v);
    static void Copy(const PersistentCall& src, PersistentCall& dst, const CopyMap& map) {
        FieldTraits<Ref<Component>>::Copy(src.target, dst.target, map);
        dst.method = src.method;
    }
};

}  // namespace engine
