#include "progress/CollectableController.h"

#include "engine/core/engine.h"
#include "engine/core/reflection.h"
#include "engine/runtime/run_report.h"

namespace nilo {

NILO_COMPONENT(CollectableController) {}

CollectableController::~CollectableController() {
    if (singleton == this) singleton = nullptr;
}

void CollectableController::OnCreate() {
    if (singleton && singleton != this) {
        GetEngine().Destroy(this);
        return;
    }
    singleton = this;
    Report();
}

void CollectableController::OnDestroyed() {
    if (singleton == this) singleton = nullptr;
}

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
