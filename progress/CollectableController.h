#pragma once
// The level's count of collected and total collectables, read at the finish by the rating and the
// progress saver.
#include "engine/core/component.h"
#include "engine/core/event.h"

namespace nilo {

class CollectableController : public engine::Component {
public:
    static inline CollectableController* singleton = nullptr;

    int currencyAmount = 0;
    int totalAmount = 0;
    engine::Event<> OnCurrencyAdded;

    int CurrencyAmount() const { return currencyAmount; }
    int TotalCurrencyAmount() const { return totalAmount; }

    // A collectable counting itself into the level when it first becomes active.
    void CountCollectable();
    // A pick-up: counts it and raises OnCurrencyAdded.
    void AddCurrency();

    ~CollectableController() override;
    void OnCreate() override;
    void OnDestroyed() override;
};

}  // namespace nilo
