/*
 * Adds its step to the local rotation, so a turn of the parent is kept apart from it.
 */
#include "effects/ImageRotator.h"

#include "engine/core/reflection.h"
#include "engine/core/transform.h"

namespace nilo {

NILO_COMPONENT(ImageRotator) { type.Field("deltaAngle", &ImageRotator::deltaAngle); }

void ImageRotator::OnFrame() { GetTransform().SetLocalRotation(GetTransform().LocalRotation() + deltaAngle); }

}  // namespace nilo
