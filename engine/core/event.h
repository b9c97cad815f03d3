#pragma once
// Multicast callback lists. Handlers are added and removed by identity (object and member function),
// raised synchronously in subscription order over a snapshot of the list, so a handler may add or
// remove handlers during a raise; added ones wait for the next raise. A handler whose owner has been
// destroyed is skipped and dropped, so a destroyed object never stays in a list.
#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/ref.h"

namespace engine {

template <class... Args>
class Event {
public:
    // Member handler: identity is (object, member function).
    template <class C>
    void Add(C* object, void (C::*method)(Args...)) {
        auto h = std::make_shared<Handler>();
        h->owner = object;
        StoreKey(h->key, method);
        h->call = [object, method](Args... args) { (object->*method)(args...); };
        if constexpr (std::is_base_of_v<Lifetime, C>) h->life = object->LifeHandle();
        handlers_.push_back(std::move(h));
    }
    template <class C>
    void Remove(C* object, void (C::*method)(Args...)) {
        Key key{};
        StoreKey(key, method);
        // Like a delegate list, removes the last matching subscription.
        for (size_t i = handlers_.size(); i-- > 0;) {
            if (handlers_[i]->owner == object && handlers_[i]->key == key) {
                handlers_.erase(handlers_.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
        }
    }
    // Free handler keyed by an owner pointer and a tag; removed with Remove(owner, tag) or RemoveAll(owner).
    void Add(const void* owner, int tag, std::function<void(Args...)> fn,
             std::shared_ptr<LifeFlag> life = nullptr) {
        auto h = std::make_shared<Handler>();
        h->owner = owner;
        std::memcpy(h->key.bytes, &tag, sizeof tag);
        h->isFree = true;
        h->call = std::move(fn);
        h->life = std::move(life);
        handlers_.push_back(std::move(h));
    }
    void Remove(const void* owner, int tag) {
        Key key{};
        std::memcpy(key.bytes, &tag, sizeof tag);
        for (size_t i = handlers_.size(); i-- > 0;) {
            if (handlers_[i]->isFree && handlers_[i]->owner == owner && handlers_[i]->key == key) {
                handlers_.erase(handlers_.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
        }
    }
    void RemoveAll(const void* owner) {
        std::erase_if(handlers_, [owner](const auto& h) { return h->owner == owner; });
    }
    void Clear() { handlers_.clear(); }

    template <class C>
    bool Contains(C* object, void (C::*method)(Args...)) const {
        Key key{};
        StoreKey(key, method);
        for (auto& h : handlers_)
            if (h->owner == object && h->key == key) return true;
        return false;
    }
    size_t Count() const { return handlers_.size(); }
    bool Empty() const { return handlers_.empty(); }

    void Raise(Args... args) {
        if (handlers_.empty()) return;
        // The snapshot keeps each handler alive even if it is removed while we raise.
        std::vector<std::shared_ptr<Handler>>& snapshot = Scratch(depth_);
        snapshot.assign(handlers_.begin(), handlers_.end());
        ++depth_;
        bool sawDead = false;
        for (size_t i = 0; i < snapshot.size(); ++i) {
            Handler& h = *snapshot[i];
            if (h.life && !h.life->alive) {
                sawDead = true;
                continue;
            }
            h.call(args...);
        }
        --depth_;
        snapshot.clear();
        if (sawDead) std::erase_if(handlers_, [](const auto& h) { return h->life && !h->life->alive; });
    }
    void operator()(Args... args) { Raise(args...); }

private:
    struct Key {
        unsigned char bytes[2 * sizeof(void*)] = {};
        bool operator==(const Key& o) const { return std::memcmp(bytes, o.bytes, sizeof bytes) == 0; }
    };
    struct Handler {
        const void* owner = nullptr;
        Key key;
        bool isFree = false;
        std::function<void(Args...)> call;
        std::shared_ptr<LifeFlag> life;
    };
    template <class M>
    static void StoreKey(Key& key, M method) {
        static_assert(sizeof(M) <= sizeof(key.bytes), "member pointer too large");
        std::memcpy(key.bytes, &method, sizeof(M));
    }
    // One reusable snapshot buffer per nesting depth, so raising allocates nothing after warm-up.
    std::vector<std::shared_ptr<Handler>>& Scratch(size_t depth) {
        if (scratch_.size() <= depth) scratch_.resize(depth + 1);
        return scratch_[depth];
    }

    std::vector<std::shared_ptr<Handler>> handlers_;
    // A deque keeps outer snapshots in place while nested raises add depths.
    std::deque<std::vector<std::shared_ptr<Handler>>> scratch_;
    size_t depth_ = 0;
};

}  // namespace engine
