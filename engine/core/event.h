#pragma once
// Multicast callback lists, raised synchronously in subscription order over a snapshot of the list,
// so a handler may add or remove handlers during a raise; added ones wait for the next raise, removed
// ones are still called in this one. A handler whose owner has been destroyed is skipped and dropped,
// so a destroyed object never stays in a list.
//
// Subscribe returns a Subscription token that removes the handler when reset or destroyed: keep it as
// a member and reset it where the component unsubscribes. Handlers added with an owner and a tag
// (Add/Remove/RemoveAll) are for code without a natural token holder, such as a test's lambdas.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/assert.h"
#include "engine/core/ref.h"
#include "engine/core/subscription.h"

namespace engine {

template <class... Args>
class Event {
    struct Handler {
        std::uint64_t id = 0;
        const void* owner = nullptr;  // tagged handlers only
        int tag = 0;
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

    // A member function of object; skipped once the object is destroyed (if it is a Lifetime).
    template <class C>
    Subscription Subscribe(C* object, void (C::*method)(Args...)) {
        NILO_ASSERT(object, "a member handler subscribed on no object");
        std::shared_ptr<LifeFlag> life;
        if constexpr (std::is_base_of_v<Lifetime, C>) life = object->LifeHandle();
        return Token(Push(
            nullptr, 0, [object, method](Args... args) { (object->*method)(args...); }, std::move(life)));
    }
    // A free callable. Pass the owner whose members it uses: once that is destroyed the handler is
    // skipped even before its token goes.
    Subscription Subscribe(std::function<void(Args...)> fn) {
        return Token(Push(nullptr, 0, std::move(fn), nullptr));
    }
    Subscription Subscribe(const Lifetime& owner, std::function<void(Args...)> fn) {
        return Token(Push(nullptr, 0, std::move(fn), owner.LifeHandle()));
    }

    // A callable keyed by an owner pointer and a tag; removed with Remove(owner, tag) or RemoveAll(owner).
    void Add(const void* owner, int tag, std::function<void(Args...)> fn,
             std::shared_ptr<LifeFlag> life = nullptr) {
        Push(owner, tag, std::move(fn), std::move(life));
    }
    // Like a delegate list, removes the last matching one.
    void Remove(const void* owner, int tag) {
        auto& handlers = list_->handlers;
        for (size_t i = handlers.size(); i-- > 0;) {
            if (handlers[i]->owner && handlers[i]->owner == owner && handlers[i]->tag == tag) {
                handlers.erase(handlers.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
        }
    }
    void RemoveAll(const void* owner) {
        if (!owner) return;
        std::erase_if(list_->handlers, [owner](const auto& h) { return h->owner == owner; });
    }
    void Clear() { list_->handlers.clear(); }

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
    std::uint64_t Push(const void* owner, int tag, std::function<void(Args...)> fn,
                       std::shared_ptr<LifeFlag> life) {
        auto h = std::make_shared<Handler>();
        h->id = list_->nextId++;
        h->owner = owner;
        h->tag = tag;
        h->call = std::move(fn);
        h->life = std::move(life);
        const std::uint64_t id = h->id;
        list_->handlers.push_back(std::move(h));
        return id;
    }
    Subscription Token(std::uint64_t id) const { return Subscription(list_, id); }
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
