/*
 * Builds the scene that render tests draw and probe, all in one constructor. Two cameras with
 * layer masks that share no layer come first, then objects for the different ways of drawing:
 * sprite, plain shape, line, text and particles. Component pointers are kept so that a test can
 * change them between frames. Tests read pixels at fixed points, so moving or recolouring an
 * object here means changing those probes too.
 */
#include "FixtureScene.h"

#include "engine/scene/Layers.h"
#include "engine/render/Sprite.h"

namespace gromble::test {

using namespace engine;

namespace {

// The shape runs from -1 to 1 on both axes, so a box at (-3, 2) covers x -4 to -2 and y 1 to 3.
SpriteRenderer* Box(const char* name, Vector3 position, Color color, int order) {
    SceneObject* object = SceneObject::Create(name);
    object->GetTransform().SetLocalPosition(position);
    auto* renderer = object->AddComponent<SpriteRenderer>();
    renderer->color = color;
    renderer->shapeMin = {-1, -1};
    renderer->shapeMax = {1, 1};
    renderer->SetSortingOrder(order);
    return renderer;
}

}  // namespace

FixtureScene::FixtureScene() {
    SceneObject* cameraObject = SceneObject::Create("MainCamera");
    cameraObject->GetTransform().SetLocalPosition({0, 0, -10});
    mainCamera = cameraObject->AddComponent<Camera>();
    mainCamera->orthographicSize = 5.0f;
    mainCamera->backgroundColor = {0.0f, 0.0f, 0.0f, 1.0f};
    mainCamera->cullingMask = Camera::EVERYTHING & ~Layers::Mask(Layers::Define("Jungle")) & ~Layers::Mask(Layers::UI);

    SceneObject* uiObject = SceneObject::Create("UICamera");
    uiCamera = uiObject->AddComponent<Camera>();
    uiCamera->depth = 1.0f;
    // Clearing nothing keeps the main camera's picture beneath the UI.
    uiCamera->clearFlags = Camera::ClearFlags::NOTHING;
    uiCamera->cullingMask = Layers::Mask(Layers::UI);

    // A 200x200 red picture at 100 texels a unit: 2x2 units.
    red = Box("RedBox", {-4, 2, 0}, Color::White(), 0);
    red->SetSprite(Sprite::Create(Texture::Solid(200, 200, {1, 0, 0, 1}, "red")));
    green = Box("GreenBox", {-3, 2, 0}, {0, 1, 0, 1}, 1);
    // Its order equals GreenBox's, which leaves depth to decide: from the camera at z = -10 this
    // box is 15 units away, GreenBox 10.
    far = Box("FarBox", {-3.5f, 2.5f, 5}, {0, 0, 1, 1}, 1);
    hidden = Box("HiddenBox", {0, 0, 0}, {1, 1, 1, 1}, 5);
    hidden->Owner().SetLayer(Layers::Define("Jungle"));

    ball = Box("Ball", {3, -2, 0}, {1, 1, 0, 1}, 0);
    ball->shape = SpriteRenderer::Shape::ELLIPSE;
    ball->GetMaterial().SetFloat("_GreyAmount", 0.0f);
    ball->GetMaterial().SetColor("_Color", {1, 1, 1, 1});

    SceneObject* ropeObject = SceneObject::Create("Rope");
    rope = ropeObject->AddComponent<LineRenderer>();
    rope->SetPositions({{-6, -4, 0}, {6, -4, 0}});
    rope->startWidth = rope->endWidth = 0.2f;

    SceneObject* labelObject = SceneObject::Create("Label");
    labelObject->GetTransform().SetLocalPosition({0, 3, 0});
    label = labelObject->AddComponent<TextRenderer>();
    label->text = "GROMBLE";
    label->characterSize = 1.0f;

    SceneObject* sparksObject = SceneObject::Create("Sparks");
    sparksObject->GetTransform().SetLocalPosition({4, 2, 0});
    sparks = sparksObject->AddComponent<ParticleSystem>();
    // With no steady emission the count stays at the burst's 12 until the 10 s lifetime runs out.
    sparks->rateOverTime = 0.0f;
    sparks->bursts = {{0.0f, 12}};
    sparks->startSpeed = 0.5f;
    sparks->startSize = 0.2f;
    sparks->startLifetime = 10.0f;

    badge = Box("Badge", {0, -1, 0}, {1, 0, 1, 1}, 0);
    badge->Owner().SetLayer(Layers::UI);
}

}  // namespace gromble::test
