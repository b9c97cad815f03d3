#include "progress/CollectableController.h"

#include "engine/core/engine.h"
#include "engine/core/reflection.h"
#include "engine/core/singleton.h"
#include "engine/runtime/run_report.h"

namespace nilo {

NILO_COMPONENT(CollectableController) {}

CollectableController::~CollectableController() { engine::ReleaseSingleton(singleton, this); }

void CollectableController::OnCreate() {
    if (!engine::ClaimSingleton(singleton, this)) {
        GetEngine().Destroy(this);
        return;
    }
    Report();
}

void CollectableController::OnDestroyed() { engine::ReleaseSingleton(singleton, this); }

void CollectableController::CountCollectable() {
    ++totalAmount;
    Report();
}

void CollectableController::AddCurrency() {
    ++currencyAmount;
    Report();
    OnCurrencyAdded.Raise();
}

void CollectableController::Report() const {
    engine::RunReport& report = engine::RunReport::Current();
    report.collected = currencyAmount;
    report.total = totalAmount;
}

}  // namespace nilo
