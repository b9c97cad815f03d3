#pragma once
// A small number for each type that components are looked up as (GetComponent<T>,
// FindComponents<T>), so what is known about a component's type can be kept in a table by that
// number rather than found again by casting.
namespace engine {

// Lookup types beyond this many are answered by casting every time.
inline constexpr int kLookupTypeSlots = 256;

int NewLookupTypeId();

template <class T>
int LookupTypeId() {
    static const int id = NewLookupTypeId();
    return id;
}

// What a cast says of a component's type: the answer the table remembers per lookup type.
// Cast through a pointer kept apart from the reference, which the compiler would otherwise read
// as a null test of a reference.
template <class T, class Base>
bool CastsTo(const Base& object) {
    const Base* p = &object;
    return dynamic_cast<const T*>(p) != nullptr;
}

}  // namespace engine
