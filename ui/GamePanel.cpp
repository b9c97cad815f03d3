/*
 * Hands a panel's opening and closing to the GameUI found through its parents; with none there,
 * Open and Close do nothing.
 */
#include "ui/GamePanel.h"

#include "engine/core/reflection.h"
#include "ui/GameUI.h"

namespace nilo {

NILO_COMPONENT(GamePanel) {
    type.Field("panel", &GamePanel::panel)
        .Field("pausesLevel", &GamePanel::pausesLevel)
        .Field("onBack", &GamePanel::onBack)
        .Method("Open", &GamePanel::Open)
        .Method("Close", &GamePanel::Close);
}

GameUI* GamePanel::Owner() const { return Object().GetComponentInParent<GameUI>(); }

void GamePanel::Open() {
    if (GameUI* ui = Owner()) ui->OpenPanel(*this);
}

void GamePanel::Close() {
    if (GameUI* ui = Owner()) ui->ClosePanel(*this);
}

void GamePanel::Back() {
    // Listed calls replace Close, so the panel stays open unless one of them closes it.
    if (onBack.empty()) return Close();
    for (const engine::PersistentCall& call : onBack) call.Invoke();
}

}  // namespace nilo
