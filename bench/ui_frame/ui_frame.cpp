// A menu the size of the leaderboard: a scroll list of 100 rows (a face, a rank, a name and a score each)
// under a mask, a column of buttons and a bar, on a scaled canvas. Cases: one headless frame (layout,
// touches and the draw list), and one frame while a finger drags the list. Each reports frames per second.
// Also the player's language switch: the largest language pack read from the game's data, and a switch
// that loads fonts and texts and gives every text of the menu its new text and style.
// The menu stack: the game's UI root with its heads-up display, idle with no menu and with three stacked (a menu
// covered by another and a popup over that); the difference is what the idle stack adds to a frame, goal under
// 50 µs. The heads-up display's own update when nothing changed. The booster bar full and a coin shower flying.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "engine/scene/Engine.h"
#include "engine/platform/Input.h"
#include "engine/scene/SceneObject.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/render/RenderPipeline.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Template.h"
#include "ui/BoosterBarMgr.h"
#include "ui/FlyingCoin.h"
#include "ui/FlyingCoinMgr.h"
#include "ui/HUDMgr.h"
#include "ui/UIManager.h"
#include "AllocationHook.h"
#include "progression/FontSettingMgr.h"
#include "progression/HeaderStyle.h"
#include "progression/Localization.h"

namespace {

using namespace engine;

constexpr int ROWS = 100;

SceneObject* Box(const char* name, SceneObject* parent, Vector2 size) {
    SceneObject* o = SceneObject::Create(name, parent);
    o->AddRectTransform().sizeDelta = size;
    return o;
}

void BuildMenu() {
    Engine::Instance().ResetForTests();
    SceneObject* canvas = Box("Menu", nullptr, {});
    canvas->AddComponent<Canvas>();
    auto* scaler = canvas->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaler::ScaleMode::SCALE_WITH_SCREEN_SIZE;
    scaler->referenceResolution = {1136, 640};
    scaler->matchWidthOrHeight = 0.5f;

    SceneObject* list = Box("List", canvas, {600, 500});
    list->AddComponent<Image>()->color = Color::Clear();
    list->AddComponent<RectMask2D>();
    auto* scroll = list->AddComponent<ScrollRect>();
    scroll->horizontal = false;
    SceneObject* content = Box("Content", list, {600, 0});
    content->GetRectTransform()->anchorMin = content->GetRectTransform()->anchorMax = {0.5f, 1.0f};
    content->GetRectTransform()->pivot = {0.5f, 1.0f};
    auto* column = content->AddComponent<VerticalLayoutGroup>();
    column->childForceExpandHeight = false;
    column->spacing = 4;
    content->AddComponent<ContentSizeFitter>()->fitHeight = true;
    scroll->SetContent(content);
    for (int i = 0; i < ROWS; ++i) {
        SceneObject* row = Box("Row", content, {600, 60});
        row->AddComponent<Image>()->color = {0.2f, 0.3f, 0.5f, 1.0f};
        row->AddComponent<HorizontalLayoutGroup>()->childForceExpandWidth = false;
        const std::string texts[] = {std::to_string(i + 1), "Player " + std::to_string(i * 7),
                                     "<color=#2aa018>" + std::to_string(100000 - i * 311) + "</color> m"};
        for (const std::string& t : texts) {
            auto* text = Box("Text", row, {180, 60})->AddComponent<Text>();
            text->SetText(t);
            text->fontSize = 24;
            text->raycastTarget = false;
        }
    }
    SceneObject* buttons = Box("Buttons", canvas, {200, 400});
    buttons->GetRectTransform()->anchoredPosition = {420, 0};
    buttons->AddComponent<VerticalLayoutGroup>()->spacing = 10;
    for (int i = 0; i < 5; ++i) {
        SceneObject* b = Box("Button", buttons, {200, 60});
        b->AddComponent<Image>();
        b->AddComponent<Button>();
        Box("Label", b, {200, 60})->AddComponent<Text>()->SetText("Button");
    }
    Image* bar = Box("Bar", canvas, {400, 20})->AddComponent<Image>();
    bar->type = Image::Type::FILLED;
    bar->SetFillAmount(0.4f);
}

void BM_MenuFrame(benchmark::State& state) {
    HeadlessBackend backend;
    Engine::Instance().SetBackend(&backend);
    RenderPipeline::ResetForTests();
    BuildMenu();
    Engine::Instance().RunFrame();
    for (auto _ : state) Engine::Instance().RunFrame();
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["commands"] = static_cast<double>(RenderPipeline::Instance().Frame().Size());
    Engine::Instance().ResetForTests();
    Engine::Instance().SetBackend(nullptr);
}
BENCHMARK(BM_MenuFrame)->Unit(benchmark::kMicrosecond);

void BM_MenuFrameWhileDragging(benchmark::State& state) {
    HeadlessBackend backend;
    Engine::Instance().SetBackend(&backend);
    RenderPipeline::ResetForTests();
    BuildMenu();
    // The finger goes down on the list and moves up and down by 40 pixels a frame.
    int frame = 0;
    const int source = Input::AddSource([&frame] {
        Touch t;
        t.phase = frame == 0 ? TouchPhase::BEGAN : TouchPhase::MOVED;
        t.position = {640.0f, 360.0f + static_cast<float>((frame / 10) % 2 == 0 ? frame % 10 : 10 - frame % 10) * 40.0f};
        Input::AddTouch(t);
        ++frame;
    });
    Engine::Instance().RunFrame();
    for (auto _ : state) Engine::Instance().RunFrame();
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    Input::RemoveSource(source);
    Engine::Instance().ResetForTests();
    Engine::Instance().SetBackend(nullptr);
}
BENCHMARK(BM_MenuFrameWhileDragging)->Unit(benchmark::kMicrosecond);

// The game's UI root from its data, the HUD loaded, and `menus` of the three stacked and settled.
UIManager* BuildStack(int menus) {
    Engine::Instance().ResetForTests();
    Resources::SetDataRoot(GROMBLE_DATA_DIR);
    Template::Instantiate("UI/UIRoot");
    Engine::Instance().RunFrame();
    UIManager* ui = UIManager::Instance();
    ui->LoadHUD();
    auto settle = [ui] {
        for (int i = 0; i < 600 && ui->IsInTransition(); ++i) Engine::Instance().RunFrame();
    };
    if (menus > 0) ui->PushMenu(MenuScene::MenuType::MENU_MAIN);
    settle();
    if (menus > 1) ui->PushMenu(MenuScene::MenuType::MENU_OPTIONS);
    settle();
    if (menus > 2) ui->PushPopup(PopupScene::PopupType::POPUP_OK);
    settle();
    // The covered menus' delayed hides and the last clean-up.
    for (int i = 0; i < 30; ++i) Engine::Instance().RunFrame();
    return ui;
}

void BM_MenuStackIdle(benchmark::State& state) {
    HeadlessBackend backend;
    Engine::Instance().SetBackend(&backend);
    RenderPipeline::ResetForTests();
    UIManager* ui = BuildStack(static_cast<int>(state.range(0)));
    const std::size_t stacked = ui->MenuStack().size();
    const long before = allocations.load();
    for (auto _ : state) Engine::Instance().RunFrame();
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(allocations.load() - before) /
                                                  static_cast<double>(state.iterations()));
    state.counters["menus"] = static_cast<double>(stacked);
    state.counters["commands"] = static_cast<double>(RenderPipeline::Instance().Frame().Size());
    Engine::Instance().ResetForTests();
    Engine::Instance().SetBackend(nullptr);
}
BENCHMARK(BM_MenuStackIdle)->Arg(0)->Arg(3)->Unit(benchmark::kMicrosecond);

// The manager's own per-frame work with three menus stacked: the keys and the loading screen's watch.
void BM_MenuStackManagerUpdate(benchmark::State& state) {
    HeadlessBackend backend;
    Engine::Instance().SetBackend(&backend);
    UIManager* ui = BuildStack(3);
    for (auto _ : state) ui->Update();
    Engine::Instance().ResetForTests();
    Engine::Instance().SetBackend(nullptr);
}
BENCHMARK(BM_MenuStackManagerUpdate)->Unit(benchmark::kNanosecond);

// The heads-up display's own per-frame work when nothing it shows has changed: both counters and the lives are
// checked and no text is rewritten. Goal under 20 µs and no allocation.
void BM_HudFrameUnchanged(benchmark::State& state) {
    HeadlessBackend backend;
    Engine::Instance().SetBackend(&backend);
    UIManager* ui = BuildStack(0);
    ui->ShowIngameTopbar();
    HUDMgr* hud = ui->GetHUD();
    for (int i = 0; i < 10; ++i) Engine::Instance().RunFrame();
    const long before = allocations.load();
    for (auto _ : state) hud->Update();
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(allocations.load() - before) /
                                                  static_cast<double>(state.iterations()));
    Engine::Instance().ResetForTests();
    Engine::Instance().SetBackend(nullptr);
}
BENCHMARK(BM_HudFrameUnchanged)->Unit(benchmark::kNanosecond);
// The booster bar with all six icons in use and a coin shower in flight over it: each icon's glow, flight and
// ring, and each coin's step along its curve. Goal under 30 µs a frame and no allocation.
void BM_BoosterBarAndCoinsFrame(benchmark::State& state) {
    HeadlessBackend backend;
    Engine::Instance().SetBackend(&backend);
    UIManager* ui = BuildStack(0);
    ui->ShowIngameTopbar();
    BoosterBarMgr* bar = ui->GetHUD()->GetBoosterBar();
    // Without a hero a timed dash or shield would leave at once; endless ones stay.
    bar->AddBooster(UI_BOOSTER_TYPE::SHIELD, -1.0f, BoosterItem::APPEAR_TYPE::FLY_FROM_LEFT, {});
    bar->AddBooster(UI_BOOSTER_TYPE::DASH, -1.0f, BoosterItem::APPEAR_TYPE::FLY_FROM_LEFT, {});
    for (UI_BOOSTER_TYPE kind : {UI_BOOSTER_TYPE::HELI, UI_BOOSTER_TYPE::DBCOIN, UI_BOOSTER_TYPE::AIRSTRIKE,
                                 UI_BOOSTER_TYPE::FULLDASH}) {
        bar->AddBooster(kind, 1.0e6f, BoosterItem::APPEAR_TYPE::FLY_FROM_GROUND, {2.0f, 3.0f, 0.0f});
    }
    auto* shower = dynamic_cast<FlyingCoinMgr*>(ui->AddUIElement("UI/flyingcoins", UIManager::ElementLayer::FRONT));
    shower->SetFlyingTime(1.0e9f);  // still flying however long the measurement runs
    shower->StartFlying(nullptr);
    for (int i = 0; i < 10; ++i) Engine::Instance().RunFrame();
    std::vector<Behaviour*> steps;
    for (int i = 0; i < BoosterBarMgr::POOL_SIZE; ++i) steps.push_back(bar->Item(i));
    for (const auto& coin : shower->Coins()) steps.push_back(coin.Get());
    steps.push_back(shower);
    const long before = allocations.load();
    for (auto _ : state) {
        for (Behaviour* step : steps) step->Update();
    }
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(allocations.load() - before) /
                                                  static_cast<double>(state.iterations()));
    state.counters["coins"] = static_cast<double>(shower->Coins().size());
    Engine::Instance().ResetForTests();
    Engine::Instance().SetBackend(nullptr);
}
BENCHMARK(BM_BoosterBarAndCoinsFrame)->Unit(benchmark::kMicrosecond);

// The language whose pack is the largest file.
Language LargestPack() {
    Language largest = Language::English;
    std::uintmax_t size = 0;
    for (int32_t i = 0; i < languages::COUNT; ++i) {
        const auto language = static_cast<Language>(i);
        const auto file = std::filesystem::path(GROMBLE_DATA_DIR) / "Localizations" /
                          (std::string(languages::Name(language)) + ".txt");
        std::error_code error;
        const std::uintmax_t bytes = std::filesystem::file_size(file, error);
        if (!error && bytes > size) {
            size = bytes;
            largest = language;
        }
    }
    return largest;
}

void BM_LoadLargestPack(benchmark::State& state) {
    engine::Resources::SetDataRoot(GROMBLE_DATA_DIR);
    const Language largest = LargestPack();
    // The pack is released after each load, so every iteration reads it from disk again.
    for (auto _ : state) Localization::Instance().SetLanguage(largest);
    state.SetLabel(std::string(languages::Name(largest)));
    Localization::Destroy();
}
BENCHMARK(BM_LoadLargestPack)->Unit(benchmark::kMillisecond);

// Fonts, texts, then every label of the menu set from its key and styled, as the options menu does it, and
// the frame that lays the new texts out and draws them; one iteration is one switch, round the ten languages.
void BM_SwitchLanguage(benchmark::State& state) {
    HeadlessBackend backend;
    Engine::Instance().SetBackend(&backend);
    RenderPipeline::ResetForTests();
    engine::Resources::SetDataRoot(GROMBLE_DATA_DIR);
    BuildMenu();
    std::vector<Text*> labels;
    for (Text* text : SceneObject::Find("Menu")->GetComponentsInChildren<Text>()) {
        text->Owner().AddComponent<HeaderStyle>()->header = FontStyle::H5_SHADOW;
        labels.push_back(text);
    }
    Engine::Instance().RunFrame();
    const char* keys[] = {"UI_CLAIM", "UI_SKIP", "MM_MEDAL"};
    int32_t language = 0;
    for (auto _ : state) {
        language = (language + 1) % languages::COUNT;
        FontSettingMgr::Instance().InitLanguage(language);
        Localization& texts = Localization::Instance();
        texts.SetLanguage(language);
        for (std::size_t i = 0; i < labels.size(); ++i) {
            labels[i]->SetText(texts.GetString(keys[i % 3]));
            FontSettingMgr::Instance().ApplySetting(*labels[i]);
        }
        Engine::Instance().RunFrame();
    }
    state.counters["labels"] = static_cast<double>(labels.size());
    Localization::Destroy();
    FontSettingMgr::Destroy();
    Engine::Instance().ResetForTests();
    Engine::Instance().SetBackend(nullptr);
}
BENCHMARK(BM_SwitchLanguage)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
