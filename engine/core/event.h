#pragma once
// Multicast callback lists, raised synchronously in subscription order over a snapshot of the list,
// so a handler may add or remove handlers during a raise; added ones wait for the next raise, removed
// ones are still called in this one. A handler whose owner has been destroyed is skipped and dropped,
// so a destroyed object never stays in a list.
//
// Subscribe returns a Subscription token that removes the handler when reset or destroyed: keep it as
// a member and reset it where the component unsubscribes. The older Add/Remove pair works by identity
// (object and member function, or owner and tag) for code that has not moved to tokens.
#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/subscription.h"

namespace engine {

template <class... Args>
class Event {
    struct Key {
        unsigned char bytes[2 * sizeof(void*)] = {};
        bool operator==(const Key& o) const { return std::memcmp(bytes, o.bytes, sizeof bytes) == 0; }
    };

    struct Handler {
        std::uint64_t id = 0;
        const void* owner = nullptr;
        Key key;
        bool isFree = false;
        std::function<void(Args...)> call;
        std::shared_ptr<LifeFlag> life;
    };

    // The handlers live behind a shared pointer so that tokens can hold a weak link to them.
    struct List final : detail::SubscriptionList {
        std::vector<std::shared_ptr<Handler>> handlers;
        std::uint64_t nextId = 1;
        void Unsubscribe(std::uint64_t id) override {
            for (size_t i = 0; i < handlers.size(); ++i) {
                if (handlers[i]->id == id) {
                    handlers.erase(handlers.begin() + static_cast<std::ptrdiff_t>(i));
                    return;
                }
            }
        }
    };

public:
    Event() = default;
    // Handlers belong to one list: an event is never copied or moved (tokens point at its list).
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    // Member handler, removed when the token goes. Identity is (object, member function), so
    // Contains and Remove see it too.
    template <class C>
    Subscription Subscribe(C* object, void (C::*method)(Args...)) {
        return Subscription(list_, AddMember(object, method).id);
    }
    // Free handler. Pass the owner whose members the callable uses: once it is destroyed the handler
    // is skipped even before its token goes.
    Subscription Subscribe(std::function<void(Args...)> fn) { return SubscribeFree(std::move(fn), nullptr); }
    Subscription Subscribe(const Lifetime& owner, std::function<void(Args...)> fn) {
        return SubscribeFree(std::move(fn), owner.LifeHandle());
    }

    // Member handler: identity is (object, member function).
    template <class C>
    void Add(C* object, void (C::*method)(Args...)) {
        AddMember(object, method);
    }
    template <class C>
    void Remove(C* object, void (C::*method)(Args...)) {
        Key key{};
        StoreKey(key, method);
        // Like a delegate list, removes the last matching subscription.
        auto& handlers = list_->handlers;
        for (size_t i = handlers.size(); i-- > 0;) {
            if (handlers[i]->owner == object && handlers[i]->key == key) {
                handlers.erase(handlers.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
        }
    }
    // Free handler keyed by an owner pointer and a tag; removed with Remove(owner, tag) or RemoveAll(owner).
    void Add(const void* owner, int tag, std::function<void(Args...)> fn,
             std::shared_ptr<LifeFlag> life = nullptr) {
        auto h = NewHandler();
        h->owner = owner;
        std::memcpy(h->key.bytes, &tag, sizeof tag);
        h->isFree = true;
        h->call = std::move(fn);
        h->life = std::move(life);
        Push(std::move(h));
    }
    void Remove(const void* owner, int tag) {
        Key key{};
        std::memcpy(key.bytes, &tag, sizeof tag);
        auto& handlers = list_->handlers;
        for (size_t i = handlers.size(); i-- > 0;) {
            if (handlers[i]->isFree && handlers[i]->owner == owner && handlers[i]->key == key) {
                handlers.erase(handlers.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
        }
    }
    void RemoveAll(const void* owner) {
        std::erase_if(list_->handlers, [owner](const auto& h) { return h->owner == owner; });
    }
    void Clear() { list_->handlers.clear(); }

    template <class C>
    bool Contains(C* object, void (C::*method)(Args...)) const {
        Key key{};
        StoreKey(key, method);
        for (auto& h : list_->handlers)
            if (h->owner == object && h->key == key) return true;
        return false;
    }
    size_t Count() const { return list_->handlers.size(); }
    bool Empty() const { return list_->handlers.empty(); }

    void Raise(Args... args) {
        auto& handlers = list_->handlers;
        if (handlers.empty()) return;
        // The snapshot keeps each handler alive even if it is removed while we raise.
        std::vector<std::shared_ptr<Handler>>& snapshot = Scratch(depth_);
        snapshot.assign(handlers.begin(), handlers.end());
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
        if (sawDead) std::erase_if(handlers, [](const auto& h) { return h->life && !h->life->alive; });
    }
    void operator()(Args... args) { Raise(args...); }

private:
    template <class C>
    Handler& AddMember(C* object, void (C::*method)(Args...)) {
        auto h = NewHandler();
        h->owner = object;
        StoreKey(h->key, method);
        h->call = [object, method](Args... args) { (object->*method)(args...); };
        if constexpr (std::is_base_of_v<Lifetime, C>) h->life = object->LifeHandle();
        return Push(std::move(h));
    }
    std::shared_ptr<Handler> NewHandler() {
        auto h = std::make_shared<Handler>();
        h->id = list_->nextId++;
        return h;
    }
    Handler& Push(std::shared_ptr<Handler> h) {
        Handler& ref = *h;
        list_->handlers.push_back(std::move(h));
        return ref;
    }
    Subscription SubscribeFree(std::function<void(Args...)> fn, std::shared_ptr<LifeFlag> life) {
        auto h = NewHandler();
        h->owner = nullptr;
        h->isFree = true;
        h->call = std::move(fn);
        h->life = std::move(life);
        return Subscription(list_, Push(std::move(h)).id);
    }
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

    std::shared_ptr<List> list_ = std::make_shared<List>();
    // A deque keeps outer snapshots in place while nested raises add depths.
    std::deque<std::vector<std::shared_ptr<Handler>>> scratch_;
    size_t depth_ = 0;
};

}  // namespace engine
