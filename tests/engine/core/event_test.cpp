// Multicast events: order, tokens, changes during a raise, destroyed subscribers, tagged handlers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/event.h"

using namespace engine;

namespace {

std::vector<std::string> g_log;

struct Listener : Component {
    std::string name;
    Event<int>* target = nullptr;
    Subscription own;  // the handler this listener may cancel from inside a raise
    Subscription* victim = nullptr;
    Subscription added;
    void Handle(int v) { g_log.push_back(name + ":" + std::to_string(v)); }
    void RemoveSelf(int v) {
        g_log.push_back(name + ":self" + std::to_string(v));
        own.Reset();
    }
    void RemoveVictimAndAdd(int v) {
        g_log.push_back(name + ":remover" + std::to_string(v));
        if (victim) victim->Reset();
        if (!added) added = target->Subscribe(this, &Listener::Handle);
    }
};

struct Stat {
    static inline Event<int> OnSomething;
};

class EventTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_log.clear();
        engine.CreateScene("s");
    }
    Listener* Make(const std::string& name) {
        auto* l = engine.CreateObject(name).AddComponent<Listener>();
        l->name = name;
        l->target = &event;
        return l;
    }
    Engine engine;
    Event<int> event;
};

TEST_F(EventTest, ChangesDuringARaiseApplyToTheNextRaise) {
    Listener* a = Make("a");
    Listener* b = Make("b");
    Listener* c = Make("c");
    c->own = event.Subscribe(c, &Listener::RemoveSelf);
    a->own = event.Subscribe(a, &Listener::RemoveVictimAndAdd);
    b->own = event.Subscribe(b, &Listener::Handle);
    a->victim = &b->own;
    event.Raise(1);  // the snapshot still calls b; a's new handler waits
    EXPECT_EQ(g_log, (std::vector<std::string>{"c:self1", "a:remover1", "b:1"}));
    g_log.clear();
    a->victim = nullptr;
    event.Raise(2);
    EXPECT_EQ(g_log, (std::vector<std::string>{"a:remover2", "a:2"}));
}

TEST_F(EventTest, EmptyRaiseDoesNothingAndDestroyedSubscribersAreDropped) {
    event.Raise(0);
    Listener* a = Make("a");
    Listener* b = Make("b");
    // Tokens held elsewhere, so destroying a does not unsubscribe it: the list must drop it itself.
    Subscription ta = Stat::OnSomething.Subscribe(a, &Listener::Handle);
    Subscription tb = Stat::OnSomething.Subscribe(b, &Listener::Handle);
    engine.Destroy(&a->Object());
    engine.RunFrame(1.0 / 60);
    Stat::OnSomething.Raise(7);
    EXPECT_EQ(g_log, (std::vector<std::string>{"b:7"}));
    EXPECT_EQ(Stat::OnSomething.Count(), 1u);
}

TEST_F(EventTest, NestedRaisesKeepTheirOwnSnapshotsAndTaggedHandlersGoByTag) {
    Event<int> outer;
    int depth = 0;
    std::vector<int> seen;
    outer.Add(this, 1, [&](int v) {
        seen.push_back(v);
        if (depth++ < 3) outer.Raise(v + 1);
    });
    outer.Add(this, 2, [&](int v) { seen.push_back(-v); });
    Subscription token = outer.Subscribe([&](int) {});
    outer.Raise(1);
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4, -4, -3, -2, -1}));
    outer.Remove(this, 1);
    EXPECT_EQ(outer.Count(), 2u);
    outer.RemoveAll(this);
    EXPECT_EQ(outer.Count(), 1u);  // a token's handler has no owner to be removed by
    outer.RemoveAll(nullptr);
    EXPECT_EQ(outer.Count(), 1u);
}

// Tokens: what removes the handler, and what must not.
TEST_F(EventTest, ATokenRemovesItsHandlerWhenResetMovedOverOrDestroyed) {
    Listener* a = Make("a");
    Listener* b = Make("b");
    Subscription first = event.Subscribe(a, &Listener::Handle);
    EXPECT_TRUE(first);
    {
        Subscription scoped = event.Subscribe(b, &Listener::Handle);
        Subscription moved = std::move(scoped);
        scoped.Reset();  // the moved-from token owns nothing
        event.Raise(1);
    }
    event.Raise(2);                                 // b's token went out of scope
    first = event.Subscribe(b, &Listener::Handle);  // assigning over a's token removes a
    event.Raise(3);
    first.Reset();
    EXPECT_FALSE(first);
    event.Raise(4);
    EXPECT_EQ(g_log, (std::vector<std::string>{"a:1", "b:1", "a:2", "b:3"}));
    EXPECT_TRUE(event.Empty());
}

TEST_F(EventTest, TwoTokensOfOneHandlerAreTwoSubscriptions) {
    Listener* a = Make("a");
    Subscription once = event.Subscribe(a, &Listener::Handle);
    Subscription twice = event.Subscribe(a, &Listener::Handle);
    event.Raise(5);
    once.Reset();  // removes its own, never the other of the same object and member
    event.Raise(6);
    EXPECT_EQ(g_log, (std::vector<std::string>{"a:5", "a:5", "a:6"}));
}

TEST_F(EventTest, ATokenMayOutliveItsEvent) {
    Listener* a = Make("a");
    Subscription token;
    {
        Event<int> shortLived;
        token = shortLived.Subscribe(a, &Listener::Handle);
    }
    token.Reset();  // the list is gone: nothing to do, nothing touched
    EXPECT_FALSE(token);
    Subscription staticToken = Stat::OnSomething.Subscribe(a, &Listener::Handle);
    Stat::OnSomething.Raise(6);
    staticToken.Reset();
    Stat::OnSomething.Raise(7);
    EXPECT_EQ(g_log, (std::vector<std::string>{"a:6"}));
    EXPECT_TRUE(Stat::OnSomething.Empty());
}

TEST_F(EventTest, FreeHandlersStopWithTheirOwnerAndResetDuringARaiseActsNextTime) {
    Listener* a = Make("a");
    std::vector<int> seen;
    Subscription owned = event.Subscribe(*a, [&](int v) { seen.push_back(v); });
    Subscription selfRemoving;
    selfRemoving = event.Subscribe([&](int v) {
        seen.push_back(-v);
        selfRemoving.Reset();
        owned.Reset();  // still called in this raise, like every removal during one
    });
    Subscription later = event.Subscribe([&](int v) { seen.push_back(100 + v); });
    event.Raise(1);
    event.Raise(2);
    EXPECT_EQ(seen, (std::vector<int>{1, -1, 101, 102}));

    std::vector<int> ownerSeen;
    Listener* b = Make("b");
    Subscription outlives = event.Subscribe(*b, [&](int v) { ownerSeen.push_back(v); });
    engine.Destroy(&b->Object());
    engine.RunFrame(1.0 / 60);
    event.Raise(3);  // b is gone while its token is still held: skipped
    EXPECT_TRUE(ownerSeen.empty());
    outlives.Reset();
}

}  // namespace
