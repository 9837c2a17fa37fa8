/*
 * Copies the piece's held state to its draw-on-top flag each update, and drops the flag when
 * disabled.
 */
#include "scene/LiftedOnTop.h"

#include "gameplay/PieceController.h"
#include "platform/scene/GameObject.h"

namespace plinkora {

void LiftedOnTop::Update() {
    const PieceController* piece = gameObject().GetComponent<PieceController>();
    gameObject().drawOnTop = piece && piece->held();
}

void LiftedOnTop::OnDisable() {
    gameObject().drawOnTop = false;
}

}  // namespace plinkora
